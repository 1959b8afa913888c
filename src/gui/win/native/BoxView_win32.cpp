#include "gui/win/native/BoxView.h"

#include "gui/win/Box.h"
#include "gui/win/native/Win32Text.h"

namespace s::gui::win::native {

BoxView::BoxView(Box& box) : ContainerView(box, NativeKind::kBox), m_box(box) {}

COLORREF BoxView::inheritedBackground() const
{
    // A box without a colour of its own takes the nearest one set on a
    // box around it, so a page inside a white panel is white too.
    for (const IComponent* at = &m_box; at; at = at->parent()) {
        const auto* around = dynamic_cast<const Box*>(at);
        if (around && around->backgroundColour())
            return toColorRef(*around->backgroundColour());
    }
    return GetSysColor(COLOR_BTNFACE);
}

void BoxView::paintDecoration(HDC dc, const RECT& client)
{
    // The box's own border setting, unless the view was given one directly.
    if (m_border != Border::kNone) {
        ContainerView::paintDecoration(dc, client);
        return;
    }
    Border border = Border::kNone;
    if (m_box.borderStyle() == Box::BorderStyle::kPlain)
        border = Border::kPlain;
    else if (m_box.borderStyle() == Box::BorderStyle::kUnderWindowMenu)
        border = Border::kUnderWindowMenu;
    paintEdge(dc, client, border, toColorRef(m_box.borderColour()));
}

void BoxView::deliverDrop(const std::vector<std::u16string>& paths) { m_box.onFilesDropped(paths); }

bool BoxView::onLeftButtonDown() { return m_box.onLeftButtonDown(); }

bool BoxView::onWheel(int32_t delta)
{
    UINT linesPerNotch = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &linesPerNotch, 0);
    const int32_t lines = static_cast<int32_t>(linesPerNotch) * (delta < 0 ? -1 : 1);
    return m_box.onWheel(lines);
}

}  // namespace s::gui::win::native
