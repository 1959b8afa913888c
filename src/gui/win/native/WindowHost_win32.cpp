#include "gui/win/native/WindowHost.h"

#include <memory>

#include "gui/win/Window.h"
#include "gui/win/native/NativeView.h"
#include "gui/win/native/TopWindowView.h"
#include "gui/win/native/WindowProcedure.h"

namespace s::gui::win::native {

namespace {

constexpr DWORD kPollMs = 10;

// Waits up to `milliseconds` or until `wake` is signalled, handling the
// messages other threads send to this one's windows meanwhile (posted ones
// stay queued).
void handleSentMessagesFor(HANDLE wake, DWORD milliseconds)
{
    MsgWaitForMultipleObjects(wake ? 1 : 0, wake ? &wake : nullptr, FALSE, milliseconds, QS_SENDMESSAGE);
    MSG sent{};
    PeekMessageW(&sent, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

}  // namespace

WindowHost::~WindowHost()
{
    if (m_thread.joinable() && m_threadId.load() == GetCurrentThreadId()) {
        // Given up from its own window's thread: the loop ends with the window.
        m_thread.detach();
        return;
    }
    if (HWND window = m_window.load())
        askToDestroy(window);
    waitClosed();
}

bool WindowHost::start(s::gui::win::Window& window, const s::gui::WindowOptions& options,
                       std::function<void()> build)
{
    if (m_thread.joinable())
        return false;  // one window per host
    m_startState = StartState::kPending;
    m_ended = false;
    // The thread signals a handle of its own: it may outlive this object
    // (given up from its own window's thread, see the destructor).
    HANDLE threadsWake = nullptr;
    if (m_wake)
        DuplicateHandle(GetCurrentProcess(), m_wake.get(), GetCurrentProcess(), &threadsWake, 0, FALSE,
                        DUPLICATE_SAME_ACCESS);
    s::platform::OwnedHandle wake(threadsWake);
    try {
        m_thread = std::thread([this, &window, options, build = std::move(build), wake = std::move(wake)] {
            threadMain(window, options, build, wake.get());
        });
    } catch (...) {
        return false;  // no thread could be made
    }
    // The caller may be another window's thread (the About window is opened
    // from the main window's): messages sent to it meanwhile, such as the
    // activation moving to the new window, are handled while it waits.
    while (m_startState.load() == StartState::kPending)
        handleSentMessagesFor(m_wake.get(), kPollMs);
    if (m_startState.load() == StartState::kRunning)
        return true;
    m_thread.join();
    return false;
}

void WindowHost::threadMain(s::gui::win::Window& window, const s::gui::WindowOptions& options,
                            const std::function<void()>& build, HANDLE wake)
{
    m_threadId = GetCurrentThreadId();
    // No OLE: files come as WM_DROPFILES, and nothing uses OLE's clipboard,
    // drag and drop or the shell's dialogs (opening a web page starts COM
    // itself for the call).
    auto view = std::make_unique<TopWindowView>(window);
    if (!view->create(options)) {
        m_ended = true;
        m_startState = StartState::kFailed;
        if (wake)
            SetEvent(wake);
        return;
    }
    view->setQuitOnDestroy(true);
    m_window = view->handle();
    window.attachNative(view.release());  // the window owns its view from now on
    if (build) {
        // The messages the build sends on the way (each child's creation,
        // font and text) are not ends of messages: no pass runs among them,
        // and the window is laid out once, when it is first shown.
        const MessageDepth building;
        build();
    }
    m_startState = StartState::kRunning;
    if (wake)
        SetEvent(wake);
    pumpMessages();
    m_window = nullptr;
    m_ended = true;
    if (wake)
        SetEvent(wake);
}

void WindowHost::pumpMessages()
{
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void WindowHost::waitClosed()
{
    if (!m_thread.joinable())
        return;
    // The caller may be another window's thread: what the ending window
    // sends it meanwhile is handled, or the two would wait for each other.
    while (!m_ended.load())
        handleSentMessagesFor(m_wake.get(), kPollMs);
    m_thread.join();
}

void WindowHost::runOnWindowThread(const std::function<void()>& task)
{
    if (!task)
        return;
    if (m_threadId.load() == GetCurrentThreadId()) {
        task();
        return;
    }
    if (HWND window = m_window.load())
        SendMessageW(window, TopWindowView::kRunTaskMessage, reinterpret_cast<WPARAM>(&task), 0);
}

}  // namespace s::gui::win::native

namespace s::gui {

std::unique_ptr<IWindowHost> makeWindowHost() { return std::make_unique<s::gui::win::native::WindowHost>(); }

}  // namespace s::gui
