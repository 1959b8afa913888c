/*
 * Paints a group box frame inset two pixels from the rectangle's corners, with small pixel steps
 * rounding each corner. The title is drawn nine pixels in from the left, using the font and colour
 * the caller passes. reset() only prepares the line colour and the title font that callers start
 * from.
 */
#include "gui/drawer/groupbox/win/Basic.h"

#include "gui/drawer/Colour.h"
#include "gui/drawer/Extent.h"
#include "gui/drawer/ICanvas.h"

namespace s::gui::drawer::groupbox::win {

void Basic::reset()
{
    m_lineColour = colour::rgb(208, 208, 191);
    m_titleFont.reset();
    m_titleFont.setTextColour(colour::rgb(0, 70, 213));
}

void Basic::paint(ICanvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom, std::u16string_view title,
                  const s::gui::win::FontSetting& font, int32_t titleWidth, int32_t titleHeight)
{
    if (!hasArea(left, top, right, bottom))
        return;
    const int32_t h = bottom - top;
    // Both title sizes go through clampedLength before they place the title box and the gap in the
    // top line.
    const int32_t tw = clampedLength(titleWidth);
    titleHeight = clampedLength(titleHeight);
    canvas.drawText(left + 9, top, left + 9 + tw, top + titleHeight, title, font, font.textColour(),
                    ICanvas::kTextSingleLine | ICanvas::kTextNoPrefix);

    const Colour line = m_lineColour;
    // The top line stops two pixels before the title and goes on two after it.
    canvas.fillRect(left + 2, top, 5, 1, line);
    canvas.fillRect(tw + 11, top, right - tw - left - 13, 1, line);
    canvas.fillRect(left + 2, bottom - 1, right - left - 4, 1, line);
    // The side lines start and end two rows in, leaving the corner steps to join them to the top
    // and bottom lines.
    canvas.fillRect(left, top + 2, 1, h - 4, line);
    canvas.fillRect(right - 1, top + 2, 1, h - 4, line);
    // Rounding: two-pixel steps into the corners.
    canvas.fillRect(left + 1, top + 1, 2, 1, line);
    canvas.fillRect(right - 3, top + 1, 2, 1, line);
    canvas.fillRect(left + 1, bottom - 2, 2, 1, line);
    canvas.fillRect(right - 3, bottom - 2, 2, 1, line);
    canvas.fillRect(left + 1, top + 2, 1, 1, line);
    canvas.fillRect(right - 2, top + 2, 1, 1, line);
    canvas.fillRect(left + 1, bottom - 3, 1, 1, line);
    canvas.fillRect(right - 2, bottom - 3, 1, 1, line);
}

}  // namespace s::gui::drawer::groupbox::win
