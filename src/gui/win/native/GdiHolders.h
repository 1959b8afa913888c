#pragma once
// Holders for the adapter's Win32 handles: each gives its handle back to the
// system when it goes out of scope, so an early return leaks nothing. A
// holder of a failed create is empty (false), and an empty holder is never
// selected or drawn with. Copying is disabled, since a copy would free twice;
// release() hands the handle on to whoever owns it next (SetWindowRgn, a field).
#include <windows.h>

#include <array>
#include <cstddef>
#include <utility>

namespace s::gui::win::native {

// A GDI object (bitmap, brush, font, region) deleted on scope exit. It must
// no longer be selected into a device context by then: declare it before the
// MemoryDc or Selection that selects it, so that those are undone first.
template <class Handle>
class GdiObject {
public:
    GdiObject() = default;
    explicit GdiObject(Handle handle) : m_handle(handle) {}
    ~GdiObject() { reset(); }
    GdiObject(GdiObject&& other) noexcept : m_handle(other.release()) {}
    GdiObject& operator=(GdiObject&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    Handle get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }
    // The caller owns the handle from now on.
    Handle release() { return std::exchange(m_handle, nullptr); }
    void reset(Handle handle = nullptr)
    {
        if (m_handle)
            DeleteObject(m_handle);
        m_handle = handle;
    }

private:
    Handle m_handle = nullptr;  // owned
};

using OwnedBitmap = GdiObject<HBITMAP>;
using OwnedBrush = GdiObject<HBRUSH>;
using OwnedFont = GdiObject<HFONT>;
using OwnedRegion = GdiObject<HRGN>;

// One object selected into a device context for a scope; the one it replaced
// is selected again on exit. A null object (or a region, which clips and has
// nothing to give back) selects nothing.
class Selection {
public:
    Selection(HDC dc, HGDIOBJ object) : m_dc(dc)
    {
        if (dc && object && GetObjectType(object) != OBJ_REGION)
            m_previous = SelectObject(dc, object);
    }
    ~Selection()
    {
        if (m_previous && m_previous != HGDI_ERROR)
            SelectObject(m_dc, m_previous);
    }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

    // False when nothing was selected (no object, or the context refused it).
    bool selected() const { return m_previous && m_previous != HGDI_ERROR; }

private:
    HDC m_dc;                       // not owned
    HGDIOBJ m_previous = nullptr;   // not owned: the context's own object
};

// The device context of a window, taken with GetDC (its client area; the
// screen for a null window) or GetWindowDC (the whole window, frame
// included), and released with ReleaseDC.
class WindowDc {
public:
    enum class Area { kClient, kWholeWindow };

    explicit WindowDc(HWND window, Area area = Area::kClient)
        : m_window(window), m_dc(area == Area::kClient ? GetDC(window) : GetWindowDC(window))
    {
    }
    ~WindowDc()
    {
        if (m_dc)
            ReleaseDC(m_window, m_dc);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;

    HDC get() const { return m_dc; }
    explicit operator bool() const { return m_dc != nullptr; }

private:
    HWND m_window;  // not owned
    HDC m_dc;       // borrowed from the system until ReleaseDC
};

// A WM_PAINT's BeginPaint/EndPaint pair: the update region is validated on
// exit even when nothing could be painted.
class PaintDc {
public:
    explicit PaintDc(HWND window) : m_window(window), m_dc(BeginPaint(window, &m_paint)) {}
    ~PaintDc() { EndPaint(m_window, &m_paint); }
    PaintDc(const PaintDc&) = delete;
    PaintDc& operator=(const PaintDc&) = delete;

    HDC get() const { return m_dc; }
    explicit operator bool() const { return m_dc != nullptr; }

private:
    HWND m_window;  // not owned
    PAINTSTRUCT m_paint{};
    HDC m_dc;       // valid until EndPaint
};

// A memory device context compatible with another one. What select() put
// into it is taken out again (the context's own objects selected back)
// before the context is deleted, so the objects can be deleted after it.
class MemoryDc {
public:
    explicit MemoryDc(HDC compatibleWith) : m_dc(CreateCompatibleDC(compatibleWith)) {}
    ~MemoryDc()
    {
        if (!m_dc)
            return;
        for (size_t i = m_selectedCount; i > 0; --i)
            SelectObject(m_dc, m_previous[i - 1]);
        DeleteDC(m_dc);
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;

    HDC get() const { return m_dc; }
    explicit operator bool() const { return m_dc != nullptr; }

    // False when there is no context or object, the context refused the
    // object, or more objects were selected than are restored. A region is
    // refused too: selecting one clips and answers no object to put back.
    bool select(HGDIOBJ object)
    {
        if (!m_dc || !object || m_selectedCount == m_previous.size() || GetObjectType(object) == OBJ_REGION)
            return false;
        HGDIOBJ previous = SelectObject(m_dc, object);
        if (!previous || previous == HGDI_ERROR)
            return false;
        m_previous[m_selectedCount++] = previous;
        return true;
    }

private:
    // A bitmap, a font, a brush and a pen: the kinds a context holds one of.
    static constexpr size_t kMostSelections = 4;

    HDC m_dc;  // owned
    std::array<HGDIOBJ, kMostSelections> m_previous{};  // not owned: the context's own objects
    size_t m_selectedCount = 0;
};

// A kernel handle (process, snapshot, event) closed on scope exit. Both
// failure values of the system's creators count as no handle: null
// (OpenProcess) and INVALID_HANDLE_VALUE (CreateToolhelp32Snapshot).
class OwnedHandle {
public:
    OwnedHandle() = default;
    explicit OwnedHandle(HANDLE handle) : m_handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    ~OwnedHandle()
    {
        if (m_handle)
            CloseHandle(m_handle);
    }
    OwnedHandle(OwnedHandle&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    OwnedHandle& operator=(OwnedHandle&& other) noexcept
    {
        if (this != &other) {
            if (m_handle)
                CloseHandle(m_handle);
            m_handle = std::exchange(other.m_handle, nullptr);
        }
        return *this;
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;

    HANDLE get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }
    HANDLE release() { return std::exchange(m_handle, nullptr); }

private:
    HANDLE m_handle = nullptr;  // owned
};

// A menu made with CreatePopupMenu and destroyed on scope exit, with the
// submenus appended to it.
class OwnedMenu {
public:
    explicit OwnedMenu(HMENU menu) : m_menu(menu) {}
    ~OwnedMenu()
    {
        if (m_menu)
            DestroyMenu(m_menu);
    }
    OwnedMenu(OwnedMenu&& other) noexcept : m_menu(std::exchange(other.m_menu, nullptr)) {}
    OwnedMenu& operator=(OwnedMenu&&) = delete;
    OwnedMenu(const OwnedMenu&) = delete;
    OwnedMenu& operator=(const OwnedMenu&) = delete;

    HMENU get() const { return m_menu; }
    explicit operator bool() const { return m_menu != nullptr; }
    // Appended to a parent menu, which destroys it with itself.
    HMENU release() { return std::exchange(m_menu, nullptr); }

private:
    HMENU m_menu;  // owned
};

}  // namespace s::gui::win::native
