/*
 * Gives a pooled container window its arrangement settings and its event reports. Each pass looks
 * up the measure and arrange functions for the box's layout type and hands them the box's
 * alignments and spacings. The native adapter calls the on-handlers, which store what happened and
 * then notify the listeners. Minimum sizes honour collapse, a fixed width and a minimum width, in
 * that order.
 */
#include "gui/win/Box.h"

#include <algorithm>
#include <iterator>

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
    // Any value at or below kStart's gives kStart, kMiddle stays as it is, and every other value,
    // in range or not, gives kEnd.
    const auto value = static_cast<int32_t>(align);
    if (value <= static_cast<int32_t>(Align::kStart))
        return Align::kStart;
    return align == Align::kMiddle ? Align::kMiddle : Align::kEnd;
}

// How each arrangement measures a box and places its children; null for a
// type out of range (such a box arranges nothing).
struct Arrangement {
    Box::ContentSizes (*measure)(const IContainer&, const s::gui::layout::ArrangeSettings&);
    Box::ContentSizes (*arrange)(IContainer&, const s::gui::layout::ArrangeSettings&);
};

const Arrangement* arrangementOf(LayoutType type)
{
    using namespace s::gui::layout;
    // In the order of LayoutType's values.
    static const Arrangement kArrangements[] = {
        {&Row::measure, &Row::arrange},
        {&Vertical::measure, &Vertical::arrange},
        {&FlowH::measure, &FlowH::arrange},
        {[](const IContainer& box, const ArrangeSettings&) { return Pile::measure(box); }, &Pile::arrange},
    };
    // Going through uint32_t turns a negative type into a huge index, so it fails the bounds check
    // and yields null instead of reading before the table.
    const auto index = static_cast<size_t>(static_cast<uint32_t>(type));
    return index < std::size(kArrangements) ? &kArrangements[index] : nullptr;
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
    // A negative percentage, kUnset included, leaves the box's own setting alone.
    if (args.widthPercent >= 0)
        box->setWidthPercent(args.widthPercent);
    if (args.heightPercent >= 0)
        box->setHeightPercent(args.heightPercent);
    box->m_hAlign = alignmentOf(args.hAlign);
    box->m_vAlign = alignmentOf(args.vAlign);
    // Values of 0 or less are skipped, so the defaults from reset stay and their setters are not
    // called.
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
    // Collapse wins over a fixed width, and a fixed width wins over the computed one.
    if (m_collapsedWidth)
        return 0;
    if (isSet(m_fixedWidth))
        return m_fixedWidth;
    // With margins 4 and 4, content minimum 100 and minimumWidth 150 the result is 150; with
    // minimumWidth 50 it is 108.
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
    // The table is consulted on each pass, so a type set since the last pass takes effect now; an
    // out-of-range type returns empty sizes and moves no child.
    const Arrangement* arrangement = arrangementOf(m_layoutType);
    return arrangement ? arrangement->arrange(*this, arrangeSettings()) : ContentSizes();
}

Box::ContentSizes Box::measureContent() const
{
    const Arrangement* arrangement = arrangementOf(m_layoutType);
    return arrangement ? arrangement->measure(*this, arrangeSettings()) : ContentSizes();
}

s::gui::layout::ArrangeSettings Box::arrangeSettings() const { return {m_hAlign, m_vAlign, m_hSpacing, m_vSpacing}; }

void Box::onFilesDropped(const std::vector<std::u16string>& paths)
{
    // Cleared first, so listeners see only this drop's paths.
    m_droppedFiles.clear();
    for (const std::u16string& path : paths)
        m_droppedFiles.add(path);
    notify(events::kBoxFilesDropped);
}

bool Box::onWheel(int32_t lines)
{
    // With no listener the lines are not stored and false lets the default processing have the
    // turn.
    if (listenerCount(events::kBoxWheel) == 0)
        return false;
    m_wheelLines = lines;
    notify(events::kBoxWheel);
    return true;
}

bool Box::onLeftButtonDown()
{
    // Counted before notifying, so the result reflects the listeners present when the press
    // arrived.
    const bool handled = listenerCount(events::kBoxLeftButtonDown) > 0;
    notify(events::kBoxLeftButtonDown);
    return handled;
}

void Box::onAddressDropped(std::u16string_view address)
{
    // Stored before notifying, so listeners can read it through droppedAddress.
    m_droppedAddress.assign(address);
    notify(events::kBoxAddressDropped);
}

void Box::setBorder(BorderStyle style, drawer::Colour colour)
{
    m_borderStyle = style;
    m_borderColour = colour;
    // Without a native window only the style and colour are recorded.
    if (m_native)
        m_native->redraw();
}

}  // namespace s::gui::win
