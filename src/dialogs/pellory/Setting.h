#pragma once
#include <cstdint>

#include "base/IObject.h"
#include "dialogs/pellory/Operation.h"
#include "thread/PooledBy.h"

namespace s::image::gui::dialogs::pellory {

// The operation and strength a run applies, captured when the run starts.
class Setting : public s::base::IObject, public s::thread::PooledBy<Setting> {
public:
    Setting() { reset(); }

    const char16_t* className() const override { return u"s_image_gui_dialogs_pellory_Setting"; }
    s::base::IObject* newInstance() const override { return take(); }
    void reset() override
    {
        m_mode = Operation::Sharpen;
        m_strength = 50;
    }

    Operation mode() const { return m_mode; }
    int32_t strength() const { return m_strength; }
    void set(Operation mode, int32_t strength)
    {
        m_mode = mode;
        m_strength = strength;
    }
    // The filter strength: positive sharpens, negative blurs. A value outside
    // the enumeration (only a cast can make one) filters nothing.
    int32_t signedStrength() const
    {
        switch (m_mode) {
        case Operation::Sharpen:
            return m_strength;
        case Operation::Blur:
            return -m_strength;
        }
        return 0;
    }

private:
    Operation m_mode = Operation::Sharpen;
    int32_t m_strength = 50;
};

}  // namespace s::image::gui::dialogs::pellory
