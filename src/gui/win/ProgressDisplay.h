#pragma once
#include <cstdint>
#include <string_view>

#include "archive/IProgressDisplay.h"

namespace s::gui::win {

class Label;
class ProgressBar;

// A job's progress on a status label and a progress bar, either of which
// may be missing.
class ProgressDisplay : public s::archive::IProgressDisplay {
public:
    // Neither is owned; either may be null.
    void attach(Label* statusLabel, ProgressBar* progressBar);

    void setRange(int32_t range) override;
    void setPosition(int32_t position) override;
    void setText(std::u16string_view text) override;

private:
    Label* m_statusLabel = nullptr;
    ProgressBar* m_progressBar = nullptr;
};

}  // namespace s::gui::win
