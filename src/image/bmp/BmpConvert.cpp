#include "image/bmp/BmpFormat.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "image/bmp/RowConverter.h"

// Conversion between a DIB at any depth and 32-bit 0xAARRGGBB rows.

namespace s::image::bmp {

namespace {

bool fail(Fault& fault, Fault why)
{
    fault = why;
    return false;
}

bool isStorableDepth(uint32_t bitCount)
{
    switch (bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: return true;
    default: return false;
    }
}

// The top `length` bits of an 8-bit channel value, for a field of that many
// bits; wider fields repeat the value's top bits below it, so 255 fills them.
uint32_t narrowed(uint32_t value, uint32_t length)
{
    if (length <= 8) return value >> (8 - length);
    uint32_t bits = value, filled = 8;
    while (filled < length) {
        bits = (bits << 8) | value;
        filled += 8;
    }
    return bits >> (filled - length);
}

// The pixel's bytes blue, green, red, alpha in memory order.
uint32_t littleEndian(uint32_t p)
{
    const uint8_t bytes[4] = {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16), uint8_t(p >> 24)};
    uint32_t v;
    std::memcpy(&v, bytes, 4);
    return v;
}

}  // namespace

// --- Reading ------------------------------------------------------------------

bool toArgb(const DibHeader& header, const uint8_t* bits, size_t bitsCapacity,
            uint32_t* top, ptrdiff_t rowStride, int32_t colorKey, bool& hasAlpha)
{
    hasAlpha = false;
    const InfoHeader& info = header.m_infoHeader;
    if (info.m_width <= 0 || info.m_height <= 0) return false;
    const size_t need = bitsSize(header);
    if (!bits || !top || need == 0 || bitsCapacity < need) return false;
    if (header.m_stride < strideFor(uint32_t(info.m_width), info.m_bitCount)) return false;
    if (info.m_compression != kBiRgb && info.m_compression != kBiBitfields) return false;
    if (!isStorableDepth(info.m_bitCount)) return false;

    const uint32_t height = uint32_t(info.m_height);
    const RowConverter converter(header, colorKey);
    for (uint32_t y = 0; y < height; ++y)
        converter.convert(bits + size_t(height - 1 - y) * header.m_stride, top + ptrdiff_t(y) * rowStride);
    if (!converter.isFinal()) settleAlpha(header, top, rowStride, colorKey, hasAlpha);
    return true;
}

// --- Writing ------------------------------------------------------------------

RowStorer::RowStorer(const DibHeader& header, const PaletteMapping* palette)
    : m_bitCount(header.m_infoHeader.m_bitCount),
      m_width(header.m_infoHeader.m_width > 0 ? uint32_t(header.m_infoHeader.m_width) : 0),
      m_palette(palette)
{
    const uint32_t compression = header.m_infoHeader.m_compression;
    if (m_width == 0 || !isStorableDepth(m_bitCount)) return;
    if (header.m_stride < strideFor(m_width, m_bitCount)) return;
    if (m_bitCount <= 8) {
        if (compression != kBiRgb || !palette || !palette->m_mapRow ||
            (palette->m_colorCount && !palette->m_colors))
            return;
        m_indexes.reset(new (std::nothrow) uint8_t[m_width]());
        m_ok = m_indexes != nullptr;
        return;
    }
    if (compression == kBiBitfields) {
        if (m_bitCount == 24) return;
        const ColorMasks masks = colorMasks(header);
        const uint32_t all[4] = {masks.m_red, masks.m_green, masks.m_blue, masks.m_alpha};
        for (int i = 0; i < 4; ++i) {
            uint32_t mask = all[i];
            if (mask == 0) continue;
            while ((mask & 1) == 0) {
                mask >>= 1;
                ++m_channels[i].m_shift;
            }
            while (mask & 1) {
                mask >>= 1;
                ++m_channels[i].m_length;
            }
        }
        m_fields = true;
    } else if (compression != kBiRgb) {
        return;
    } else if (m_bitCount == 16) {
        // 5-5-5: the top bits of each channel, the 16th bit clear.
        m_channels[0] = {10, 5};
        m_channels[1] = {5, 5};
        m_channels[2] = {0, 5};
        m_fields = true;
    }
    m_ok = true;
}

