#include "image/filters/reduction/NearestColor.h"

#include <algorithm>
#include <climits>

namespace s::image::filters::reduction {

namespace {

int32_t square(int32_t v)
{
    return v * v;
}

// Distances from value to the nearest and the farthest point of the span
// low..high of one channel.
int32_t nearDistance(int32_t value, int32_t low, int32_t high)
{
    return value < low ? low - value : value > high ? value - high : 0;
}

int32_t farDistance(int32_t value, int32_t low, int32_t high)
{
    return std::max(value - low, high - value);
}

}  // namespace

void NearestColor::setPalette(const uint32_t* palette, int count, uint64_t pixels)
{
    m_count = std::clamp(count, 0, 256);
    for (int i = 0; i < m_count; ++i) {
        m_red[i] = static_cast<int32_t>((palette[i] >> 16) & 0xFF);
        m_green[i] = static_cast<int32_t>((palette[i] >> 8) & 0xFF);
        m_blue[i] = static_cast<int32_t>(palette[i] & 0xFF);
    }
    m_searchWhole = pixels <= kWholeSearchPixels;
    if (m_searchWhole)
        return;
    m_cacheBits = kMinCacheBits;
    while (m_cacheBits < kMaxCacheBits && (uint64_t(1) << m_cacheBits) < pixels)
        ++m_cacheBits;
    if (m_lists.size() != size_t(kCubeCount)) {
        m_lists.assign(kCubeCount, kNoList);
    } else {
        for (const uint16_t cube : m_listed)
            m_lists[cube] = kNoList;
    }
    m_listed.clear();
    m_candidates.clear();
    // Black hashes to slot 0, so every other slot starts out empty with it;
    // slot 0 starts with a colour that hashes elsewhere.
    m_cache.assign(size_t(1) << m_cacheBits, 0);
    m_cache[0] = 1u << 8;
}

// For every point of the cube the nearest colour is no farther than the
// colour whose farthest point of the cube is nearest, so a colour whose
// nearest point of the cube lies beyond that can never be nearest, nor
// tie with the nearest.
uint32_t NearestColor::listCandidates(int cube)
{
    const int32_t step = 1 << kCubeBits;
    const int32_t redLow = (cube / (kCubesPerSide * kCubesPerSide)) * step;
    const int32_t greenLow = (cube / kCubesPerSide % kCubesPerSide) * step;
    const int32_t blueLow = (cube % kCubesPerSide) * step;
    int32_t bound = INT32_MAX;
    for (int i = 0; i < m_count; ++i) {
        const int32_t far = square(farDistance(m_red[i], redLow, redLow + step - 1)) + square(farDistance(m_green[i], greenLow, greenLow + step - 1))
            + square(farDistance(m_blue[i], blueLow, blueLow + step - 1));
        bound = std::min(bound, far);
    }
    const size_t start = m_candidates.size();
    for (int i = 0; i < m_count; ++i) {
        const int32_t nearest = square(nearDistance(m_red[i], redLow, redLow + step - 1)) + square(nearDistance(m_green[i], greenLow, greenLow + step - 1))
            + square(nearDistance(m_blue[i], blueLow, blueLow + step - 1));
        if (nearest <= bound)
            m_candidates.push_back(static_cast<uint8_t>(i));
    }
    m_lists[cube] = static_cast<uint32_t>(start) << 9 | static_cast<uint32_t>(m_candidates.size() - start);
    m_listed.push_back(static_cast<uint16_t>(cube));
    return m_lists[cube];
}

int NearestColor::indexOf(uint32_t pixel)
{
    if (m_count == 0)
        return 0;
    if (m_searchWhole)
        return searchWhole(pixel);
    const uint32_t colour = pixel & 0x00FFFFFFu;
    uint32_t& cached = m_cache[slotOf(colour)];
    if (cached >> 8 == colour)
        return static_cast<int>(cached & 0xFF);
    const int index = search(pixel);
    cached = colour << 8 | static_cast<uint32_t>(index);
    return index;
}

// Here, not in the caller's loop, so that indexOf is inlined: a photo makes
// millions of look-ups.
void NearestColor::indexRow(const uint32_t* pixels, uint32_t count, uint8_t* indexes)
{
    if (count == 0)
        return;
    uint32_t previous = pixels[0];
    uint8_t previousIndex = static_cast<uint8_t>(indexOf(previous));
    for (uint32_t x = 0; x < count; ++x) {
        const uint32_t p = pixels[x];
        if (p != previous) {
            previousIndex = static_cast<uint8_t>(indexOf(p));
            previous = p;
        }
        indexes[x] = previousIndex;
    }
}

int NearestColor::search(uint32_t pixel)
{
    const int32_t red = static_cast<int32_t>((pixel >> 16) & 0xFF);
    const int32_t green = static_cast<int32_t>((pixel >> 8) & 0xFF);
    const int32_t blue = static_cast<int32_t>(pixel & 0xFF);
    const int cube = ((red >> kCubeBits) * kCubesPerSide + (green >> kCubeBits)) * kCubesPerSide + (blue >> kCubeBits);
    uint32_t entry = m_lists[cube];
    if (entry == kNoList)
        entry = listCandidates(cube);
    const uint8_t* list = m_candidates.data() + (entry >> 9);
    const int length = static_cast<int>(entry & 0x1FF);
    // The list is in index order, so a strict comparison keeps the lowest
    // index among equal distances.
    int best = list[0];
    int32_t bestDistance = INT32_MAX;
    for (int k = 0; k < length; ++k) {
        const int i = list[k];
        const int32_t distance = square(red - m_red[i]) + square(green - m_green[i]) + square(blue - m_blue[i]);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// Every colour measured; a strict comparison keeps the lowest index among
// equal distances, as the cube lists do, and nothing comes nearer than the
// first exact match.
int NearestColor::searchWhole(uint32_t pixel) const
{
    const int32_t red = static_cast<int32_t>((pixel >> 16) & 0xFF);
    const int32_t green = static_cast<int32_t>((pixel >> 8) & 0xFF);
    const int32_t blue = static_cast<int32_t>(pixel & 0xFF);
    int best = 0;
    int32_t bestDistance = INT32_MAX;
    for (int i = 0; i < m_count; ++i) {
        const int32_t distance = square(red - m_red[i]) + square(green - m_green[i]) + square(blue - m_blue[i]);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
            if (distance == 0)
                break;
        }
    }
    return best;
}

}  // namespace s::image::filters::reduction
