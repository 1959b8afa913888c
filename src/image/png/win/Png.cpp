#include "image/png/win/Png.h"

#include <png.h>
#include <zlib.h>

#include <cstring>
#include <vector>

#include "image/bmp/win/Bitmap.h"
#include "image/bmp/win/BitmapFromImage.h"
#include "image/png/ChunkLengthGuard.h"
#include "image/png/EncodeSetting.h"
#include "image/png/FilteredScanlines.h"
#include "image/png/ParallelDeflate.h"
#include "image/win/BufferedImage.h"
#include "image/win/BufferedImageSet.h"
#include "io/IInputStream.h"
#include "io/IOutputStream.h"
#include "io/StreamReading.h"
#include "thread/Pooled.h"

// libpng reports a fatal error through its error function, which must not
// return; ours jumps back to the one function of each operation that called
// setjmp (runDecode, writeHead), and its caller destroys the library
// structures. No object with a destructor lives in any frame the jump
// crosses: the job records below are plain data owned by the caller.
// Messages are never printed.
//
// The image data is written without the library: it filters rows one at a
// time on one thread, where the picture's deflate is most of a conversion's
// time. The rows are filtered the same way here and deflated on every core,
// and the library writes everything around them.

namespace s::image::png::win {

using s::image::bmp::win::Bitmap;
using s::image::win::BufferedImage;
using s::image::win::BufferedImageSet;

namespace {

// The most image data the library asks for at once. A stream that ends
// inside such a request loses its bytes, so a short one keeps more rows of
// a cut file.
constexpr size_t kImageDataPiece = 4096;

const uint8_t kEndChunk[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};

struct DecodeJob {
    png_structp m_png;
    png_infop m_info;
    s::io::IInputStream* m_stream;  // not owned
    ChunkLengthGuard* m_guard;      // not owned
    ChunkList* m_chunks;            // not owned
    BufferedImage* m_picture;       // made by runDecode; the caller owns it
    Png::Fault m_fault;
    uint64_t m_rowsDone;
};

struct EncodeJob {
    png_structp m_png;
    png_infop m_info;
    s::io::IOutputStream* m_stream;  // not owned
    const ChunkList* m_chunks;       // not owned
    uint32_t m_width;
    uint32_t m_height;
    bool m_interlace;
    Png::Fault m_fault;
};

[[noreturn]] void onError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Exactly length bytes, or a library error: a stream that ends early must
// not leave the library reading a buffer that was never filled. (Our
// streams answer a read at the end with success and 0 bytes, so reading
// again until the bytes come would never end.) Every chunk header passes
// the guard before the library sees its length.
void onRead(png_structp png, png_bytep data, size_t length)
{
    auto* job = static_cast<DecodeJob*>(png_get_io_ptr(png));
    while (length > 0) {
        const uint32_t ask = length > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(length);
        uint32_t got = 0;
        if (!job->m_stream->read(data, ask, &got) || got == 0) {
            job->m_fault = Png::Fault::kEndOfStream;
            png_error(png, "end of stream");
        }
        if (!job->m_guard->accept(data, got)) {
            job->m_fault = Png::Fault::kChunkTooLarge;
            png_error(png, "chunk too large");
        }
        data += got;
        length -= got;
    }
}

// The chunks handed to us instead of the library's own handlers: kept when
// they are carried over, dropped otherwise. The library has already bounded
// the chunk's size.
int onChunk(png_structp png, png_unknown_chunkp chunk)
{
    // A critical chunk we do not know changes what the pixels mean: left
    // unhandled, it stops the decode.
    const bool critical = (chunk->name[0] & 0x20) == 0;
    if (critical)
        return 0;
    auto* job = static_cast<DecodeJob*>(png_get_user_chunk_ptr(png));
    const bool colourSource = (png_get_color_type(png, job->m_info) & PNG_COLOR_MASK_COLOR) != 0;
    if (ChunkList::isCarried(chunk->name, colourSource))
        job->m_chunks->add(chunk->name, chunk->data, chunk->size);
    return 1;  // handled: the library keeps nothing of it
}

void onWrite(png_structp png, png_bytep data, size_t length)
{
    auto* job = static_cast<EncodeJob*>(png_get_io_ptr(png));
    if (!s::io::writeAll(*job->m_stream, data, length)) {
        job->m_fault = Png::Fault::kWriteFailed;
        png_error(png, "write failed");
    }
}

void onFlush(png_structp png)
{
    auto* job = static_cast<EncodeJob*>(png_get_io_ptr(png));
    if (!job->m_stream->flush()) {
        job->m_fault = Png::Fault::kWriteFailed;
        png_error(png, "flush failed");
    }
}

bool stop(DecodeJob& job, Png::Fault fault)
{
    job.m_fault = fault;
    return false;
}

// Every colour type and depth becomes 8-bit red, green, blue, alpha; the
// library then delivers it as blue, green, red, alpha, the order of the
// image model's 0xAARRGGBB pixels in memory.
void askForRgba(png_structp png, png_infop info, int colorType, int bitDepth)
{
    png_set_strip_16(png);  // 16-bit samples keep their high byte
    // Only samples below 8 bits are packed; the expansions below make all 8 bits.
    png_set_packing(png);
    png_set_packswap(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);  // opaque alpha where the file has none
    png_set_bgr(png);
}

void limitChunks(png_structp png, DecodeJob& job)
{
    // Checked by the library when it reads the header, before it sizes anything.
    png_set_user_limits(png, Png::kMaxSide, Png::kMaxSide);
    png_set_chunk_cache_max(png, Png::kMaxCachedChunks);
    // The library only warns about a chunk above this and then allocates it
    // anyway; the read guard refuses it first. This still bounds what it
    // inflates of compressed chunks.
    png_set_chunk_malloc_max(png, Png::kMaxChunkBytes);
    // The chunks carried over come to us as they are, compressed or not, so
    // the library never inflates a profile or a text for them.
    size_t count = 0;
    const uint8_t* carried = ChunkList::carriedTypes(&count);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_ALWAYS, carried, static_cast<int>(count));
    png_set_read_user_chunk_fn(png, &job, &onChunk);
}

// Returns through the jump buffer on a library error.
bool runDecode(DecodeJob& job)
{
    png_structp png = job.m_png;
    png_infop info = job.m_info;
    if (setjmp(png_jmpbuf(png)))
        return false;
    limitChunks(png, job);
    png_set_compression_buffer_size(png, kImageDataPiece);
    png_set_read_fn(png, &job, &onRead);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    if (static_cast<uint64_t>(width) * height > s::image::bmp::kMaxPixels)
        return stop(job, Png::Fault::kTooLarge);
    askForRgba(png, info, colorType, bitDepth);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // What the transformations promise; anything else would overrun a row.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4)
        return stop(job, Png::Fault::kLibrary);

    job.m_picture = BufferedImage::createImage(static_cast<int32_t>(width), static_cast<int32_t>(height));
    if (!job.m_picture)
        return stop(job, Png::Fault::kOutOfMemory);
    // Every row of every pass, as png_read_image does; the library fills in
    // the pixels of each pass and leaves the others as they are.
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, reinterpret_cast<png_bytep>(job.m_picture->row(static_cast<int32_t>(y))), nullptr);
            ++job.m_rowsDone;
        }
    }
    // Chunks after the image data are read for what they carry.
    png_read_end(png, info);
    return true;
}

