#include "gui/win/Box.h"

#include <algorithm>

#include "gui/events/EventTypes.h"
#include "gui/layout/FlowH.h"
#include "gui/layout/Pile.h"
#include "gui/layout/Row.h"
#include "gui/layout/Vertical.h"

namespace s::gui::win {

namespace {

// An alignment cast from a number out of range still lands on an edge, as
// the numbers did before they had names.
Align alignmentOf(Align align)
{
    const auto value = static_cast<int32_t>(align);
    if (value <= static_cast<int32_t>(Align::kStart))
        return Align::kStart;
    return align == Align::kMiddle ? Align::kMiddle : Align::kEnd;
}

}  // namespace

void Box::reset()
{
    resetContainer();
    m_layoutType = LayoutType::kColumn;
    m_hAlign = Align::kStart;
    m_vAlign = Align::kStart;
    m_hSpacing = m_vSpacing = 0;
    m_minimumWidth = kUnset;
    m_collapsedWidth = m_collapsedHeight = false;
    m_backgroundColour.reset();
    m_borderStyle = BorderStyle::kNone;
    m_borderColour = drawer::colour::kBlack;
    m_droppedFiles.clear();
    m_wheelLines = 0;
    m_droppedAddress.clear();
}

Box* Box::makeBox(const Args& args)
{
    Box* box = take();
    box->m_layoutType = args.layoutType;
    if (args.widthPercent >= 0)
        box->setWidthPercent(args.widthPercent);
    if (args.heightPercent >= 0)
        box->setHeightPercent(args.heightPercent);
    box->m_hAlign = alignmentOf(args.hAlign);
    box->m_vAlign = alignmentOf(args.vAlign);
    if (args.hSpacing > 0)
        box->setHSpacing(args.hSpacing);
    if (args.vSpacing > 0)
        box->setVSpacing(args.vSpacing);
    if (args.marginLeftRight > 0)
        box->setMarginsLeftRight(args.marginLeftRight);
    if (args.marginTopBottom > 0)
        box->setMarginsTopBottom(args.marginTopBottom);
    return box;
}

int32_t Box::minWidth() const
{
    if (m_collapsedWidth)
        return 0;
    if (isSet(m_fixedWidth))
        return m_fixedWidth;
    const int32_t needed = m_marginLeft + m_marginRight + m_content.minWidth;
    return isSet(m_minimumWidth) ? std::max(needed, m_minimumWidth) : needed;
}

int32_t Box::minHeight() const
{
    if (m_collapsedHeight)
        return 0;
    return Container<IBox>::minHeight();
}

void Box::setMarginLeft(int32_t n)
{
    m_marginLeft = n;
    applyMarginOffsets();
}

void Box::setMarginRight(int32_t n)
{
    m_marginRight = n;
    applyMarginOffsets();
}

void Box::setMarginTop(int32_t n)
{
    m_marginTop = n;
    applyMarginOffsets();
}

void Box::setMarginBottom(int32_t n)
{
    m_marginBottom = n;
    applyMarginOffsets();
}

void Box::setMarginsLeftRight(int32_t n)
{
    m_marginLeft = m_marginRight = n;
    applyMarginOffsets();
}

void Box::setMarginsTopBottom(int32_t n)
{
    m_marginTop = m_marginBottom = n;
    applyMarginOffsets();
}

void Box::setMargins(int32_t n)
{
    m_marginLeft = m_marginRight = m_marginTop = m_marginBottom = n;
    applyMarginOffsets();
}

Box::ContentSizes Box::arrange()
{
    using namespace s::gui::layout;
    const ArrangeSettings settings{m_hAlign, m_vAlign, m_hSpacing, m_vSpacing};
    switch (m_layoutType) {
    case LayoutType::kRow:
        return Row::arrange(*this, settings);
    case LayoutType::kColumn:
        return Vertical::arrange(*this, settings);
    case LayoutType::kFlow:
        return FlowH::arrange(*this, settings);
    case LayoutType::kPile:
        return Pile::arrange(*this, settings);
    default:
        return ContentSizes();  // an unknown type arranges nothing
    }
}

Box::ContentSizes Box::measureContent() const
{
    using namespace s::gui::layout;
    const ArrangeSettings settings{m_hAlign, m_vAlign, m_hSpacing, m_vSpacing};
    switch (m_layoutType) {
    case LayoutType::kRow:
        return Row::measure(*this, settings);
    case LayoutType::kColumn:
        return Vertical::measure(*this, settings);
    case LayoutType::kFlow:
        return FlowH::measure(*this, settings);
    case LayoutType::kPile:
        return Pile::measure(*this);
    default:
        return ContentSizes();  // an unknown type arranges nothing
    }
}

void Box::onFilesDropped(const std::vector<std::u16string>& paths)
{
    m_droppedFiles.clear();
    for (const std::u16string& path : paths)
        m_droppedFiles.add(path);
    notify(events::kBoxFilesDropped);
}

bool Box::onWheel(int32_t lines)
{
    if (listenerCount(events::kBoxWheel) == 0)
        return false;
    m_wheelLines = lines;
    notify(events::kBoxWheel);
    return true;
}

bool Box::onLeftButtonDown()
{
    const bool handled = listenerCount(events::kBoxLeftButtonDown) > 0;
    notify(events::kBoxLeftButtonDown);
    return handled;
}

void Box::onAddressDropped(std::u16string_view address)
{
    m_droppedAddress.assign(address);
    notify(events::kBoxAddressDropped);
}

void Box::setBorder(BorderStyle style, drawer::Colour colour)
{
    m_borderStyle = style;
    m_borderColour = colour;
    if (m_native)
        m_native->redraw();
}

}  // namespace s::gui::win
