#include "image/bmp/win/Bitmap.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "image/bmp/EncodeSetting.h"
#include "image/bmp/RowConverter.h"
#include "image/bmp/win/BitmapFromImage.h"
#include "image/filters/reduction/Quantizer.h"
#include "image/win/BufferedImage.h"
#include "image/win/BufferedImageSet.h"
#include "io/IInputStream.h"
#include "io/StreamReading.h"
#include "thread/Pooled.h"

namespace s::image::bmp::win {

using s::image::filters::reduction::Quantizer;
using s::image::win::BufferedImage;
using s::image::win::BufferedImageSet;
using s::thread::Pooled;

namespace {

// Rows are written in bands of about this many bytes: few system calls, and
// a band that stays in the cache while it is filled.
constexpr size_t kBandBytes = size_t(1) << 18;

// The picture on an opaque background, as a new pooled image.
BufferedImage* flattened(const BufferedImage& image, uint32_t background)
{
    BufferedImage* canvas = BufferedImage::createImage(image.width(), image.height());
    if (!canvas)
        return nullptr;
    const uint32_t opaque = 0xFF000000u | background;
    for (int32_t y = 0; y < canvas->height(); ++y) {
        const uint32_t* in = image.row(y);
        uint32_t* out = canvas->row(y);
        for (int32_t x = 0; x < canvas->width(); ++x)
            out[x] = flattenedPixel(in[x], opaque);
    }
    canvas->setHasAlpha(false);
    return canvas;
}

struct QuantizedRows {
    const Quantizer* quantizer;
    s::image::filters::reduction::NearestColor* nearest;
};

// The quantizer's mapping, with its search done by the cell lists: opaque
// pixels get the nearest entry (a run of one colour is searched once), any
// other pixel what the quantizer itself gives it.
void mapRowThroughQuantizer(void* context, const uint32_t* pixels, uint32_t width, uint8_t* indexes)
{
    const auto* rows = static_cast<const QuantizedRows*>(context);
    if (rows->nearest->colorCount() == 0) {
        rows->quantizer->mapRow(pixels, static_cast<int>(width), indexes, 8);
        return;
    }
    uint32_t x = 0;
    while (x < width) {
        if (pixels[x] < 0xFF000000u) {
            rows->quantizer->mapRow(&pixels[x], 1, &indexes[x], 8);
            ++x;
            continue;
        }
        uint32_t end = x + 1;
        while (end < width && pixels[end] >= 0xFF000000u)
            ++end;
        rows->nearest->indexRow(pixels + x, end - x, indexes + x);
        x = end;
    }
}

// A file whose headers and colour table end within this many bytes is read
// as a stream.
constexpr size_t kStreamedHeaderBytes = size_t(1) << 16;

// Reads up to count bytes, less only where the stream ends or fails.
size_t readUpTo(s::io::IInputStream& in, uint8_t* into, size_t count)
{
    size_t got = 0;
    while (got < count) {
        const size_t left = count - got;
        uint32_t done = 0;
        if (!in.read(into + got, left < (1u << 30) ? uint32_t(left) : (1u << 30), &done) || done == 0)
            break;
        got += done;
    }
    return got;
}

// The standard layout of a 32-bit pixel with alpha: what an alpha mask is
// written as, whatever masks the source had.
constexpr ColorMasks kArgbMasks = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u};

}  // namespace

Bitmap::~Bitmap()
{
    dropEncodeSource();
}

void Bitmap::reset()
{
    dropEncodeSource();
    if (m_picture)
        m_picture->release();
    m_picture = nullptr;
    m_dib = Dib();
    dropFile();
    m_source = PixelSource();
    m_colorKey = -1;
    m_lastFault = Fault::kNone;
}

void Bitmap::dropEncodeSource()
{
    m_borrowed = nullptr;
    m_rowMode = RowMode::kAsIs;
    m_background = 0;
    if (m_quantizer)
        m_quantizer->release();
    m_quantizer = nullptr;
    if (m_prepared)
        m_prepared->release();
    m_prepared = nullptr;
    m_nearest = s::image::filters::reduction::NearestColor();
}

