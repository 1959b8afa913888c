/*
 * Tests a segmented parallel deflate compressor and the PNG encoder built on it. The compressor
 * tests cut a string into fixed segments, each carrying preceding bytes as history, and pass them
 * to ParallelDeflate::run with a string sink. They check that the output inflates as one zlib
 * stream, is identical for every thread count, and stays within 1% of a single compress2 stream.
 * The failure tests make the sink refuse writes or one segment fail, and check that run returns
 * false with the matching lastFault. The PNG tests write the same image through Png and through
 * libpng directly, inflate the IDAT chunks back to filtered scanlines, and compare them.
 */
#include <gtest/gtest.h>

#include <csetjmp>
#include <string>
#include <vector>

#include <png.h>
#include <zlib.h>

#include "CodecTestSupport.h"
#include "MemoryStreams.h"
#include "file/win/PathWin.h"
#include "image/ImageFiles.h"
#include "image/png/ParallelDeflate.h"
#include "image/png/win/Png.h"
#include "image/win/BufferedImage.h"
#include "thread/Pooled.h"

using s::image::png::ParallelDeflate;
using s::image::png::win::Png;
using s::image::win::BufferedImage;
using s::thread::Pooled;

namespace {

// --- The compressor on its own --------------------------------------------------

// Bytes cut into fixed segments, each primed with up to 32 KiB before it.
class StringSegments : public ParallelDeflate::ISegmentSource {
public:
    StringSegments(std::string data, size_t segment, size_t failing = SIZE_MAX)
        : m_data(std::move(data)), m_segment(segment), m_failing(failing) {}
    // Ceiling division, so a short last segment still counts: 10 bytes in segments of 4 gives (10
    // + 3) / 4 = 3, and empty data gives 0.
    size_t segmentCount() const override { return (m_data.size() + m_segment - 1) / m_segment; }
    bool fill(size_t index, std::vector<uint8_t>& out, size_t* primerBytes) const override
    {
        if (index == m_failing)
            return false;
        const size_t start = index * m_segment;
        // Capped by start, so segment 0 has no primer and start - primer can never go below zero;
        // later segments carry kWindowBytes of history so matches can reach back across the
        // boundary.
        const size_t primer = std::min(start, ParallelDeflate::kWindowBytes);
        const size_t end = std::min(m_data.size(), start + m_segment);
        // The output holds the primer followed by the segment itself; primerBytes tells the caller
        // how many leading bytes are history only.
        out.assign(m_data.begin() + (start - primer), m_data.begin() + end);
        *primerBytes = primer;
        return true;
    }

private:
    std::string m_data;
    size_t m_segment;
    size_t m_failing;
};

class StringSink : public ParallelDeflate::ISink {
public:
    explicit StringSink(size_t limit = SIZE_MAX) : m_limit(limit) {}
    bool write(const uint8_t* data, size_t size) override
    {
        // The limit counts all bytes accepted so far, so a limit of 0 refuses the very first
        // write, and a refused write appends nothing.
        if (m_bytes.size() + size > m_limit)
            return false;
        m_bytes.append(reinterpret_cast<const char*>(data), size);
        return true;
    }
    std::string m_bytes;

private:
    size_t m_limit;
};

std::string inflated(const std::string& stream, size_t expected)
{
    // One byte beyond the expected size lets a result that is one byte too long show up as a size
    // mismatch. Output that does not fit, or that is not one complete zlib stream, yields the
    // marker text instead.
    std::string out(expected + 1, '\0');
    uLongf size = out.size();
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(stream.data()), stream.size()) != Z_OK)
        return "not one valid stream";
    out.resize(size);
    return out;
}

// Text-like data that compresses with long matches across segment boundaries.
std::string sampleData(size_t size)
{
    std::string data;
    uint32_t seed = 7;
    while (data.size() < size) {
        // A fixed seed and fixed arithmetic give the same data on every run, with varying numbers
        // so that matches are long but not total.
        seed = seed * 1103515245u + 12345u;
        data += "row " + std::to_string(seed % 97) + " of the picture, ";
    }
    data.resize(size);
    return data;
}

