#include "gui/win/native/ViewRegistry.h"

#include <unordered_map>

namespace s::gui::win::native {

namespace {

struct Entry {
    NativeView* view = nullptr;
    WNDPROC originalProcedure = nullptr;
};

// Many readers (every message), few writers (a window made or gone).
SRWLOCK g_lock = SRWLOCK_INIT;

std::unordered_map<HWND, Entry>& entries()
{
    static auto* table = new std::unordered_map<HWND, Entry>();  // outlives every window
    return *table;
}

class SharedHold {
public:
    SharedHold() { AcquireSRWLockShared(&g_lock); }
    ~SharedHold() { ReleaseSRWLockShared(&g_lock); }
    SharedHold(const SharedHold&) = delete;
    SharedHold& operator=(const SharedHold&) = delete;
};

class ExclusiveHold {
public:
    ExclusiveHold() { AcquireSRWLockExclusive(&g_lock); }
    ~ExclusiveHold() { ReleaseSRWLockExclusive(&g_lock); }
    ExclusiveHold(const ExclusiveHold&) = delete;
    ExclusiveHold& operator=(const ExclusiveHold&) = delete;
};

// Drops an entry that holds nothing any more (called under the exclusive hold).
void eraseIfEmpty(std::unordered_map<HWND, Entry>::iterator at)
{
    if (!at->second.view && !at->second.originalProcedure)
        entries().erase(at);
}

}  // namespace

void ViewRegistry::bind(HWND window, NativeView* view, WNDPROC originalProcedure)
{
    const ExclusiveHold hold;
    entries()[window] = Entry{view, originalProcedure};
}

void ViewRegistry::forgetView(HWND window, const NativeView* view)
{
    const ExclusiveHold hold;
    const auto at = entries().find(window);
    if (at == entries().end() || at->second.view != view)
        return;
    at->second.view = nullptr;
    eraseIfEmpty(at);
}

void ViewRegistry::forgetWindow(HWND window)
{
    const ExclusiveHold hold;
    entries().erase(window);
}

NativeView* ViewRegistry::viewOf(HWND window)
{
    const SharedHold hold;
    const auto at = entries().find(window);
    return at == entries().end() ? nullptr : at->second.view;
}

void ViewRegistry::forgetOriginalProcedure(HWND window)
{
    const ExclusiveHold hold;
    const auto at = entries().find(window);
    if (at == entries().end())
        return;
    at->second.originalProcedure = nullptr;
    eraseIfEmpty(at);
}

WNDPROC ViewRegistry::originalProcedureOf(HWND window)
{
    const SharedHold hold;
    const auto at = entries().find(window);
    return at == entries().end() ? nullptr : at->second.originalProcedure;
}

}  // namespace s::gui::win::native
