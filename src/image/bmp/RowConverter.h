#pragma once
#include <cstddef>
#include <cstdint>

#include "image/bmp/BmpFormat.h"

namespace s::image::bmp {

// Turns stored rows of a checked header (uncompressed, any depth, colour
// table or bit fields) into 0xAARRGGBB pixels, then settles the alpha by the
// DIB's rules (settleAlpha). On Windows the platform's bit-block transfer
// would do the colour part; it is done here so that both builds give the
// same pixels.
class RowConverter {
public:
    // colorKey: 0x00RRGGBB, or -1 for none.
    RowConverter(const DibHeader& header, int32_t colorKey);

    // Whether convert() already gives final pixels (opaque, no colour key),
    // so no settling pass is needed.
    bool isFinal() const { return m_final; }
    // One row of width pixels. Without isFinal(), the alpha is the stored
    // one where the DIB has an alpha channel and 0 elsewhere, for settleAlpha.
    void convert(const uint8_t* src, uint32_t* dst) const;
    // The colour of each index (1, 4 and 8 bits), as convert() gives it.
    const uint32_t* palette() const { return m_palette; }

private:
    // One colour channel of a bit-field pixel. Fields narrower than 8 bits
    // are widened by repeating their bits (5 bits abcde give abcdeabc), so
    // the largest value is 255 and 0 stays 0; wider fields keep their top 8.
    class Channel {
    public:
        explicit Channel(uint32_t mask);
        uint32_t operator()(uint32_t pixel) const
        {
            if (m_length == 0) return 0;
            const uint32_t field = (pixel >> m_shift) & m_fieldMask;
            return m_length >= 8 ? field >> (m_length - 8) : m_widen[field];
        }

    private:
        uint32_t m_shift = 0;
        uint32_t m_length = 0;
        uint32_t m_fieldMask = 0;
        uint8_t m_widen[128] = {};
    };

    uint32_t fromFields(uint32_t pixel) const
    {
        return (m_red(pixel) << 16) | (m_green(pixel) << 8) | m_blue(pixel) | (m_alpha(pixel) << 24);
    }
    void indexed1(const uint8_t* src, uint32_t* dst) const;
    void indexed4(const uint8_t* src, uint32_t* dst) const;
    void indexed8(const uint8_t* src, uint32_t* dst) const;
    void fields16(const uint8_t* src, uint32_t* dst) const;
    void bgr24(const uint8_t* src, uint32_t* dst) const;
    void bgra32(const uint8_t* src, uint32_t* dst) const;
    void fields32(const uint8_t* src, uint32_t* dst) const;

    uint32_t m_bitCount;
    uint32_t m_width;
    bool m_rawAlpha;   // a 32-bit DIB without bit fields: the fourth byte
    bool m_final;      // no alpha channel and no colour key: opaque at once
    uint32_t m_opaque; // ORed into every converted pixel
    Channel m_red;
    Channel m_green;
    Channel m_blue;
    Channel m_alpha;
    uint32_t m_palette[kColorTableEntries];
};

// The alpha rules after convert(), over height rows of width pixels (row y
// at top + y × rowStride): a DIB with an alpha channel keeps its stored
// alpha when at least one pixel's is not 0, because one whose alpha is 0
// throughout was written by something that did not know about alpha; every
// other DIB gets alpha 0 on the colour key's pixels and 255 elsewhere.
// hasAlpha tells whether some pixel ended below 255.
void settleAlpha(const DibHeader& header, uint32_t* top, ptrdiff_t rowStride, int32_t colorKey,
                 bool& hasAlpha);

}  // namespace s::image::bmp
