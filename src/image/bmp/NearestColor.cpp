/*
 * Finds the palette entry nearest a colour by squared RGB distance, with ties going to the lowest
 * index. setPalette must come first: it stores each entry's channels and empties both the cell
 * lists and the cache. nearest checks a hashed cache of answers. On a miss, search finds the
 * colour's 8×8×8 cell, has listCell build that cell's candidates on first use, and scans only
 * those.
 */
#include "image/bmp/NearestColor.h"

#include <algorithm>
#include <climits>

namespace s::image::bmp {

namespace {

// Squared distance along one axis from value v to the range [low, high].
int32_t nearestAlong(int32_t v, int32_t low, int32_t high)
{
    // Zero inside the range. For example, v = 210 in [200, 207] is 3 past high, giving 9.
    const int32_t d = v < low ? low - v : (v > high ? v - high : 0);
    return d * d;
}

// Squared distance along one axis from v to the far end of [low, high].
int32_t farthestAlong(int32_t v, int32_t low, int32_t high)
{
    const int32_t d = std::max(v - low, high - v);
    return d * d;
}

}  // namespace

void NearestColor::setPalette(const uint32_t* colors, int count)
{
    // Counts above 256 are cut to the arrays' size. With 0 entries every list is empty and every
    // answer is index 0.
    m_count = std::clamp(count, 0, 256);
    for (int i = 0; i < m_count; ++i) {
        m_red[i] = int32_t((colors[i] >> 16) & 0xFF);
        m_green[i] = int32_t((colors[i] >> 8) & 0xFF);
        m_blue[i] = int32_t(colors[i] & 0xFF);
    }
    // Lists built for an older palette would name wrong entries, so every cell is marked unbuilt.
    // A cache slot of 0 never equals a key, because a key's top byte is 0xFF.
    m_start.assign(kCells, -1);
    m_length.assign(kCells, 0);
    m_lists.clear();
    m_cachedColor.assign(kCacheSize, 0);
    m_cachedIndex.assign(kCacheSize, 0);
}

void NearestColor::listCell(int cell)
{
    const int side = 1 << kCellBits;
    // Cell bits are red, green and blue, five each. For example, cell 25990 = 25<<10 | 12<<5 | 6
    // spans red 200..207, green 96..103 and blue 48..55.
    const int32_t r0 = (cell >> (2 * kAxisBits)) * side, g0 = ((cell >> kAxisBits) & (kCellsPerSide - 1)) * side,
                  b0 = (cell & (kCellsPerSide - 1)) * side;
    const int32_t r1 = r0 + side - 1, g1 = g0 + side - 1, b1 = b0 + side - 1;
    int32_t bound = INT32_MAX;
    // Every colour in the cell lies within bound of the best-placed entry, so the colour's nearest
    // entry does too. An entry whose closest possible distance exceeds bound can neither win nor
    // tie.
    for (int i = 0; i < m_count; ++i) {
        const int32_t far = farthestAlong(m_red[i], r0, r1) + farthestAlong(m_green[i], g0, g1) +
                            farthestAlong(m_blue[i], b0, b1);
        bound = std::min(bound, far);
    }
    m_start[size_t(cell)] = int32_t(m_lists.size());
    for (int i = 0; i < m_count; ++i) {
        const int32_t near = nearestAlong(m_red[i], r0, r1) + nearestAlong(m_green[i], g0, g1) +
                             nearestAlong(m_blue[i], b0, b1);
        if (near <= bound)
            m_lists.push_back(uint8_t(i));
    }
    m_length[size_t(cell)] = uint16_t(size_t(int32_t(m_lists.size()) - m_start[size_t(cell)]));
}

uint8_t NearestColor::nearest(uint32_t color)
{
    const uint32_t key = 0xFF000000u | (color & 0x00FFFFFF);
    // The top 16 bits of the 32-bit product pick one of the kCacheSize slots. A collision simply
    // replaces the older answer.
    const uint32_t slot = ((color & 0x00FFFFFF) * 2654435761u) >> 16;
    if (m_cachedColor[slot] == key)
        return m_cachedIndex[slot];
    const uint8_t index = search(color);
    m_cachedColor[slot] = key;
    m_cachedIndex[slot] = index;
    return index;
}

uint8_t NearestColor::search(uint32_t color)
{
    const int32_t red = int32_t((color >> 16) & 0xFF), green = int32_t((color >> 8) & 0xFF), blue = int32_t(color & 0xFF);
    const int cell = ((red >> kCellBits) << (2 * kAxisBits)) | ((green >> kCellBits) << kAxisBits) | (blue >> kCellBits);
    if (m_start[size_t(cell)] < 0)
        listCell(cell);
    const uint8_t* list = m_lists.data() + m_start[size_t(cell)];
    const int n = m_length[size_t(cell)];
    int32_t best = INT32_MAX;
    uint8_t found = 0;
    // The list is in index order, so the first of equal distances wins.
    for (int k = 0; k < n; ++k) {
        const int i = list[k];
        const int32_t dr = red - m_red[i], dg = green - m_green[i], db = blue - m_blue[i];
        const int32_t d = dr * dr + dg * dg + db * db;
        if (d < best) {
            best = d;
            found = uint8_t(i);
        }
    }
    return found;
}

}  // namespace s::image::bmp