// IHDR and the kept chunks; returns through the jump buffer on a library error.
bool writeHead(EncodeJob& job)
{
    png_structp png = job.m_png;
    png_infop info = job.m_info;
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, &job, &onWrite, &onFlush);
    png_set_IHDR(png, info, job.m_width, job.m_height, 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 job.m_interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // All of them before the image data, where the format wants the colour
    // and size chunks; text may stand anywhere.
    for (size_t i = 0; i < job.m_chunks->count(); ++i) {
        const ChunkList::Chunk& chunk = job.m_chunks->at(i);
        png_write_chunk(png, reinterpret_cast<png_const_bytep>(chunk.type),
                        reinterpret_cast<png_const_bytep>(chunk.data.data()), chunk.data.size());
    }
    return true;
}

// Image data chunks of at most Png::kIdatChunkBytes from the compressed stream.
class IdatWriter : public ParallelDeflate::ISink {
public:
    explicit IdatWriter(s::io::IOutputStream& out) : m_out(out) { m_buffer.reserve(Png::kIdatChunkBytes); }

    bool write(const uint8_t* data, size_t size) override
    {
        while (size > 0) {
            const size_t room = Png::kIdatChunkBytes - m_buffer.size();
            const size_t taken = size < room ? size : room;
            m_buffer.insert(m_buffer.end(), data, data + taken);
            data += taken;
            size -= taken;
            if (m_buffer.size() == Png::kIdatChunkBytes && !flush())
                return false;
        }
        return true;
    }

    bool flush()
    {
        if (m_buffer.empty())
            return true;
        const uint32_t length = static_cast<uint32_t>(m_buffer.size());
        uint8_t head[8] = {static_cast<uint8_t>(length >> 24), static_cast<uint8_t>(length >> 16),
                           static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length), 'I', 'D', 'A', 'T'};
        uLong crc = crc32(0, head + 4, 4);
        crc = crc32_z(crc, m_buffer.data(), m_buffer.size());
        const uint8_t tail[4] = {static_cast<uint8_t>(crc >> 24), static_cast<uint8_t>(crc >> 16),
                                 static_cast<uint8_t>(crc >> 8), static_cast<uint8_t>(crc)};
        const bool written = s::io::writeAll(m_out, head, 8) && s::io::writeAll(m_out, m_buffer.data(), m_buffer.size()) &&
                             s::io::writeAll(m_out, tail, 4);
        m_buffer.clear();
        return written;
    }

