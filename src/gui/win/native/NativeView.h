#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "gui/INativeView.h"
#include "gui/win/native/GdiHolders.h"

namespace s::gui::win::native {

// Posted to a window of another thread instead of DestroyWindow, which
// refuses windows of other threads: the window's own thread destroys it.
constexpr UINT kDestroySelf = WM_APP + 2;

// Whether the calling thread is the one that made `window`.
bool ownsWindow(HWND window);
// Has the window's own thread destroy it and waits (at most 5 s) for that.
void askToDestroy(HWND window);
// Destroys the window now on its own thread, else asks its thread to.
void destroyFromAnyThread(HWND window);
// The calls a child view and the top-level view make alike on their window
// (none for a null window, which the view no longer has).
void redrawWindowArea(HWND window, int32_t x, int32_t y, int32_t width, int32_t height);
void setWindowText(HWND window, std::u16string_view text);

// A child window behind one component, over an HWND made on the window's
// user-interface thread. The view finds itself again from the handle (the
// view registry), so the parent's window procedure can hand a control's
// notification to its view.
//
// The window system may destroy the HWND first (the top-level window closed
// and took its children along): the view then forgets the handle and every
// call becomes a no-op, so the portable tree can be released afterwards
// from any thread.
class NativeView : public INativeView {
public:
    ~NativeView() override;

    // The view of one of our windows, or null for any other window.
    static NativeView* fromHandle(HWND window);
    // What a window shows behind its children: a view's background, else
    // the system's face colour (a top-level window's client area).
    static COLORREF backgroundOf(HWND window);

    HWND handle() const { return m_window; }
    IComponent& owner() const { return m_owner; }
    NativeKind kind() const { return m_kind; }

    INativeView* createChild(IComponent& owner, NativeKind kind) override;
    void destroy() override;
    void move(int32_t x, int32_t y) override;
    void resize(int32_t width, int32_t height) override;
    void setBounds(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void show(bool visible) override;
    bool isEnabled() const override;
    void setEnabled(bool enabled) override;
    void redrawArea(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void redraw() override;
    void setText(std::u16string_view text) override;
    TextExtent measureText(std::u16string_view text) const override;
    std::u16string text() const override;
    void setColours(std::optional<drawer::Colour> text, std::optional<drawer::Colour> background,
                    std::optional<drawer::Colour> border) override;

    // --- Called by the parent's window procedure for this view's window ---
    // A WM_COMMAND notification code, a WM_HSCROLL/WM_VSCROLL request.
    virtual void onCommand(WORD) {}
    virtual void onScroll(WORD) {}
    // WM_DRAWITEM for an owner-drawn control: true when it painted.
    virtual bool onDrawItem(const DRAWITEMSTRUCT&) { return false; }
    // WM_CTLCOLOR*: sets the DC's colours and returns the background brush,
    // or null to leave the control to the system's colours.
    HBRUSH controlColours(HDC dc);
    // The colour behind this view's children: its own, else inheritedBackground().
    COLORREF backgroundColour() const;

    // The window is going away (WM_NCDESTROY): forget it.
    void forgetHandle();

    // --- For windowProcedure<NativeView>, which every view's window class uses ---
    static NativeView* viewOf(HWND window, UINT message, LPARAM);
    // A subclassed system control is handed on to its own class's procedure.
    static LRESULT answerUnbound(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The adapter's own window classes override this; the base serves the
    // subclassed system controls: their border and mouse transparency.
    virtual LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    NativeView(IComponent& owner, NativeKind kind) : m_owner(owner), m_kind(kind) {}

    // Makes the window hidden at (0, 0, 0, 0) under `parent` and binds it to
    // this view; a system control class is subclassed so that the view hears
    // of its destruction and can draw its border. False when it failed.
    bool createWindow(HWND parent, const wchar_t* className, DWORD style, DWORD exStyle, bool systemClass);
    // Tells the owning control that the user changed it.
    void reportUserChange();
    // Labels and check boxes show their parent's background unless given one.
    virtual bool takesParentBackground() const { return false; }
    // The background of a view given no colour of its own.
    virtual COLORREF inheritedBackground() const;
    // A press the view does not take belongs to the top-level window's body:
    // sent there at the same place in its client area.
    static LRESULT forwardToTopLevel(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Whether the mouse passes through to the window behind (HTTRANSPARENT).
    virtual bool isTransparentToMouse() const { return false; }
    // A message for a subclassed system control, before the control has it:
    // true when the view took it (the control never sees it), with the answer.
    virtual bool takeControlMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }
    // The background a control has by default when it is given a text colour only.
    virtual COLORREF defaultControlBackground() const;
    void paintBorder(HDC dc) const;
    bool hasBorder() const;

    HWND m_window = nullptr;
    IComponent& m_owner;  // not owned: the component owns this view
    const NativeKind m_kind;
    std::optional<drawer::Colour> m_textColour;
    std::optional<drawer::Colour> m_backgroundColour;
    std::optional<drawer::Colour> m_borderColour;

private:
    // Where this view last put its window (made at 0, 0 with no size).
    struct Placed {
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;
        int32_t height = 0;
    };

    HBRUSH brushFor(COLORREF colour);

    OwnedBrush m_brush;  // for m_brushColour
    COLORREF m_brushColour = 0;
    Placed m_placed;
};

}  // namespace s::gui::win::native
