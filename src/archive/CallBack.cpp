/*
 * Forwards a job's text, range and position to an attached display. The values are stored even
 * with no display attached, so range() and position() still answer.
 */
#include "archive/CallBack.h"

#include <algorithm>

#include "archive/IProgressDisplay.h"

namespace s::archive {

void CallBack::reset()
{
    m_display = nullptr;
    m_range = 0;
    m_position = 0;
}

void CallBack::attach(IProgressDisplay* display) { m_display = display; }

void CallBack::setText(std::u16string_view text)
{
    if (m_display)
        m_display->setText(text);
}

void CallBack::setRange(int64_t range)
{
    m_range = range;
    if (m_display && barTakesRange())
        m_display->setRange(static_cast<int32_t>(m_range));
}

void CallBack::setPosition(int64_t position)
{
    m_position = position;
    // This clamp only runs when the range is not negative, which std::clamp needs. A position of
    // 20 on a range of 10 shows 10.
    if (m_display && barTakesRange())
        m_display->setPosition(static_cast<int32_t>(std::clamp<int64_t>(m_position, 0, m_range)));
}

}  // namespace s::archive
