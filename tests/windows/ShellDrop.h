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

}  // namespace windows_test