private:
    s::io::IOutputStream& m_out;
    std::vector<uint8_t> m_buffer;
};

// Rows as the encoder reads them: red, green, blue, alpha.
void storageRow(const void* owner, uint32_t y, uint8_t* rgba)
{
    const auto* storage = static_cast<const Bitmap*>(owner);
    const uint8_t* bgra = storage->row(static_cast<int32_t>(y));
    for (int32_t x = 0; x < storage->width(); ++x, bgra += 4, rgba += 4) {
        rgba[0] = bgra[2];
        rgba[1] = bgra[1];
        rgba[2] = bgra[0];
        rgba[3] = bgra[3];
    }
}

template <bool Opaque>
void pictureRow(const void* owner, uint32_t y, uint8_t* rgba)
{
    const auto* picture = static_cast<const BufferedImage*>(owner);
    const uint32_t* row = picture->row(static_cast<int32_t>(y));
    for (int32_t x = 0; x < picture->width(); ++x, rgba += 4) {
        const uint32_t p = row[x];
        rgba[0] = static_cast<uint8_t>(p >> 16);
        rgba[1] = static_cast<uint8_t>(p >> 8);
        rgba[2] = static_cast<uint8_t>(p);
        rgba[3] = Opaque ? 0xFF : static_cast<uint8_t>(p >> 24);
    }
}

}  // namespace

Png::Png() : m_storage(Bitmap::take())
{
    reset();
}

Png::~Png()
{
    // Destroyed, not given back: at exit the pools may already be gone.
    delete m_storage;
    delete m_picture;
}

void Png::reset()
{
    releasePixels();
    m_chunks.clear();
    m_interlace = false;
    m_fault = Fault::kNone;
}

const BufferedImage* Png::picture() const
{
    return m_picture ? m_picture : m_borrowed;
}

int32_t Png::width() const
{
    if (m_storage->bits())
        return m_storage->width();
    return picture() ? picture()->width() : 0;
}

int32_t Png::height() const
{
    if (m_storage->bits())
        return m_storage->height();
    return picture() ? picture()->height() : 0;
}

bool Png::materializeStorage() const
{
    if (m_storage->bits())
        return true;
    const BufferedImage* source = picture();
    if (!source || !m_storage->createBitmap(source->width(), source->height(), 32))
        return false;
    return s::image::bmp::win::copyImageRows(*source, *m_storage, -1);
}

int32_t Png::bytesPerRow() const
{
    return materializeStorage() ? m_storage->stride() : 0;
}

bool Png::createStorage(int32_t width, int32_t height)
{
    releasePixels();
    return m_storage->createBitmap(width, height, 32);
}

uint8_t* Png::row(int32_t y) const
{
    if (!materializeStorage() || y < 0 || y >= m_storage->height())
        return nullptr;
    return m_storage->row(y);
}

BufferedImage* Png::toImage(int32_t, BufferedImage* destination)
{
    if (!m_storage->bits()) {
        const BufferedImage* source = picture();
        return source ? source->copyTo(destination) : nullptr;
    }
    // The storage's blue, green, red, alpha bytes are the image model's pixels.
    const int32_t w = m_storage->width();
    const int32_t h = m_storage->height();
    BufferedImage* image = destination;
    if (image) {
        image->setSize(0, 0);
        if (!image->reserve(w, h))
            return nullptr;
        image->setSize(w, h);
    } else if (!(image = BufferedImage::createImage(w, h))) {
        return nullptr;
    }
    for (int32_t y = 0; y < h; ++y)
        std::memcpy(image->row(y), m_storage->row(y), size_t(w) * 4);
    // Alpha is the file's own, even when it is 0 everywhere: unlike a DIB's
    // fourth byte, a PNG's alpha is never unused.
    image->setHasAlpha(image->anyBelowOpaque());
    return image;
}

BufferedImageSet* Png::toImageSet(int32_t)
{
    if (!m_picture || m_storage->bits())
        return IEncodedImage::toImageSet(0);
    // The decoded picture is handed over whole, not copied.
    s::thread::Pooled<BufferedImageSet> set(BufferedImageSet::take());
    set->add(m_picture, 32, 0, 0);
    m_picture = nullptr;
    return set.take();
}

void Png::releasePixels()
{
    m_storage->reset();
    if (m_picture)
        m_picture->release();
    m_picture = nullptr;
    m_borrowed = nullptr;
}

