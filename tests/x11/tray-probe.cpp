// tray-probe: what the notification area of a desktop shows, read from outside the program
// that put it there. Used by tests/x11/run.sh; not installed.
//
//   tray-probe DESKTOP
//
// Prints one line per icon shown in the task bar's notification area on desktop DESKTOP:
//   LEFT TOP WIDTH HEIGHT TIP
// (the icon's screen rectangle, then its tip text in UTF-8). Exit status 0 when the task bar
// was found (with or without icons), 2 when the desktop or its task bar is missing.
//
// The tip lives in a tooltip control of the task bar's process, so it is read through a
// block of that process's memory: the tooltip messages carry pointers that the window system
// passes on unchanged.
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr size_t kTipChars = 128;

// A block of memory in another process, freed when this goes.
class RemoteBlock {
public:
    RemoteBlock(HANDLE process, size_t size)
        : m_process(process),
          m_address(VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE))
    {
    }
    ~RemoteBlock()
    {
        if (m_address)
            VirtualFreeEx(m_process, m_address, 0, MEM_RELEASE);
    }
    RemoteBlock(const RemoteBlock&) = delete;
    RemoteBlock& operator=(const RemoteBlock&) = delete;

    char* address() const { return static_cast<char*>(m_address); }
    bool write(size_t offset, const void* data, size_t size) const
    {
        return WriteProcessMemory(m_process, address() + offset, data, size, nullptr) != FALSE;
    }
    bool read(size_t offset, void* data, size_t size) const
    {
        return ReadProcessMemory(m_process, address() + offset, data, size, nullptr) != FALSE;
    }

private:
    HANDLE m_process;
    void* m_address;
};

class ProcessHandle {
public:
    explicit ProcessHandle(DWORD id)
        : m_handle(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, id))
    {
    }
    ~ProcessHandle()
    {
        if (m_handle)
            CloseHandle(m_handle);
    }
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;

    HANDLE get() const { return m_handle; }

private:
    HANDLE m_handle;
};

struct Icon {
    RECT box;  // on the screen
    std::wstring tip;
};

// The tool's rectangle on the screen: the window it names, or a part of that window.
RECT screenBox(const TTTOOLINFOW& tool)
{
    RECT box{};
    if (tool.uFlags & TTF_IDISHWND) {
        GetWindowRect(reinterpret_cast<HWND>(tool.uId), &box);
        return box;
    }
    box = tool.rect;
    MapWindowPoints(tool.hwnd, nullptr, reinterpret_cast<POINT*>(&box), 2);
    return box;
}

// Every tool of the tooltip control with its text.
std::vector<Icon> tooltipTools(HWND tooltip)
{
    std::vector<Icon> tools;
    const LRESULT count = SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0);
    if (count < 1)
        return tools;
    DWORD processId = 0;
    GetWindowThreadProcessId(tooltip, &processId);
    ProcessHandle process(processId);
    if (!process.get())
        return tools;
    // The tool description, then the text buffer right behind it.
    RemoteBlock block(process.get(), sizeof(TTTOOLINFOW) + kTipChars * sizeof(wchar_t));
    if (!block.address())
        return tools;
    for (LRESULT index = 0; index < count; ++index) {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        if (!block.write(0, &tool, sizeof tool) ||
            !SendMessageW(tooltip, TTM_ENUMTOOLSW, index, reinterpret_cast<LPARAM>(block.address())) ||
            !block.read(0, &tool, sizeof tool))
            continue;
        // The tool as enumerated names itself; only the text pointer is ours.
        const wchar_t empty[kTipChars] = {};
        TTTOOLINFOW query = tool;
        query.cbSize = sizeof query;
        query.lpszText = reinterpret_cast<LPWSTR>(block.address() + sizeof query);
        if (!block.write(0, &query, sizeof query) || !block.write(sizeof query, empty, sizeof empty))
            continue;
        SendMessageW(tooltip, TTM_GETTEXTW, kTipChars, reinterpret_cast<LPARAM>(block.address()));
        wchar_t text[kTipChars] = {};
        if (!block.read(sizeof query, text, sizeof text))
            continue;
        text[kTipChars - 1] = L'\0';
        // An icon that has gone may keep its tool, with an empty rectangle.
        const RECT box = screenBox(tool);
        if (box.right > box.left && box.bottom > box.top)
            tools.push_back({box, text});
    }
    return tools;
}

bool hasClass(HWND window, const wchar_t* name)
{
    wchar_t buffer[64] = {};
    return GetClassNameW(window, buffer, static_cast<int>(std::size(buffer))) > 0 &&
           lstrcmpiW(buffer, name) == 0;
}

bool isTaskBarOrInside(HWND window, HWND taskBar)
{
    return window && (window == taskBar || IsChild(taskBar, window));
}

// The icons are the tools of the tooltips that the task bar, or a window inside it, owns:
// the task bar may draw its icons itself or give each a window of its own.
std::vector<Icon> notificationIcons(HWND taskBar)
{
    std::vector<HWND> tooltips;
    EnumWindows(
        [](HWND window, LPARAM list) {
            if (hasClass(window, TOOLTIPS_CLASSW))
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&tooltips));

    std::vector<Icon> icons;
    for (HWND tooltip : tooltips) {
        if (!isTaskBarOrInside(GetWindow(tooltip, GW_OWNER), taskBar))
            continue;
        for (Icon& tool : tooltipTools(tooltip))
            icons.push_back(std::move(tool));
    }
    return icons;
}

std::string utf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(size > 0 ? size : 0, '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr,
                            nullptr);
    return out;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fputs("usage: tray-probe DESKTOP\n", stderr);
        return 2;
    }
    // Window lookups see the calling thread's desktop; this thread has no window yet, so it
    // may move.
    HDESK desktop = OpenDesktopW(argv[1], 0, FALSE, DESKTOP_READOBJECTS | DESKTOP_ENUMERATE);
    if (!desktop || !SetThreadDesktop(desktop)) {
        std::fprintf(stderr, "tray-probe: no desktop '%s'\n", utf8(argv[1]).c_str());
        return 2;
    }
    HWND taskBar = FindWindowW(L"Shell_TrayWnd", nullptr);
    if (!taskBar) {
        std::fputs("tray-probe: no task bar on that desktop\n", stderr);
        return 2;
    }
    for (const Icon& icon : notificationIcons(taskBar)) {
        const RECT& box = icon.box;
        std::printf("%ld %ld %ld %ld %s\n", box.left, box.top, box.right - box.left, box.bottom - box.top,
                    utf8(icon.tip).c_str());
    }
    return 0;
}
