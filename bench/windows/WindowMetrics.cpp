// Measurements of the main window, not a test: bench/window-metrics.sh runs
// this program under Wine and samples the memory from outside. Start to
// visible window, private memory when idle and during a run, the longest time
// the window takes to answer while a large picture converts, a change of
// language and the opening of the About window. The picture comes from
// PELLORY_METRICS_PICTURE (a path this process can open).
#include <windows.h>
#include <psapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "../../tests/unit/TestFolder.h"
#include "../../tests/windows/PelloryProcess.h"
#include "../../tests/windows/ProductKey.h"
#include "../../tests/windows/ShellDrop.h"
#include "../../tests/windows/WindowSearch.h"

namespace {

using namespace windows_test;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Private bytes where the system tells them, else the working set (Wine
// gives another process's resident size only).
SIZE_T memoryOf(HANDLE process, bool* isPrivate)
{
    // Through kernel32 so that no extra import library is needed.
    using Query = BOOL(WINAPI*)(HANDLE, PROCESS_MEMORY_COUNTERS*, DWORD);
    static const auto query =
        reinterpret_cast<Query>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "K32GetProcessMemoryInfo")));
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    if (!query || !query(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters))
        return 0;
    *isPrivate = counters.PrivateUsage != 0;
    return *isPrivate ? counters.PrivateUsage : counters.WorkingSetSize;
}

// Tells the sampler outside Wine (bench/window-metrics.sh) when to read the
// memory: the file named by the variable exists while the moment lasts.
void markMoment(const wchar_t* variable, bool on)
{
    wchar_t mark[MAX_PATH * 2] = {};
    if (!GetEnvironmentVariableW(variable, mark, MAX_PATH * 2))
        return;
    if (on)
        CloseHandle(CreateFileW(mark, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    else
        DeleteFileW(mark);
}

void markIdle(bool idle) { markMoment(L"PELLORY_METRICS_IDLE_MARK", idle); }
void markIconized(bool iconized) { markMoment(L"PELLORY_METRICS_ICONIZED_MARK", iconized); }

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// How long the window takes to handle a command of its menu bar (the call
// returns when the command has been carried out).
double commandMs(HWND top, int command)
{
    const Clock::time_point asked = Clock::now();
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(childOfClass(top, L"s_gui_win_native_MenuBar"), WM_COMMAND, MAKEWPARAM(command, 0), 0,
                        SMTO_ABORTIFHUNG, 20000, &ignored);
    return millisecondsSince(asked);
}

// Polls every millisecond for the first visible top-level window of a
// process (waitFor's steps would blur the time); 0 when none came.
double shownAfterStart(TestProcess& process, const std::wstring& program, const std::wstring& arguments,
                       HWND* shown)
{
    const Clock::time_point started = Clock::now();
    if (!process.start(program, arguments))
        return 0;
    *shown = nullptr;
    while (!*shown && millisecondsSince(started) < 20000) {
        *shown = anyVisibleWindowOf(process.id());
        if (!*shown)
            Sleep(1);
    }
    return *shown ? millisecondsSince(started) : 0;
}

// The floor: a minimal Win32 window, started and waited for the same way.
double minimalWindowShownMs()
{
    TestProcess minimal;
    HWND shown = nullptr;
    const double ms = shownAfterStart(minimal, programFolder() + L"\\minimal_window.exe", L"", &shown);
    if (shown) {
        PostMessageW(shown, WM_CLOSE, 0, 0);
        minimal.waitForExit(5000);
    }
    return ms;
}

TEST(WindowMetrics, StartMemoryAndAnswerTimes)
{
    ASSERT_NE(GetFileAttributesW(PelloryProcess::path().c_str()), INVALID_FILE_ATTRIBUTES)
        << "Pellory.exe is built beside this program";
    ProductKeyAside keyAside;
    wchar_t picture[MAX_PATH * 2] = {};
    ASSERT_GT(GetEnvironmentVariableW(L"PELLORY_METRICS_PICTURE", picture, MAX_PATH * 2), 0u)
        << "PELLORY_METRICS_PICTURE names the picture to convert";
    TestFolder folder;
    const fs::path source = folder.path() / "picture.jpg";
    ASSERT_TRUE(CopyFileW(picture, source.wstring().c_str(), TRUE));

    // A middle click iconizes, for the memory of the iconized process.
    ASSERT_EQ(writeText(kViewKey, L"OnMClick", L"Iconize"), ERROR_SUCCESS);

    const double floorMs = minimalWindowShownMs();
    ASSERT_GT(floorMs, 0.0) << "minimal_window.exe is built beside this program";

    PelloryProcess pellory;
    HWND top = nullptr;
    const double shownMs = shownAfterStart(pellory, PelloryProcess::path(), L"test", &top);
    ASSERT_NE(top, nullptr);
    const MainWindowOf main(top);
    ASSERT_TRUE(main.complete());
    Sleep(1000);  // settled
    bool isPrivate = false;
    const SIZE_T idle = memoryOf(pellory.handle(), &isPrivate);
    markIdle(true);
    Sleep(300);
    markIdle(false);

    PostMessageW(top, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(40, 40));
    ASSERT_TRUE(waitFor([&] { return iconized(top); }, 5000));
    Sleep(1000);
    markIconized(true);
    Sleep(300);
    markIconized(false);
    ShowWindow(top, SW_RESTORE);
    ASSERT_TRUE(waitFor([&] { return shownNormally(top); }, 5000));
    Sleep(300);

    // Three changes of language (the pack's second, third, then first
    // language), and the opening of the About window.
    std::vector<double> switches;
    for (int command : {3, 4, 2})
        switches.push_back(commandMs(top, command));
    std::sort(switches.begin(), switches.end());
    const double switchMs = switches[switches.size() / 2];
    const double aboutMs = commandMs(top, 10000);
    HWND about = visibleWindowTitled(pellory.id(), L"Version Information");
    ASSERT_NE(about, nullptr);
    PostMessageW(about, WM_CLOSE, 0, 0);
    ASSERT_TRUE(waitFor([&] { return !IsWindow(about) && IsWindowEnabled(top); }, 5000));

    ASSERT_TRUE(dropInto(pellory.handle(), main.drop, {source.wstring()}));
    const Clock::time_point dropped = Clock::now();
    double longestAnswerMs = 0;
    SIZE_T peak = 0;
    int probes = 0;
    const fs::path output = folder.path() / "picture (SH +80%).jpg";
    for (;;) {
        const Clock::time_point asked = Clock::now();
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(top, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &ignored);
        longestAnswerMs = std::max(longestAnswerMs, millisecondsSince(asked));
        peak = std::max(peak, memoryOf(pellory.handle(), &isPrivate));
        ++probes;
        if (fs::exists(output) && textOf(main.status) == L"Ready")
            break;
        ASSERT_LT(millisecondsSince(dropped), 120000.0) << "the run did not end";
        Sleep(2);
    }
    const double runMs = millisecondsSince(dropped);
    EXPECT_EQ(pellory.closeAndWait(top, 20000), 0u);
    std::printf("METRICS floor_shown_ms=%.1f shown_ms=%.1f idle_%s_kib=%zu run_peak_%s_kib=%zu longest_answer_ms=%.1f "
                "run_ms=%.0f probes=%d language_switch_ms=%.1f about_open_ms=%.1f\n",
                floorMs, shownMs, isPrivate ? "private" : "resident", static_cast<size_t>(idle / 1024),
                isPrivate ? "private" : "resident", static_cast<size_t>(peak / 1024), longestAnswerMs, runMs,
                probes, switchMs, aboutMs);
}

}  // namespace
