/*
 * Implements the container window that boxes and other non-control components draw on. Every
 * container window is created under one class name, and followEnabled uses that name to find all
 * containers below a top-level window. A container accepts dropped files only while the portable
 * side asked for them and the top-level window is enabled. WM_ERASEBKGND fills the background
 * through paintBackground, and WM_PAINT then draws the border through paintDecoration; subclasses
 * override both. handleMessage first offers each message to handleChildMessage, then handles
 * painting, sizing, drops, presses, the wheel and hit testing, and passes the rest to
 * DefWindowProcW.
 */
#include "gui/win/native/ContainerView.h"

#include <shellapi.h>
#include <windowsx.h>

#include "gui/win/native/ChildMessages.h"
#include "gui/win/native/DroppedFiles.h"
#include "gui/win/native/Drawers.h"
#include "gui/win/native/TopWindowView.h"
#include "gui/win/native/Win32Text.h"

namespace s::gui::win::native {

namespace {

// followEnabled recognises containers by comparing this name, so every container window must be
// created under it, and it must fit the 64-character buffer used there.
constexpr wchar_t kClassName[] = L"s_gui_win_native_Container";

// These presses and releases go straight to the top-level window. WM_LBUTTONDOWN is left out
// because handleMessage first offers it to onLeftButtonDown.
bool isForwardedPress(UINT message)
{
    switch (message) {
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
        return true;
    default:
        return false;
    }
}

}  // namespace

bool ContainerView::create(HWND parent)
{
    // WS_CLIPCHILDREN keeps the container's background fill off the areas of its child controls.
    return createWindow(parent, kClassName, WS_CLIPCHILDREN, 0, false);
}

// Before the window exists only the request is kept; once it exists, the style follows both the
// request and the root window's enabled state.
void ContainerView::setAcceptsFiles(bool accepts)
{
    m_acceptsFiles = accepts;
    if (m_window)
        followTopLevelEnabled(IsWindowEnabled(GetAncestor(m_window, GA_ROOT)) != FALSE);
}

void ContainerView::followTopLevelEnabled(bool enabled)
{
    // Most boxes never take files: their style is left alone (each change is
    // a round of style messages).
    const bool accepts = m_acceptsFiles && enabled;
    const bool accepting = (GetWindowLongPtrW(m_window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0;
    if (accepts != accepting)
        DragAcceptFiles(m_window, accepts);
}

// EnumChildWindows also reaches grandchildren, so nested boxes are updated too. The flag travels
// in the LPARAM as a pointer to a local struct, which stays valid because the enumeration finishes
// before the call returns.
void ContainerView::followEnabled(HWND topLevel, bool enabled)
{
    struct Change {
        bool enabled;
    } change{enabled};
    EnumChildWindows(
        topLevel,
        [](HWND child, LPARAM data) -> BOOL {
            wchar_t name[64] = {};
            GetClassNameW(child, name, 64);
            if (wcscmp(name, kClassName) == 0) {
                // A window with no view attached to it is skipped.
                if (auto* view = static_cast<ContainerView*>(fromHandle(child)))
                    view->followTopLevelEnabled(reinterpret_cast<const Change*>(data)->enabled);
            }
            // TRUE keeps the enumeration going to the last child.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&change));
}

void ContainerView::setColours(std::optional<drawer::Colour> text, std::optional<drawer::Colour> background,
                               std::optional<drawer::Colour> border)
{
    // A border colour switches on the plain border; without one, any border set earlier stays. The
    // base class is given no border colour, so borders are handled only here.
    if (border)
        setBorder(Border::kPlain, toColorRef(*border));
    NativeView::setColours(text, background, std::nullopt);
}

void ContainerView::setBorder(Border border, COLORREF colour)
{
    m_border = border;
    m_borderColourRef = colour;
    if (m_window)
        InvalidateRect(m_window, nullptr, TRUE);
}

COLORREF ContainerView::inheritedBackground() const
{
    // Before creation there is no parent to ask, so the system button-face colour is used.
    if (!m_window)
        return GetSysColor(COLOR_BTNFACE);
    return backgroundOf(GetParent(m_window));
}

void ContainerView::paintBackground(HDC dc)
{
    RECT client{};
    GetClientRect(m_window, &client);
    // WM_ERASEBKGND passes no rectangle, so the whole client area is filled.
    drawers::fillArea(dc, 0, 0, client.right, client.bottom, backgroundColour());
}

void ContainerView::paint()
{
    const PaintDc dc(m_window);
    RECT client{};
    // If the paint context or the client rectangle cannot be had, nothing is drawn, yet the
    // message still returns 0.
    if (dc && GetClientRect(m_window, &client))
        paintDecoration(dc.get(), client);
}

void ContainerView::paintDecoration(HDC dc, const RECT& client)
{
    // BoxView calls this when a border was set on the view directly.
    paintEdge(dc, client, m_border, m_borderColourRef);
}

void ContainerView::paintEdge(HDC dc, const RECT& client, Border border, COLORREF colour)
{
    switch (border) {
    case Border::kPlain:
        drawers::paintPlainBorder(dc, client.right, client.bottom, colour);
        break;
    // Only the width is used, because the strip always sits along the top edge whatever the
    // height.
    case Border::kUnderWindowMenu:
        drawers::paintUnderWindowMenu(dc, client.right);
        break;
    case Border::kNone:
        break;
    }
}

LRESULT ContainerView::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // A message that handleChildMessage takes ends here with the result it filled in.
    if (handleChildMessage(message, wParam, lParam, result))
        return result;

    switch (message) {
    case WM_ERASEBKGND:
        paintBackground(reinterpret_cast<HDC>(wParam));
        // Returning 1 tells the system the background is erased.
        return 1;
    case WM_PAINT:
        paint();
        return 0;
    case WM_SIZE:
        onResized();
        return 0;
    case WM_DROPFILES: {
        // Read whole, told to the box, then finished: the listener may
        // release the box, so nothing of the view is used afterwards.
        auto drop = reinterpret_cast<HDROP>(wParam);
        // A disabled window (a modal window of its own is open) takes no drop.
        if (IsWindowEnabled(GetAncestor(window, GA_ROOT)))
            deliverDrop(readDroppedFiles(drop));
        // DragFinish runs even when the drop is refused, so the drop's memory is released in every
        // case.
        DragFinish(drop);
        return 0;
    }
    case WM_LBUTTONDOWN:
        if (onLeftButtonDown())
            return 0;
        // An untaken left press goes to the top-level window, so a press on the body acts on the
        // window.
        return forwardToTopLevel(window, message, wParam, lParam);
    case WM_MOUSEWHEEL:
        if (onWheel(GET_WHEEL_DELTA_WPARAM(wParam)))
            return 0;
        // An untaken wheel falls through to DefWindowProcW, which passes it on to the parent
        // window.
        break;
    case WM_NCHITTEST:
        // Easy drag: the window's body is the boxes, so they let the mouse
        // through to it (not the menu bar, whose items must stay clickable).
        if (kind() != NativeKind::kMenuBar && TopWindowView::hasEasyDrag(GetAncestor(window, GA_ROOT)))
            return HTTRANSPARENT;
        break;
    case WM_NCDESTROY:
        // This is the last message the window gets. The view lets go of its handle here, and the
        // default processing still runs afterwards.
        forgetHandle();
        break;
    default:
        if (isForwardedPress(message))
            return forwardToTopLevel(window, message, wParam, lParam);
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace s::gui::win::native
