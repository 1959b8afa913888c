/*
 * Supplies the font the adapter's windows share and measures text in it. guiFont makes that font
 * on first use from the system's message font, falling back to the stock GUI font; measureWith
 * selects the font (guiFont when null) into the screen's context, takes the line height from its
 * metrics and, for non-empty text, the width and the larger height.
 */
#include "gui/win/native/GuiFont.h"

#include <algorithm>

#include "gui/win/native/GdiHolders.h"

namespace s::gui::win::native {

namespace {

HFONT makeGuiFont()
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        if (HFONT font = CreateFontIndirectW(&metrics.lfMessageFont))
            return font;
    }
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

}  // namespace

HFONT guiFont()
{
    static const HFONT font = makeGuiFont();
    return font;
}

TextExtent measureWith(HFONT font, std::u16string_view text)
{
    TextExtent extent;
    const WindowDc screen(nullptr);
    if (!screen)
        return extent;
    HDC dc = screen.get();
    const Selection selection(dc, font ? font : guiFont());
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(dc, &metrics))
        extent.height = metrics.tmHeight;
    if (!text.empty()) {
        SIZE size{};
        // Capped so the length fits an int.
        const int length = static_cast<int>(std::min<size_t>(text.size(), INT32_MAX));
        if (GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(text.data()), length, &size)) {
            extent.width = size.cx;
            extent.height = std::max<int32_t>(extent.height, size.cy);
        }
    }
    return extent;
}

}  // namespace s::gui::win::native
