#pragma once
#include <cstdint>
#include <vector>

#include "platform/ZeroedMemory.h"

#include "image/bmp/BmpFormat.h"
#include "image/bmp/IBitmap.h"
#include "image/filters/reduction/NearestColor.h"
#include "thread/PooledBy.h"

namespace s::image::filters::reduction {
class Quantizer;
}

namespace s::image::bmp::win {

// A Windows bitmap file: its headers and colour table as the file has them
// (normalised to a 40-byte header) and its pixels at the file's own depth.
// Reads 1/4/8/16/24/32-bit files, BI_RGB, bit fields with or without an
// alpha mask, RLE8/RLE4, top-down and OS/2 core headers; writes uncompressed
// bottom-up files at 1, 4, 8, 16, 24 or 32 bits, with bit fields when asked.
//
// An uncompressed file whose headers lie in its first 64 KiB is decoded as
// it is read: its rows go a band at a time from the stream into a picture,
// which toImageSet hands over. An RLE8 file is read whole and its codes are
// expanded into such a picture at once. Neither keeps rows at the file's
// depth (bits() and row() give null). Any other file keeps its bytes (RLE4:
// its expanded rows), and toImage converts the rows from them. A picture given to encodeImage is kept by
// reference, and encode converts its rows as it writes them. None of them
// holds a second whole picture: the rows at the file's depth are made only
// when bits() or row() asks for them.
class Bitmap : public IBitmap, public s::thread::PooledBy<Bitmap> {
public:
    // Largest file read into memory: the biggest picture the image model
    // accepts at 32 bits, plus headers.
    static constexpr uint64_t kMaxFileBytes = (uint64_t(1) << 30) + (uint64_t(1) << 20);

    Bitmap() = default;
    ~Bitmap() override;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    const char16_t* className() const override { return u"s_image_bmp_win_Bitmap"; }
    s::base::IObject* newInstance() const override { return take(); }
    void reset() override;

    int32_t width() const override { return m_dib.m_header.m_infoHeader.m_width; }
    int32_t height() const override { return m_dib.m_header.m_infoHeader.m_height; }
    const char16_t* fileExtension() const override { return u".bmp"; }
    s::image::win::BufferedImage* toImage(int32_t index, s::image::win::BufferedImage* destination) override;
    bool encode(s::io::IOutputStream& out) override;
    bool decode(s::io::IInputStream& in) override;
    int32_t bitDepthAt(int32_t) const override { return bitCount(); }
    // Nothing was decoded (an empty picture counts as none).
    int32_t imageCount() const override { return hasPicture() ? 1 : 0; }
    // The decoded picture itself when the file was read as a stream.
    s::image::win::BufferedImageSet* toImageSet(int32_t flags) override;
    // The file's bytes and rows go; the header a re-encode needs stays.
    void releasePixels() override;
    s::image::IEncodedImage* reencodeSet(s::image::win::BufferedImageSet& set) override;
    s::image::IEncodedImage* reencodeImage(const s::image::win::BufferedImage& image) override;

    bool createBitmap(int32_t width, int32_t height, int32_t bitCount) override;
    int32_t bitCount() const override { return m_dib.m_header.m_infoHeader.m_bitCount; }
    int32_t stride() const override { return static_cast<int32_t>(m_dib.m_header.m_stride); }
    bool hasAlphaChannel() const override { return s::image::bmp::hasAlphaChannel(m_dib.m_header); }
    bool hasColorTable() const override { return m_dib.m_header.m_colorCount != 0; }
    int32_t colorCount() const override { return static_cast<int32_t>(m_dib.m_header.m_colorCount); }
    int32_t colorTableBytes() const override { return static_cast<int32_t>(m_dib.m_header.m_colorTableBytes); }
    const uint32_t* colorTable() const override { return m_dib.m_header.m_colorTable; }
    uint8_t* row(int32_t y) const override;
    uint8_t* bits() const override { return materialize() ? m_dib.m_bits.get() : nullptr; }
    bool hasColorKey() const override { return m_colorKey != -1; }
    void setColorKey(uint8_t red, uint8_t green, uint8_t blue) override { m_colorKey = (red << 16) | (green << 8) | blue; }
    bool encodeBody(s::io::IOutputStream& out) override;
    bool decodeBody(s::io::IInputStream& in) override;
    // Keeps the image by reference: it must stay as it is until encode.
    bool encodeImage(const s::image::win::BufferedImage& image, int32_t bitDepth, bool keepTransparency, uint8_t red, uint8_t green, uint8_t blue) override;
    // The same at 16 or 32 bits with bit fields: each channel's top bits in
    // its mask. With an alpha mask (32 bits) and keepTransparency the alpha
    // is kept, as at 32 bits without masks; otherwise the picture is
    // composed over the background.
    bool encodeFields(const s::image::win::BufferedImage& image, int32_t bitDepth, const ColorMasks& masks, bool keepTransparency, uint8_t red, uint8_t green, uint8_t blue);

