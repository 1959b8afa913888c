/*
 * Keeps a 32-bit 0xAARRGGBB picture in a platform pixel store whose rows lie bottom-up. The
 * store's capacity may be larger than the visible width and height, so sizedDestination can reuse
 * a bigger store. Every pixel access goes through row(), which counts from the top of the capacity
 * height, so allocate, reserve, the copies, the turns and drawImage stay consistent when the store
 * is larger than the picture. Two owned side images hang off it: a scaled copy kept and reused by
 * scaled(), and the result of the filter chain. That result is dropped when filters are added,
 * removed, cleared or applied in place, and rebuilt by applyFilters. The alpha flag is recomputed
 * from the pixels after filters run, since it decides whether drawImage blends or copies.
 */
#include "image/win/BufferedImage.h"

#include <cstring>

#include "cleaner/CleanerIObject.h"
#include "image/filters/scale/Scaling.h"
#include "platform/PixelStore.h"

namespace s::image::win {

using s::image::filters::IFilter;

BufferedImage::BufferedImage()
{
    m_filters.setElementDisposer(&s::cleaner::CleanerIObject::instance());
}

BufferedImage::~BufferedImage()
{
    delete m_scaledCache;
    delete m_filteredCache;
    // Filters still listed are destroyed with the image (the list's disposer).
}

void BufferedImage::reset()
{
    // Leaves the image with no store, no size, no scaled copy, no filters and no filtered result.
    releaseStore();
    setScaledCache(nullptr);
    m_width = m_height = 0;
    m_hasAlpha = false;
    clearFilters();
    dropFilteredCache();
}

void BufferedImage::releaseStore()
{
    m_store.reset();
    m_pixels = nullptr;
    // Capacity goes to zero with the store, so a later reserve of any positive size creates a new
    // store.
    m_capacityWidth = m_capacityHeight = 0;
}

void* BufferedImage::bitmapHandle() const
{
    return m_store ? m_store->nativeHandle() : nullptr;
}

// Only the visible size changes; callers keep it within the capacity, because row() and the copies
// rely on it.
void BufferedImage::setSize(int32_t w, int32_t h)
{
    m_width = w;
    m_height = h;
}

// Rows are counted from the top of the capacity, not of the visible height: with capacity height
// 10, row(0) is store row 9 and row(3) is store row 6, whatever the visible height. y must lie in
// 0 to capacity height - 1.
uint32_t* BufferedImage::row(int32_t y) const
{
    // Logical row 0 is the top; the store is bottom-up.
    return reinterpret_cast<uint32_t*>(m_pixels + static_cast<size_t>(m_capacityHeight - 1 - y) * static_cast<size_t>(stride()));
}

bool BufferedImage::allocate(int32_t w, int32_t h)
{
    releaseStore();
    // The old store and size go first, so a failed create leaves an empty image with no store.
    m_width = m_height = 0;
    auto store = std::make_unique<s::platform::PixelStore>();
    if (!store->create(w, h))
        return false;
    m_pixels = store->bits();
    m_store = std::move(store);
    m_width = m_capacityWidth = w;
    m_height = m_capacityHeight = h;
    return true;
}

// Grows the capacity to at least w by h, keeping each old capacity side that is larger, and keeps
// the visible rows. A request that already fits does nothing, and a failed create leaves the old
// store and pixels untouched.
bool BufferedImage::reserve(int32_t w, int32_t h)
{
    if (w <= m_capacityWidth && h <= m_capacityHeight)
        return true;
    auto store = std::make_unique<s::platform::PixelStore>();
    const int32_t newWidth = w > m_capacityWidth ? w : m_capacityWidth;
    const int32_t newHeight = h > m_capacityHeight ? h : m_capacityHeight;
    if (!store->create(newWidth, newHeight))
        return false;
    const int32_t oldWidth = m_width;
    const int32_t oldHeight = m_height;
    std::unique_ptr<s::platform::PixelStore> old = std::move(m_store);
    const uint8_t* oldPixels = m_pixels;
    const int32_t oldCapacityHeight = m_capacityHeight;
    const size_t oldStride = static_cast<size_t>(m_capacityWidth) * 4;
    m_store = std::move(store);
    m_pixels = m_store->bits();
    m_capacityWidth = newWidth;
    m_capacityHeight = newHeight;
    // Old rows are read with the old capacity height and stride, because row() already uses the
    // new ones; they land at the same logical y. Example: capacity 10x5 and reserve(8,7) give
    // 10x7, and y 0 moves from old store row 4 to new store row 6.
    for (int32_t y = 0; y < oldHeight && oldPixels; ++y) {
        const uint8_t* from = oldPixels + static_cast<size_t>(oldCapacityHeight - 1 - y) * oldStride;
        std::memcpy(row(y), from, static_cast<size_t>(oldWidth) * 4);
    }
    setSize(oldWidth, oldHeight);
    return true;
}

// Returns a pooled image with a store of exactly w by h. If the store cannot be made, the pooled
// object is given back and null is returned.
BufferedImage* BufferedImage::createImage(int32_t w, int32_t h)
{
    BufferedImage* image = take();
    if (!image->allocate(w, h)) {
        image->release();
        return nullptr;
    }
    return image;
}

void BufferedImage::setScaledCache(BufferedImage* image)
{
    // The old cache is released unless the same object is set again, so setting the current cache
    // twice keeps it alive.
    if (m_scaledCache && m_scaledCache != image)
        m_scaledCache->release();
    m_scaledCache = image;
}

BufferedImage* BufferedImage::sizedDestination(BufferedImage* destination, int32_t w, int32_t h) const
{
    // A null destination gives a new image of w by h, or an empty pooled one when a side is not
    // positive.
    if (!destination)
        return (w > 0 && h > 0) ? createImage(w, h) : take();
    // The size is zeroed before reserve so that reserve copies none of the destination's old rows,
    // which are about to be overwritten.
    destination->setSize(0, 0);
    if (w > 0 && h > 0 && !destination->reserve(w, h))
        return nullptr;
    destination->setSize(w, h);
    return destination;
}

BufferedImage* BufferedImage::copyTo(BufferedImage* destination) const
{
    BufferedImage* result = destination;
    if (result) {
        // The destination gets a store of exactly this size.
        if (m_width > 0 && m_height > 0) {
            if (!result->allocate(m_width, m_height))
                return nullptr;
        } else {
            result->releaseStore();
            result->setSize(0, 0);
        }
    } else {
        result = sizedDestination(nullptr, m_width, m_height);
        if (!result)
            return nullptr;
    }
    for (int32_t y = 0; y < m_height; ++y)
        std::memcpy(result->row(y), row(y), static_cast<size_t>(rowBytes()));
    result->m_hasAlpha = m_hasAlpha;
    return result;
}

namespace {
// Result pixel (x, y) of a turn comes from source pixel pick(x, y).
template <class Pick>
BufferedImage* transform(const BufferedImage& source, BufferedImage* result, Pick pick)
{
    // A null result means sizedDestination failed, and it is passed straight through.
    if (!result)
        return nullptr;
    for (int32_t y = 0; y < result->height(); ++y) {
        uint32_t* out = result->row(y);
        for (int32_t x = 0; x < result->width(); ++x) {
            int32_t sx = 0, sy = 0;
            // Every pick stays inside the source, because each caller sizes the result with the
            // source's sides in the matching order.
            pick(x, y, sx, sy);
            out[x] = source.row(sy)[sx];
        }
    }
    result->setHasAlpha(source.hasAlpha());
    return result;
}
}  // namespace

BufferedImage* BufferedImage::rotateClockwise(BufferedImage* destination) const
{
    const int32_t h = m_height;
    // Width and height swap. With a 3-wide, 2-high source, result (0,0) comes from source (0,1),
    // the bottom-left pixel, which a clockwise turn puts at the top-left.
    return transform(*this, sizedDestination(destination, m_height, m_width), [h](int32_t x, int32_t y, int32_t& sx, int32_t& sy) { sx = y; sy = h - 1 - x; });
}

BufferedImage* BufferedImage::rotate180(BufferedImage* destination) const
{
    const int32_t w = m_width, h = m_height;
    return transform(*this, sizedDestination(destination, m_width, m_height), [w, h](int32_t x, int32_t y, int32_t& sx, int32_t& sy) { sx = w - 1 - x; sy = h - 1 - y; });
}

BufferedImage* BufferedImage::rotateCounterClockwise(BufferedImage* destination) const
{
    const int32_t w = m_width;
    // Result (0,0) comes from source (w-1, 0), the top-right pixel, which a counter-clockwise turn
    // puts at the top-left.
    return transform(*this, sizedDestination(destination, m_height, m_width), [w](int32_t x, int32_t y, int32_t& sx, int32_t& sy) { sx = w - 1 - y; sy = x; });
}

BufferedImage* BufferedImage::mirror(BufferedImage* destination) const
{
    const int32_t w = m_width;
    return transform(*this, sizedDestination(destination, m_width, m_height), [w](int32_t x, int32_t y, int32_t& sx, int32_t& sy) { sx = w - 1 - x; sy = y; });
}

BufferedImage* BufferedImage::flip(BufferedImage* destination) const
{
    const int32_t h = m_height;
    return transform(*this, sizedDestination(destination, m_width, m_height), [h](int32_t x, int32_t y, int32_t& sx, int32_t& sy) { sx = x; sy = h - 1 - y; });
}

namespace {
uint32_t blendOver(uint32_t s, uint32_t d)
{
    const int32_t a = static_cast<int32_t>(s >> 24);
    const int32_t b = static_cast<int32_t>(d >> 24);
    if (a == 0)
        return d;
    if (a == 255 || b == 0)
        return s;
    // c is the combined coverage and stays above a, so w never divides by zero. Example: a 128
    // over b 255 gives c = 383 - 128 = 255, so an opaque destination stays opaque. It also gives w
    // = 128, which puts each channel halfway: 200 over 100 becomes 150.
    const int32_t c = a + b - (((a + 1) * b) >> 8);
    const int32_t w = (a * 256) / c;
    uint32_t result = static_cast<uint32_t>(c) << 24;
    for (int shift = 16; shift >= 0; shift -= 8) {
        const int32_t sc = static_cast<int32_t>((s >> shift) & 0xFF);
        const int32_t dc = static_cast<int32_t>((d >> shift) & 0xFF);
        // Arithmetic shift: negative products round toward minus infinity.
        const int32_t product = (sc - dc) * w;
        const int32_t value = dc + (product >= 0 ? (product >> 8) : -((-product + 255) >> 8));
        result |= static_cast<uint32_t>(value & 0xFF) << shift;
    }
    return result;
}
}  // namespace

void BufferedImage::drawImage(int32_t dstX, int32_t dstY, int32_t scaleWidth, int32_t scaleHeight,
                              const BufferedImage& sourceImage, int32_t srcX, int32_t srcY, SourceScaling scaling)
{
    const BufferedImage* source = &sourceImage;
    // kToSize first stretches the whole source to the scale size through the source's scaled-copy
    // cache, without keeping its ratio; the image returned stays owned by the source.
    if (scaling == SourceScaling::kToSize) {
        const bool keepRatio = false;
        source = const_cast<BufferedImage&>(sourceImage).scaled(scaleWidth, scaleHeight, keepRatio);
        if (!source)
            return;
    }
    // Clipping at the left and top edges moves the source origin by the same amount: dstX -5 with
    // srcX 0 becomes dstX 0 with srcX 5.
    if (dstX < 0) {
        srcX -= dstX;
        dstX = 0;
    }
    if (dstY < 0) {
        srcY -= dstY;
        dstY = 0;
    }
    // The span is the smaller of what remains of the source and of this image. A srcX or srcY that
    // is still negative, or an empty span, draws nothing.
    int32_t w = source->width() - srcX;
    if (m_width - dstX < w)
        w = m_width - dstX;
    int32_t h = source->height() - srcY;
    if (m_height - dstY < h)
        h = m_height - dstY;
    if (w <= 0 || h <= 0 || srcX < 0 || srcY < 0)
        return;
    for (int32_t y = 0; y < h; ++y) {
        const uint32_t* in = source->row(srcY + y) + srcX;
        uint32_t* out = row(dstY + y) + dstX;
        // A source without alpha is copied over straight, its alpha bytes included.
        if (!source->hasAlpha()) {
            std::memcpy(out, in, static_cast<size_t>(w) * 4);
            continue;
        }
        for (int32_t x = 0; x < w; ++x) {
            uint32_t d = out[x];
            // A destination without alpha is taken as opaque whatever its top byte holds; blending
            // over alpha 255 always yields 255.
            if (!m_hasAlpha)
                d |= 0xFF000000u;
            out[x] = blendOver(in[x], d);
        }
    }
}

BufferedImage* BufferedImage::scaled(int32_t w, int32_t h, bool keepRatio)
{
    // keepRatio shrinks the side whose ratio is larger: a 200x100 image asked for 100x100 gets rx
    // 0.5 and ry 1, so h becomes 50 and the result is 100x50.
    if (keepRatio && m_width > 0 && m_height > 0) {
        const double rx = static_cast<double>(w) / m_width;
        const double ry = static_cast<double>(h) / m_height;
        if (ry > rx)
            h = static_cast<int32_t>(m_height * rx);
        else if (ry < rx)
            w = static_cast<int32_t>(m_width * ry);
    }
    // The same size returns the image itself. Any other size is served from the single scaled
    // copy, which is scaled into again for a new size. The pointer returned stays owned by this
    // image.
    if (w == m_width && h == m_height)
        return this;
    if (m_scaledCache && m_scaledCache->width() == w && m_scaledCache->height() == h)
        return m_scaledCache;
    if (!m_scaledCache) {
        BufferedImage* cache = createImage(w, h);
        if (!cache)
            return nullptr;
        setScaledCache(cache);
    }
    if (!s::image::filters::scale::scaleBilinear(*this, *m_scaledCache, w, h))
        return nullptr;
    return m_scaledCache;
}

bool BufferedImage::findFilter(const char16_t* name, int32_t* indexOut) const
{
    for (int32_t i = 0; i < m_filters.count(); ++i) {
        if (m_filters.at(i)->filterName() == name) {
            if (indexOut)
                *indexOut = i;
            return true;
        }
    }
    return false;
}

void BufferedImage::dropFilteredCache()
{
    if (m_filteredCache)
        m_filteredCache->release();
    m_filteredCache = nullptr;
}

void BufferedImage::addFilter(IFilter* filter)
{
    m_filters.add(filter);
    dropFilteredCache();
}

// An index at or past the end appends.
void BufferedImage::insertFilter(int32_t index, IFilter* filter)
{
    if (index >= m_filters.count())
        m_filters.add(filter);
    else
        m_filters.insert(index, filter);
    dropFilteredCache();
}

void BufferedImage::removeFilter(int32_t index)
{
    // Only filters marked auto-release are released here; others are just taken off the list.
    IFilter* filter = m_filters.removeAt(index);
    if (filter && filter->isAutoRelease())
        filter->releaseFilter();
    dropFilteredCache();
}

void BufferedImage::clearFilters()
{
    for (int32_t i = 0; i < m_filters.count(); ++i) {
        IFilter* filter = m_filters.at(i);
        if (filter && filter->isAutoRelease())
            filter->releaseFilter();
    }
    m_filters.forgetAndFree();
    dropFilteredCache();
}

void BufferedImage::forgetFilters()
{
    // Empties the list without releasing any filter, unlike clearFilters.
    m_filters.forgetAndFree();
    dropFilteredCache();
}

BufferedImage* BufferedImage::applyFilters()
{
    dropFilteredCache();
    for (int32_t i = 0; i < m_filters.count(); ++i) {
        // Each filter reads the previous result and writes into a fresh pooled image. The previous
        // result is dropped only after the next one exists, since it is that step's source. A
        // failing filter leaves null and stops the chain, and with no filters the result is null
        // too.
        const BufferedImage& source = i == 0 ? *this : *m_filteredCache;
        BufferedImage* result = m_filters.at(i)->apply(source, take());
        dropFilteredCache();
        m_filteredCache = result;
        if (!result)
            break;
    }
    // The flag follows the final pixels, since a filter may add or remove transparency.
    if (m_filteredCache)
        m_filteredCache->setHasAlpha(m_filteredCache->anyBelowOpaque());
    return m_filteredCache;
}

bool BufferedImage::filterInPlace(IFilter& filter)
{
    dropFilteredCache();
    // A failed in-place filter leaves the alpha flag as it was.
    if (!filter.applyInPlace(*this))
        return false;
    m_hasAlpha = anyBelowOpaque();
    return true;
}

bool BufferedImage::anyBelowOpaque() const
{
    for (int32_t y = 0; y < m_height; ++y) {
        const uint32_t* line = row(y);
        for (int32_t x = 0; x < m_width; ++x) {
            // Alpha is the top byte, so any pixel below 0xFF000000 has alpha under 255 whatever
            // its colour. The scan covers only the visible area and stops at the first such pixel.
            if (line[x] < 0xFF000000u)
                return true;
        }
    }
    return false;
}

BufferedImage* BufferedImage::filteredImage()
{
    return m_filteredCache ? m_filteredCache : applyFilters();
}

const BufferedImage* BufferedImage::encodeSource()
{
    // Without filters the image is its own source; otherwise the chain runs again on each call
    // instead of reusing the cached result.
    if (!hasFilters())
        return this;
    return applyFilters();
}

}  // namespace s::image::win
