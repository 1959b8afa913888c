/*
 * Turns a set of pictures into an Icon. Each picture, with its filters applied, is scaled to the
 * size its entry shape gives. It is centred on a transparent canvas when the scale leaves it
 * smaller, then encoded as an IconImage at the shape's bit depth. A set whose count does not match
 * the shapes is passed to the base setting instead.
 */
#include "image/ico/EncodeSetting.h"

#include "image/bmp/BmpFormat.h"
#include "image/ico/win/Icon.h"
#include "image/ico/win/IconImage.h"
#include "image/win/BufferedImage.h"
#include "image/win/BufferedImageSet.h"
#include "thread/Pooled.h"

namespace s::image::ico {

using s::image::ico::win::Icon;
using s::image::ico::win::IconImage;
using s::image::win::BufferedImage;
using s::image::win::BufferedImageSet;
using s::thread::Pooled;

namespace {

// picture centred on a width x height canvas of transparent black, as a new
// pooled image.
BufferedImage* centred(BufferedImage& picture, int32_t width, int32_t height)
{
    // Every pixel is set to 0 first, so the margins around the picture are transparent black.
    BufferedImage* canvas = BufferedImage::createImage(width, height);
    if (!canvas)
        return nullptr;
    for (int32_t y = 0; y < height; ++y) {
        uint32_t* line = canvas->row(y);
        for (int32_t x = 0; x < width; ++x)
            line[x] = 0;
    }
    canvas->setHasAlpha(true);
    const int32_t w = picture.width();
    const int32_t h = picture.height();
    // Example: a 20 x 32 picture on a 32 x 32 canvas is drawn at x 6, y 0.
    canvas->drawImage((width - w) / 2, (height - h) / 2, w, h, picture, 0, 0, BufferedImage::SourceScaling::kAsIs);
    return canvas;
}

}  // namespace

void EncodeSetting::reset()
{
    m_keepTransparency = true;
    resetBackground();
    m_keepRatio = true;
    m_entryShapes.clearAndFree();
    m_entryHeights.clearAndFree();
}

s::image::IEncodedImage* EncodeSetting::toEncoded(const BufferedImage&)
{
    return nullptr;
}

s::image::IEncodedImage* EncodeSetting::toEncodedSet(BufferedImageSet& set)
{
    if (m_entryShapes.isEmpty() || m_entryShapes.count() != set.count())
        return IEncodeSetting::toEncodedSet(set);
    const bool withHeights = m_entryHeights.count() == m_entryShapes.count();
    Pooled<Icon> icon(Icon::take());
    for (int32_t i = 0; i < set.count(); ++i) {
        const uint32_t shape = static_cast<uint32_t>(m_entryShapes.at(i));
        // Example: shape 0x00300020 gives size 48 and depth 32; without matching heights the entry
        // is 48 x 48.
        const int32_t size = static_cast<int32_t>(shape >> 16);
        const int32_t depth = static_cast<int32_t>(shape & 0xFFFF);
        const int32_t height = withHeights ? m_entryHeights.at(i) : size;
        // An entry past the image model's pixel cap cannot be made.
        if (size <= 0 || height <= 0 || uint64_t(size) * uint64_t(height) > s::image::bmp::kMaxPixels)
            return nullptr;
        BufferedImage* item = set.item(i);
        // The filters the task put on the picture take effect here; the
        // picture itself keeps its pixels.
        BufferedImage* source = item->hasFilters() ? item->applyFilters() : item;
        if (!source)
            return nullptr;
        BufferedImage* scaled = source->scaled(size, height, m_keepRatio);  // owned by source
        if (!scaled)
            return nullptr;
        Pooled<BufferedImage> canvas;
        // When the scaled picture does not fill the entry, as a ratio-keeping scale can leave it,
        // it is centred on a new canvas; otherwise it is encoded directly.
        if (scaled->width() != size || scaled->height() != height) {
            canvas.hold(centred(*scaled, size, height));
            if (!canvas)
                return nullptr;
        }
        Pooled<IconImage> entry(IconImage::take());
        if (!entry->encodeImage(canvas ? *canvas : *scaled, depth, m_keepTransparency, channel(m_bgRed), channel(m_bgGreen), channel(m_bgBlue)))
            return nullptr;
        icon->addEntry(entry.take());
    }
    return icon.take();
}

}  // namespace s::image::ico
