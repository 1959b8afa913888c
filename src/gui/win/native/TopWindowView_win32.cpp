/*
 * Binds a top-level Win32 window to a portable Window and translates its messages into calls on
 * that owner. The shared window procedure finds the view through viewOf. handleMessage then offers
 * each message, in order, to the children's notifications, the optional hook, the lifetime,
 * non-client, client and toolkit groups, and finally the plain-event table before the default
 * processing. Sizes and positions go to the owner as outer-frame values. A thin-frame window
 * computes its own non-client band of kThinFrameWidth, paints it off-screen through the skin
 * drawer and takes its shape from the drawer's region. WM_NCDESTROY clears the handle, so the
 * methods guarded by m_window do nothing afterwards.
 */
#include "gui/win/native/TopWindowView.h"

#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <optional>

#include "gui/drawer/ColorRef.h"
#include "gui/drawer/GdiCanvas.h"
#include "gui/drawer/IWindow.h"
#include "gui/drawer/Region.h"
#include "gui/events/EventTypes.h"
#include "gui/win/Window.h"
#include "gui/win/native/ChildMessages.h"
#include "gui/win/native/GdiHolders.h"
#include "gui/win/native/ContainerView.h"
#include "gui/win/native/GuiFont.h"
#include "gui/win/native/NativeView.h"
#include "gui/win/native/OffscreenPaint.h"
#include "gui/win/native/ViewFactory.h"
#include "gui/win/native/Win32Text.h"
#include "gui/win/native/WindowProcedure.h"

