// Programs the windowed tests start as processes of their own, Pellory.exe
// above all: started as the user starts it, its window waited for, closed as
// the user closes it.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "WindowSearch.h"

namespace windows_test {

// A program started by the test. Whatever still runs when the holder goes is
// ended, so that the next test's snapshot of processes does not see it.
class TestProcess {
public:
    TestProcess() = default;
    TestProcess(const TestProcess&) = delete;
    TestProcess& operator=(const TestProcess&) = delete;
    ~TestProcess()
    {
        if (!m_info.hProcess)
            return;
        if (WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(m_info.hProcess, 9);
            WaitForSingleObject(m_info.hProcess, 5000);
        }
        CloseHandle(m_info.hProcess);
        CloseHandle(m_info.hThread);
    }

    // With `output` (an inheritable handle), the program writes its standard
    // output and errors there. No arguments leave the command line without
    // any: a program may take even a lone space for one.
    bool start(const std::wstring& program, const std::wstring& arguments, HANDLE output = nullptr)
    {
        std::wstring commandLine = L"\"" + program + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (output) {
            startup.dwFlags = STARTF_USESTDHANDLES;
            startup.hStdOutput = output;
            startup.hStdError = output;
            startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        }
        return CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, output != nullptr, 0, nullptr,
                              nullptr, &startup, &m_info) != 0;
    }
    DWORD id() const { return m_info.dwProcessId; }
    HANDLE handle() const { return m_info.hProcess; }
    // The exit code, or STILL_ACTIVE after the time-out.
    DWORD waitForExit(DWORD milliseconds) const
    {
        WaitForSingleObject(m_info.hProcess, milliseconds);
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(m_info.hProcess, &code);
        return code;
    }

private:
    PROCESS_INFORMATION m_info{};
};

// Pellory.exe, built beside the test program.
class PelloryProcess : public TestProcess {
public:
    static std::wstring path() { return programFolder() + L"\\Pellory.exe"; }

    // Any parameter keeps the post-install page shut.
    bool start() { return TestProcess::start(path(), L"test"); }
    // Its main window once it is shown.
    HWND waitForWindow() const
    {
        HWND found = nullptr;
        waitFor([&] { return (found = visibleWindowOf(id())) != nullptr; });
        return found;
    }
    // Started and its main window shown, or nullptr.
    HWND startAndWait()
    {
        if (!start()) {
            ADD_FAILURE() << "Pellory.exe did not start";
            return nullptr;
        }
        return waitForWindow();
    }
    // Closed as the user closes it: the exit code, or STILL_ACTIVE after the time-out.
    DWORD closeAndWait(HWND window, DWORD milliseconds = 10000) const
    {
        PostMessageW(window, WM_CLOSE, 0, 0);
        return waitForExit(milliseconds);
    }
};

// The window of a running Pellory.exe and the controls a test reads; none
// of them without a window (a null parent would search every window).
struct MainWindowOf {
    explicit MainWindowOf(HWND top)
        : window(top),
          status(top ? childWith(top, L"Static", L"Ready") : nullptr),
          maker(top ? childWith(top, L"Static", L"vosk") : nullptr),
          combo(top ? childOfClass(top, L"ComboBox") : nullptr),
          viewToggle(top ? childWith(top, L"Button", L"Advanced Options >>") : nullptr),
          drop(top ? dropTarget(top) : nullptr)
    {
    }
    bool complete() const { return window && status && maker && combo && viewToggle && drop; }
    // A click as the user makes it: the button tells its parent.
    void clickViewToggle() const
    {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(viewToggle, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
    }

    HWND window;
    HWND status;
    HWND maker;
    HWND combo;
    HWND viewToggle;
    HWND drop;
};

}  // namespace windows_test
