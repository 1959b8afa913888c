/*
 * Implements the shared layout arithmetic: growth ratios and truncated shares, alignment offsets,
 * the measuring versions of preferred sizes, and a running sum with spacing.
 */
#include "gui/layout/LayoutMath.h"

#include <algorithm>

#include "gui/IComponent.h"
#include "gui/LayoutTypes.h"

namespace s::gui::layout {

float LayoutMath::ratio(int32_t extra, int32_t wanted)
{
    // The division is done in double and then narrowed to float; the growth step in the flow calls
    // this only when pref exceeds min, so wanted is positive there.
    return static_cast<float>(static_cast<double>(extra) / static_cast<double>(wanted));
}

int32_t LayoutMath::share(int32_t delta, float ratio)
{
    return static_cast<int32_t>(static_cast<float>(delta) * ratio);
}

int32_t LayoutMath::alignStart(int32_t extra, Align align)
{
    if (extra <= 0)
        return 0;
    if (align == Align::kMiddle)
        return extra / 2;
    if (align == Align::kEnd)
        return extra;
    return 0;
}

int32_t LayoutMath::alignWithin(int32_t room, int32_t size, Align align)
{
    return size < room ? alignStart(room - size, align) : 0;
}

int32_t LayoutMath::measuredPrefWidth(const IComponent& child)
{
    if (!isSet(child.fixedWidth()) && isSet(child.widthPercent()))
        return child.minWidth();
    return child.preferredWidth();
}

int32_t LayoutMath::measuredPrefHeight(const IComponent& child)
{
    if (!isSet(child.fixedHeight()) && isSet(child.heightPercent()))
        return child.minHeight();
    return child.preferredHeight();
}

int32_t LayoutMath::heightAtMinimum(const IComponent& child)
{
    // clampToLimits(0, min, pref) without the toolkit's window classes.
    const int32_t minimum = child.minHeight();
    const int32_t preferred = measuredPrefHeight(child);
    // The result equals max(minimum, min(0, preferred)): a minimum of 25 gives 25, and a minimum
    // of 0 with preferred 40 gives 0.
    if (std::min(0, preferred) < minimum)
        return minimum;
    return 0 >= preferred ? preferred : 0;
}

void SpacedSum::add(int32_t length)
{
    // Spacing goes before this member only when the member before it counted.
    if (m_started && m_previousCounted)
        m_sum += m_spacing;
    m_sum += length;
    m_started = true;
    m_previousCounted = length >= 1;
}

int32_t SpacedSum::total() const
{
    // Example: with spacing 4, members 10 and then 0 make the sum 14, and total gives 10.
    if (m_started && !m_previousCounted && m_sum >= 1)
        return m_sum - m_spacing;
    return m_sum;
}

}  // namespace s::gui::layout
