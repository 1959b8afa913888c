/*
 * Keeps a process-wide table from window handle to its bound view and the original procedure of a
 * subclassed control, guarded by a shared mutex so lookups can run at the same time. Each forget
 * call clears one half of an entry and drops the entry once both halves are null; forgetWindow
 * drops it whole.
 */
#include "gui/win/native/ViewRegistry.h"

#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace s::gui::win::native {

namespace {

struct Entry {
    NativeView* view = nullptr;
    WNDPROC originalProcedure = nullptr;
};

// Many readers (every message), few writers (a window made or gone).
std::shared_mutex g_lock;
using SharedHold = std::shared_lock<std::shared_mutex>;
using ExclusiveHold = std::unique_lock<std::shared_mutex>;

std::unordered_map<HWND, Entry>& entries()
{
    static auto* table = new std::unordered_map<HWND, Entry>();  // outlives every window
    return *table;
}

// Drops an entry that holds nothing any more (called under the exclusive hold).
void eraseIfEmpty(std::unordered_map<HWND, Entry>::iterator at)
{
    if (!at->second.view && !at->second.originalProcedure)
        entries().erase(at);
}

}  // namespace

void ViewRegistry::bind(HWND window, NativeView* view, WNDPROC originalProcedure)
{
    const ExclusiveHold hold(g_lock);
    // operator[] inserts or overwrites, so both fields are replaced together, including any
    // procedure left by an earlier window with the same handle.
    entries()[window] = Entry{view, originalProcedure};
}

void ViewRegistry::forgetView(HWND window, const NativeView* view)
{
    const ExclusiveHold hold(g_lock);
    const auto at = entries().find(window);
    // A view that is not the one bound leaves the entry alone, so an older view letting go after a
    // rebind cannot unbind the newer one.
    if (at == entries().end() || at->second.view != view)
        return;
    at->second.view = nullptr;
    eraseIfEmpty(at);
}

void ViewRegistry::forgetWindow(HWND window)
{
    const ExclusiveHold hold(g_lock);
    entries().erase(window);
}

NativeView* ViewRegistry::viewOf(HWND window)
{
    const SharedHold hold(g_lock);
    const auto at = entries().find(window);
    return at == entries().end() ? nullptr : at->second.view;
}

void ViewRegistry::forgetOriginalProcedure(HWND window)
{
    const ExclusiveHold hold(g_lock);
    const auto at = entries().find(window);
    if (at == entries().end())
        return;
    at->second.originalProcedure = nullptr;
    eraseIfEmpty(at);
}

WNDPROC ViewRegistry::originalProcedureOf(HWND window)
{
    const SharedHold hold(g_lock);
    const auto at = entries().find(window);
    return at == entries().end() ? nullptr : at->second.originalProcedure;
}

}  // namespace s::gui::win::native