void Bitmap::releasePixels()
{
    dropEncodeSource();
    if (m_picture)
        m_picture->release();
    m_picture = nullptr;
    m_dib.m_bits.reset();
    m_dib.m_bitsSize = 0;
    dropFile();
}

uint8_t* Bitmap::row(int32_t y) const
{
    if (!materialize())
        return nullptr;
    return m_dib.m_bits.get() + static_cast<size_t>(height() - 1 - y) * m_dib.m_header.m_stride;
}

bool Bitmap::createBitmap(int32_t w, int32_t h, int32_t bitCount)
{
    reset();
    if (!s::image::bmp::createHeader(w, h, static_cast<uint32_t>(bitCount), m_dib.m_header, m_lastFault))
        return false;
    const size_t size = bitsSize(m_dib.m_header);
    if (size == 0)
        return true;
    m_dib.m_bits.reset(s::platform::allocateZeroed(size));
    if (!m_dib.m_bits) {
        m_dib = Dib();
        m_lastFault = Fault::kOutOfMemory;
        return false;
    }
    m_dib.m_bitsSize = size;
    return true;
}

// --- Reading ------------------------------------------------------------------

// The rest of the stream, read in one piece when its length is known (no
// growing buffer to copy), else as it comes.
bool Bitmap::readFile(s::io::IInputStream& in)
{
    dropFile();
    const int64_t start = in.position();
    int64_t end = -1;
    if (start >= 0 && in.seekFromEnd(0))
        end = in.position();
    if (end < start || !in.seek(start))
        return readUnsizedFile(in);
    const uint64_t length = static_cast<uint64_t>(end - start);
    if (length > kMaxFileBytes)
        return false;
    m_file = s::platform::makeZeroed(static_cast<size_t>(length));
    if (!m_file)
        return false;
    size_t got = 0;
    while (got < length) {
        const size_t left = static_cast<size_t>(length) - got;
        uint32_t done = 0;
        if (!in.read(m_file.get() + got, left < (1u << 30) ? uint32_t(left) : (1u << 30), &done)) {
            dropFile();
            return false;
        }
        if (done == 0)
            break;
        got += done;
    }
    // A file that shrank while it was read is what was read.
    m_fileSize = got;
    return true;
}

// A stream that cannot tell its length is read in chunks, then kept as one
// block like any other file.
bool Bitmap::readUnsizedFile(s::io::IInputStream& in)
{
    std::vector<uint8_t> whole;
    if (!s::io::readWholeStream(in, whole, kMaxFileBytes))
        return false;
    m_file = s::platform::makeZeroed(whole.size());
    if (!m_file)
        return false;
    std::copy(whole.begin(), whole.end(), m_file.get());
    m_fileSize = whole.size();
    return true;
}

bool Bitmap::decodeBytes(bool withFileHeader)
{
    const uint8_t* data = m_file.get();
    const size_t size = m_fileSize;
    const bool parsed = withFileHeader ? parseHeaders(data, size, m_dib.m_header, m_source, m_lastFault)
                                       : parseBodyHeaders(data, size, m_dib.m_header, m_source, m_lastFault);
    if (!parsed) {
        // Why the headers were refused outlives the emptied object.
        const Fault why = m_lastFault;
        reset();
        m_lastFault = why;
        return false;
    }
    m_lastFault = Fault::kNone;
    if (m_source.m_compression == kBiRle8) {
        // Whether the codes hold the whole picture is known only by running
        // them: they are expanded now, each index straight to its colour in
        // the picture toImageSet hands over, and the file is let go.
        if (!expandRuns()) {
            const Fault why = m_lastFault;
            reset();
            m_lastFault = why;
            return false;
        }
        dropFile();
    } else if (m_source.m_compression == kBiRle4) {
        // Whether the codes hold the whole picture is known only by running
        // them: they are expanded now, at one byte a pixel at most, and the
        // file is let go.
        const Fault parseFault = m_lastFault;
        if (!materialize()) {
            const Fault why = m_lastFault;
            reset();
            m_lastFault = why == Fault::kNone ? parseFault : why;
            return false;
        }
        dropFile();
    } else {
        const uint64_t need = uint64_t(m_dib.m_header.m_stride) * uint32_t(height());
        if (uint64_t(size - m_source.m_offset) < need)
            m_lastFault = Fault::kTruncatedPixels;
    }
    // A picture cut short is kept (its missing rows are zero) but reported.
    return m_lastFault != Fault::kTruncatedPixels;
}

