#include "gui/win/native/NativeView.h"

#include <windowsx.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "gui/win/Control.h"
#include "gui/win/native/GuiFont.h"
#include "gui/win/native/ViewFactory.h"
#include "gui/win/native/ViewRegistry.h"
#include "gui/win/native/Win32Text.h"
#include "gui/win/native/WindowProcedure.h"

namespace s::gui::win::native {

namespace {

constexpr UINT kPlacementFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;

constexpr UINT kDestroyTimeoutMs = 5000;

// The procedure of a system control's own class, kept while the control is subclassed.
WNDPROC originalProcedure(HWND window) { return ViewRegistry::originalProcedureOf(window); }

// The control's last message goes to its own class with its own procedure back in place.
void unsubclass(HWND window, WNDPROC original)
{
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    ViewRegistry::forgetOriginalProcedure(window);
}

}  // namespace

bool ownsWindow(HWND window) { return GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId(); }

void askToDestroy(HWND window)
{
    // Synchronous, so the view is still there while its window goes; a hung
    // thread is given up on after the time-out, and the caller unbinds the view.
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window, kDestroySelf, 0, 0, SMTO_ABORTIFHUNG, kDestroyTimeoutMs, &ignored);
}

void destroyFromAnyThread(HWND window)
{
    if (ownsWindow(window))
        DestroyWindow(window);
    else
        askToDestroy(window);
}

void redrawWindowArea(HWND window, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (!window)
        return;
    const RECT area{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    RedrawWindow(window, &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void setWindowText(HWND window, std::u16string_view text)
{
    if (window)
        SetWindowTextW(window, toWide(text).c_str());
}

NativeView::~NativeView()
{
    // Gone with its window still there (given up on from another thread):
    // the table must not keep pointing at it.
    if (m_window)
        ViewRegistry::forgetView(m_window, this);
}

NativeView* NativeView::viewOf(HWND window, UINT message, LPARAM)
{
    // Our own classes' windows are bound once made; their creation messages
    // find no view, whatever a window of the same handle left behind.
    if (message == WM_NCCREATE) {
        ViewRegistry::forgetWindow(window);
        return nullptr;
    }
    return fromHandle(window);
}

NativeView* NativeView::fromHandle(HWND window)
{
    if (!window)
        return nullptr;
    return ViewRegistry::viewOf(window);
}

COLORREF NativeView::backgroundOf(HWND window)
{
    if (NativeView* view = fromHandle(window))
        return view->backgroundColour();
    return GetSysColor(COLOR_BTNFACE);
}

bool NativeView::createWindow(HWND parent, const wchar_t* className, DWORD style, DWORD exStyle, bool systemClass)
{
    // Ids only need to be non-zero; several user-interface threads may make controls at once.
    static std::atomic<int> nextId{100};
    HWND window = CreateWindowExW(exStyle, className, L"", style | WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, parent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(nextId++)), GetModuleHandleW(nullptr),
                                  this);
    if (!window)
        return false;
    m_window = window;
    if (systemClass) {
        const auto original = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
        ViewRegistry::bind(window, this, original);
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&windowProcedure<NativeView>));
    } else {
        ViewRegistry::bind(window, this, nullptr);
    }
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(guiFont()), FALSE);
    return true;
}

void NativeView::forgetHandle()
{
    if (!m_window)
        return;
    ViewRegistry::forgetView(m_window, this);
    m_window = nullptr;
}

LRESULT NativeView::answerUnbound(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const WNDPROC original = originalProcedure(window);
    if (!original)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY)
        unsubclass(window, original);
    return CallWindowProcW(original, window, message, wParam, lParam);
}

LRESULT NativeView::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const WNDPROC original = originalProcedure(window);
    if (!original)
        return answerUnbound(window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT: {
        const LRESULT result = CallWindowProcW(original, window, message, wParam, lParam);
        if (hasBorder()) {
            if (const WindowDc dc(window); dc)
                paintBorder(dc.get());
        }
        return result;
    }
    case WM_NCHITTEST:
        if (isTransparentToMouse())
            return HTTRANSPARENT;
        break;
    case WM_NCDESTROY:
        forgetHandle();
        unsubclass(window, original);
        break;
    default: {
        LRESULT taken = 0;
        if (takeControlMessage(message, wParam, lParam, taken))
            return taken;
        break;
    }
    }
    return CallWindowProcW(original, window, message, wParam, lParam);
}

INativeView* NativeView::createChild(IComponent& owner, NativeKind kind)
{
    if (!m_window)
        return nullptr;
    return makeChildView(owner, kind, m_window);
}

void NativeView::destroy()
{
    if (HWND window = m_window) {
        destroyFromAnyThread(window);
        forgetHandle();  // still bound only if the window outlived the request
    }
    delete this;
}