void RowStorer::store(const uint32_t* pixels, uint8_t* row)
{
    if (!m_ok) return;
    if (m_bitCount <= 8) {
        storeIndexes(pixels, row);
        return;
    }
    if (m_fields) {
        storeFields(pixels, row);
        return;
    }
    if (m_bitCount == 24) {
        // Four bytes stored at every third: each store's fourth byte is
        // overwritten by the next pixel; the last pixel goes byte by byte so
        // that nothing is written past the row.
        uint32_t x = 0;
        for (; x + 1 < m_width; ++x, row += 3) {
            const uint32_t p = littleEndian(pixels[x]);
            std::memcpy(row, &p, 4);
        }
        const uint32_t p = pixels[x];
        row[0] = uint8_t(p);
        row[1] = uint8_t(p >> 8);
        row[2] = uint8_t(p >> 16);
        return;
    }
    // 32 bits: alpha is written as the picture has it, bytes blue, green,
    // red, alpha: the pixel's own little-endian form.
    for (uint32_t x = 0; x < m_width; ++x, row += 4) {
        const uint32_t p = pixels[x];
        row[0] = uint8_t(p);
        row[1] = uint8_t(p >> 8);
        row[2] = uint8_t(p >> 16);
        row[3] = uint8_t(p >> 24);
    }
}

void RowStorer::storeFields(const uint32_t* pixels, uint8_t* row) const
{
    const uint32_t bytes = m_bitCount / 8;
    static constexpr int kShifts[4] = {16, 8, 0, 24};  // red, green, blue, alpha in a pixel
    for (uint32_t x = 0; x < m_width; ++x, row += bytes) {
        const uint32_t p = pixels[x];
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            if (m_channels[i].m_length)
                v |= narrowed((p >> kShifts[i]) & 0xFF, m_channels[i].m_length) << m_channels[i].m_shift;
        }
        for (uint32_t b = 0; b < bytes; ++b) row[b] = uint8_t(v >> (8 * b));
    }
}

void RowStorer::storeIndexes(const uint32_t* pixels, uint8_t* row)
{
    std::memset(m_indexes.get(), 0, m_width);
    m_palette->m_mapRow(m_palette->m_context, pixels, m_width, m_indexes.get());
    const uint8_t* indexes = m_indexes.get();
    if (m_bitCount == 8) {
        std::memcpy(row, indexes, m_width);
        return;
    }
    const uint32_t perByte = 8 / m_bitCount;
    const uint32_t mask = (1u << m_bitCount) - 1;
    for (uint32_t x = 0; x < m_width; ++x) {
        const uint32_t shift = 8 - m_bitCount * (x % perByte + 1);
        row[x / perByte] = uint8_t(row[x / perByte] | ((indexes[x] & mask) << shift));
    }
}

void setPalette(DibHeader& header, const PaletteMapping& palette)
{
    const uint32_t bitCount = header.m_infoHeader.m_bitCount;
    if (bitCount > 8) return;
    // The table keeps the header's size (2^bitCount entries); colours the
    // palette does not fill stay 0, 0, 0, 0.
    std::memset(header.m_colorTable, 0, sizeof header.m_colorTable);
    uint32_t colors = palette.m_colorCount < (1u << bitCount) ? palette.m_colorCount : (1u << bitCount);
    if (colors > header.m_colorCount) colors = header.m_colorCount;
    for (uint32_t i = 0; i < colors; ++i) header.m_colorTable[i] = palette.m_colors[i] & 0x00FFFFFF;
}

bool fromArgb(const uint32_t* top, ptrdiff_t rowStride, const PaletteMapping* palette,
              DibHeader& header, uint8_t* bits, size_t bitsCapacity, Fault& fault)
{
    fault = Fault::kNone;
    const InfoHeader& info = header.m_infoHeader;
    if (info.m_width <= 0 || info.m_height <= 0) return fail(fault, Fault::kEmptyPicture);
    const size_t need = bitsSize(header);
    if (!top || !bits || need == 0 || bitsCapacity < need) return fail(fault, Fault::kBadArgument);
    if (!isStorableDepth(info.m_bitCount)) return fail(fault, Fault::kBadBitCount);
    RowStorer storer(header, palette);
    if (!storer.ok()) return fail(fault, Fault::kBadArgument);
    if (info.m_bitCount <= 8) setPalette(header, *palette);
    // Row padding and anything a mapper leaves out are zero, never old memory.
    std::memset(bits, 0, need);
    const uint32_t height = uint32_t(info.m_height);
    for (uint32_t y = 0; y < height; ++y)
        storer.store(top + ptrdiff_t(y) * rowStride, bits + size_t(height - 1 - y) * header.m_stride);
    return true;
}

}  // namespace s::image::bmp
