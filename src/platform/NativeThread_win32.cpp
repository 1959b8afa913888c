/*
 * Runs a routine on a new Win32 thread. create puts the routine and its argument in a heap block,
 * and the trampoline copies and frees that block on the new thread before calling the routine; the
 * routine's return value becomes the thread's exit code. The object keeps the handle and id until
 * close, which the destructor also calls. Once no handle is held, waitEnded answers true,
 * setPriority does nothing and priority gives 0.
 */
#include "platform/NativeThread.h"

#include <windows.h>

#include <utility>

#include "platform/HandleHolder_win32.h"

namespace s::platform {

namespace {
struct StartBlock {
    NativeThread::Routine routine;
    void* argument;
};

DWORD WINAPI trampoline(LPVOID raw)
{
    // The block is copied out before the delete, so the routine runs without it. The block exists
    // only between create and this line.
    StartBlock block = *static_cast<StartBlock*>(raw);
    delete static_cast<StartBlock*>(raw);
    return block.routine(block.argument);
}
}  // namespace

NativeThread::~NativeThread() { close(); }

bool NativeThread::create(Routine routine, void* argument)
{
    auto* block = new StartBlock{routine, argument};
    DWORD id = 0;
    HANDLE handle = CreateThread(nullptr, 0, trampoline, block, 0, &id);
    if (!handle) {
        // CreateThread failed, so no trampoline will run to free the block.
        delete block;
        return false;
    }
    m_handle = handle;
    m_id = id;
    return true;
}

bool NativeThread::waitEnded(uint32_t timeoutMs)
{
    // With no thread held, the thread counts as ended, so waiting on a closed or never-started
    // object returns at once.
    if (!m_handle)
        return true;
    return WaitForSingleObject(static_cast<HANDLE>(m_handle), timeoutMs) == WAIT_OBJECT_0;
}

void NativeThread::close()
{
    // The thread runs on; only this object's handle to it goes.
    OwnedHandle(static_cast<HANDLE>(std::exchange(m_handle, nullptr))).close();
    m_id = 0;
}

void NativeThread::setPriority(int32_t priority)
{
    if (m_handle)
        SetThreadPriority(static_cast<HANDLE>(m_handle), priority);
}

int32_t NativeThread::priority() const
{
    return m_handle ? GetThreadPriority(static_cast<HANDLE>(m_handle)) : 0;
}

uint32_t tickCount() { return GetTickCount(); }
void sleepMs(uint32_t milliseconds) { Sleep(milliseconds); }

}  // namespace s::platform
