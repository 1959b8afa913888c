#pragma once
// Included only by Win32 sources: a holder that gives a system handle back
// when it goes out of scope, so an early return leaks nothing. A holder of a
// failed create is empty (false). Copying is disabled, since a copy would
// close twice; release() hands the handle on to whoever owns it next.
#include <windows.h>

#include <utility>

namespace s::platform {

// A handle given back on scope exit through its Kind: the handle type, how
// to give one back, and which values mean no handle (the system's creators
// fail with null, some with INVALID_HANDLE_VALUE).
template <class Kind>
class Owned {
public:
    using Handle = typename Kind::Handle;

    Owned() = default;
    explicit Owned(Handle handle) : m_handle(Kind::isNone(handle) ? nullptr : handle) {}
    ~Owned() { reset(); }
    Owned(Owned&& other) noexcept : m_handle(other.release()) {}
    Owned& operator=(Owned&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;

    Handle get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }
    // The caller owns the handle from now on.
    Handle release() { return std::exchange(m_handle, nullptr); }
    void reset(Handle handle = nullptr)
    {
        if (m_handle)
            Kind::giveBack(m_handle);
        m_handle = Kind::isNone(handle) ? nullptr : handle;
    }
    // Gives the handle back now, for a caller that reports a failed close
    // (a file's last writes can fail there); an empty holder closes fine.
    bool close() { return !m_handle || Kind::giveBack(release()); }

private:
    Handle m_handle = nullptr;  // owned
};

// A kernel handle (file, thread, event, process, snapshot).
struct KernelHandleKind {
    using Handle = HANDLE;
    static bool isNone(Handle handle) { return handle == nullptr || handle == INVALID_HANDLE_VALUE; }
    static bool giveBack(Handle handle) { return CloseHandle(handle) != FALSE; }
};

// A search from FindFirstFileW, which is not a kernel handle: CloseHandle
// would not end it.
struct FindHandleKind {
    using Handle = HANDLE;
    static bool isNone(Handle handle) { return handle == nullptr || handle == INVALID_HANDLE_VALUE; }
    static bool giveBack(Handle handle) { return FindClose(handle) != FALSE; }
};

using OwnedHandle = Owned<KernelHandleKind>;
using OwnedFindHandle = Owned<FindHandleKind>;

}  // namespace s::platform