namespace s::gui::win::native {

namespace {

// Moving and resizing never change the z-order and never activate the window.
constexpr UINT kPlacementFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;

// The high bit of GetAsyncKeyState is set while the button is physically down at this moment, not
// as the message queue saw it.
bool rightButtonDown() { return (GetAsyncKeyState(VK_RBUTTON) & 0x8000) != 0; }

// Messages that only tell the listeners of one type, then go on to the
// default processing.
struct PlainEvent {
    UINT message;
    int32_t type;
};
// Both client and non-client mouse moves raise the same type, so a move over the title bar reaches
// listeners just as a move over the body does.
constexpr PlainEvent kPlainEvents[] = {
    {WM_RBUTTONDOWN, events::kWindowRightButtonDown},
    {WM_RBUTTONUP, events::kWindowRightButtonUp},
    {WM_LBUTTONDOWN, events::kWindowLeftButtonDown},
    {WM_LBUTTONUP, events::kWindowLeftButtonUp},
    {WM_LBUTTONDBLCLK, events::kWindowDoubleClick},
    {WM_MOUSEMOVE, events::kWindowMouseMove},
    {WM_NCMOUSEMOVE, events::kWindowMouseMove},
    {WM_MOUSEWHEEL, events::kWindowWheel},
    {WM_KEYDOWN, events::kWindowKeyDown},
    {WM_CAPTURECHANGED, events::kWindowCaptureLost},
    {WM_MOVING, events::kWindowMoving},
    {WM_HOTKEY, events::kWindowHotKey},
    {WM_TIMER, events::kWindowTimer},
    {WM_CLIPBOARDUPDATE, events::kWindowClipboardChanged},
    {TopWindowView::kPrivateMessage, events::kWindowPrivate},
};

// A linear search that stops at the first match; -1 means the message is not a plain event, and
// handleMessage then raises nothing.
int32_t plainEventType(UINT message)
{
    for (const PlainEvent& event : kPlainEvents) {
        if (event.message == message)
            return event.type;
    }
    return -1;
}

DWORD styleFor(const s::gui::WindowOptions& options)
{
    // The thin frame is drawn by the skin in the non-client area the window
    // computes itself; the system menu keeps the task bar's close command.
    if (options.thinFrame)
        return WS_POPUP | WS_SYSMENU | WS_CLIPCHILDREN | (options.minimizeButton ? WS_MINIMIZEBOX : 0);
    // A framed window always has a caption; a sizing border and a maximize box are added only on
    // request.
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    if (options.minimizeButton)
        style |= WS_MINIMIZEBOX;
    if (options.sizingBorder)
        style |= WS_THICKFRAME;
    if (options.maximizeButton)
        style |= WS_MAXIMIZEBOX;
    return style;
}

// The options' place, or centred on the work area of the primary monitor.
POINT placeFor(const s::gui::WindowOptions& options)
{
    // Without centring, the options' x and y are used unchanged, even if they lie off-screen.
    if (!options.centre)
        return POINT{options.x, options.y};
    // The screen size is the fallback if SPI_GETWORKAREA fails. Example: a work area of
    // 0,0–1920,1040 with an 800×600 window gives (560, 220); a window larger than the area gets a
    // negative corner.
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return POINT{work.left + (work.right - work.left - options.width) / 2,
                 work.top + (work.bottom - work.top - options.height) / 2};
}

// SIZE_RESTORED, and any kind not named here, counts as restored; reportSize filters out the hide
// and show kinds before this is called.
Window::SizeState sizeStateOf(WPARAM kind)
{
    if (kind == SIZE_MINIMIZED)
        return Window::SizeState::kMinimized;
    if (kind == SIZE_MAXIMIZED)
        return Window::SizeState::kMaximized;
    return Window::SizeState::kRestored;
}

// The native window of the window this one belongs to, or none.
HWND handleOf(const Window* owner)
{
    // The cast rejects native windows of other kinds, so a window whose owner has no top-level
    // view of ours is created unowned.
    const auto* view = owner ? dynamic_cast<const TopWindowView*>(owner->nativeWindow()) : nullptr;
    return view ? view->handle() : nullptr;
}

}  // namespace

bool TopWindowView::create(const s::gui::WindowOptions& options)
{
    // The class must be registered before CreateWindowExW looks it up by kClassName.
    registerWindowClasses();
    // This is set before creation, because frame messages can arrive while CreateWindowExW is
    // still running.
    m_thinFrame = options.thinFrame;
    const POINT place = placeFor(options);
    const DWORD exStyle = options.topmost ? WS_EX_TOPMOST : 0;
    // `this` travels as the create parameter to viewOf's WM_NCCREATE branch; negative sizes are
    // clamped to zero.
    HWND window = CreateWindowExW(exStyle, kClassName, toWide(options.title).c_str(), styleFor(options), place.x,
                                  place.y, std::max(options.width, 0), std::max(options.height, 0),
                                  handleOf(options.owner), nullptr, GetModuleHandleW(nullptr), this);
    if (!window)
        return false;
    // The small icon is kept for the notification-area icon in notifyIcon; it is not owned, so it
    // is never destroyed here.
    m_smallIcon = static_cast<HICON>(options.smallIcon);
    if (options.smallIcon)
        SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(options.smallIcon));
    if (options.largeIcon)
        SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(options.largeIcon));
    // This is read and cleared by the first show or showWindow only.
    m_showMaximized = options.maximized;
    if (m_thinFrame) {
        // The frame's room is computed anew now that the view knows it.
        SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    // Whatever the system made of the place asked for (centred, or moved by
    // the system), the portable window records where it really is.
    reportPosition();
    return true;
}

// Messages that arrive before WM_NCCREATE find zero user data, so null is returned for them.
TopWindowView* TopWindowView::viewOf(HWND window, UINT message, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* view = static_cast<TopWindowView*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        // m_window is set here so that handlers running during creation can use it before
        // CreateWindowExW returns.
        view->m_window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view));
    }
    return reinterpret_cast<TopWindowView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

TopWindowView* TopWindowView::ofTopLevel(HWND window)
{
    // Only a window of this class carries a TopWindowView in its user data.
    if (!window || reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC)) != &windowProcedure<TopWindowView>)
        return nullptr;
    return reinterpret_cast<TopWindowView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Walks from any window, such as a child control, up to its root, and runs the pending layout only
// when that root is one of our top-level windows.
void layOutAfterMessage(HWND window)
{
    if (TopWindowView* view = TopWindowView::ofTopLevel(GetAncestor(window, GA_ROOT)))
        view->layOutPending();
}

void TopWindowView::layOutPending()
{
    // Once WM_NCDESTROY has cleared the handle, no layout runs.
    if (m_window)
        m_owner.layoutIfNeeded();
}