// A layout pass places every child again; most have not moved, and each
// SetWindowPos costs a round of messages (far more under Wine), so a child
// already where it is asked to be is left alone. Only this view places its
// window, so the remembered rectangle is the window's.
void NativeView::move(int32_t x, int32_t y)
{
    if (!m_window || (m_placed.x == x && m_placed.y == y))
        return;
    SetWindowPos(m_window, nullptr, x, y, 0, 0, kPlacementFlags | SWP_NOSIZE);
    m_placed.x = x;
    m_placed.y = y;
}

void NativeView::resize(int32_t width, int32_t height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (!m_window || (m_placed.width == width && m_placed.height == height))
        return;
    SetWindowPos(m_window, nullptr, 0, 0, width, height, kPlacementFlags | SWP_NOMOVE);
    m_placed.width = width;
    m_placed.height = height;
}

void NativeView::setBounds(int32_t x, int32_t y, int32_t width, int32_t height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (!m_window || (m_placed.x == x && m_placed.y == y && m_placed.width == width && m_placed.height == height))
        return;
    SetWindowPos(m_window, nullptr, x, y, width, height, kPlacementFlags);
    m_placed = Placed{x, y, width, height};
}

void NativeView::show(bool visible)
{
    if (m_window)
        ShowWindow(m_window, visible ? SW_SHOWNA : SW_HIDE);
}

bool NativeView::isEnabled() const { return m_window && IsWindowEnabled(m_window); }

void NativeView::setEnabled(bool enabled)
{
    if (m_window)
        EnableWindow(m_window, enabled ? TRUE : FALSE);
}

void NativeView::redrawArea(int32_t x, int32_t y, int32_t width, int32_t height)
{
    redrawWindowArea(m_window, x, y, width, height);
}

void NativeView::redraw()
{
    if (m_window)
        RedrawWindow(m_window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void NativeView::setText(std::u16string_view text) { setWindowText(m_window, text); }

TextExtent NativeView::measureText(std::u16string_view text) const { return measureWith(guiFont(), text); }

std::u16string NativeView::text() const
{
    if (!m_window)
        return {};
    // The length may change between the two calls; the buffer has room for
    // what was announced and the copy stops at its end.
    const int length = GetWindowTextLengthW(m_window);
    if (length <= 0)
        return {};
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(m_window, buffer.data(), length + 1);
    return fromWide(buffer.data(), static_cast<size_t>(std::clamp(copied, 0, length)));
}

void NativeView::setColours(std::optional<drawer::Colour> text, std::optional<drawer::Colour> background,
                            std::optional<drawer::Colour> border)
{
    m_textColour = text;
    m_backgroundColour = background;
    m_borderColour = border;
    if (m_window)
        InvalidateRect(m_window, nullptr, TRUE);
}

COLORREF NativeView::backgroundColour() const
{
    if (m_backgroundColour)
        return toColorRef(*m_backgroundColour);
    return inheritedBackground();
}

COLORREF NativeView::inheritedBackground() const
{
    if (takesParentBackground() && m_window)
        return backgroundOf(GetParent(m_window));
    return GetSysColor(COLOR_BTNFACE);
}

COLORREF NativeView::defaultControlBackground() const { return GetSysColor(COLOR_WINDOW); }

HBRUSH NativeView::controlColours(HDC dc)
{
    const bool customText = m_textColour.has_value();
    const bool customBackground = m_backgroundColour.has_value();
    if (!customText && !customBackground && !takesParentBackground())
        return nullptr;
    if (customText)
        SetTextColor(dc, toColorRef(*m_textColour));
    COLORREF background = defaultControlBackground();
    if (customBackground || takesParentBackground())
        background = backgroundColour();
    SetBkColor(dc, background);
    return brushFor(background);
}

HBRUSH NativeView::brushFor(COLORREF colour)
{
    if (m_brush && m_brushColour == colour)
        return m_brush.get();
    // A brush the system refused leaves the control to its own colours.
    m_brush.reset(CreateSolidBrush(colour));
    m_brushColour = colour;
    return m_brush.get();
}

bool NativeView::hasBorder() const { return m_borderColour.has_value(); }

void NativeView::paintBorder(HDC dc) const
{
    RECT client{};
    if (!m_window || !GetClientRect(m_window, &client))
        return;
    const OwnedBrush brush(CreateSolidBrush(toColorRef(*m_borderColour)));
    if (brush)
        FrameRect(dc, &client, brush.get());
}

LRESULT NativeView::forwardToTopLevel(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND topLevel = GetAncestor(window, GA_ROOT);
    if (!topLevel || topLevel == window)
        return DefWindowProcW(window, message, wParam, lParam);
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    MapWindowPoints(window, topLevel, &point, 1);
    return SendMessageW(topLevel, message, wParam, MAKELPARAM(point.x, point.y));
}

void NativeView::reportUserChange()
{
    // The listener may release the control and with it this view: nothing
    // of this object is touched after the call.
    if (auto* control = dynamic_cast<Control*>(&m_owner))
        control->onNativeChange();
}

}  // namespace s::gui::win::native
