#pragma once
#include <cstdint>

#include "image/win/BufferedImageSet.h"
#include "thread/Pooled.h"

namespace s::image::win {

class BufferedImage;

// Shows an animation's frames one after another as a viewer does: each
// frame's own pixels are drawn over the logical screen at the frame's place,
// and its disposal says what becomes of them before the next frame. Holds
// only the screen, and a copy of it while a frame that restores the
// previous picture is shown, whatever the number of frames.
class FrameComposer {
public:
    // Disposal methods of an animation frame.
    static constexpr int32_t kDisposeKeep = 1;
    static constexpr int32_t kDisposeBackground = 2;
    static constexpr int32_t kDisposePrevious = 3;

    // A transparent screen of w x h; false when memory is refused.
    bool begin(int32_t w, int32_t h);
    // Draws frame image (the part area names) and gives the picture now
    // shown, a new pooled image the caller owns; null when memory is
    // refused. With lastFrame the screen itself is handed over (no copy),
    // and the composer is done.
    BufferedImage* next(const BufferedImage& image, const BufferedImageSet::FrameArea& area, int32_t disposal, bool lastFrame);

    // The disposal a composed picture is stored with: one drawn over the
    // picture before it stands alone, so "keep" becomes "replace".
    static int32_t shownDisposal(int32_t index, int32_t disposal);
    // The frame area clipped to its image; the whole image when not set.
    static BufferedImageSet::FrameArea clippedArea(BufferedImageSet::FrameArea area, const BufferedImage& image);

private:
    s::thread::Pooled<BufferedImage> m_screen;
};

}  // namespace s::image::win
