/*
 * Measures a spacer as zero across its flat axis when its parent box lays children out along that
 * axis, and otherwise by the component's own limits. Changing orientation swaps the width and
 * height limits, fixed sizes and percentages alike, so the spacer turns with it. Setting a
 * percentage clears the fixed size on that axis and asks for a new layout.
 */
#include "gui/win/Spacer.h"

#include <utility>

#include "gui/IBox.h"

namespace s::gui::win {

void Spacer::reset()
{
    resetComponent();
    m_fixedWidth = kNewSpacerSize;
    m_fixedHeight = kNewSpacerSize;
    m_orientation = kOrientationHorizontal;
}

bool Spacer::flatAcross(LayoutType layoutType, int32_t orientation) const
{
    // Only a box's row or column knows the axis; under a group box, window
    // or any other arrangement the spacer measures as it is.
    const auto* box = dynamic_cast<const IBox*>(m_parent);
    // Example: a vertical spacer whose parent box has layout kRow gives minWidth and
    // preferredWidth 0, while the same spacer in a kColumn box keeps its base width.
    return box && box->layoutType() == layoutType && m_orientation == orientation;
}

int32_t Spacer::minWidth() const
{
    return flatAcross(LayoutType::kRow, kOrientationVertical) ? 0 : Component<ISpacer>::minWidth();
}

int32_t Spacer::preferredWidth() const
{
    return flatAcross(LayoutType::kRow, kOrientationVertical) ? 0 : Component<ISpacer>::preferredWidth();
}

int32_t Spacer::minHeight() const
{
    return flatAcross(LayoutType::kColumn, kOrientationHorizontal) ? 0 : Component<ISpacer>::minHeight();
}

int32_t Spacer::preferredHeight() const
{
    return flatAcross(LayoutType::kColumn, kOrientationHorizontal) ? 0 : Component<ISpacer>::preferredHeight();
}

void Spacer::setHorizontalOrientation()
{
    m_orientation = kOrientationHorizontal;
    exchangeAxes();
}

void Spacer::setVerticalOrientation()
{
    m_orientation = kOrientationVertical;
    exchangeAxes();
}

void Spacer::setWidthPercent(int32_t percent)
{
    m_widthPercent = percent;
    // The fixed width is cleared so that only the percentage stays set on this axis.
    m_fixedWidth = kUnset;
    invalidateLayout();
}

void Spacer::setHeightPercent(int32_t percent)
{
    m_heightPercent = percent;
    m_fixedHeight = kUnset;
    invalidateLayout();
}

void Spacer::exchangeAxes()
{
    // Percentages are swapped along with fixed sizes, so a spacer at 50 percent wide becomes 50
    // percent high.
    std::swap(m_fixedWidth, m_fixedHeight);
    std::swap(m_widthPercent, m_heightPercent);
    invalidateLayout();
}

}  // namespace s::gui::win