// The headers are parsed from the first bytes; when they give all the
// answers the whole file would give (everything they state lies within those
// bytes) and the rows are uncompressed, the rows are read from the stream.
// Otherwise streamed is false, the stream is back where it was, and the
// whole file is read instead.
bool Bitmap::decodeStreaming(s::io::IInputStream& in, bool& streamed)
{
    streamed = false;
    const int64_t start = in.position();
    if (start < 0 || !in.seekFromEnd(0))
        return false;
    const int64_t end = in.position();
    if (end < start || !in.seek(start))
        return false;
    const uint64_t length = uint64_t(end - start);
    if (length > kMaxFileBytes)
        return false;
    std::vector<uint8_t> head(length < kStreamedHeaderBytes ? size_t(length) : kStreamedHeaderBytes);
    head.resize(readUpTo(in, head.data(), head.size()));
    const bool parsed = parseHeaders(head.data(), head.size(), m_dib.m_header, m_source, m_lastFault);
    const bool plain = m_source.m_compression != kBiRle8 && m_source.m_compression != kBiRle4;
    if (!parsed || !plain || !in.seek(start + int64_t(m_source.m_offset))) {
        m_dib = Dib();
        m_source = PixelSource();
        m_lastFault = Fault::kNone;
        in.seek(start);
        return false;
    }
    streamed = true;
    return streamRows(in);
}

bool Bitmap::streamRows(s::io::IInputStream& in)
{
    m_picture = BufferedImage::createImage(width(), height());
    if (!m_picture) {
        reset();
        m_lastFault = Fault::kOutOfMemory;
        return false;
    }
    const size_t stride = m_dib.m_header.m_stride;
    const size_t bandRows = stride >= kBandBytes ? 1 : kBandBytes / stride;
    std::vector<uint8_t> band(bandRows * stride);
    const RowConverter converter(m_dib.m_header, m_colorKey);
    const int32_t h = height();
    bool truncated = false;
    for (int32_t i = 0; i < h;) {
        const size_t rows = std::min<size_t>(bandRows, size_t(h - i));
        const size_t want = rows * stride;
        const size_t got = truncated ? 0 : readUpTo(in, band.data(), want);
        if (got < want) {
            // Rows the file does not hold read as zero bytes would.
            std::memset(band.data() + got, 0, want - got);
            truncated = true;
        }
        for (size_t k = 0; k < rows; ++k, ++i) {
            // The file's row i is picture row h - 1 - i, or row i top-down.
            const int32_t y = m_source.m_topDown ? i : h - 1 - i;
            converter.convert(band.data() + k * stride, m_picture->row(y));
        }
    }
    bool hasAlpha = false;
    if (!converter.isFinal()) {
        const ptrdiff_t rowStride = -static_cast<ptrdiff_t>(m_picture->capacityWidth());
        settleAlpha(m_dib.m_header, m_picture->row(0), rowStride, m_colorKey, hasAlpha);
    }
    m_picture->setHasAlpha(hasAlpha);
    // A picture cut short is kept (its missing rows read as zero) but reported.
    m_lastFault = truncated ? Fault::kTruncatedPixels : Fault::kNone;
    return !truncated;
}

bool Bitmap::expandRuns()
{
    m_picture = BufferedImage::createImage(width(), height());
    if (!m_picture) {
        m_lastFault = Fault::kOutOfMemory;
        return false;
    }
    bool hasAlpha = false;
    const ptrdiff_t rowStride = -static_cast<ptrdiff_t>(m_picture->capacityWidth());
    if (!readArgb(m_file.get(), m_fileSize, m_dib.m_header, m_source, m_picture->row(0), rowStride, m_colorKey, hasAlpha, m_lastFault))
        return false;
    m_picture->setHasAlpha(hasAlpha);
    return true;
}

