/*
 * Forwards a job's range, position and status text to whichever of the attached label and progress
 * bar exist; each call skips a part that is null.
 */
#include "gui/win/ProgressDisplay.h"

#include "gui/win/Controls.h"

namespace s::gui::win {

void ProgressDisplay::attach(Label* statusLabel, ProgressBar* progressBar)
{
    m_statusLabel = statusLabel;
    m_progressBar = progressBar;
}

void ProgressDisplay::setRange(int32_t range)
{
    if (m_progressBar)
        m_progressBar->setRange(range);
}

void ProgressDisplay::setPosition(int32_t position)
{
    if (m_progressBar)
        m_progressBar->setProgress(position);
}

void ProgressDisplay::setText(std::u16string_view text)
{
    if (m_statusLabel)
        m_statusLabel->setText(text);
}

}  // namespace s::gui::win
