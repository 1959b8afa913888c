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

#include "platform/HandleHolder_win32.h"

namespace s::gui::win::native {

using s::platform::Owned;
using s::platform::OwnedHandle;  // a kernel handle (process, snapshot, event)

// A GDI object must no longer be selected into a device context when it is
// deleted: declare its holder before the MemoryDc or Selection that selects
// it, so that those are undone first.
template <class GdiHandle>
struct GdiObjectKind {
    using Handle = GdiHandle;
    static bool isNone(Handle handle) { return handle == nullptr; }
    static bool giveBack(Handle handle) { return DeleteObject(handle) != FALSE; }
};

// A menu from CreatePopupMenu; the submenus appended to it go with it.
struct MenuKind {
    using Handle = HMENU;
    static bool isNone(Handle handle) { return handle == nullptr; }
    static bool giveBack(Handle handle) { return DestroyMenu(handle) != FALSE; }
};

using OwnedBitmap = Owned<GdiObjectKind<HBITMAP>>;
using OwnedBrush = Owned<GdiObjectKind<HBRUSH>>;
using OwnedFont = Owned<GdiObjectKind<HFONT>>;
using OwnedRegion = Owned<GdiObjectKind<HRGN>>;
using OwnedMenu = Owned<MenuKind>;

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

}  // namespace s::gui::win::native
