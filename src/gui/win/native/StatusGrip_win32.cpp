/*
 * A small child window in the status bar's bottom-right corner. It paints the parent's background
 * with a resize grip over it and shows the diagonal sizing cursor. A left press on it starts the
 * system's own bottom-right sizing of the top-level window.
 */
#include "gui/win/native/StatusGrip.h"

#include "gui/win/native/Drawers.h"
#include "gui/win/native/GdiHolders.h"
#include "gui/win/native/NativeView.h"

namespace s::gui::win::native {

namespace {

// SC_SIZE plus the edge starts the system's own sizing of that edge.
constexpr WPARAM kSizeFromBottomRight = SC_SIZE | WMSZ_BOTTOMRIGHT;

void paintGrip(HWND window)
{
    const PaintDc dc(window);
    RECT client{};
    // Without a paint DC or a client rectangle, nothing is painted.
    if (!dc || !GetClientRect(window, &client))
        return;
    // The parent's background is filled here because WM_ERASEBKGND is swallowed in the procedure
    // below.
    drawers::fillArea(dc.get(), 0, 0, client.right, client.bottom, NativeView::backgroundOf(GetParent(window)));
    drawers::paintResizeGrip(dc.get(), client.right, client.bottom);
}

}  // namespace

HWND StatusGrip::create(HWND statusBar)
{
    HWND grip = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0,
                                drawers::kGripSize, drawers::kGripSize, statusBar, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    if (grip)
        place(grip);
    return grip;
}

void StatusGrip::place(HWND grip)
{
    RECT bar{};
    GetClientRect(GetParent(grip), &bar);
    // The grip's corner is the bar's client corner less kGripSize each way; HWND_TOP keeps it
    // above sibling sections added after it.
    SetWindowPos(grip, HWND_TOP, bar.right - drawers::kGripSize, bar.bottom - drawers::kGripSize, drawers::kGripSize,
                 drawers::kGripSize, SWP_NOACTIVATE);
}

LRESULT CALLBACK StatusGrip::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        // Answering nonzero skips the system erase; paintGrip fills the whole area itself, so
        // nothing is left unpainted.
        return 1;
    case WM_PAINT:
        paintGrip(window);
        return 0;
    case WM_SETCURSOR:
        SetCursor(LoadCursorW(nullptr, IDC_SIZENWSE));
        return TRUE;
    case WM_LBUTTONDOWN: {
        HWND topLevel = GetAncestor(window, GA_ROOT);
        // A maximized window cannot be sized, so a press then does nothing.
        if (topLevel && !IsZoomed(topLevel)) {
            // The capture taken by the press is let go so the system's sizing loop can track the
            // mouse itself.
            ReleaseCapture();
            SendMessageW(topLevel, WM_SYSCOMMAND, kSizeFromBottomRight, 0);
        }
        return 0;
    }
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace s::gui::win::native
