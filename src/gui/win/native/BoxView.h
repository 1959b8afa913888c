#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gui/win/native/ContainerView.h"

namespace s::gui::win {
class Box;
}

namespace s::gui::win::native {

// The window of a box: its background is the nearest colour set on a box
// around it, its border the box's own unless the view was given one, and it
// takes drops, presses and the wheel for the box.
class BoxView : public ContainerView {
public:
    explicit BoxView(Box& box);

protected:
    COLORREF inheritedBackground() const override;
    void paintDecoration(HDC dc, const RECT& client) override;
    void deliverDrop(const std::vector<std::u16string>& paths) override;
    bool onLeftButtonDown() override;
    bool onWheel(int32_t delta) override;

private:
    Box& m_box;  // not owned: the box owns this view
};

}  // namespace s::gui::win::native
