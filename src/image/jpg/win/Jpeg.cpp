#include "image/jpg/win/Jpeg.h"

#include <algorithm>
#include <csetjmp>

#include "image/bmp/win/Bitmap.h"
#include "image/bmp/win/BitmapFromImage.h"
#include "image/jpg/EncodeSetting.h"
#include "image/jpg/win/JpegLibrary.h"
#include "image/win/BufferedImage.h"
#include "image/win/BufferedImageSet.h"
#include "io/IInputStream.h"
#include "io/IOutputStream.h"
#include "thread/Pooled.h"

// Each operation calls the library from one function that set its jump
// buffer first (runDecode, runEncode); see JpegLibrary.h for why nothing
// with a destructor lives in the frames a fatal error jumps across.

namespace s::image::jpg::win {

using s::image::bmp::win::Bitmap;
using s::image::win::BufferedImage;
using s::image::win::BufferedImageSet;

namespace {

struct DecodeJob {
    Decoder m_decoder;
    BufferedImage* m_picture;  // made by runDecode; the caller owns it
    Jpeg::Fault m_fault;
    JDIMENSION m_rowsDone;
};

struct EncodeJob {
    Encoder m_encoder;
    // Rows to read: blue, green, red (and an unused fourth byte when
    // m_bytesPerPixel is 4), top row first.
    uint8_t* (*m_row)(const void* owner, int32_t y);
    const void* m_owner;  // not owned
    int32_t m_width;
    int32_t m_height;
    int32_t m_bytesPerPixel;
    int32_t m_quality;
    const s::image::jpg::Metadata* m_metadata;  // not owned
};

bool stop(DecodeJob& job, Jpeg::Fault fault)
{
    job.m_fault = fault;
    return false;
}

void readAllRows(DecodeJob& job)
{
    jpeg_decompress_struct& info = job.m_decoder.m_info;
    JSAMPARRAY cmykSample = job.m_decoder.m_cmyk ? cmykSampleRow(job.m_decoder) : nullptr;
    uint32_t* rows[kRowBatch];
    while (info.output_scanline < info.output_height) {
        const JDIMENSION first = info.output_scanline;
        JDIMENSION count = info.output_height - first;
        if (count > kRowBatch)
            count = kRowBatch;
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = job.m_picture->row(static_cast<int32_t>(first + i));
        const JDIMENSION got = readRows(job.m_decoder, rows, count, cmykSample);
        if (got == 0)
            break;  // only a suspending source stops here; ours never does
        job.m_rowsDone += got;
    }
}

// Returns through the jump buffer on a library error.
bool runDecode(DecodeJob& job, s::io::IInputStream& in, s::image::jpg::Metadata& metadata)
{
    if (setjmp(job.m_decoder.m_error.m_jump))
        return false;
    const Jpeg::Fault refused = startDecode(job.m_decoder, in, &metadata);
    if (refused != Jpeg::Fault::kNone)
        return stop(job, refused);
    jpeg_decompress_struct& info = job.m_decoder.m_info;
    job.m_picture = BufferedImage::createImage(static_cast<int32_t>(info.output_width), static_cast<int32_t>(info.output_height));
    if (!job.m_picture)
        return stop(job, Jpeg::Fault::kOutOfMemory);
    readAllRows(job);
    jpeg_finish_decompress(&info);
    return true;
}

bool runEncode(EncodeJob& job, s::io::IOutputStream& out)
{
    jpeg_compress_struct& info = job.m_encoder.m_info;
    if (setjmp(job.m_encoder.m_error.m_jump))
        return false;
    startEncode(job.m_encoder, out, job.m_width, job.m_height, job.m_bytesPerPixel, job.m_quality, job.m_metadata);
    JSAMPROW rows[kRowBatch];
    while (info.next_scanline < info.image_height) {
        const JDIMENSION first = info.next_scanline;
        JDIMENSION count = info.image_height - first;
        if (count > kRowBatch)
            count = kRowBatch;
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = job.m_row(job.m_owner, static_cast<int32_t>(first + i));
        jpeg_write_scanlines(&info, rows, count);
    }
    jpeg_finish_compress(&info);
    return true;
}

uint8_t* storageRow(const void* owner, int32_t y)
{
    return static_cast<const Bitmap*>(owner)->row(y);
}

uint8_t* pictureRow(const void* owner, int32_t y)
{
    return reinterpret_cast<uint8_t*>(static_cast<const BufferedImage*>(owner)->row(y));
}

}  // namespace

Jpeg::Jpeg() : m_storage(Bitmap::take())
{
    reset();
}

Jpeg::~Jpeg()
{
    // Destroyed, not given back: at exit the pools may already be gone.
    delete m_storage;
    delete m_picture;
}

void Jpeg::reset()
{
    releasePixels();
    m_metadata.clear();
    m_quality = kDefaultQuality;
    m_fault = Fault::kNone;
    m_warnings = 0;
}

const BufferedImage* Jpeg::picture() const
{
    return m_picture ? m_picture : m_borrowed;
}

int32_t Jpeg::width() const
{
    if (m_storage->bits())
        return m_storage->width();
    return picture() ? picture()->width() : 0;
}

int32_t Jpeg::height() const
{
    if (m_storage->bits())
        return m_storage->height();
    return picture() ? picture()->height() : 0;
}

bool Jpeg::materializeStorage() const
{
    if (m_storage->bits())
        return true;
    const BufferedImage* source = picture();
    if (!source || !m_storage->createBitmap(source->width(), source->height(), 24))
        return false;
    return s::image::bmp::win::copyImageRows(*source, *m_storage, -1);
}

int32_t Jpeg::bytesPerRow() const
{
    return materializeStorage() ? m_storage->stride() : 0;
}

bool Jpeg::createStorage(int32_t width, int32_t height)
{
    releasePixels();
    return m_storage->createBitmap(width, height, 24);
}

uint8_t* Jpeg::row(int32_t y) const
{
    if (!materializeStorage() || y < 0 || y >= m_storage->height())
        return nullptr;
    return m_storage->row(y);
}

BufferedImage* Jpeg::toImage(int32_t, BufferedImage* destination)
{
    if (m_storage->bits())
        return m_storage->toImage(0, destination);
    const BufferedImage* source = picture();
    return source ? source->copyTo(destination) : nullptr;
}

BufferedImageSet* Jpeg::toImageSet(int32_t)
{
    if (!m_picture)
        return IEncodedImage::toImageSet(0);
    // The decoded picture is handed over whole, not copied: a decode is
    // read once, and a copy of a large photo costs as much as decoding it.
    s::thread::Pooled<BufferedImageSet> set(BufferedImageSet::take());
    set->add(m_picture, 24, 0, 0);
    m_picture = nullptr;
    return set.take();
}

void Jpeg::releasePixels()
{
    m_storage->reset();
    if (m_picture)
        m_picture->release();
    m_picture = nullptr;
    m_borrowed = nullptr;
}

bool Jpeg::decode(s::io::IInputStream& in)
{
    releasePixels();
    m_metadata.clear();
    DecodeJob job{};
    prepareDecoder(job.m_decoder);
    job.m_fault = Fault::kLibrary;  // what a jump back means
    const bool decoded = runDecode(job, in, m_metadata);
    if (!decoded && job.m_fault == Fault::kLibrary)
        job.m_fault = decodeFault(job.m_decoder);
    destroyDecoder(job.m_decoder);
    m_warnings = static_cast<int32_t>(job.m_decoder.m_error.m_library.num_warnings);
    m_fault = decoded ? Fault::kNone : job.m_fault;
    m_picture = job.m_picture;
    // A fatal error before the first row leaves no picture at all; after it,
    // the rows not reached are black and the picture is kept.
    if (m_picture && job.m_rowsDone == 0) {
        m_picture->release();
        m_picture = nullptr;
    } else if (m_picture) {
        for (int32_t y = static_cast<int32_t>(job.m_rowsDone); y < m_picture->height(); ++y)
            std::fill(m_picture->row(y), m_picture->row(y) + m_picture->width(), kUnreachedPixel);
    }
    return decoded;
}

bool Jpeg::encode(s::io::IOutputStream& out)
{
    EncodeJob job{};
    if (m_storage->bits()) {
        job.m_row = &storageRow;
        job.m_owner = m_storage;
        job.m_width = m_storage->width();
        job.m_height = m_storage->height();
        job.m_bytesPerPixel = 3;
    } else if (const BufferedImage* source = picture()) {
        job.m_row = &pictureRow;
        job.m_owner = source;
        job.m_width = source->width();
        job.m_height = source->height();
        job.m_bytesPerPixel = 4;
    } else {
        m_fault = Fault::kNothingToWrite;
        return false;
    }
    job.m_quality = m_quality;
    job.m_metadata = &m_metadata;
    prepareEncoder(job.m_encoder);
    const bool encoded = runEncode(job, out);
    m_fault = encoded ? Fault::kNone : encodeFault(job.m_encoder);
    destroyEncoder(job.m_encoder);
    return encoded;
}

bool Jpeg::encodeImage(const BufferedImage& image, int32_t quality, int32_t red, int32_t green, int32_t blue)
{
    setQuality(quality);
    releasePixels();
    if (image.width() <= 0 || image.height() <= 0)
        return false;
    if (!image.hasAlpha()) {
        // Nothing to flatten: the encoder reads the picture's own rows.
        m_borrowed = &image;
        return true;
    }
    if (!m_storage->createBitmap(image.width(), image.height(), 24))
        return false;
    const int32_t background = ((red & 0xFF) << 16) | ((green & 0xFF) << 8) | (blue & 0xFF);
    return copyImageRows(image, *m_storage, background);
}

s::image::IEncodedImage* Jpeg::reencodeSet(BufferedImageSet& set)
{
    BufferedImage* primary = set.primary();
    return primary ? reencodeImage(*primary) : nullptr;
}

s::image::IEncodedImage* Jpeg::reencodeImage(const BufferedImage& image)
{
    s::thread::Pooled<s::image::jpg::EncodeSetting> setting(s::image::jpg::EncodeSetting::take());
    setting->setQuality(kDefaultQuality);
    // The setting makes a codec of this very class.
    auto* encoded = static_cast<Jpeg*>(setting->toEncoded(image));
    if (encoded)
        encoded->setMetadata(m_metadata);
    return encoded;
}

}  // namespace s::image::jpg::win
