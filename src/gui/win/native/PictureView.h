#pragma once
#include <windows.h>

#include "gui/win/native/ContainerView.h"

namespace s::gui::win {
class Picture;
}

namespace s::gui::win::native {

// The window of a picture: its image scaled to the view, or its icon drawn
// at the view's size, on its parent's background.
class PictureView : public ContainerView {
public:
    explicit PictureView(Picture& picture);

protected:
    void paintDecoration(HDC dc, const RECT& client) override;

private:
    void paintImage(HDC dc, const RECT& client) const;

    const Picture& m_picture;  // not owned: the picture owns this view
};

}  // namespace s::gui::win::native
