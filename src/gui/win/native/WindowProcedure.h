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
// Runs the layout pass of the top-level toolkit window that `window` belongs
// to, when something in its tree changed (TopWindowView_win32.cpp).
void layOutAfterMessage(HWND window);

// How many of the adapter's window procedures are under way on this thread:
// messages sent while another is handled (and those of modal loops) are
// nested inside it.
inline thread_local int t_messageDepth = 0;

// Counts one message for as long as it is handled.
class MessageDepth {
public:
    MessageDepth() { ++t_messageDepth; }
    ~MessageDepth() { --t_messageDepth; }
    MessageDepth(const MessageDepth&) = delete;
    MessageDepth& operator=(const MessageDepth&) = delete;
    bool isOutermost() const { return t_messageDepth == 1; }
};

template <class View>
LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Honoured with or without a view: the thread that asked may be waiting.
    if (message == kDestroySelf) {
        DestroyWindow(window);
        return 0;
    }
    const MessageDepth depth;
    LRESULT result = 0;
    if (View* view = View::viewOf(window, message, lParam))
        result = view->handleMessage(window, message, wParam, lParam);
    else
        result = View::answerUnbound(window, message, wParam, lParam);
    // One layout pass per message, once the handler has made all of its
    // changes: not after each message the handler itself sent on the way.
    if (depth.isOutermost())
        layOutAfterMessage(window);
    return result;
}

}  // namespace s::gui::win::native