LRESULT TopWindowView::answerUnbound(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT TopWindowView::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // The children's notifications are taken first, so a control's message reaches its view before
    // the hook or the window's own handlers see it.
    if (handleChildMessage(message, wParam, lParam, result))
        return result;
    // The hook sees every message the children did not take, lifetime ones included; answering
    // true ends the processing with its result.
    if (m_messageHook && m_messageHook(message, wParam, lParam, result))
        return result;
    // Each part answers the messages it knows; one it only listened to, or
    // does not know, goes on to the default processing.
    if (const std::optional<LRESULT> answer = onLifetimeMessage(window, message, wParam, lParam))
        return *answer;
    if (const std::optional<LRESULT> answer = onNonClientMessage(message, wParam, lParam))
        return *answer;
    if (const std::optional<LRESULT> answer = onClientMessage(message, wParam, lParam))
        return *answer;
    if (const std::optional<LRESULT> answer = onOwnMessage(message, wParam, lParam))
        return *answer;
    // This is reached only when no part answered. Example: WM_LBUTTONDOWN raises
    // kWindowLeftButtonDown and then still goes to DefWindowProcW.
    const int32_t type = plainEventType(message);
    if (type >= 0)
        m_owner.raise(type);
    return DefWindowProcW(window, message, wParam, lParam);
}

std::optional<LRESULT> TopWindowView::onLifetimeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        // When the owner refuses, the window stays; returning 0 without the default processing is
        // what keeps DefWindowProcW from destroying it.
        if (m_owner.onCloseRequested())
            DestroyWindow(window);
        return 0;
    case WM_QUERYENDSESSION:
        // The session end is always allowed; the work happens in WM_ENDSESSION.
        return TRUE;
    case WM_ENDSESSION:
        // A log-off alone ends this user's programs another way.
        if (wParam && !(lParam & ENDSESSION_LOGOFF))
            endSession();
        return 0;
    case WM_NCDESTROY: {
        // The flag is read first, and the quit is posted only after the owner has been told of the
        // destruction.
        const bool quit = m_quitOnDestroy;
        forgetHandle();
        if (quit)
            PostQuitMessage(0);
        // The default processing still runs for WM_NCDESTROY, because returning an answer skips
        // the final DefWindowProcW.
        return DefWindowProcW(window, message, wParam, lParam);
    }
    default:
        return std::nullopt;
    }
}

// The frame and the title bar: a thin frame is the skin's to size and
// paint, and easy drag makes the body part of the caption.
std::optional<LRESULT> TopWindowView::onNonClientMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCHITTEST:
        return hitTest(wParam, lParam);
    case WM_NCMBUTTONDOWN:
        // The title bar and the frame are the window too.
        m_owner.onMiddleButtonDown();
        // A middle press anywhere on the frame reaches the same owner handler as one in the body,
        // and it is not passed on.
        return 0;
    case WM_NCCALCSIZE:
        if (!m_thinFrame)
            return std::nullopt;
        // A nonzero wParam gives NCCALCSIZE_PARAMS, whose first rectangle is the proposed window
        // rectangle and becomes the client rectangle; a zero wParam gives a plain RECT. Returning
        // 0 keeps the inset rectangle as the client area.
        insetForThinFrame(wParam ? reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                                 : *reinterpret_cast<RECT*>(lParam));
        return 0;
    case WM_NCPAINT:
        if (!m_thinFrame)
            return std::nullopt;
        repaintFrame();
        return 0;
    case WM_NCACTIVATE:
        if (!m_thinFrame)
            return std::nullopt;
        // The system would draw its own caption look over the skin's frame.
        repaintFrame();
        // TRUE lets the change of activation go ahead even though the default processing is
        // skipped.
        return TRUE;
    case WM_NCRBUTTONDOWN:
        // With easy drag, a right press on the body can arrive as a caption press; it is raised as
        // a body right press, and the default processing still follows.
        if (isBodyPress(wParam, lParam))
            m_owner.raise(events::kWindowRightButtonDown);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