bool Bitmap::decode(s::io::IInputStream& in)
{
    reset();
    bool streamed = false;
    const bool decoded = decodeStreaming(in, streamed);
    if (streamed)
        return decoded;
    if (!readFile(in)) {
        reset();
        m_lastFault = Fault::kTooLarge;
        return false;
    }
    const bool withFileHeader = true;
    return decodeBytes(withFileHeader);
}

bool Bitmap::decodeBody(s::io::IInputStream& in)
{
    reset();
    if (!readFile(in)) {
        reset();
        m_lastFault = Fault::kTooLarge;
        return false;
    }
    const bool withFileHeader = false;
    return decodeBytes(withFileHeader);
}

BufferedImageSet* Bitmap::toImageSet(int32_t)
{
    if (!m_picture)
        return IEncodedImage::toImageSet(0);
    // The picture is handed over whole, not copied: a decode is read once.
    Pooled<BufferedImageSet> set(BufferedImageSet::take());
    set->add(m_picture, bitCount(), 0, 0);
    m_picture = nullptr;
    return set.take();
}

BufferedImage* Bitmap::toImage(int32_t, BufferedImage* destination)
{
    if (!hasPicture() || width() <= 0 || height() <= 0)
        return nullptr;
    if (m_picture)
        return m_picture->copyTo(destination);
    // A picture made for encoding has no file to read from: its rows first.
    if (m_fileSize == 0 && !materialize())
        return nullptr;
    BufferedImage* image = destination;
    if (image) {
        image->setSize(0, 0);
        if (!image->reserve(width(), height()))
            return nullptr;
        image->setSize(width(), height());
    } else {
        image = BufferedImage::createImage(width(), height());
        if (!image)
            return nullptr;
    }
    bool hasAlpha = false;
    const ptrdiff_t rowStride = -static_cast<ptrdiff_t>(image->capacityWidth());
    bool converted = false;
    if (m_dib.m_bits) {
        converted = toArgb(m_dib.m_header, m_dib.m_bits.get(), m_dib.m_bitsSize, image->row(0), rowStride, m_colorKey, hasAlpha);
    } else {
        Fault fault = Fault::kNone;
        converted = readArgb(m_file.get(), m_fileSize, m_dib.m_header, m_source, image->row(0), rowStride, m_colorKey, hasAlpha, fault);
    }
    if (!converted) {
        if (!destination)
            image->release();
        return nullptr;
    }
    image->setHasAlpha(hasAlpha);
    return image;
}

bool Bitmap::materialize() const
{
    if (m_dib.m_bits)
        return true;
    if (m_fileSize == 0 && !m_borrowed)
        return false;
    const size_t size = bitsSize(m_dib.m_header);
    if (size == 0)
        return false;
    s::platform::ZeroedBytes bits(s::platform::allocateZeroed(size));
    if (!bits) {
        m_lastFault = Fault::kOutOfMemory;
        return false;
    }
    if (!fillRows(bits.get()))
        return false;
    m_dib.m_bits = std::move(bits);
    m_dib.m_bitsSize = size;
    return true;
}

bool Bitmap::fillRows(uint8_t* bits) const
{
    const size_t size = bitsSize(m_dib.m_header);
    if (!m_borrowed) {
        Fault fault = Fault::kNone;
        const bool read = readPixels(m_file.get(), m_fileSize, m_dib.m_header, m_source, bits, size, fault);
        if (!read || fault == Fault::kTruncatedPixels)
            m_lastFault = fault;
        return read;
    }
    QuantizedRows rows{m_quantizer, &m_nearest};
    PaletteMapping palette;
    palette.m_mapRow = &mapRowThroughQuantizer;
    palette.m_context = &rows;
    RowStorer storer(m_dib.m_header, &palette);
    std::vector<uint32_t> scratch(static_cast<size_t>(width()));
    for (int32_t y = 0; y < height(); ++y)
        storer.store(preparedRow(y, scratch.data()), bits + static_cast<size_t>(height() - 1 - y) * m_dib.m_header.m_stride);
    return storer.ok();
}

