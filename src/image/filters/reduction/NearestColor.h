#pragma once
#include <cstdint>
#include <vector>

namespace s::image::filters::reduction {

// The nearest colour of a fixed palette, answered exactly as the
// quantizer's search answers it (least squared distance over red, green and
// blue; the lowest index among equals), but without measuring every colour:
// colour space is cut into cubes, and each cube lists, in index order, only
// the colours that can be nearest to some point inside it. A cube's list is
// made the first time a pixel falls into it. Answers are also kept in a
// small table of recent colours, since a picture repeats most of its colours.
// For a small picture the cubes and the table cost more to set up than they
// save (an animation's frames are often a few hundred pixels), so there the
// palette is searched whole. Setting another palette keeps the tables'
// storage and clears only the cubes listed, so one object can serve every
// frame of an animation without making its tables again.
class NearestColor {
public:
    // count entries 0x??RRGGBB (alpha ignored); count is clamped to 0..256.
    // pixels: how many pixels will be looked up, when the caller knows.
    void setPalette(const uint32_t* palette, int count, uint64_t pixels = UINT64_MAX);
    int colorCount() const { return m_count; }
    // The index of the colour nearest to pixel's red, green and blue; 0
    // with an empty palette.
    int indexOf(uint32_t pixel);
    // indexOf for count pixels, a run of one colour looked up once.
    void indexRow(const uint32_t* pixels, uint32_t count, uint8_t* indexes);

private:
    static constexpr int kCubeBits = 3;  // cubes of 8 x 8 x 8 colour values
    static constexpr int kCubesPerSide = 256 >> kCubeBits;
    static constexpr int kCubeCount = kCubesPerSide * kCubesPerSide * kCubesPerSide;

    uint32_t listCandidates(int cube);
    uint32_t slotOf(uint32_t colour) const { return (colour * 2654435761u) >> (32 - m_cacheBits); }
    int search(uint32_t pixel);
    int searchWhole(uint32_t pixel) const;

    // Up to this many pixels the palette is searched whole.
    static constexpr uint64_t kWholeSearchPixels = 1024;
    // The table of recent colours has a slot per pixel up to 1 << 18 slots.
    static constexpr int kMinCacheBits = 12;
    static constexpr int kMaxCacheBits = 18;

    bool m_searchWhole = false;
    int m_cacheBits = kMaxCacheBits;
    // Per slot, colour << 8 | index in one word, so a look-up reads one
    // place. A slot holds only colours that hash to it; a slot not yet
    // filled holds one that does not.
    std::vector<uint32_t> m_cache;

    int m_count = 0;
    int32_t m_red[256] = {};
    int32_t m_green[256] = {};
    int32_t m_blue[256] = {};
    // Per cube: where its list starts in m_candidates << 9 | its length
    // (1..256), or kNoList before it is made. At most 256 colours for each of
    // 32768 cubes start below 1 << 23.
    static constexpr uint32_t kNoList = UINT32_MAX;
    std::vector<uint32_t> m_lists;
    std::vector<uint8_t> m_candidates;
    // The cubes whose lists are made, to clear for the next palette.
    std::vector<uint16_t> m_listed;
};

}  // namespace s::image::filters::reduction
