// Converting a GIF read with pictures on demand: each frame is decoded,
// composed on the logical screen, filtered and written before the next one
// is decoded, so an animation costs a few screens however long it is.

#include <algorithm>
#include <vector>

#include "image/filters/IFilter.h"
#include "image/gif/EncodeSetting.h"
#include "image/gif/win/Gif.h"
#include "image/win/BufferedImage.h"
#include "image/win/BufferedImageSet.h"
#include "image/win/FrameComposer.h"
#include "io/IOutputStream.h"
#include "platform/PixelStore.h"
#include "thread/Pooled.h"

namespace s::image::gif::win {

using s::image::win::BufferedImage;
using s::image::win::BufferedImageSet;
using s::image::win::FrameComposer;
using s::thread::Pooled;

namespace {

constexpr int32_t kDisposalKeep = 1;

uint16_t u16At(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

}  // namespace

// Writes the first frame this object holds and lets it go.
bool Gif::writeOldestFrame(s::io::IOutputStream& out)
{
    if (imageCount() == 0)
        return true;
    if (!writeFrame(0, out))
        return false;
    m_frames.disposeOf(m_frames.removeAt(0));
    m_transparentIndices.removeAt(0);
    m_delays.removeAt(0);
    m_disposals.removeAt(0);
    return true;
}

bool Gif::writeFiltered(s::image::filters::IFilter& filter, s::io::IOutputStream& out)
{
    // A file some of whose frames could not be kept is not converted: a
    // shorter animation must not pass for it.
    if (!convertsPictureByPicture() || m_framesRefused || m_stoppedEarly)
        return false;
    const int32_t count = recordCount();
    // The logical screen, widened to hold the first frame, as the composed
    // pictures of a decoded set would be.
    Pooled<GifFrame> frame(GifFrame::take());
    int64_t canvasWidth = screenWidth();
    int64_t canvasHeight = screenHeight();
    const bool screenKnown = canvasWidth > 0 && canvasHeight > 0;
    for (int32_t i = 0; i < count && !(screenKnown && i > 0); ++i) {
        const FrameRecord& record = m_records[static_cast<size_t>(i)];
        const uint8_t* d = m_file.get() + record.descriptorAt;
        canvasWidth = std::max<int64_t>(canvasWidth, int64_t(u16At(d)) + u16At(d + 4));
        canvasHeight = std::max<int64_t>(canvasHeight, int64_t(u16At(d + 2)) + u16At(d + 6));
    }
    if (canvasWidth < 1 || canvasHeight < 1 || canvasWidth > GifFrame::kMaxSide || canvasHeight > GifFrame::kMaxSide
        || static_cast<uint64_t>(canvasWidth * canvasHeight) > s::platform::PixelStore::kMaxPixels) {
        note(Fault::kTooLarge);
        return false;
    }

    Pooled<EncodeSetting> setting(EncodeSetting::take());
    const int32_t depth = reencodeDepth();
    const int32_t red = setting->bgRed();
    const int32_t green = setting->bgGreen();
    const int32_t blue = setting->bgBlue();
    // Every GIF set is an animation; one of several frames is written as
    // one, a single frame as a still picture.
    const bool animation = count > 1;
    Pooled<Gif> target(Gif::take());
    target->m_looping = m_looping;
    target->m_loopCount = m_loopCount;
    if (!target->writeHeader(out, static_cast<int32_t>(canvasWidth), static_cast<int32_t>(canvasHeight)))
        return false;

    FrameComposer composer;
    if (!composer.begin(static_cast<int32_t>(canvasWidth), static_cast<int32_t>(canvasHeight)))
        return false;
    Pooled<BufferedImage> previous;
    for (int32_t i = 0; i < count; ++i) {
        const FrameRecord& record = m_records[static_cast<size_t>(i)];
        const bool lastFrame = i == count - 1;
        Pooled<BufferedImage> shown;
        {
            if (!decodeRecord(i, *frame))
                return false;
            Pooled<BufferedImage> image(pictureOf(*frame, record.transparent, nullptr));
            if (!image)
                return false;
            BufferedImageSet::FrameArea area;
            area.left = frame->left();
            area.top = frame->top();
            area.width = image->width();
            area.height = image->height();
            shown.hold(composer.next(*image, area, record.disposal, lastFrame));
        }
        if (!shown || !shown->filterInPlace(filter))
            return false;
        if (!animation)
            return target->writePictureDirect(*shown, depth, red, green, blue, 0, 0, out) && target->writeTrailer(out);
        if (i == 0) {
            if (!lastFrame) {
                previous.hold(shown->copyTo(nullptr));
                if (!previous)
                    return false;
            }
            // The picture is copied for what follows, so it may be changed now.
            if (!target->encodeScratch(*shown, depth, red, green, blue))
                return false;
            target->m_delays.at(0) = record.delay;
            target->m_disposals.at(0) = FrameComposer::shownDisposal(0, record.disposal);
            continue;
        }
        // The frame before is written once this one has settled its disposal.
        const bool keepTransparency = true;
        if (!target->encodeChange(*shown, previous, depth, keepTransparency, red, green, blue))
            return false;
        target->m_delays.at(target->imageCount() - 1) = record.delay;
        target->m_disposals.at(target->imageCount() - 1) = kDisposalKeep;
        if (!target->writeOldestFrame(out))
            return false;
    }
    return target->writeOldestFrame(out) && target->writeTrailer(out);
}

}  // namespace s::image::gif::win
