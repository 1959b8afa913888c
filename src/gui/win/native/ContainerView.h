#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gui/win/native/NativeView.h"

namespace s::gui::win::native {

// The adapter's own child window for everything that is not a system
// control. It paints its background and border, passes its controls'
// notifications to their views, and sends the mouse presses nothing on it
// takes on to the top-level window, whose body the user means: the boxes
// cover its client area. The kinds with more to do (boxes, group boxes,
// pictures, the status bar) are views of their own made on this one; the
// menu bar placeholder and custom components use it as it is.
class ContainerView : public NativeView {
public:
    // What a box draws along its edge besides its background.
    enum class Border { kNone, kPlain, kUnderWindowMenu };

    ContainerView(IComponent& owner, NativeKind kind) : NativeView(owner, kind) {}
    bool create(HWND parent);

    void setColours(std::optional<drawer::Colour> text, std::optional<drawer::Colour> background,
                    std::optional<drawer::Colour> border) override;
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void setAcceptsFiles(bool accepts) override;
    // The top-level window was enabled or disabled: while it is disabled its
    // boxes refuse drops, so the shell shows the drop as not allowed.
    static void followEnabled(HWND topLevel, bool enabled);

    // A border of the main window's own drawers (not reachable through the
    // portable side yet).
    void setBorder(Border border, COLORREF colour);

protected:
    virtual void paintBackground(HDC dc);
    // What is drawn over the background: the border set on the view.
    virtual void paintDecoration(HDC dc, const RECT& client);
    // Hands dropped paths to whom they are for.
    virtual void deliverDrop(const std::vector<std::u16string>&) {}
    // True when the press or the wheel was taken.
    virtual bool onLeftButtonDown() { return false; }
    virtual bool onWheel(int32_t) { return false; }
    virtual void onResized() {}

    static void paintEdge(HDC dc, const RECT& client, Border border, COLORREF colour);
    // What the view sits on: its parent's background.
    COLORREF inheritedBackground() const override;

    Border m_border = Border::kNone;
    COLORREF m_borderColourRef = 0;

private:
    void paint();
    void followTopLevelEnabled(bool enabled);

    bool m_acceptsFiles = false;  // as the portable side asked; off while the window is disabled
};

}  // namespace s::gui::win::native
