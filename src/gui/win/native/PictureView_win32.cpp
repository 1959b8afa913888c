/*
 * Paints a picture's view in one of two ways: when the picture has an icon, the icon is stretched
 * to the client size; otherwise the image's 32-bit pixels are stretched over the whole client area
 * with halftone scaling. Only the client size is used; the origin is always (0, 0).
 */
#include "gui/win/native/PictureView.h"

#include "gui/win/Picture.h"
#include "image/win/BufferedImage.h"

namespace s::gui::win::native {

PictureView::PictureView(Picture& picture) : ContainerView(picture, NativeKind::kImage), m_picture(picture) {}

void PictureView::paintDecoration(HDC dc, const RECT& client)
{
    // An empty or inverted client area has nothing to stretch into, so nothing is drawn.
    if (client.right <= 0 || client.bottom <= 0)
        return;
    // The icon wins over the image: a picture with both shows only its icon.
    if (m_picture.icon()) {
        DrawIconEx(dc, 0, 0, static_cast<HICON>(m_picture.icon()), client.right, client.bottom, 0, nullptr,
                   DI_NORMAL);
        return;
    }
    paintImage(dc, client);
}

void PictureView::paintImage(HDC dc, const RECT& client) const
{
    const s::image::win::BufferedImage* image = m_picture.image();
    if (!image || image->width() <= 0 || image->height() <= 0 || !image->pixels())
        return;
    // The pixels are 0xAARRGGBB in rows of capacityWidth: a top-down 32-bit DIB.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    // The row length is the capacity, so each source row starts at the right stride, while only
    // the first width() columns are read as the source.
    info.bmiHeader.biWidth = image->capacityWidth();
    // A negative height makes the DIB top-down, so row 0 of the pixels is the top row on screen.
    info.bmiHeader.biHeight = -image->height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // HALFTONE needs the brush origin reset, and the earlier mode is restored so the caller gets
    // the DC back as it gave it.
    const int previousMode = SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchDIBits(dc, 0, 0, client.right, client.bottom, 0, 0, image->width(), image->height(), image->pixels(),
                  &info, DIB_RGB_COLORS, SRCCOPY);
    SetStretchBltMode(dc, previousMode);
}

}  // namespace s::gui::win::native