TEST(ParallelDeflate, OneValidStreamAndTheSameBytesWhateverTheThreads)
{
    const std::string data = sampleData(700000);
    const StringSegments segments(data, 50000);
    std::string single;
    for (uint32_t threads : {1u, 2u, 3u, 8u}) {
        SCOPED_TRACE(threads);
        ParallelDeflate deflater(Z_DEFAULT_COMPRESSION, Z_FILTERED, threads);
        StringSink sink;
        ASSERT_TRUE(deflater.run(segments, sink));
        EXPECT_EQ(data, inflated(sink.m_bytes, data.size()));
        // The first pass, with one thread, becomes the reference that every later thread count
        // must match byte for byte.
        if (single.empty())
            single = sink.m_bytes;
        EXPECT_EQ(single, sink.m_bytes);
    }
    // Priming each segment with the bytes before it costs almost nothing
    // against one long stream.
    std::string whole(compressBound(data.size()), '\0');
    uLongf wholeSize = whole.size();
    // Level 6 is the level zlib uses for Z_DEFAULT_COMPRESSION, so only the segmenting and the
    // strategy differ from the parallel run.
    ASSERT_EQ(Z_OK, compress2(reinterpret_cast<Bytef*>(whole.data()), &wholeSize, reinterpret_cast<const Bytef*>(data.data()), data.size(), 6));
    EXPECT_LT(double(single.size()), double(wholeSize) * 1.01);
}

TEST(ParallelDeflate, FailuresStopTheWorkCleanly)
{
    const std::string data = sampleData(400000);
    for (uint32_t threads : {1u, 2u, 4u}) {
        // Each limit is expected to stop the output somewhere: at the first write, after one byte,
        // or part way through the stream.
        for (size_t limit : {size_t(0), size_t(1), size_t(2000), size_t(20000)}) {
            SCOPED_TRACE(testing::Message() << threads << " threads, sink refusing past " << limit);
            ParallelDeflate deflater(6, Z_FILTERED, threads);
            StringSink sink(limit);
            EXPECT_FALSE(deflater.run(StringSegments(data, 20000), sink));
            EXPECT_EQ(ParallelDeflate::Fault::kSink, deflater.lastFault());
        }
        SCOPED_TRACE(testing::Message() << threads << " threads, a segment that cannot be made");
        ParallelDeflate deflater(6, Z_FILTERED, threads);
        StringSink sink;
        // Segment 7 of the 20 refuses to fill, so the error comes from the source while other
        // segments may already be compressed.
        EXPECT_FALSE(deflater.run(StringSegments(data, 20000, 7), sink));
        EXPECT_EQ(ParallelDeflate::Fault::kSource, deflater.lastFault());
    }
}

// --- The PNG image data -----------------------------------------------------------

