#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/png/ParallelDeflate.h"

namespace s::image::png {

// The image data of an 8-bit RGBA PNG before compression: every scanline of
// every pass (one pass, or Adam7's seven) with its filter byte, filtered as
// the PNG library chooses (RowFilter). It is cut into segments of whole
// scanlines for ParallelDeflate; each segment is made from the picture's
// rows when it is asked for, so the whole stream is never held.
class FilteredScanlines : public ParallelDeflate::ISegmentSource {
public:
    // Writes picture row y, top first, as width red, green, blue, alpha
    // quadruples. Called from several threads at once.
    using RowReader = void (*)(const void* owner, uint32_t y, uint8_t* rgba);

    // Segments are cut from the stream's size alone, never from the number
    // of threads, so that the output is the same on every machine: about a
    // sixteenth of the stream, so that every core gets several, within
    // bounds. Each segment costs a few bytes of flush and block header; the
    // upper bound keeps that far below 1 % even for pictures that compress
    // a thousandfold, and bounds the memory of the segments in flight.
    static constexpr size_t kMinSegmentBytes = 256u << 10;
    static constexpr size_t kMaxSegmentBytes = 4u << 20;
    static constexpr size_t kSegmentsWanted = 16;

    // segmentBytes 0 chooses as above.
    FilteredScanlines(uint32_t width, uint32_t height, bool interlaced, RowReader reader, const void* owner,
                      size_t segmentBytes = 0);

    size_t segmentCount() const override { return m_segmentStarts.size(); }
    bool fill(size_t index, std::vector<uint8_t>& out, size_t* primerBytes) const override;

    // The whole stream's length, filter bytes included.
    uint64_t totalBytes() const { return m_totalBytes; }

private:
    struct Pass {
        uint32_t xStart, xStep, yStart, yStep;
        uint32_t width = 0;        // pixels in each of its scanlines
        uint32_t rows = 0;
        uint64_t firstLine = 0;    // index of its first scanline in the stream
    };
    struct Line {
        const Pass* pass;
        uint32_t row;  // within the pass
    };

    Line lineAt(uint64_t index) const;
    size_t lineBytes(const Line& line) const { return 1 + size_t(line.pass->width) * 4; }
    // The pass's row as unfiltered samples; fullRow is scratch of a picture row.
    void readPassRow(const Line& line, std::vector<uint8_t>& fullRow, uint8_t* out) const;

    uint32_t m_width;
    uint32_t m_height;
    RowReader m_reader;
    const void* m_owner;
    std::vector<Pass> m_passes;         // only passes that hold pixels
    uint64_t m_lines = 0;
    uint64_t m_totalBytes = 0;
    std::vector<uint64_t> m_segmentStarts;  // first scanline of each segment
};

}  // namespace s::image::png