// --- Writing ------------------------------------------------------------------

const uint32_t* Bitmap::preparedRow(int32_t y, uint32_t* scratch) const
{
    const BufferedImage& image = m_prepared ? *m_prepared : *m_borrowed;
    const uint32_t* in = image.row(y);
    const int32_t w = width();
    switch (m_rowMode) {
    case RowMode::kAsIs:
        return in;
    case RowMode::kTransparentColor:
        for (int32_t x = 0; x < w; ++x)
            scratch[x] = in[x] < 0x01000000u ? m_background : in[x];
        return scratch;
    case RowMode::kFlatten:
        break;
    }
    // Most rows are opaque throughout, and an opaque pixel shows as it is.
    uint32_t all = 0xFFFFFFFFu;
    for (int32_t x = 0; x < w; ++x)
        all &= in[x];
    if (all >= 0xFF000000u)
        return in;
    const uint32_t opaque = 0xFF000000u | m_background;
    for (int32_t x = 0; x < w; ++x) {
        const uint32_t p = in[x];
        scratch[x] = p >= 0xFF000000u ? p : flattenedPixel(p, opaque);
    }
    return scratch;
}

bool Bitmap::writeRows(s::io::IOutputStream& out)
{
    const size_t stride = m_dib.m_header.m_stride;
    const size_t bandRows = stride >= kBandBytes ? 1 : kBandBytes / stride;
    std::vector<uint8_t> band(bandRows * stride);
    std::vector<uint32_t> scratch(static_cast<size_t>(width()));
    QuantizedRows rows{m_quantizer, &m_nearest};
    PaletteMapping palette;
    palette.m_mapRow = &mapRowThroughQuantizer;
    palette.m_context = &rows;
    RowStorer storer(m_dib.m_header, &palette);
    if (!storer.ok()) {
        m_lastFault = Fault::kBadArgument;
        return false;
    }
    size_t filled = 0;
    // Bottom row first, as the file stores them.
    for (int32_t y = height() - 1; y >= 0; --y) {
        const uint32_t* in = preparedRow(y, scratch.data());
        storer.store(in, band.data() + filled * stride);
        if (++filled == bandRows || y == 0) {
            if (!s::io::writeAll(out, band.data(), filled * stride))
                return false;
            // Padding and the bits of indexed rows are ORed into zero bytes.
            std::memset(band.data(), 0, filled * stride);
            filled = 0;
        }
    }
    return true;
}

bool Bitmap::writeFile(s::io::IOutputStream& out, bool withFileHeader)
{
    std::vector<uint8_t> head;
    if (!hasPicture() || !encodeHeaders(m_dib.m_header, withFileHeader, head, m_lastFault))
        return false;
    if (!s::io::writeAll(out, head.data(), head.size()))
        return false;
    // A picture given to encodeImage is converted as it goes out; any other
    // goes out from its rows, bottom row first as stored.
    if (m_borrowed && !m_dib.m_bits)
        return writeRows(out);
    if (!materialize())
        return false;
    return s::io::writeAll(out, m_dib.m_bits.get(), bitsSize(m_dib.m_header));
}

bool Bitmap::encode(s::io::IOutputStream& out)
{
    const bool withFileHeader = true;
    return writeFile(out, withFileHeader);
}

bool Bitmap::encodeBody(s::io::IOutputStream& out)
{
    const bool withFileHeader = false;
    return writeFile(out, withFileHeader);
}

