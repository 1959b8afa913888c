// Windows of any process as a test finds and reads them, and the waits
// between a request and what it shows.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace windows_test {

// The class of the toolkit's top-level windows.
constexpr wchar_t kWindowClass[] = L"s_gui_win_native_Window";

// Polls `done` every few milliseconds until it holds or the time is up.
inline bool waitFor(const std::function<bool()>& done, int milliseconds = 10000)
{
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        if (Clock::now() > end)
            return false;
        Sleep(5);
    }
    return true;
}

// The folder the test program runs from: Pellory.exe is built beside it.
inline std::wstring programFolder()
{
    wchar_t path[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(nullptr, path, static_cast<DWORD>(sizeof path / sizeof path[0]));
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L"\\/"));
}

inline std::wstring classOf(HWND window)
{
    wchar_t name[128] = {};
    GetClassNameW(window, name, 128);
    return name;
}

// WM_GETTEXT is carried across processes; GetWindowText would not ask a
// control of another process.
inline std::wstring textOf(HWND window)
{
    wchar_t buffer[512] = {};
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 2000, &ignored);
    return buffer;
}

inline std::vector<HWND> topWindowsOf(DWORD processId)
{
    struct Search {
        DWORD processId;
        std::vector<HWND> found;
    } search{processId, {}};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == s->processId && classOf(window) == kWindowClass)
                s->found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

inline std::vector<HWND> descendantsOf(HWND top)
{
    std::vector<HWND> all;
    EnumChildWindows(
        top,
        [](HWND window, LPARAM data) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&all));
    return all;
}

inline HWND childWith(HWND top, const wchar_t* className, const std::wstring& text)
{
    for (HWND child : descendantsOf(top)) {
        if (_wcsicmp(classOf(child).c_str(), className) == 0 && textOf(child) == text)
            return child;
    }
    return nullptr;
}

inline HWND childOfClass(HWND top, const wchar_t* className)
{
    for (HWND child : descendantsOf(top)) {
        if (_wcsicmp(classOf(child).c_str(), className) == 0)
            return child;
    }
    return nullptr;
}

// Where the shell delivers a drop on the drop box's text: the nearest window
// under the pointer that accepts files.
inline HWND dropTarget(HWND top)
{
    HWND window = childWith(top, L"Static", L"Please drop image file(s) here!");
    while (window && !(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES))
        window = GetParent(window);
    return window;
}

// The first visible top-level window of the process, or null.
inline HWND visibleWindowOf(DWORD processId)
{
    for (HWND window : topWindowsOf(processId)) {
        if (IsWindowVisible(window))
            return window;
    }
    return nullptr;
}

// The first visible top-level window of the process whatever its class, or
// only of the class given; null when there is none.
inline HWND anyVisibleWindowOf(DWORD processId, const wchar_t* className = nullptr)
{
    struct Search {
        DWORD processId;
        const wchar_t* className;
        HWND found;
    } search{processId, className, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner != s->processId || !IsWindowVisible(window) || (s->className && classOf(window) != s->className))
                return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

inline HWND visibleWindowTitled(DWORD processId, const std::wstring& title)
{
    for (HWND window : topWindowsOf(processId)) {
        if (IsWindowVisible(window) && textOf(window) == title)
            return window;
    }
    return nullptr;
}

// Hidden into the notification area, or left minimized where there is none.
inline bool iconized(HWND window) { return !IsWindowVisible(window) || IsIconic(window); }
inline bool shownNormally(HWND window) { return IsWindowVisible(window) && !IsIconic(window); }

// The open pop-up menu of this process (the system's menu window class), or null.
inline HWND openPopup()
{
    struct Search {
        HWND found = nullptr;
    } search;
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (process == GetCurrentProcessId() && IsWindowVisible(window) && classOf(window) == L"#32768") {
                reinterpret_cast<Search*>(data)->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace windows_test
