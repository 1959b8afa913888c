/*
 * Builds each shown picture of an animation on one screen image. next clips the frame's area to
 * its image, blends the frame's pixels over the screen, hands out the result, then applies the
 * frame's disposal to the screen. begin must be called first. After the last frame the screen has
 * been handed over and next answers null. The helpers cut sub-rectangles out of frame images and
 * clear disposed areas to transparent.
 */
#include "image/win/FrameComposer.h"

#include <algorithm>
#include <cstring>

#include "image/win/BufferedImage.h"

namespace s::image::win {

using s::thread::Pooled;
using FrameArea = BufferedImageSet::FrameArea;

namespace {

// Draws the frame's own pixels over picture at the frame's place.
bool drawFrame(BufferedImage& picture, const BufferedImage& image, const FrameArea& area)
{
    // An area clipped to nothing draws nothing, but this is not a failure.
    if (area.width == 0 || area.height == 0)
        return true;
    // A frame covering its whole image is drawn straight from that image, without a copy.
    if (area.x == 0 && area.y == 0 && area.width == image.width() && area.height == image.height()) {
        picture.drawImage(area.left, area.top, area.width, area.height, image, 0, 0,
                          BufferedImage::SourceScaling::kAsIs);
        return true;
    }
    // drawImage takes the source up to its right and bottom edges, so the
    // frame is cut out of its image first.
    Pooled<BufferedImage> frame(BufferedImage::createImage(area.width, area.height));
    if (!frame)
        return false;
    // next passes an area already clipped to the image by clippedArea, so every row and column
    // read lies inside it.
    for (int32_t y = 0; y < area.height; ++y)
        std::memcpy(frame->row(y), image.row(area.y + y) + area.x, static_cast<size_t>(area.width) * 4);
    // Kept so that drawImage still blends by the frame's alpha.
    frame->setHasAlpha(image.hasAlpha());
    picture.drawImage(area.left, area.top, area.width, area.height, *frame, 0, 0, BufferedImage::SourceScaling::kAsIs);
    return true;
}

void clearArea(BufferedImage& picture, const FrameArea& area)
{
    // Clamped to the picture, so an area partly off screen clears only its visible part: left -5
    // with width 20 on a picture 10 wide clears columns 0 to 9. Right and bottom are kept at least
    // at left and top, so an area wholly off screen clears nothing.
    const int64_t left = std::clamp<int64_t>(area.left, 0, picture.width());
    const int64_t top = std::clamp<int64_t>(area.top, 0, picture.height());
    const int64_t right = std::clamp<int64_t>(static_cast<int64_t>(area.left) + area.width, left, picture.width());
    const int64_t bottom = std::clamp<int64_t>(static_cast<int64_t>(area.top) + area.height, top, picture.height());
    for (int64_t y = top; y < bottom; ++y) {
        uint32_t* line = picture.row(static_cast<int32_t>(y));
        // Zero is fully transparent in 0xAARRGGBB.
        std::fill(line + left, line + right, 0u);
    }
}

}  // namespace

FrameArea FrameComposer::clippedArea(FrameArea area, const BufferedImage& image)
{
    // A negative width or height means no area was set, so the whole image is taken.
    if (area.width < 0 || area.height < 0) {
        area.x = area.y = 0;
        area.width = image.width();
        area.height = image.height();
    }
    // Only the source rectangle is clipped; left and top keep the frame's place on the screen.
    // Example: a 50x40 image with x 45 and width 20 gives width 5.
    area.x = std::clamp(area.x, 0, image.width());
    area.y = std::clamp(area.y, 0, image.height());
    area.width = std::clamp(area.width, 0, image.width() - area.x);
    area.height = std::clamp(area.height, 0, image.height() - area.y);
    return area;
}

int32_t FrameComposer::shownDisposal(int32_t index, int32_t disposal)
{
    // The first frame stands on an empty screen, so its disposal is kept as it is.
    return index > 0 && disposal == kDisposeKeep ? kDisposeBackground : disposal;
}

bool FrameComposer::begin(int32_t w, int32_t h)
{
    // New stores are zeroed, so the screen starts transparent; it is marked
    // so, or drawing would take its pixels as opaque.
    m_screen.hold(BufferedImage::createImage(w, h));
    if (!m_screen)
        return false;
    m_screen->setHasAlpha(true);
    return true;
}

BufferedImage* FrameComposer::next(const BufferedImage& image, const FrameArea& given, int32_t disposal, bool lastFrame)
{
    if (!m_screen)
        return nullptr;
    const FrameArea area = clippedArea(given, image);
    Pooled<BufferedImage> restore;
    // The screen is copied before drawing so that it can be restored afterwards. The last frame
    // needs no restore because nothing follows it.
    if (disposal == kDisposePrevious && !lastFrame) {
        restore.hold(m_screen->copyTo(nullptr));
        if (!restore)
            return nullptr;
    }
    if (!drawFrame(*m_screen, image, area))
        return nullptr;
    // The last frame gives away the screen itself, leaving m_screen empty, so later calls answer
    // null.
    Pooled<BufferedImage> shown(lastFrame ? m_screen.take() : m_screen->copyTo(nullptr));
    if (!shown)
        return nullptr;
    // The flag follows the actual pixels, so a frame that covers the screen with fully opaque
    // pixels is not marked as having alpha.
    shown->setHasAlpha(shown->anyBelowOpaque());
    if (lastFrame)
        return shown.take();
    // Disposal affects only the screen for the next frame, never the picture just handed out; keep
    // and any other value leave the screen as drawn.
    if (disposal == kDisposeBackground)
        clearArea(*m_screen, area);
    else if (disposal == kDisposePrevious)
        m_screen.hold(restore.take());
    return shown.take();
}

}  // namespace s::image::win
