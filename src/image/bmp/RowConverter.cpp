/*
 * Converts stored DIB rows one at a time into 0xAARRGGBB pixels, dispatching on bit count to an
 * indexed, 24-bit, raw 32-bit or bit-field reader. Afterwards settleAlpha makes one pass over the
 * finished picture. The constructor fixes everything per header: a widening table for each mask,
 * the palette, and m_opaque. m_opaque is 0xFF000000 when no settling is needed, and 0 otherwise so
 * that alpha is left for settleAlpha.
 */
#include "image/bmp/RowConverter.h"

namespace s::image::bmp {

namespace {

// Little-endian whatever the host, matching how BMP stores multi-byte values.
uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

}  // namespace

RowConverter::Channel::Channel(uint32_t mask)
{
    // A zero mask leaves the length at 0, so the channel always reads as 0.
    if (mask == 0) return;
    while (((mask >> m_shift) & 1) == 0) ++m_shift;
    while (m_length < 32 - m_shift && ((mask >> (m_shift + m_length)) & 1)) ++m_length;
    m_fieldMask = m_length >= 32 ? ~0u : ((1u << m_length) - 1);
    if (m_length >= 8) return;
    // Builds the table for narrow fields. A 5-bit value of 22 (10110) repeats to 1011010110, whose
    // top 8 bits are 181, and 31 gives 255.
    for (uint32_t v = 0; v < (1u << m_length); ++v) {
        uint32_t bits = v, filled = m_length;
        while (filled < 8) {
            bits = (bits << m_length) | v;
            filled += m_length;
        }
        m_widen[v] = static_cast<uint8_t>(bits >> (filled - 8));
    }
}

RowConverter::RowConverter(const DibHeader& header, int32_t colorKey)
    : m_bitCount(header.m_infoHeader.m_bitCount),
      m_width(uint32_t(header.m_infoHeader.m_width)),
      m_rawAlpha(header.m_infoHeader.m_bitCount == 32 && header.m_infoHeader.m_compression != kBiBitfields),
      m_final(!hasAlphaChannel(header) && colorKey < 0),
      m_opaque(m_final ? 0xFF000000u : 0),
      m_red(colorMasks(header).m_red),
      m_green(colorMasks(header).m_green),
      m_blue(colorMasks(header).m_blue),
      m_alpha(colorMasks(header).m_alpha)
{
    // Entries past the file's table are zero in the header: black.
    for (uint32_t i = 0; i < kColorTableEntries; ++i) m_palette[i] = (header.m_colorTable[i] & 0x00FFFFFF) | m_opaque;
}

void RowConverter::convert(const uint8_t* src, uint32_t* dst) const
{
    switch (m_bitCount) {
    case 1: indexed1(src, dst); break;
    case 4: indexed4(src, dst); break;
    case 8: indexed8(src, dst); break;
    case 16: fields16(src, dst); break;
    case 24: bgr24(src, dst); break;
    case 32: m_rawAlpha ? bgra32(src, dst) : fields32(src, dst); break;
    default: break;  // refused before any row is converted
    }
}

void RowConverter::indexed1(const uint8_t* src, uint32_t* dst) const
{
    // Bit 7 holds the leftmost pixel. For example, x = 10 reads byte 1 at shift 5.
    for (uint32_t x = 0; x < m_width; ++x) dst[x] = m_palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
}

void RowConverter::indexed4(const uint8_t* src, uint32_t* dst) const
{
    // An even x takes the high nibble and an odd x the low nibble.
    for (uint32_t x = 0; x < m_width; ++x) dst[x] = m_palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F];
}

void RowConverter::indexed8(const uint8_t* src, uint32_t* dst) const
{
    for (uint32_t x = 0; x < m_width; ++x) dst[x] = m_palette[src[x]];
}

