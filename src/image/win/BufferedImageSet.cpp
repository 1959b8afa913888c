/*
 * Holds a set of pictures, such as the frames of an animation, as parallel per-index lists of
 * image, bit depth, delay, disposal and frame area. add grows all of these lists together and
 * tracks the primary (largest) picture as images arrive. copy, scaled and filtered build new
 * pooled sets through derive, copying each image so the new set owns its pixels. composed instead
 * replays the frames in order through FrameComposer, turning them into whole-screen pictures. The
 * find methods choose one image by size and bit depth.
 */
#include "image/win/BufferedImageSet.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "image/win/FrameComposer.h"
#include "platform/PixelStore.h"
#include "thread/Pooled.h"

namespace s::image::win {

using s::thread::Pooled;

BufferedImageSet::BufferedImageSet()
{
    // The image list disposes of its images through BufferedImage's class pool.
    m_images.setElementDisposer(&BufferedImage::classPool());
}

BufferedImageSet::~BufferedImageSet()
{
    // Uses the releasing clear, so the images the set holds are disposed along with the set.
    clearAndRelease();
}

void BufferedImageSet::add(BufferedImage* image, int32_t bitDepth, int32_t delay, int32_t disposal)
{
    // A null image is ignored and no per-frame data is recorded for it, so the parallel lists stay
    // the same length.
    if (!image)
        return;
    // The primary image is the first of the largest area; an equal area
    // replaces it only with a strictly greater bit depth.
    const int64_t area = image->pixelCount();
    const int64_t largest = static_cast<int64_t>(m_largestWidth) * m_largestHeight;
    // Example: 100x100 at depth 8 becomes primary 0. A second 100x100 at depth 32 takes over as
    // primary 1. A third 50x200 at depth 32 has the same area of 10000 and no greater depth, so 1
    // stays. Here the largest size fields always follow the primary.
    if (count() == 0 || area > largest || (area == largest && bitDepth > m_primaryDepth)) {
        m_largestWidth = image->width();
        m_largestHeight = image->height();
        m_primaryDepth = bitDepth;
        // The index the image is about to get, since it is appended below.
        m_primaryIndex = count();
    }
    m_images.add(image);
    m_bitDepths.add(bitDepth);
    m_delays.add(delay);
    m_disposals.add(disposal);
    // Each image starts with a default frame area at the same index as its other lists.
    m_frameAreas.add(FrameArea());
}

void BufferedImageSet::setFrameArea(int32_t index, const FrameArea& area)
{
    // Out-of-range indices are ignored silently.
    if (index >= 0 && index < count())
        m_frameAreas.at(index) = area;
}

void BufferedImageSet::setScreenSize(int32_t w, int32_t h)
{
    // Zero or negative sizes mean no screen, which composedCanvasSize treats as unknown.
    m_screenWidth = w > 0 ? w : 0;
    m_screenHeight = h > 0 ? h : 0;
}

int32_t BufferedImageSet::updateLargest()
{
    // Starts below zero so that even a picture with no pixels sets the size; ties keep the earlier
    // image. The primary index and depth are not touched, and an empty set leaves the old size in
    // place.
    int64_t largest = -1;
    for (int32_t i = 0; i < count(); ++i) {
        BufferedImage* image = item(i);
        // Measures what will be shown: the filtered picture when there are filters, or the image
        // itself when filtering yields nothing.
        const BufferedImage* measured = image->hasFilters() ? image->filteredImage() : image;
        if (!measured)
            measured = image;
        if (measured->pixelCount() > largest) {
            largest = measured->pixelCount();
            m_largestWidth = measured->width();
            m_largestHeight = measured->height();
        }
    }
    return count();
}

void BufferedImageSet::setAnimation(bool animated, uint16_t loopCount)
{
    m_animated = animated;
    m_loopCount = loopCount;
}

template <class Make>
BufferedImageSet* BufferedImageSet::derive(Make make, bool keepPlacement) const
{
    // The result is held by Pooled until take() hands it to the caller on success.
    Pooled<BufferedImageSet> result(take());
    for (int32_t i = 0; i < count(); ++i) {
        BufferedImage* image = make(i);
        // One refused image fails the whole derived set.
        if (!image)
            return nullptr;
        // add recomputes the primary for the new set from the new sizes, so after scaling it may
        // differ from this set's primary.
        result->add(image, m_bitDepths.at(i), m_delays.at(i), m_disposals.at(i));
        // Index i exists now because add has just appended it.
        if (keepPlacement)
            result->setFrameArea(i, m_frameAreas.at(i));
    }
    if (keepPlacement)
        result->setScreenSize(m_screenWidth, m_screenHeight);
    result->setAnimation(m_animated, m_loopCount);
    return result.take();
}

BufferedImageSet* BufferedImageSet::copy() const
{
    const bool keepPlacement = true;
    return derive([this](int32_t i) { return item(i)->copyTo(nullptr); }, keepPlacement);
}

BufferedImageSet* BufferedImageSet::scaled(int32_t w, int32_t h, bool keepRatio) const
{
    return derive(
        [&](int32_t i) -> BufferedImage* {
            // scaled returns an image owned by the source image (or the source itself), so it is
            // copied for the new set to own. Placement is dropped because frame areas and screen
            // size count pixels at the old size.
            BufferedImage* scaledImage = item(i)->scaled(w, h, keepRatio);
            return scaledImage ? scaledImage->copyTo(nullptr) : nullptr;
        },
        false);
}

BufferedImageSet* BufferedImageSet::filtered() const
{
    return derive(
        [this](int32_t i) -> BufferedImage* {
            BufferedImage* image = item(i);
            // The filtered pixels are copied, so the new set stands without filters; placement is
            // kept as in copy.
            const BufferedImage* source = image->hasFilters() ? image->applyFilters() : image;
            return source ? source->copyTo(nullptr) : nullptr;
        },
        true);
}

// The logical screen, widened to hold the first frame when the file's
// screen is smaller (a header that understates a still picture must not cut
// it); without a screen, the extent of all frames. False when the composed
// pictures together would pass the pixel cap.
bool BufferedImageSet::composedCanvasSize(int32_t* w, int32_t* h) const
{
    // Example: a screen of 100x80 with frame 0 at left 10 spanning 120x50 gives 130x80; when the
    // screen is known, later frames are not measured.
    int64_t width = m_screenWidth;
    int64_t height = m_screenHeight;
    const bool screenKnown = width > 0 && height > 0;
    for (int32_t i = 0; i < count(); ++i) {
        if (screenKnown && i > 0)
            break;
        const FrameArea area = FrameComposer::clippedArea(m_frameAreas.at(i), *item(i));
        width = std::max<int64_t>(width, static_cast<int64_t>(area.left) + area.width);
        height = std::max<int64_t>(height, static_cast<int64_t>(area.top) + area.height);
    }
    if (width < 1 || height < 1)
        return false;
    // Each composed frame is a full canvas, so the cap is checked against all of them together: 10
    // frames of 1000x1000 count as 10 million pixels.
    const uint64_t total = static_cast<uint64_t>(count()) * static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (total > s::platform::PixelStore::kMaxPixels)
        return false;
    *w = static_cast<int32_t>(width);
    *h = static_cast<int32_t>(height);
    return true;
}

BufferedImageSet* BufferedImageSet::composed() const
{
    Pooled<BufferedImageSet> result(take());
    // An empty set composes to an empty animated set rather than failing.
    if (count() == 0) {
        result->setAnimation(true, m_loopCount);
        return result.take();
    }
    int32_t canvasWidth = 0;
    int32_t canvasHeight = 0;
    if (!composedCanvasSize(&canvasWidth, &canvasHeight))
        return nullptr;
    FrameComposer composer;
    if (!composer.begin(canvasWidth, canvasHeight))
        return nullptr;
    for (int32_t i = 0; i < count(); ++i) {
        const bool lastFrame = i == count() - 1;
        // Frames must pass through the composer in order, since each draws over what the earlier
        // ones left; the last one receives the screen itself.
        Pooled<BufferedImage> shown(composer.next(*item(i), m_frameAreas.at(i), m_disposals.at(i), lastFrame));
        if (!shown)
            return nullptr;
        // The composed picture is now owned by the result set. Its disposal is rewritten because
        // it no longer depends on the frame before it.
        result->add(shown.take(), m_bitDepths.at(i), m_delays.at(i), FrameComposer::shownDisposal(i, m_disposals.at(i)));
    }
    result->setScreenSize(canvasWidth, canvasHeight);
    // The result is always marked animated, whatever this set says.
    result->setAnimation(true, m_loopCount);
    return result.take();
}

bool BufferedImageSet::findExact(int32_t w, int32_t h, int32_t bitDepth, int32_t* indexOut) const
{
    for (int32_t i = 0; i < count(); ++i) {
        // The first exact match wins; on a miss indexOut is still set, to 0.
        if (item(i)->width() == w && item(i)->height() == h && m_bitDepths.at(i) == bitDepth) {
            if (indexOut)
                *indexOut = i;
            return true;
        }
    }
    if (indexOut)
        *indexOut = 0;
    return false;
}

bool BufferedImageSet::findNearest(int32_t w, int32_t h, int32_t bitDepth, bool bySize, int32_t* indexOut) const
{
    // The sentinel only seeds the running best. The bestIndex check below makes the first image
    // win outright, so the sentinel never decides a comparison.
    constexpr int64_t kSentinel = -16777215;
    int32_t bestIndex = -1;
    int64_t bestDepth = kSentinel;
    int64_t bestArea = kSentinel;
    const int64_t wantedArea = static_cast<int64_t>(w) * h;
    for (int32_t i = 0; i < count(); ++i) {
        const BufferedImage* image = item(i);
        const int32_t depth = m_bitDepths.at(i);
        // An exact match returns at once.
        if (image->width() == w && image->height() == h && depth == bitDepth) {
            if (indexOut)
                *indexOut = i;
            return true;
        }
        const int64_t dDepth = std::llabs(static_cast<int64_t>(bitDepth) - depth);
        const int64_t dArea = std::llabs(wantedArea - image->pixelCount());
        const int64_t bestDDepth = std::llabs(static_cast<int64_t>(bitDepth) - bestDepth);
        const int64_t bestDArea = std::llabs(wantedArea - bestArea);
        // Example, wanting 32x32 at depth 32 from 16x16 at depth 8 and 64x64 at depth 32: by size
        // the first wins (area off by 768 against 3072), by depth the second wins (depth off by 0
        // against 24). Ties on both keep the earlier image.
        const bool better = bySize ? (dArea < bestDArea || (dArea == bestDArea && dDepth < bestDDepth))
                                   : (dDepth < bestDDepth || (dDepth == bestDDepth && dArea < bestDArea));
        if (bestIndex < 0 || better) {
            bestIndex = i;
            bestDepth = depth;
            bestArea = image->pixelCount();
        }
    }
    // Only an empty set reaches this point.
    if (bestIndex < 0) {
        if (indexOut)
            *indexOut = 0;
        return false;
    }
    if (indexOut)
        *indexOut = bestIndex;
    return true;
}

bool BufferedImageSet::findNearestDepth(int32_t w, int32_t h, int32_t bitDepth, int32_t* indexOut) const
{
    const bool bySize = false;
    return findNearest(w, h, bitDepth, bySize, indexOut);
}

bool BufferedImageSet::findNearestSize(int32_t w, int32_t h, int32_t bitDepth, int32_t* indexOut) const
{
    const bool bySize = true;
    return findNearest(w, h, bitDepth, bySize, indexOut);
}

void BufferedImageSet::clear()
{
    m_animated = false;
    m_largestWidth = m_largestHeight = 0;
    m_primaryDepth = m_primaryIndex = 0;
    // Unlike clearAndRelease, this keeps the loop count, and it empties the image list with forget
    // rather than clearAndFree.
    m_images.forget();
    m_bitDepths.clear();
    m_delays.clear();
    m_disposals.clear();
    m_frameAreas.clear();
    m_screenWidth = m_screenHeight = 0;
}

void BufferedImageSet::clearAndRelease()
{
    m_animated = false;
    // The loop count is reset to 1 only here.
    m_loopCount = 1;
    m_largestWidth = m_largestHeight = 0;
    m_primaryDepth = m_primaryIndex = 0;
    m_images.clearAndFree();
    m_bitDepths.clearAndFree();
    m_delays.clearAndFree();
    m_disposals.clearAndFree();
    m_frameAreas.clearAndFree();
    m_screenWidth = m_screenHeight = 0;
}

}  // namespace s::image::win