bool Bitmap::prepareQuantizer(const BufferedImage& image)
{
    const int32_t bitDepth = bitCount();
    m_quantizer = Quantizer::take();
    const ptrdiff_t rowStride = -static_cast<ptrdiff_t>(image.capacityWidth());
    if (!m_quantizer->quantize(image.row(0), image.width(), image.height(), rowStride, 1 << bitDepth))
        return false;
    PaletteMapping palette;
    palette.m_colors = m_quantizer->palette();
    palette.m_colorCount = static_cast<uint32_t>(m_quantizer->colorCount());
    setPalette(m_dib.m_header, palette);
    m_nearest.setPalette(m_quantizer->palette(), m_quantizer->colorCount(), uint64_t(image.width()) * uint64_t(image.height()));
    return true;
}

bool Bitmap::encodeBorrowed(const BufferedImage& image, bool keepAlpha, bool keepTransparency, uint32_t background)
{
    m_background = background;
    if (keepAlpha && keepTransparency)
        m_rowMode = image.hasAlpha() ? RowMode::kTransparentColor : RowMode::kAsIs;
    else
        m_rowMode = RowMode::kFlatten;
    if (bitCount() <= 8) {
        // The palette is made from the picture as it shows over the background.
        if (image.hasAlpha() || image.anyBelowOpaque()) {
            m_prepared = flattened(image, background);
            if (!m_prepared) {
                m_lastFault = Fault::kOutOfMemory;
                return false;
            }
        }
        m_rowMode = RowMode::kAsIs;
        if (!prepareQuantizer(m_prepared ? *m_prepared : image)) {
            m_lastFault = Fault::kOutOfMemory;
            return false;
        }
    }
    m_borrowed = &image;
    return true;
}

bool Bitmap::encodeImage(const BufferedImage& image, int32_t bitDepth, bool keepTransparency, uint8_t red, uint8_t green, uint8_t blue)
{
    reset();
    const uint32_t background = (static_cast<uint32_t>(red) << 16) | (static_cast<uint32_t>(green) << 8) | blue;
    if (!s::image::bmp::createHeader(image.width(), image.height(), static_cast<uint32_t>(bitDepth), m_dib.m_header, m_lastFault))
        return false;
    if (image.width() <= 0 || image.height() <= 0) {
        m_lastFault = Fault::kEmptyPicture;
        return false;
    }
    const bool keepAlpha = bitDepth == 32;
    if (encodeBorrowed(image, keepAlpha, keepTransparency, background))
        return true;
    const Fault why = m_lastFault;
    reset();
    m_lastFault = why;
    return false;
}

bool Bitmap::encodeFields(const BufferedImage& image, int32_t bitDepth, const ColorMasks& masks, bool keepTransparency, uint8_t red, uint8_t green, uint8_t blue)
{
    reset();
    const uint32_t background = (static_cast<uint32_t>(red) << 16) | (static_cast<uint32_t>(green) << 8) | blue;
    if (!createFieldsHeader(image.width(), image.height(), static_cast<uint32_t>(bitDepth), masks, m_dib.m_header, m_lastFault))
        return false;
    if (image.width() <= 0 || image.height() <= 0) {
        m_lastFault = Fault::kEmptyPicture;
        return false;
    }
    const bool keepAlpha = masks.m_alpha != 0;
    return encodeBorrowed(image, keepAlpha, keepTransparency, background);
}

s::image::IEncodedImage* Bitmap::reencodeSet(BufferedImageSet& set)
{
    BufferedImage* primary = set.primary();
    return primary ? reencodeImage(*primary) : nullptr;
}

s::image::IEncodedImage* Bitmap::reencodeImage(const BufferedImage& image)
{
    Pooled<EncodeSetting> setting(EncodeSetting::take());
    setting->setKeepTransparency(true);
    setting->setBitDepth(bitCount());
    // The source's channel layout is kept: an alpha mask is written as a
    // 32-bit picture with one, 16-bit bit fields with their own masks.
    const DibHeader& header = m_dib.m_header;
    if (header.m_alphaMask != 0) {
        setting->setBitDepth(32);
        setting->setMasks(kArgbMasks);
    } else if (header.m_infoHeader.m_compression == kBiBitfields && bitCount() == 16) {
        setting->setMasks(colorMasks(header));
    }
    return setting->toEncoded(image);
}

}  // namespace s::image::bmp::win
