#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace s::image::png {

// Chooses and applies the filter of one scanline the way the PNG library's
// writer does by default, so that a picture written through our own
// compressor is filtered exactly as the library would filter it: every
// allowed filter is tried and the one with the smallest sum of the filtered
// bytes read as signed values wins, the earlier one on a tie, in the order
// none, sub, up, average, Paeth. Pictures one row high cannot use the row
// above, pictures one pixel wide not the pixel to the left.
class RowFilter {
public:
    enum : uint8_t {
        kNone = 0,
        kSub = 1,
        kUp = 2,
        kAverage = 3,
        kPaeth = 4,
    };

    // bytesPerPixel of the samples; width and height of the whole picture
    // decide which filters are tried.
    RowFilter(uint32_t bytesPerPixel, uint32_t pictureWidth, uint32_t pictureHeight);

    // Writes the filter byte and the filtered row (rowBytes + 1 bytes) to
    // out. above is the unfiltered row above in the same pass, or null for
    // the first row of a pass.
    void filter(const uint8_t* row, const uint8_t* above, size_t rowBytes, uint8_t* out);

private:
    // Each writes the filtered bytes to out and returns their sum, stopping
    // early once it exceeds limit (the result then loses anyway).
    size_t sub(const uint8_t* row, size_t rowBytes, uint8_t* out, size_t limit) const;
    size_t up(const uint8_t* row, const uint8_t* above, size_t rowBytes, uint8_t* out, size_t limit) const;
    size_t average(const uint8_t* row, const uint8_t* above, size_t rowBytes, uint8_t* out, size_t limit) const;
    size_t paeth(const uint8_t* row, const uint8_t* above, size_t rowBytes, uint8_t* out, size_t limit) const;

    uint32_t m_bytesPerPixel;
    bool m_trySub;
    bool m_tryAbove;   // up, and with m_trySub average and Paeth
    std::vector<uint8_t> m_zeroRow;   // the row above the first row of a pass
    std::vector<uint8_t> m_trial;
};

}  // namespace s::image::png