void RowConverter::fields16(const uint8_t* src, uint32_t* dst) const
{
    for (uint32_t x = 0; x < m_width; ++x, src += 2)
        dst[x] = fromFields(uint32_t(src[0]) | (uint32_t(src[1]) << 8)) | m_opaque;
}

void RowConverter::bgr24(const uint8_t* src, uint32_t* dst) const
{
    // Four bytes read at every third, the fourth dropped; the last pixel is
    // read byte by byte so that nothing past the row is touched.
    uint32_t x = 0;
    // Stored bytes are blue, green, red, so reading them little-endian gives 0xRRGGBB directly.
    // The mask drops the next pixel's blue.
    for (; x + 1 < m_width; ++x, src += 3)
        dst[x] = (le32(src) & 0x00FFFFFFu) | m_opaque;
    dst[x] = uint32_t(src[0]) | (uint32_t(src[1]) << 8) | (uint32_t(src[2]) << 16) | m_opaque;
}

void RowConverter::bgra32(const uint8_t* src, uint32_t* dst) const
{
    // The fourth byte becomes alpha exactly as stored.
    for (uint32_t x = 0; x < m_width; ++x, src += 4) dst[x] = le32(src) | m_opaque;
}

void RowConverter::fields32(const uint8_t* src, uint32_t* dst) const
{
    for (uint32_t x = 0; x < m_width; ++x, src += 4) dst[x] = fromFields(le32(src)) | m_opaque;
}

namespace {

// Keeps the stored alpha unless every pixel's is 0; true when kept.
bool keepStoredAlpha(const uint32_t* top, ptrdiff_t rowStride, uint32_t width, uint32_t height,
                     bool& hasAlpha)
{
    bool anyNonZero = false, anyBelowOpaque = false;
    for (uint32_t y = 0; y < height; ++y) {
        // Signed ptrdiff_t arithmetic lets rowStride be negative, so rows can be walked upward
        // from top.
        const uint32_t* row = top + ptrdiff_t(y) * rowStride;
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t alpha = row[x] >> 24;
            anyNonZero |= alpha != 0;
            anyBelowOpaque |= alpha != 255;
        }
    }
    // hasAlpha is assigned only when the stored alpha is kept. Stored alpha that is 255 everywhere
    // yields false.
    if (anyNonZero) hasAlpha = anyBelowOpaque;
    return anyNonZero;
}

void applyColorKey(uint32_t* top, ptrdiff_t rowStride, uint32_t width, uint32_t height,
                   int32_t colorKey, bool& hasAlpha)
{
    // A colorKey of -1 turns matching off, so every pixel becomes opaque.
    const bool keyed = colorKey >= 0;
    const uint32_t key = uint32_t(colorKey) & 0x00FFFFFF;
    for (uint32_t y = 0; y < height; ++y) {
        uint32_t* row = top + ptrdiff_t(y) * rowStride;
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t color = row[x] & 0x00FFFFFF;
            const bool match = keyed && color == key;
            hasAlpha |= match;
            // A key-coloured pixel keeps its colour at alpha 0, and every other pixel gets alpha
            // 255.
            row[x] = match ? color : (color | 0xFF000000u);
        }
    }
}

}  // namespace

void settleAlpha(const DibHeader& header, uint32_t* top, ptrdiff_t rowStride, int32_t colorKey,
                 bool& hasAlpha)
{
    // Reset first, because applyColorKey only ORs into hasAlpha.
    hasAlpha = false;
    const uint32_t width = uint32_t(header.m_infoHeader.m_width);
    const uint32_t height = uint32_t(header.m_infoHeader.m_height);
    // Short-circuit order matters here. applyColorKey runs for DIBs without an alpha channel and
    // for those whose stored alpha is 0 everywhere; the latter are then treated like the rest.
    if (hasAlphaChannel(header) && keepStoredAlpha(top, rowStride, width, height, hasAlpha)) return;
    applyColorKey(top, rowStride, width, height, colorKey, hasAlpha);
}

}  // namespace s::image::bmp
