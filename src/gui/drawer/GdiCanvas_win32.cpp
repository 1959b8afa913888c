/*
 * Fills rectangles, draws text into a rectangle and measures text on a Win32 device context held
 * as an opaque handle. Each call first returns quietly when there is no context, or nothing to
 * draw. Before drawing, a call saves the background colour, background mode or text colour it
 * changes and sets it back before returning. The font is selected through a Selection object that
 * lives until the call returns. Canvas layout flags become DrawText format bits in one helper.
 */
#include "gui/drawer/GdiCanvas.h"

#include <windows.h>

#include <limits>

#include "gui/drawer/ColorRef.h"
#include "gui/win/FontSetting.h"
#include "gui/win/native/GdiHolders.h"

namespace s::gui::drawer {

using s::gui::win::native::Selection;

namespace {

// DT_LEFT and DT_TOP are zero, so no flags means left- and top-aligned text; kTextCentred adds
// vertical centring as well, and in DrawText DT_VCENTER only takes effect together with
// DT_SINGLELINE.
UINT drawTextFormat(uint32_t layoutFlags)
{
    UINT format = DT_LEFT | DT_TOP;
    if (layoutFlags & ICanvas::kTextCentred)
        format |= DT_CENTER | DT_VCENTER;
    if (layoutFlags & ICanvas::kTextCentredVertically)
        format |= DT_VCENTER;
    if (layoutFlags & ICanvas::kTextSingleLine)
        format |= DT_SINGLELINE;
    if (layoutFlags & ICanvas::kTextEndEllipsis)
        format |= DT_END_ELLIPSIS;
    if (layoutFlags & ICanvas::kTextWordBreak)
        format |= DT_WORDBREAK;
    if (layoutFlags & ICanvas::kTextNoPrefix)
        format |= DT_NOPREFIX;
    return format;
}

// The sum is formed in 64 bits so that it cannot overflow int32_t; for example start 2147483000
// plus extent 1000 gives 2147484000, which is cut to 2147483647. Only the upper end is limited.
LONG clampedEnd(int32_t start, int32_t extent)
{
    const int64_t end = static_cast<int64_t>(start) + extent;
    return static_cast<LONG>(end > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : end);
}

// The Win32 text calls take an int length, so a longer view is cut to INT_MAX characters rather
// than wrapped to a negative count.
int textLength(std::u16string_view text)
{
    const size_t most = static_cast<size_t>(std::numeric_limits<int>::max());
    return static_cast<int>(text.size() < most ? text.size() : most);
}

// The setting's font for one call, the previous one put back afterwards;
// a setting without a font leaves the context's own.
HGDIOBJ fontOf(const s::gui::win::FontSetting& font) { return static_cast<HFONT>(font.font()); }

}  // namespace

void GdiCanvas::fillRect(int32_t x, int32_t y, int32_t width, int32_t height, Colour colour)
{
    // A zero or negative width or height fills nothing.
    if (!m_dc || width <= 0 || height <= 0)
        return;
    HDC dc = static_cast<HDC>(m_dc);
    // Ends past the coordinate range are cut there rather than wrapped round.
    const RECT area{x, y, clampedEnd(x, width), clampedEnd(y, height)};
    // ExtTextOut with ETO_OPAQUE fills without making a brush.
    const COLORREF previous = SetBkColor(dc, toColorRef(colour));
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &area, nullptr, 0, nullptr);
    SetBkColor(dc, previous);
}

void GdiCanvas::drawText(int32_t left, int32_t top, int32_t right, int32_t bottom, std::u16string_view text,
                         const s::gui::win::FontSetting& font, Colour colour, uint32_t layoutFlags)
{
    if (!m_dc || text.empty())
        return;
    HDC dc = static_cast<HDC>(m_dc);
    // The Selection has to stay alive across DrawTextW, so it is a named local that lasts until
    // the function ends.
    const Selection selection(dc, fontOf(font));
    const int previousMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF previousColour = SetTextColor(dc, toColorRef(colour));
    RECT area{left, top, right, bottom};
    // char16_t and wchar_t are both 16-bit UTF-16 units on Windows, which is what makes this cast
    // valid.
    DrawTextW(dc, reinterpret_cast<const wchar_t*>(text.data()), textLength(text), &area,
              drawTextFormat(layoutFlags));
    SetTextColor(dc, previousColour);
    SetBkMode(dc, previousMode);
}

ICanvas::TextSize GdiCanvas::measureText(std::u16string_view text, const s::gui::win::FontSetting& font)
{
    if (!m_dc)
        return {};
    HDC dc = static_cast<HDC>(m_dc);
    const Selection selection(dc, fontOf(font));
    SIZE extent{};
    // A failed measure returns a zero size, as a missing context does.
    if (!GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(text.data()), textLength(text), &extent))
        return {};
    return {extent.cx, extent.cy};
}

}  // namespace s::gui::drawer
