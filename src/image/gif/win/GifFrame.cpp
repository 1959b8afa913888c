/*
 * Sizes and allocates a GIF frame's index buffer: create and createUncleared share make, which
 * resets the frame first so any refusal leaves it empty, while describe records a size and
 * allocates nothing.
 */
#include "image/gif/win/GifFrame.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "platform/PixelStore.h"

namespace s::image::gif::win {

void GifFrame::reset()
{
    m_indices.reset();
    m_width = m_height = 0;
    m_left = m_top = 0;
    std::fill(std::begin(m_colorTable), std::end(m_colorTable), 0u);
}

bool GifFrame::create(int32_t width, int32_t height)
{
    return make(width, height, true);
}

bool GifFrame::createUncleared(int32_t width, int32_t height)
{
    return make(width, height, false);
}

bool GifFrame::make(int32_t width, int32_t height, bool cleared)
{
    reset();
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return false;
    // The product is taken in 64 bits because at the 65535 x 65535 limit it comes to about 4.3
    // billion, more than int32_t holds.
    const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (pixels > s::platform::PixelStore::kMaxPixels)
        return false;
    // Value-initialised when cleared: pixels nobody sets stay index 0.
    m_indices.reset(cleared ? new (std::nothrow) uint8_t[static_cast<size_t>(pixels)]() : new (std::nothrow) uint8_t[static_cast<size_t>(pixels)]);
    // A refused nothrow new gives null; width and height then stay 0 from reset.
    if (!m_indices)
        return false;
    m_width = width;
    m_height = height;
    return true;
}

void GifFrame::describe(int32_t width, int32_t height)
{
    reset();
    m_width = width;
    m_height = height;
}

}  // namespace s::image::gif::win
