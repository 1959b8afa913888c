// Lists of files dropped on a window as the shell drops them.
#pragma once

#include <windows.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

namespace windows_test {

inline std::vector<char> dropBlock(const std::vector<std::wstring>& paths)
{
    std::vector<char> block(sizeof(DROPFILES), 0);
    auto* header = reinterpret_cast<DROPFILES*>(block.data());
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    for (const std::wstring& path : paths) {
        const auto* bytes = reinterpret_cast<const char*>(path.c_str());
        block.insert(block.end(), bytes, bytes + (path.size() + 1) * sizeof(wchar_t));
    }
    block.insert(block.end(), sizeof(wchar_t), 0);
    return block;
}

// In this process: movable memory that the receiver's DragFinish frees.
inline HGLOBAL localDrop(const std::vector<std::wstring>& paths)
{
    const std::vector<char> block = dropBlock(paths);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, block.size());
    std::memcpy(GlobalLock(memory), block.data(), block.size());
    GlobalUnlock(memory);
    return memory;
}

// Into another process, as the shell would hand it over: the block is put in
// the target's memory and its address posted as the drop handle.
inline bool dropInto(HANDLE process, HWND target, const std::vector<std::wstring>& paths)
{
    const std::vector<char> block = dropBlock(paths);
    void* remote = VirtualAllocEx(process, nullptr, block.size(), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    SIZE_T written = 0;
    if (!remote || !WriteProcessMemory(process, remote, block.data(), block.size(), &written))
        return false;
    return PostMessageW(target, WM_DROPFILES, reinterpret_cast<WPARAM>(remote), 0) != 0;
}

// The deepest visible window of `top` under a point on the screen, by the
// windows' rectangles alone (as another process sees them); `top` itself
// where no child is there.
inline HWND deepestWindowAt(HWND top, POINT screen)
{
    HWND window = top;
    for (;;) {
        POINT client = screen;
        ScreenToClient(window, &client);
        HWND child = ChildWindowFromPointEx(window, client, CWP_SKIPINVISIBLE);
        if (!child || child == window)
            return window;
        window = child;
    }
}

// Where the shell delivers a drop at that point: from the deepest window up
// to the first that accepts files. Null when none does: the shell refuses
// the drop there, the cursor shows it is not allowed.
inline HWND shellDropTargetAt(HWND top, POINT screen)
{
    for (HWND window = deepestWindowAt(top, screen);; window = GetAncestor(window, GA_PARENT)) {
        if (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES)
            return window;
        if (window == top || !window)
            return nullptr;
    }
}

// Points spread evenly over a window's outer rectangle, its frame and
// caption included: `across` by `down`, in rows from the top left.
inline std::vector<POINT> gridOver(HWND window, int across, int down)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    std::vector<POINT> points;
    for (int row = 0; row < down; ++row) {
        for (int column = 0; column < across; ++column)
            points.push_back(POINT{rect.left + (rect.right - rect.left) * (2 * column + 1) / (2 * across),
                                   rect.top + (rect.bottom - rect.top) * (2 * row + 1) / (2 * down)});
    }
    return points;
}

// How many of the points a drop would be taken at.
inline int acceptingPoints(HWND top, const std::vector<POINT>& points)
{
    int accepting = 0;
    for (const POINT& point : points)
        accepting += shellDropTargetAt(top, point) != nullptr;
    return accepting;
}

// The centre of a window on the screen.
inline POINT centreOf(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

}  // namespace windows_test
