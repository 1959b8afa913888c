#pragma once
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "gui/win/native/ContainerView.h"

namespace s::gui::win {
class GroupBox;
}

namespace s::gui::win::native {

// The window of a group box: the frame with the title cut into its top
// line, on its parent's background; drops go to its content box.
class GroupBoxView : public ContainerView {
public:
    explicit GroupBoxView(GroupBox& groupBox);

    void setText(std::u16string_view text) override;

protected:
    void paintDecoration(HDC dc, const RECT& client) override;
    void deliverDrop(const std::vector<std::u16string>& paths) override;

private:
    GroupBox& m_groupBox;  // not owned: the group box owns this view
};

}  // namespace s::gui::win::native