std::optional<LRESULT> TopWindowView::onClientMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        reportSize(wParam);
        return 0;
    case WM_MOVE:
        reportPosition();
        return 0;
    case WM_SIZING:
        // The owner may change the dragged rectangle, and the result is written back to the
        // system.
        return keepSizingAtMinimum(wParam, *reinterpret_cast<RECT*>(lParam));
    case WM_GETMINMAXINFO:
        applyMinimumSize(*reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case WM_MBUTTONDOWN:
        m_owner.onMiddleButtonDown();
        return 0;
    case WM_ENABLE:
        ContainerView::followEnabled(m_window, wParam != FALSE);
        return std::nullopt;
    case WM_ACTIVATE:
        // The deactivation is stamped with GetTickCount, the same clock passed with
        // notification-icon clicks.
        if (LOWORD(wParam) == WA_INACTIVE)
            m_owner.onDeactivated(GetTickCount());
        else
            m_owner.onActivated();
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// The messages this toolkit defines: from workers, a second start and the
// notification-area icon.
std::optional<LRESULT> TopWindowView::onOwnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kNotificationIconMessage:
        onNotificationIcon(lParam);
        return 0;
    case kUserEventMessage:
        // wParam points into the sender's stack; this is valid only because SendMessageW waits
        // until this returns. A null pointer is ignored.
        if (const auto* event = reinterpret_cast<const UserEvent*>(wParam))
            m_owner.onUserEvent(event->name, event->payload);
        return 0;
    case kWakeMessage:
        wake();
        return 0;
    case kRunTaskMessage:
        // The task is run in place and never deleted here; whoever posted it keeps ownership.
        if (const auto* task = reinterpret_cast<const std::function<void()>*>(wParam))
            (*task)();
        return 0;
    default:
        return std::nullopt;
    }
}

void TopWindowView::reportSize(WPARAM kind)
{
    // Shown again after a maximized window hid it: no size of our own changed.
    if (kind == SIZE_MAXHIDE || kind == SIZE_MAXSHOW)
        return;
    // The shape is rebuilt on every real size change because the drawer's region is computed for
    // the current size.
    if (m_thinFrame)
        applySkinRegion();
    RECT outer{};
    // The outer size is reported, not the client size: a window 800 by 600 with a client area of
    // 784 by 561 reports 800 by 600.
    GetWindowRect(m_window, &outer);
    m_owner.onNativeSize(outer.right - outer.left, outer.bottom - outer.top, sizeStateOf(kind));
}

void TopWindowView::reportPosition()
{
    // WM_MOVE carries the client area's corner; the record is the frame's.
    RECT outer{};
    if (m_window && GetWindowRect(m_window, &outer))
        m_owner.onNativeMove(outer.left, outer.top);
}

LRESULT TopWindowView::keepSizingAtMinimum(WPARAM edge, RECT& rect)
{
    // An edge outside the WMSZ range is answered FALSE and the rectangle is left as it was.
    if (edge < WMSZ_LEFT || edge > WMSZ_BOTTOMRIGHT)
        return FALSE;
    Window::Rect dragged{rect.left, rect.top, rect.right, rect.bottom};
    m_owner.onSizing(static_cast<Window::SizingEdge>(edge), dragged);
    // The owner's rectangle replaces the dragged one, and TRUE tells the system that it may have
    // changed.
    rect = RECT{dragged.left, dragged.top, dragged.right, dragged.bottom};
    return TRUE;
}

void TopWindowView::applyMinimumSize(MINMAXINFO& limits) const
{
    const int32_t width = m_owner.minWidth();
    const int32_t height = m_owner.minHeight();
    // A value of zero or less means there is no minimum; otherwise the larger of the two wins.
    // Example: a minimum of 300 against the system's 136 gives 300.
    if (width > 0)
        limits.ptMinTrackSize.x = std::max<LONG>(limits.ptMinTrackSize.x, width);
    if (height > 0)
        limits.ptMinTrackSize.y = std::max<LONG>(limits.ptMinTrackSize.y, height);
}

void TopWindowView::wake()
{
    // The owner hears of the wake before the extra handler runs.
    m_owner.onWake();
    if (m_wakeHandler)
        m_wakeHandler();
}

void TopWindowView::onNotificationIcon(LPARAM mouseMessage)
{
    // Only a left press and a right release are told apart; anything else, such as a mouse move
    // over the icon, is kOther.
    Window::IconMouse mouse = Window::IconMouse::kOther;
    if (mouseMessage == WM_LBUTTONDOWN)
        mouse = Window::IconMouse::kLeftClick;
    else if (mouseMessage == WM_RBUTTONUP)
        mouse = Window::IconMouse::kRightClick;
    m_owner.onNotificationIcon(mouse, GetTickCount());
}

