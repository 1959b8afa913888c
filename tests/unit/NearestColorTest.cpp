#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "image/filters/reduction/NearestColor.h"
#include "image/filters/reduction/Quantizer.h"

using s::image::filters::reduction::NearestColor;
using s::image::filters::reduction::Quantizer;

namespace {

// The quantizer's own search over a picture's palette is the reference: the
// cube lists (large pictures) and the whole search (small ones) must give
// the very same index for every colour, ties included. One object given
// each case's palette in turn must too: the cube lists made for the palette
// before must not answer for the next.
TEST(NearestColor, AnswersAsTheQuantizersFullSearch)
{
    NearestColor reused;
    std::mt19937 random(7);
    struct Case {
        const char* name;
        int sourceColors;  // distinct colours in the picture, 0: every pixel random
        int maxColors;
    };
    const std::vector<Case> cases{
        {"255 of many colours", 0, 255},
        {"15 of many colours", 0, 15},
        {"3 of many colours", 0, 3},
        {"one colour", 1, 255},
        {"a few repeated colours", 6, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> source(4096);
        std::vector<uint32_t> colors;
        for (int i = 0; i < std::max(c.sourceColors, 1); ++i)
            colors.push_back(0xFF000000u | (random() & 0xFFFFFFu));
        for (uint32_t& pixel : source)
            pixel = c.sourceColors == 0 ? 0xFF000000u | (random() & 0xFFFFFFu) : colors[random() % colors.size()];
        Quantizer quantizer;
        quantizer.quantize(source.data(), 64, 64, 64, c.maxColors);
        NearestColor lists;
        lists.setPalette(quantizer.palette(), quantizer.colorCount(), 1u << 20);
        NearestColor whole;
        whole.setPalette(quantizer.palette(), quantizer.colorCount(), 64);
        reused.setPalette(quantizer.palette(), quantizer.colorCount(), 1u << 20);
        std::vector<uint32_t> probes(20000);
        for (uint32_t& probe : probes)
            probe = 0xFF000000u | (random() & 0xFFFFFFu);
        // Grey and the corners of colour space, where cubes are cut off.
        for (uint32_t v = 0; v < 256; ++v)
            probes.push_back(0xFF000000u | v << 16 | v << 8 | v);
        for (uint32_t corner : {0xFF000000u, 0xFFFFFFFFu, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu})
            probes.push_back(corner);
        std::vector<uint8_t> expected(probes.size());
        quantizer.mapRow(probes.data(), static_cast<int>(probes.size()), expected.data(), 8);
        for (size_t i = 0; i < probes.size(); ++i) {
            ASSERT_EQ(expected[i], lists.indexOf(probes[i])) << std::hex << probes[i];
            ASSERT_EQ(expected[i], whole.indexOf(probes[i])) << std::hex << probes[i];
            ASSERT_EQ(expected[i], reused.indexOf(probes[i])) << std::hex << probes[i];
        }
        // A row maps as its pixels do one by one, runs of one colour included.
        std::vector<uint32_t> row;
        std::vector<uint8_t> rowExpected;
        for (size_t i = 0; i < probes.size(); ++i)
            for (size_t k = 0; k <= i % 3; ++k) {
                row.push_back(probes[i]);
                rowExpected.push_back(expected[i]);
            }
        for (NearestColor* nearest : {&lists, &whole}) {
            std::vector<uint8_t> indexes(row.size(), 0xEE);
            nearest->indexRow(row.data(), static_cast<uint32_t>(row.size()), indexes.data());
            ASSERT_EQ(rowExpected, indexes);
        }
    }
}

// Equal colours in a palette tie: the lower index wins, as in the full search.
TEST(NearestColor, EqualColoursGoToTheLowerIndex)
{
    const uint32_t palette[] = {0x00102030, 0x00FFFFFF, 0x00102030, 0x00000000, 0x00FFFFFF};
    for (uint64_t pixels : {uint64_t(16), UINT64_MAX}) {
        SCOPED_TRACE(pixels);
        NearestColor nearest;
        nearest.setPalette(palette, 5, pixels);
        EXPECT_EQ(0, nearest.indexOf(0xFF102030));
        EXPECT_EQ(1, nearest.indexOf(0xFFF0F0F0));
        EXPECT_EQ(3, nearest.indexOf(0xFF000001));
        NearestColor empty;
        empty.setPalette(palette, 0, pixels);
        EXPECT_EQ(0, empty.indexOf(0xFF808080));
    }
}

}  // namespace
