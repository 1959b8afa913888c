#pragma once
#include <windows.h>

#include "gui/win/native/NativeView.h"

namespace s::gui::win::native {

// The one window procedure of the adapter's window classes, for a View that
// provides
//   static View* viewOf(HWND, UINT message, LPARAM)   the view bound to the window, or null
//   LRESULT handleMessage(HWND, UINT, WPARAM, LPARAM)  the message, for a bound window
//   static LRESULT answerUnbound(HWND, UINT, WPARAM, LPARAM)
// A window has no view before the view binds it (the messages of its
// creation) and after the view let go of it (released from another thread).
template <class View>
LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Honoured with or without a view: the thread that asked may be waiting.
    if (message == kDestroySelf) {
        DestroyWindow(window);
        return 0;
    }
    if (View* view = View::viewOf(window, message, lParam))
        return view->handleMessage(window, message, wParam, lParam);
    return View::answerUnbound(window, message, wParam, lParam);
}

}  // namespace s::gui::win::native