void append(png_structp png, png_bytep data, size_t length)
{
    // The io pointer is the std::string that libraryFile registers with png_set_write_fn.
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

// The picture written by the library alone, with its defaults, as RGBA.
std::string libraryFile(const BufferedImage& image, bool interlace)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on any error. The structures are freed and an empty string is
    // returned, which then fails the comparisons.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "reference not written";
        return {};
    }
    png_set_write_fn(png, &out, &append, nullptr);
    png_set_IHDR(png, info, image.width(), image.height(), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Set after the header, this makes libpng read each row's bytes in blue-green-red-alpha order
    // and write them to the file as RGBA.
    png_set_bgr(png);
    std::vector<png_bytep> rows(image.height());
    for (int32_t y = 0; y < image.height(); ++y)
        rows[y] = reinterpret_cast<png_bytep>(image.row(y));
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string ourFile(const BufferedImage& image, bool interlace)
{
    Pooled<Png> png(Png::take());
    // encodeImage must come before encode; both results are checked but the bytes are still
    // returned, so a failure shows up in both places.
    EXPECT_TRUE(png->encodeImage(image, interlace, true, 255, 255, 255));
    MemoryOutputStream out;
    EXPECT_TRUE(png->encode(out));
    return out.bytes();
}

uint32_t be32(const std::string& b, size_t at)
{
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 | uint8_t(b[at + 3]);
}

// The image data as it was before compression: filter bytes and filtered scanlines.
std::string filteredData(const std::string& file, size_t expected)
{
    std::string stream;
    // Chunks begin after the 8-byte signature, and each one is a 4-byte length, a 4-byte type, the
    // data and a 4-byte CRC, hence the step of 12 + length. The IDAT data, joined together, forms
    // a single zlib stream.
    for (size_t at = 8; at + 12 <= file.size(); at += 12 + be32(file, at)) {
        if (file.compare(at + 4, 4, "IDAT") == 0)
            stream += file.substr(at + 8, be32(file, at));
    }
    return inflated(stream, expected);
}

size_t scanlineBytes(int32_t w, int32_t h, bool interlace)
{
    // Each row is one filter byte plus 4 bytes per RGBA pixel: 3 x 7 gives 7 * 13 = 91.
    if (!interlace)
        return size_t(h) * (1 + size_t(w) * 4);
    // These are the Adam7 pass starting offsets and steps. A pass that is empty in either
    // direction adds no rows and no filter bytes. For 1 x 1, only pass 0 has a pixel, giving 1 *
    // (1 + 4) = 5.
    const int xs[7] = {0, 4, 0, 2, 0, 1, 0}, dx[7] = {8, 8, 4, 4, 2, 2, 1};
    const int ys[7] = {0, 0, 4, 0, 2, 0, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
    size_t total = 0;
    for (int p = 0; p < 7; ++p) {
        const size_t pw = w > xs[p] ? (w - xs[p] + dx[p] - 1) / dx[p] : 0;
        const size_t ph = h > ys[p] ? (h - ys[p] + dy[p] - 1) / dy[p] : 0;
        if (pw && ph)
            total += ph * (1 + pw * 4);
    }
    return total;
}

// Smooth ramps, flat areas, stripes and noise, so that every filter wins somewhere.
BufferedImage* mixedImage(int32_t w, int32_t h)
{
    return codec_test::makeImage(w, h, [w, h](int32_t x, int32_t y) {
        // The noise is a fixed function of x and y, and its top byte varies, so the noisy area
        // also has varying alpha.
        const uint32_t noise = uint32_t(x * 2654435761u ^ y * 40503u) * 2246822519u;
        // The top quarter holds ramps. The second quarter is flat and translucent on the left,
        // with alternating white and black rows on the right. The bottom half is noise on the left
        // third and a product pattern on the rest.
        if (y < h / 4)
            return 0xFF000000u | uint32_t(x * 3) << 16 | uint32_t(y * 5) << 8 | uint32_t(x + y);
        if (y < h / 2)
            return x < w / 2 ? 0x80336699u : ((y & 1) ? 0xFFFFFFFFu : 0xFF000000u);
        if (x < w / 3)
            return noise;
        return 0xFF000000u | ((uint32_t(x * y) & 0xFF) << 16) | (noise & 0x0F0F);
    });
}

TEST(PngImageData, FilteredExactlyAsTheLibraryFilters)
{
    const struct {
        int32_t w, h;
    } sizes[] = {{1, 1}, {1, 9}, {9, 1}, {2, 2}, {3, 7}, {13, 5}, {64, 48}, {301, 67}};
    for (const auto& size : sizes) {
        for (bool interlace : {false, true}) {
            SCOPED_TRACE(testing::Message() << size.w << " x " << size.h << (interlace ? " interlaced" : ""));
            Pooled<BufferedImage> image(mixedImage(size.w, size.h));
            // The reference always writes four bytes per pixel, and scanlineBytes assumes the
            // same, so the image is marked as having alpha.
            image->setHasAlpha(true);
            const size_t expected = scanlineBytes(size.w, size.h, interlace);
            const std::string ours = filteredData(ourFile(*image, interlace), expected);
            EXPECT_EQ(expected, ours.size());
            // EXPECT_TRUE on the comparison keeps a failure from printing both buffers in full.
            EXPECT_TRUE(ours == filteredData(libraryFile(*image, interlace), expected));
        }
    }
}

TEST(PngImageData, PhotoKeepsItsPixelsAndItsSize)
{
    SKIP_WITHOUT_CORPUS();
    // Several segments of image data, compressed on every core.
    Pooled<s::file::win::PathWin> path(s::file::win::PathWin::fromText(codec_test::corpusFile("jpeg/mjpeg.jpg")));
    Pooled<s::image::IEncodedImage> jpeg(s::image::loadImageFile(*path));
    ASSERT_TRUE(jpeg);
    Pooled<BufferedImage> photo(jpeg->toImage(0, nullptr));
    ASSERT_TRUE(photo);
    ASSERT_GT(photo->pixelCount(), 500000);
    const bool interlace = true;  // as every re-encode writes it
    const std::string ours = ourFile(*photo, interlace);
    const std::string library = libraryFile(*photo, interlace);
    // The file size must stay within 1% of libpng's on either side.
    EXPECT_LT(double(ours.size()), double(library.size()) * 1.01);
    EXPECT_GT(double(ours.size()), double(library.size()) * 0.99);
    Pooled<Png> back(Png::take());
    MemoryInputStream in(ours);
    ASSERT_TRUE(back->decode(in));
    Pooled<BufferedImage> pixels(back->toImage(0, nullptr));
    // Decoding our file and comparing digests checks that every pixel survives the round trip.
    EXPECT_EQ(codec_test::digest(*photo), codec_test::digest(*pixels));
}

}  // namespace
