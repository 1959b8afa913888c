/*
 * Creates the status bar's window together with its grip child. After every child section is added
 * and after every resize, the grip is moved back to the bottom-right corner and raised above the
 * sections.
 */
#include "gui/win/native/StatusBarView.h"

#include "gui/win/native/Drawers.h"
#include "gui/win/native/StatusGrip.h"

namespace s::gui::win::native {

bool StatusBarView::create(HWND parent)
{
    if (!ContainerView::create(parent))
        return false;
    // A failed grip leaves m_grip null; creation still succeeds, and the later placing steps are
    // then skipped.
    m_grip = StatusGrip::create(m_window);
    return true;
}

INativeView* StatusBarView::createChild(IComponent& owner, NativeKind kind)
{
    INativeView* child = ContainerView::createChild(owner, kind);
    if (m_grip)
        StatusGrip::place(m_grip);  // the sections must not cover it
    return child;
}

void StatusBarView::paintBackground(HDC dc)
{
    ContainerView::paintBackground(dc);
    RECT client{};
    GetClientRect(m_window, &client);
    drawers::paintStatusBarBackground(dc, client.right, client.bottom);
}

void StatusBarView::onResized()
{
    if (m_grip)
        StatusGrip::place(m_grip);
}

}  // namespace s::gui::win::native
