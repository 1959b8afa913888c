/*
 * Declares the thin status bar drawer, a pooled object whose newInstance returns take() from its
 * PooledBy base. Its constructor applies reset, and paint draws the single colour that the
 * accessors read and set.
 */
#pragma once
#include <cstdint>

#include "gui/drawer/Colour.h"
#include "gui/drawer/IStatusBar.h"
#include "thread/PooledBy.h"

namespace s::gui::drawer::statusbar::win {

// A line in the skin's colour along the top of the bar.
class Thin : public s::gui::drawer::IStatusBar, public s::thread::PooledBy<Thin> {
public:
    Thin() { reset(); }

    const char16_t* className() const override { return u"s_gui_drawer_statusbar_win_Thin"; }
    s::base::IObject* newInstance() const override { return take(); }
    void reset() override;

    void paint(ICanvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom) override;

    Colour colour() const { return m_colour; }
    void setColour(Colour colour) { m_colour = colour; }

private:
    Colour m_colour;
};

}  // namespace s::gui::drawer::statusbar::win