void TopWindowView::endSession()
{
    // A window already closed has nothing left to save, so it is left alone.
    if (m_owner.isClosed())
        return;
    // The window's close listeners run and the settings are saved before
    // the window goes; the system may end the process right after.
    if (m_owner.onEndSession() && m_window)
        DestroyWindow(m_window);
}

LRESULT TopWindowView::hitTest(WPARAM wParam, LPARAM lParam)
{
    // The system decides first, and only HTCLIENT is changed. Example: a point on the right border
    // stays HTRIGHT.
    const LRESULT hit = DefWindowProcW(m_window, WM_NCHITTEST, wParam, lParam);
    // With easy drag the body drags the window, except while the right
    // button is down: a right click must still reach the window as one.
    if (hit == HTCLIENT && hasEasyDrag(m_window) && !rightButtonDown())
        return HTCAPTION;
    return hit;
}

bool TopWindowView::isBodyPress(WPARAM hit, LPARAM screenPoint) const
{
    // Only an easy-drag caption hit can be a body press; a point inside the client rectangle
    // separates the body from a real title bar.
    if (hit != HTCAPTION || !hasEasyDrag(m_window))
        return false;
    POINT point{GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)};
    RECT client{};
    GetClientRect(m_window, &client);
    // The point is made client-relative, because GetClientRect always starts at (0, 0).
    ScreenToClient(m_window, &point);
    return PtInRect(&client, point) != FALSE;
}

void TopWindowView::insetForThinFrame(RECT& proposed) const
{
    // Example: a proposed rectangle of 100,100–500,400 becomes 103,103–497,397; the max calls keep
    // a window narrower than 6 pixels from inverting.
    proposed.left += kThinFrameWidth;
    proposed.top += kThinFrameWidth;
    proposed.right = std::max(proposed.left, proposed.right - kThinFrameWidth);
    proposed.bottom = std::max(proposed.top, proposed.bottom - kThinFrameWidth);
}

void TopWindowView::paintFrame(HDC dc, int32_t width, int32_t height) const
{
    s::gui::drawer::GdiCanvas canvas(dc);
    if (s::gui::drawer::IWindow* drawer = m_owner.windowDrawer())
        drawer->paint(canvas, 0, 0, width, height);
    else
        canvas.fillRect(0, 0, width, height, s::gui::drawer::fromColorRef(GetSysColor(COLOR_BTNFACE)));
}

void TopWindowView::repaintFrame()
{
    RECT outer{};
    if (!m_window || !GetWindowRect(m_window, &outer))
        return;
    const int32_t width = outer.right - outer.left;
    const int32_t height = outer.bottom - outer.top;
    if (width <= 0 || height <= 0)
        return;
    const WindowDc target(m_window, WindowDc::Area::kWholeWindow);
    if (!target)
        return;
    // Painted off-screen and copied in one step, the client area left out.
    ExcludeClipRect(target.get(), kThinFrameWidth, kThinFrameWidth, width - kThinFrameWidth, height - kThinFrameWidth);
    // The lambda always answers true, so the frame is copied whenever the bitmap could be made.
    paintOffscreen(target.get(), 0, 0, width, height, [&](HDC memory) {
        paintFrame(memory, width, height);
        return true;
    });
}

void TopWindowView::applySkinRegion()
{
    s::gui::drawer::IWindow* drawer = m_owner.windowDrawer();
    RECT outer{};
    if (!drawer || !GetWindowRect(m_window, &outer))
        return;
    // These are the last pixel's coordinates, inclusive: a window 400 wide gives a right of 399. A
    // negative value means the window is empty.
    const int32_t right = outer.right - outer.left - 1;
    const int32_t bottom = outer.bottom - outer.top - 1;
    if (right < 0 || bottom < 0)
        return;
    // OwnedRegion deletes the region unless it is released below.
    OwnedRegion shape(static_cast<HRGN>(s::gui::drawer::createNativeRegion(drawer->region(0, 0, right, bottom))));
    // Once set, the region is the system's; a refused one is still ours to delete.
    if (shape && SetWindowRgn(m_window, shape.get(), TRUE))
        shape.release();
}

void TopWindowView::showMessage(std::u16string_view title, std::u16string_view text)
{
    s::platform::showInformationOver(m_window, title, text);
}

