/*
 * Paints a horizontal menu bar entry by entry, each entry's text inside its rectangle shrunk by
 * the margins. The active entry sits on a highlight fill, and when the flag is on, the last entry
 * is drawn as an underlined link. The flags set after reset() decide which of these happen.
 */
#include "gui/drawer/menu/win/Basic.h"

#include "gui/drawer/Colour.h"
#include "gui/drawer/Extent.h"
#include "gui/drawer/ICanvas.h"

namespace s::gui::drawer::menu::win {

namespace {

using s::gui::win::FontSetting;

// Centred in the height: the bar is as high as the layout makes it.
constexpr uint32_t kEntryLayout =
    ICanvas::kTextSingleLine | ICanvas::kTextNoPrefix | ICanvas::kTextCentredVertically;
// The highlight of the classic system look, until the Windows side sets the system's.
constexpr Colour kClassicHighlight = colour::rgb(49, 106, 197);

}  // namespace

void Basic::reset()
{
    m_highlightColour = kClassicHighlight;
    m_highlightFont.reset();
    m_highlightFont.setTextColour(colour::kWhite);
    m_highlighting = true;
    m_pressOffset = false;
    m_lastEntryLink = false;
    m_lastEntryAtRight = false;
    m_firstColour = colour::kBlack;
    m_secondColour = colour::grey(120);
    m_thirdColour = colour::kWhite;
}

void Basic::paint(ICanvas& canvas, const std::vector<Entry>& entries, const FontSetting& normalFont, int32_t marginX,
                  int32_t marginY, int32_t active, bool leftButtonDown)
{
    // The active entry's text in the highlight font, falling back to the normal font's face.
    FontSetting highlight = normalFont;
    highlight.takeSetAttributesOf(m_highlightFont);
    marginX = clampedLength(marginX);
    marginY = clampedLength(marginY);
    // The index counts every entry, including skipped empty ones, so active refers to positions in
    // entries; a negative or too-large active highlights nothing.
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        if (!hasArea(entry.left, entry.top, entry.right, entry.bottom))
            continue;
        // The link check comes before the active check, so the last entry is never highlighted
        // while link mode is on.
        if (m_lastEntryLink && i + 1 == entries.size()) {
            paintLink(canvas, entry, marginX, marginY, normalFont);
            continue;
        }
        int32_t left = entry.left + marginX;
        int32_t top = entry.top + marginY;
        int32_t right = entry.right - marginX;
        int32_t bottom = entry.bottom - marginY;
        const bool isActive = m_highlighting && static_cast<int32_t>(i) == active;
        if (!isActive) {
            canvas.drawText(left, top, right, bottom, entry.text, normalFont, normalFont.textColour(), kEntryLayout);
            continue;
        }
        // The highlight fills the entry's full rectangle while the text stays inside the margins.
        canvas.fillRect(entry.left, entry.top, entry.right - entry.left, entry.bottom - entry.top, m_highlightColour);
        if (m_pressOffset) {
            // With margins of 4 and entry.left 10, the text box starts at 14, moves to 15 while
            // the left button is down and to 13 otherwise.
            const int32_t shift = leftButtonDown ? 1 : -1;
            left += shift;
            top += shift;
            right += shift;
            bottom += shift;
        }
        canvas.drawText(left, top, right, bottom, entry.text, highlight, highlight.textColour(), kEntryLayout);
    }
}

void Basic::paintLink(ICanvas& canvas, const Entry& entry, int32_t marginX, int32_t marginY,
                      const FontSetting& font) const
{
    const int32_t left = entry.left + marginX;
    const int32_t top = entry.top + marginY;
    const int32_t right = entry.right - marginX;
    const int32_t bottom = entry.bottom - marginY;
    canvas.drawText(left, top, right, bottom, entry.text, font, kLinkColour, kEntryLayout);
    // The underline sits just below the vertically centred line of text.
    const ICanvas::TextSize size = canvas.measureText(entry.text, font);
    // With top 2, bottom 22 and a measured height of 16, the underline row is 2 + (20 + 16) / 2 -
    // 1 = 19.
    const int32_t underlineY = top + (bottom - top + size.height) / 2 - 1;
    // The underline is cut to the margin box, so a text wider than the entry draws no line past
    // its right margin.
    const int32_t width = size.width < right - left ? size.width : right - left;
    canvas.fillRect(left, underlineY, width, 1, kLinkColour);
}

}  // namespace s::gui::drawer::menu::win
