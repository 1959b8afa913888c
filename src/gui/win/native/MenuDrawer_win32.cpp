/*
 * Adapts the portable menu drawer to GDI. The constructor takes a pooled drawer and gives it the
 * system's highlight and highlight-text colours; paint turns each entry's rectangle into the
 * portable entry form, builds the normal font setting from the given font and the menu text
 * colour, and draws through a canvas over the device context.
 */
#include "gui/win/native/MenuDrawer.h"

#include "gui/drawer/ColorRef.h"
#include "gui/drawer/GdiCanvas.h"
#include "gui/win/FontSetting.h"

namespace s::gui::win::native::drawers {

// The menu text colour is read only here, so later changes to the system colours are not seen by
// this drawer.
MenuDrawer::MenuDrawer()
    : m_drawer(s::gui::drawer::menu::win::Basic::take()), m_textColour(GetSysColor(COLOR_MENUTEXT))
{
    // The portable drawer cannot ask the system for its highlight colours.
    m_drawer->setHighlightColour(s::gui::drawer::fromColorRef(GetSysColor(COLOR_HIGHLIGHT)));
    m_drawer->highlightFont().setTextColour(s::gui::drawer::fromColorRef(GetSysColor(COLOR_HIGHLIGHTTEXT)));
}

COLORREF MenuDrawer::highlightColour() const { return s::gui::drawer::toColorRef(m_drawer->highlightColour()); }

COLORREF MenuDrawer::highlightTextColour() const
{
    return s::gui::drawer::toColorRef(m_drawer->highlightFont().textColour());
}

void MenuDrawer::paint(HDC dc, const std::vector<MenuBarEntry>& entries, HFONT font, int32_t marginX,
                       int32_t marginY, int32_t active, bool leftButtonDown) const
{
    std::vector<s::gui::drawer::IMenu::Entry> items;
    items.reserve(entries.size());
    for (const MenuBarEntry& entry : entries)
        items.push_back({entry.text, entry.bounds.left, entry.bounds.top, entry.bounds.right, entry.bounds.bottom});
    s::gui::win::FontSetting normal;
    normal.setFont(font);
    normal.setTextColour(s::gui::drawer::fromColorRef(m_textColour));
    s::gui::drawer::GdiCanvas canvas(dc);
    m_drawer->paint(canvas, items, normal, marginX, marginY, active, leftButtonDown);
}

}  // namespace s::gui::win::native::drawers