bool TopWindowView::hasEasyDrag(HWND window)
{
    const TopWindowView* view = ofTopLevel(window);
    // A foreign window, or a null one, never has easy drag.
    return view && view->m_easyDrag;
}

void TopWindowView::setEasyDrag(bool easyDrag)
{
    // Before creation or after destruction the request is dropped, and forgetHandle also clears
    // the flag.
    if (m_window)
        m_easyDrag = easyDrag;
}

void TopWindowView::setTopmost(bool topmost, bool visible)
{
    if (!m_window)
        return;
    // A visible request shows the window through SWP_SHOWWINDOW; otherwise the call only changes
    // the layer and does not activate the window.
    const UINT show = visible ? SWP_SHOWWINDOW : SWP_NOACTIVATE;
    SetWindowPos(m_window, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | show);
}

void TopWindowView::showWindow(bool activate)
{
    if (!m_window)
        return;
    // A maximized first show wins over `activate`; after that the flag is cleared, so later shows
    // follow `activate`.
    const int command = m_showMaximized ? SW_SHOWMAXIMIZED : activate ? SW_SHOW : SW_SHOWNA;
    ShowWindow(m_window, command);
    m_showMaximized = false;
    // This forces an immediate repaint of the frame and every child, including a skinned thin
    // frame.
    RedrawWindow(m_window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void TopWindowView::bringToForeground()
{
    if (m_window)
        SetForegroundWindow(m_window);
}

void TopWindowView::setRedraw(bool on)
{
    if (m_window)
        SendMessageW(m_window, WM_SETREDRAW, on ? TRUE : FALSE, 0);
}

void TopWindowView::minimize()
{
    if (m_window)
        ShowWindow(m_window, SW_MINIMIZE);
}

void TopWindowView::maximize()
{
    if (m_window)
        ShowWindow(m_window, SW_MAXIMIZE);
}

void TopWindowView::restoreFromMinOrMax()
{
    if (m_window && (IsIconic(m_window) || IsZoomed(m_window)))
        ShowWindow(m_window, SW_RESTORE);
}

bool TopWindowView::isMaximized() const { return m_window && IsZoomed(m_window); }

bool TopWindowView::notifyIcon(DWORD action, std::u16string_view tip)
{
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = m_window;
    // The id is fixed at 1, so each window has at most one icon, and add, modify and delete all
    // name the same one.
    data.uID = 1;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kNotificationIconMessage;
    data.hIcon = m_smallIcon;
    // The tip holds 127 characters and its terminator; a longer title is cut.
    const std::wstring text = toWide(tip.substr(0, std::size(data.szTip) - 1));
    // data was zero-filled, so the last element of szTip stays a terminator even when the copy
    // fills the rest.
    wcsncpy(data.szTip, text.c_str(), std::size(data.szTip) - 1);
    return Shell_NotifyIconW(action, &data) != FALSE;
}

bool TopWindowView::addNotificationIcon(std::u16string_view tip)
{
    if (!m_window)
        return false;
    // A repeated add returns the recorded state without calling the shell again; a failed add
    // leaves the flag false, so a later call tries again.
    if (!m_iconAdded)
        m_iconAdded = notifyIcon(NIM_ADD, tip);
    return m_iconAdded;
}

void TopWindowView::updateNotificationTip(std::u16string_view tip)
{
    if (m_window && m_iconAdded)
        notifyIcon(NIM_MODIFY, tip);
}

void TopWindowView::removeNotificationIcon()
{
    if (m_window && m_iconAdded)
        notifyIcon(NIM_DELETE, {});
    // The flag is cleared even without a window, so a new window starts with no icon recorded.
    m_iconAdded = false;
}

void TopWindowView::forgetHandle()
{
    // This runs from both WM_NCDESTROY and destroy; the second run finds m_window null and returns
    // at once.
    if (!m_window)
        return;
    removeNotificationIcon();
    m_easyDrag = false;
    // The user data is cleared so that any later message finds no view.
    SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
    m_owner.onNativeDestroyed();
    m_window = nullptr;
}

INativeView* TopWindowView::createChild(IComponent& owner, NativeKind kind)
{
    return m_window ? makeChildView(owner, kind, m_window) : nullptr;
}

void TopWindowView::destroy()
{
    // If the destruction runs synchronously, WM_NCDESTROY has already called forgetHandle, and the
    // call below then does nothing.
    if (HWND window = m_window) {
        destroyFromAnyThread(window);
        forgetHandle();
    }
    // The view is deleted even when it has no window, so the caller must not use it afterwards.
    delete this;
}

void TopWindowView::move(int32_t x, int32_t y)
{
    if (m_window)
        SetWindowPos(m_window, nullptr, x, y, 0, 0, kPlacementFlags | SWP_NOSIZE);
}

void TopWindowView::resize(int32_t width, int32_t height)
{
    // Negative sizes are clamped to zero, as they are in create.
    if (m_window)
        SetWindowPos(m_window, nullptr, 0, 0, std::max(width, 0), std::max(height, 0), kPlacementFlags | SWP_NOMOVE);
}

void TopWindowView::setBounds(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (m_window)
        SetWindowPos(m_window, nullptr, x, y, std::max(width, 0), std::max(height, 0), kPlacementFlags);
}

void TopWindowView::show(bool visible)
{
    if (!m_window)
        return;
    if (!visible) {
        ShowWindow(m_window, SW_HIDE);
        return;
    }
    // This uses the same one-time maximized flag as showWindow; UpdateWindow then paints at once
    // instead of waiting for the queue.
    ShowWindow(m_window, m_showMaximized ? SW_SHOWMAXIMIZED : SW_SHOW);
    m_showMaximized = false;
    UpdateWindow(m_window);
}

bool TopWindowView::isEnabled() const { return m_window && IsWindowEnabled(m_window); }

void TopWindowView::setEnabled(bool enabled)
{
    if (m_window)
        EnableWindow(m_window, enabled ? TRUE : FALSE);
}

void TopWindowView::redrawArea(int32_t x, int32_t y, int32_t width, int32_t height)
{
    redrawWindowArea(m_window, x, y, width, height);
}

void TopWindowView::redraw()
{
    if (m_window)
        RedrawWindow(m_window, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
}

void TopWindowView::setText(std::u16string_view text) { setWindowText(m_window, text); }

// Text is measured with the GUI font, not with a font chosen by the window.
TextExtent TopWindowView::measureText(std::u16string_view text) const { return measureWith(guiFont(), text); }

SIZE TopWindowView::frameSize() const
{
    // A minimized window's rectangle is its task-bar stand-in with no client
    // area (still so while it is being restored): the frame it had when it
    // last had a client area is still the frame.
    RECT outer{};
    RECT client{};
    if (!m_window)
        return SIZE{0, 0};
    // A minimized window, or a failed query, gives the last frame that was measured.
    if (IsIconic(m_window) || !GetWindowRect(m_window, &outer) || !GetClientRect(m_window, &client))
        return m_lastFrame;
    // A client area of zero size gives the earlier frame once one is known; the first frame ever
    // measured is taken as it comes.
    if ((client.right <= 0 || client.bottom <= 0) && (m_lastFrame.cx > 0 || m_lastFrame.cy > 0))
        return m_lastFrame;
    // Example: an outer size of 816×639 with a client area of 800×600 gives a frame of 16×39.
    m_lastFrame = SIZE{(outer.right - outer.left) - (client.right - client.left),
                       (outer.bottom - outer.top) - (client.bottom - client.top)};
    return m_lastFrame;
}

int32_t TopWindowView::frameWidth() const { return frameSize().cx; }

int32_t TopWindowView::frameHeight() const { return frameSize().cy; }

bool TopWindowView::isMinimized() const { return m_window && IsIconic(m_window); }

void TopWindowView::requestClose()
{
    // The close is posted, so it runs later through WM_CLOSE and the owner's onCloseRequested,
    // never inside this call.
    if (m_window)
        PostMessageW(m_window, WM_CLOSE, 0, 0);
}

void TopWindowView::sendUserEvent(std::u16string_view name, const std::any& payload)
{
    HWND window = m_window;
    if (!window)
        return;
    // The event only refers to name and payload. SendMessageW blocks the caller until the window
    // thread has handled the message, so both stay valid throughout, even when the sender is a
    // worker thread.
    const UserEvent event{name, payload};
    SendMessageW(window, kUserEventMessage, reinterpret_cast<WPARAM>(&event), 0);
}

}  // namespace s::gui::win::native
