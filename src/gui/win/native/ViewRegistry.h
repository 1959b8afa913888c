#pragma once
#include <windows.h>

namespace s::gui::win::native {

class NativeView;

// Which view each of our child windows is bound to, and the procedure of a
// subclassed system control's own class. Every message to one of our windows
// asks, so it is kept in the process: a window property costs a round trip
// to the window server under Wine (~30 microseconds per message), a lookup
// here a fraction of one. Shared by the user-interface threads.
class ViewRegistry {
public:
    // Binds a new window to its view, with the procedure of its own class
    // when it is a subclassed system control (else null). Replaces whatever
    // a window of the same handle left.
    static void bind(HWND window, NativeView* view, WNDPROC originalProcedure);
    // Unbinds `view` from `window` (nothing when another view is bound there).
    static void forgetView(HWND window, const NativeView* view);
    // A window just being made under a handle that a window gone without its
    // last message left here: nothing of that one counts.
    static void forgetWindow(HWND window);
    // The view bound to `window`, or null for any other window.
    static NativeView* viewOf(HWND window);

    static void forgetOriginalProcedure(HWND window);
    // The class procedure a subclassed control had, or null.
    static WNDPROC originalProcedureOf(HWND window);
};

}  // namespace s::gui::win::native