    const DibHeader& header() const { return m_dib.m_header; }
    // Why the last decode or encode failed (or kTruncatedPixels for a
    // picture read in part).
    Fault lastFault() const { return m_lastFault; }
    s::image::Failure failure() const override;

private:
    // How encode prepares each row of a borrowed picture before storing it.
    enum class RowMode : uint8_t {
        kAsIs,              // 32 bits, alpha as the picture has it
        kTransparentColor,  // 32 bits: fully transparent pixels take the background colour
        kFlatten,           // composed over the opaque background
    };

    bool hasPicture() const { return m_dib.m_bits || m_fileSize != 0 || m_borrowed || m_picture; }
    bool decodeBytes(bool withFileHeader);
    bool decodeStreaming(s::io::IInputStream& in, bool& streamed);
    bool streamRows(s::io::IInputStream& in);
    // An RLE8 file's codes expanded into a new picture (m_picture); false
    // with m_lastFault set when they are damaged.
    bool expandRuns();
    bool readFile(s::io::IInputStream& in);
    bool readUnsizedFile(s::io::IInputStream& in);
    bool encodeBorrowed(const s::image::win::BufferedImage& image, bool keepAlpha, bool keepTransparency, uint32_t background);
    bool prepareQuantizer(const s::image::win::BufferedImage& image);
    bool writeFile(s::io::IOutputStream& out, bool withFileHeader);
    bool writeRows(s::io::IOutputStream& out);
    // Row y of the picture being encoded as it is stored: as it is, or
    // prepared in scratch (width pixels).
    const uint32_t* preparedRow(int32_t y, uint32_t* scratch) const;
    // Makes m_dib.m_bits from the file's bytes or the borrowed picture.
    bool materialize() const;
    bool fillRows(uint8_t* bits) const;
    void dropEncodeSource();

    mutable Dib m_dib;
    // The decoded file, while its pixels have not been released.
    // The whole file, when its rows are not read from the stream as they
    // go. Fresh pages from the system, so reading it in is one pass over
    // them rather than a fill followed by a copy.
    s::platform::ZeroedBytes m_file;
    size_t m_fileSize = 0;
    void dropFile() { m_file.reset(); m_fileSize = 0; }
    // The picture a streamed decode made (owned).
    s::image::win::BufferedImage* m_picture = nullptr;
    PixelSource m_source;
    int32_t m_colorKey = -1;
    // What encode writes from: not owned.
    const s::image::win::BufferedImage* m_borrowed = nullptr;
    RowMode m_rowMode = RowMode::kAsIs;
    uint32_t m_background = 0;
    // For 1, 4 and 8 bits: the palette's maker (owned) and, when the picture
    // had to be composed over the background first, that copy (owned).
    s::image::filters::reduction::Quantizer* m_quantizer = nullptr;
    s::image::win::BufferedImage* m_prepared = nullptr;
    // The quantizer's palette, searched a cell at a time.
    mutable s::image::filters::reduction::NearestColor m_nearest;
    mutable Fault m_lastFault = Fault::kNone;
};

}  // namespace s::image::bmp::win
