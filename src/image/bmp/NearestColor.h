#pragma once
#include <cstdint>
#include <vector>

namespace s::image::bmp {

// The palette entry nearest to a colour, answered as the colour quantizer's
// own search answers it (smallest squared distance in red, green and blue;
// ties to the lowest index), but without measuring every entry: the colour
// cube is cut into 32 x 32 x 32 cells, and for each cell the entries that
// can be nearest to some colour in it are listed once, the first time a
// colour falls there. An entry is listed when its smallest possible distance
// to the cell is not above the largest distance from the cell of the entry
// that is best in that respect; the true nearest entry of any colour in the
// cell, and every entry tied with it, always passes that test, so the lists
// give exactly the full search's answer.
// Answers are kept in a small table of recent colours as well.
class NearestColor {
public:
    // colors: 0x..RRGGBB (the top byte is ignored); count 1..256.
    void setPalette(const uint32_t* colors, int count);
    int colorCount() const { return m_count; }
    // The index of the entry nearest to colour (its low 24 bits).
    uint8_t nearest(uint32_t color);

private:
    static constexpr int kCellBits = 3;
    static constexpr int kAxisBits = 8 - kCellBits;  // bits of a cell's place along one axis
    static constexpr int kCellsPerSide = 1 << kAxisBits;
    static constexpr int kCells = kCellsPerSide * kCellsPerSide * kCellsPerSide;

    void listCell(int cell);
    uint8_t search(uint32_t color);

    // Colours already answered: a picture repeats most of its colours.
    static constexpr uint32_t kCacheSize = 1u << 16;
    std::vector<uint32_t> m_cachedColor;  // 0xFF000000 | colour, 0 when empty
    std::vector<uint8_t> m_cachedIndex;

    int m_count = 0;
    int32_t m_red[256] = {};
    int32_t m_green[256] = {};
    int32_t m_blue[256] = {};
    // Per cell: where its list starts in m_lists, or -1 before it is made.
    std::vector<int32_t> m_start;
    std::vector<uint16_t> m_length;
    std::vector<uint8_t> m_lists;
};

}  // namespace s::image::bmp
