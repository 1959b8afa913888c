#pragma once
#include <windows.h>

#include "gui/win/native/ContainerView.h"

namespace s::gui::win::native {

// The window of a status bar: the face colour with the bar's background
// over it, and a grip window in its bottom-right corner kept above the
// sections.
class StatusBarView : public ContainerView {
public:
    explicit StatusBarView(IComponent& owner) : ContainerView(owner, NativeKind::kStatusBar) {}
    bool create(HWND parent);

    INativeView* createChild(IComponent& owner, NativeKind kind) override;

protected:
    COLORREF inheritedBackground() const override { return GetSysColor(COLOR_BTNFACE); }
    void paintBackground(HDC dc) override;
    void onResized() override;

private:
    HWND m_grip = nullptr;  // a child window destroyed with this one
};

}  // namespace s::gui::win::native
