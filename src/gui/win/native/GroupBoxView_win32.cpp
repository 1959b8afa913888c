/*
 * Gives the group box's window its look and its drop handling: the container base does the window
 * work, while this view paints the frame and title from the group box's own measures and colour,
 * and hands dropped paths to the content box.
 */
#include "gui/win/native/GroupBoxView.h"

#include "gui/win/Box.h"
#include "gui/win/GroupBox.h"
#include "gui/win/native/Drawers.h"
#include "gui/win/native/GuiFont.h"
#include "gui/win/native/Win32Text.h"

namespace s::gui::win::native {

GroupBoxView::GroupBoxView(GroupBox& groupBox) : ContainerView(groupBox, NativeKind::kGroupBox), m_groupBox(groupBox)
{
}

void GroupBoxView::setText(std::u16string_view text)
{
    ContainerView::setText(text);
    // The title is painted by the view, not by the system.
    if (m_window)
        InvalidateRect(m_window, nullptr, TRUE);
}

void GroupBoxView::paintDecoration(HDC dc, const RECT& client)
{
    drawers::paintGroupBox(dc, client, m_groupBox.title(), guiFont(), m_groupBox.titleWidth(),
                           m_groupBox.titleHeight(), toColorRef(m_groupBox.frameColour()), drawers::kGroupBoxTitle);
}

void GroupBoxView::deliverDrop(const std::vector<std::u16string>& paths)
{
    // Without a content box the dropped paths are ignored.
    if (Box* content = m_groupBox.contentBox())
        content->onFilesDropped(paths);
}

}  // namespace s::gui::win::native