bool Png::decode(s::io::IInputStream& in)
{
    reset();
    ChunkLengthGuard guard(kMaxChunkBytes);
    DecodeJob job{};
    job.m_stream = &in;
    job.m_guard = &guard;
    job.m_chunks = &m_chunks;
    job.m_fault = Fault::kLibrary;  // what a jump back means unless a callback says more
    job.m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &onError, &onWarning);
    if (!job.m_png) {
        m_fault = Fault::kOutOfMemory;
        return false;
    }
    job.m_info = png_create_info_struct(job.m_png);
    if (!job.m_info)
        job.m_fault = Fault::kOutOfMemory;
    const bool decoded = job.m_info && runDecode(job);
    png_destroy_read_struct(&job.m_png, &job.m_info, nullptr);
    m_fault = decoded ? Fault::kNone : job.m_fault;
    m_picture = job.m_picture;
    // A fatal error before the first row leaves no picture at all; after it,
    // the rows not reached stay transparent black and the picture is kept.
    if (m_picture && job.m_rowsDone == 0) {
        m_picture->release();
        m_picture = nullptr;
    }
    if (m_picture)
        m_picture->setHasAlpha(m_picture->anyBelowOpaque());
    return decoded;
}

bool Png::encode(s::io::IOutputStream& out)
{
    if (width() <= 0 || height() <= 0) {
        m_fault = Fault::kNothingToWrite;
        return false;
    }
    EncodeJob job{};
    job.m_stream = &out;
    job.m_chunks = &m_chunks;
    job.m_width = static_cast<uint32_t>(width());
    job.m_height = static_cast<uint32_t>(height());
    job.m_interlace = m_interlace;
    job.m_fault = Fault::kLibrary;
    job.m_png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &onError, &onWarning);
    if (!job.m_png) {
        m_fault = Fault::kOutOfMemory;
        return false;
    }
    job.m_info = png_create_info_struct(job.m_png);
    if (!job.m_info)
        job.m_fault = Fault::kOutOfMemory;
    const bool head = job.m_info && writeHead(job);
    png_destroy_write_struct(&job.m_png, &job.m_info);
    if (!head) {
        m_fault = job.m_fault;
        return false;
    }
    m_fault = Fault::kNone;
    if (!writeImageData(out))
        return false;
    if (!s::io::writeAll(out, kEndChunk, sizeof kEndChunk) || !out.flush()) {
        m_fault = Fault::kWriteFailed;
        return false;
    }
    return true;
}

bool Png::writeImageData(s::io::IOutputStream& out)
{
    FilteredScanlines::RowReader reader = &storageRow;
    const void* owner = m_storage;
    if (!m_storage->bits()) {
        owner = picture();
        reader = picture()->hasAlpha() ? &pictureRow<false> : &pictureRow<true>;
    }
    const FilteredScanlines scanlines(static_cast<uint32_t>(width()), static_cast<uint32_t>(height()), m_interlace,
                                      reader, owner);
    // The library's defaults for filtered image data.
    const uint32_t everyCore = 0;
    ParallelDeflate deflater(Z_DEFAULT_COMPRESSION, Z_FILTERED, everyCore);
    IdatWriter idat(out);
    if (!deflater.run(scanlines, idat) || !idat.flush()) {
        const bool sinkFailed = deflater.lastFault() == ParallelDeflate::Fault::kSink ||
                                deflater.lastFault() == ParallelDeflate::Fault::kNone;
        m_fault = sinkFailed ? Fault::kWriteFailed : Fault::kOutOfMemory;
        return false;
    }
    return true;
}

bool Png::encodeImage(const BufferedImage& image, bool interlace, bool keepTransparency, int32_t red, int32_t green, int32_t blue)
{
    releasePixels();
    setInterlace(interlace);
    if (image.width() <= 0 || image.height() <= 0)
        return false;
    if (keepTransparency || !image.hasAlpha()) {
        m_borrowed = &image;
        return true;
    }
    // Flattened: the composition has to be made somewhere.
    if (!m_storage->createBitmap(image.width(), image.height(), 32))
        return false;
    const int32_t background = ((red & 0xFF) << 16) | ((green & 0xFF) << 8) | (blue & 0xFF);
    return s::image::bmp::win::copyImageRows(image, *m_storage, background);
}

s::image::IEncodedImage* Png::reencodeSet(BufferedImageSet& set)
{
    BufferedImage* primary = set.primary();
    return primary ? reencodeImage(*primary) : nullptr;
}

s::image::IEncodedImage* Png::reencodeImage(const BufferedImage& image)
{
    s::thread::Pooled<s::image::png::EncodeSetting> setting(s::image::png::EncodeSetting::take());
    setting->setKeepTransparency(true);
    setting->setWithInterlace(true);
    auto* copy = static_cast<Png*>(setting->toEncoded(image));
    // The copy is the same picture, so what the file said about it still holds.
    if (copy)
        copy->setChunks(m_chunks);
    return copy;
}

}  // namespace s::image::png::win
