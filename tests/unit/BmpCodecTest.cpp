#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "CodecTestSupport.h"
#include "MemoryStreams.h"
#include "image/bmp/BmpFormat.h"
#include "image/bmp/win/Bitmap.h"
#include "image/win/BufferedImage.h"
#include "image/win/BufferedImageSet.h"
#include "io/ByteReader.h"
#include "thread/Pooled.h"

namespace bmp = s::image::bmp;
using s::image::bmp::win::Bitmap;
using s::image::win::BufferedImage;
using s::image::win::BufferedImageSet;
using s::thread::Pooled;

namespace {

Pooled<Bitmap> decodeBytes(const std::string& bytes, bool* complete = nullptr)
{
    Pooled<Bitmap> bitmap(Bitmap::take());
    MemoryInputStream in(bytes);
    const bool ok = bitmap->decode(in);
    if (complete)
        *complete = ok;
    return bitmap;
}

std::string encodeBytes(s::image::IEncodedImage& encoded)
{
    MemoryOutputStream out;
    EXPECT_TRUE(encoded.encode(out));
    return out.bytes();
}

struct Written {
    uint32_t headerSize, compression, bitCount;
    uint32_t masks[4];
};

Written headerOf(const std::string& file)
{
    s::io::ByteReader r(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    Written w = {};
    r.seek(14);
    w.headerSize = r.u32le();
    r.seek(28);
    w.bitCount = r.u16le();
    w.compression = r.u32le();
    r.seek(54);
    const int masks = w.compression != bmp::kBiBitfields ? 0 : w.headerSize >= 56 ? 4 : 3;
    for (int i = 0; i < masks; ++i)
        w.masks[i] = r.u32le();
    return w;
}

}  // namespace

// A re-encode keeps the source's channel layout: alpha masks come back as a
// 32-bit picture with an alpha mask, 16-bit bit fields with their own masks,
// everything else at its own depth; and what is written reads back as the
// very picture the source gave.
TEST(BmpCodec, ReencodeKeepsTheChannelLayout)
{
    SKIP_WITHOUT_CORPUS();
    struct Case {
        const char* file;
        Written want;
        bool samePixels;
    };
    const Case cases[] = {
        {"rgb16-565.bmp", {40, bmp::kBiBitfields, 16, {0xF800, 0x07E0, 0x001F, 0}}, true},
        {"rgb16-231.bmp", {40, bmp::kBiBitfields, 16, {0x30, 0x0E, 0x01, 0}}, true},
        {"V4_R5_G6_B5.bmp", {40, bmp::kBiBitfields, 16, {0xF800, 0x07E0, 0x001F, 0}}, true},
        {"rgba32-1.bmp", {108, bmp::kBiBitfields, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}}, true},
        {"rgba32h56.bmp", {108, bmp::kBiBitfields, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}}, true},
        {"rgba32abf.bmp", {108, bmp::kBiBitfields, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}}, true},
        {"rgba16-5551.bmp", {108, bmp::kBiBitfields, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}}, true},
        {"V5_A1_R5_G5_B5.bmp", {108, bmp::kBiBitfields, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}}, true},
        {"paintnet-basn6a08.bmp", {108, bmp::kBiBitfields, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}}, true},
        {"rgb24.bmp", {40, bmp::kBiRgb, 24, {}}, true},
        {"rgb32.bmp", {40, bmp::kBiRgb, 32, {}}, true},
        {"rgb16.bmp", {40, bmp::kBiRgb, 16, {}}, true},
        {"pal8.bmp", {40, bmp::kBiRgb, 8, {}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Pooled<Bitmap> source = decodeBytes(codec_test::readFile(codec_test::corpusDir() / "bmp" / c.file));
        Pooled<BufferedImageSet> set(source->toImageSet(0));
        ASSERT_EQ(1, set->count());
        source->releasePixels();
        Pooled<s::image::IEncodedImage> encoded(source->reencodeSet(*set));
        ASSERT_TRUE(encoded);
        const std::string file = encodeBytes(*encoded);
        const Written got = headerOf(file);
        EXPECT_EQ(got.headerSize, c.want.headerSize);
        EXPECT_EQ(got.compression, c.want.compression);
        EXPECT_EQ(got.bitCount, c.want.bitCount);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(got.masks[i], c.want.masks[i]) << i;
        bool complete = false;
        Pooled<Bitmap> back = decodeBytes(file, &complete);
        ASSERT_TRUE(complete);
        Pooled<BufferedImage> after(back->toImage(0, nullptr));
        ASSERT_TRUE(after);
        if (c.samePixels) {
            // Fully transparent pixels carry the background colour (white
            // for a re-encode); every other pixel is the source's own.
            const BufferedImage& was = *set->item(0);
            ASSERT_EQ(was.width(), after->width());
            ASSERT_EQ(was.height(), after->height());
            for (int32_t y = 0; y < was.height(); ++y)
                for (int32_t x = 0; x < was.width(); ++x) {
                    const uint32_t want = was.row(y)[x] < 0x01000000u ? 0x00FFFFFFu : was.row(y)[x];
                    ASSERT_EQ(want, after->row(y)[x]) << x << "," << y;
                }
        }
        EXPECT_EQ(set->item(0)->hasAlpha(), after->hasAlpha());
    }
}

// The encoder writes a picture's rows as it converts them; the rows it
// would store (bits()) and the bytes it writes are the same file, and the
// transparency rules hold at every depth.
TEST(BmpCodec, RowsWrittenAsTheyAreMadeFollowTheTransparencyRules)
{
    Pooled<BufferedImage> picture(codec_test::makeImage(5, 3, [](int32_t x, int32_t y) {
        const uint32_t alpha = x == 0 ? 0x00u : x == 1 ? 0x80u : 0xFFu;
        return alpha << 24 | uint32_t(40 * x) << 16 | uint32_t(80 * y) << 8 | 0x30u;
    }));
    picture->setHasAlpha(true);
    for (int32_t depth : {1, 4, 8, 16, 24, 32}) {
        for (bool keep : {true, false}) {
            SCOPED_TRACE(depth * 10 + keep);
            Pooled<Bitmap> bitmap(Bitmap::take());
            ASSERT_TRUE(bitmap->encodeImage(*picture, depth, keep, 0x10, 0x20, 0x30));
            const std::string streamed = encodeBytes(*bitmap);
            // The same header, then the rows as stored.
            const size_t rows = size_t(bitmap->stride()) * 3;
            ASSERT_GT(streamed.size(), rows);
            ASSERT_TRUE(bitmap->bits());
            EXPECT_EQ(0, std::memcmp(streamed.data() + streamed.size() - rows, bitmap->bits(), rows));
            Pooled<Bitmap> back = decodeBytes(streamed);
            Pooled<BufferedImage> image(back->toImage(0, nullptr));
            ASSERT_TRUE(image);
            const uint32_t transparent = image->row(1)[0];
            const uint32_t half = image->row(1)[1];
            const uint32_t opaque = image->row(1)[3];
            if (depth == 32 && keep) {
                // Alpha kept; a fully transparent pixel carries the background.
                EXPECT_EQ(0x00102030u, transparent);
                EXPECT_EQ(0x80u, half >> 24);
            } else if (depth >= 16) {
                // Composed over the background: transparent shows it.
                EXPECT_EQ(0xFF102030u, transparent & (depth == 16 ? 0xFFF8F8F8u : 0xFFFFFFFFu));
                EXPECT_EQ(0xFFu, half >> 24);
            }
            if (depth >= 24) {
                EXPECT_EQ(picture->row(1)[3], opaque);
            }
        }
    }
}

// A file cut short keeps the rows it holds; the rest read as zero bytes, and
// the pixel rows are read straight from the file, not from a copy of them.
TEST(BmpCodec, TruncatedFileKeepsItsRowsAndIsReported)
{
    // 4 x 3 at 24 bits, bottom-up.
    Pooled<BufferedImage> picture(codec_test::makeImage(4, 3, [](int32_t x, int32_t y) { return 0xFF000000u | uint32_t(x * 60) << 16 | uint32_t(y * 90); }));
    Pooled<Bitmap> bitmap(Bitmap::take());
    ASSERT_TRUE(bitmap->encodeImage(*picture, 24, true, 255, 255, 255));
    std::string file = encodeBytes(*bitmap);
    const std::string whole = file;
    file.resize(54 + 12 + 5);  // the bottom row and 5 bytes of the next
    bool complete = true;
    Pooled<Bitmap> cut = decodeBytes(file, &complete);
    EXPECT_FALSE(complete);
    EXPECT_EQ(bmp::Fault::kTruncatedPixels, cut->lastFault());
    // Streamed into the picture: no rows at the file's depth are kept.
    EXPECT_EQ(nullptr, cut->bits());
    Pooled<BufferedImage> image(cut->toImage(0, nullptr));
    Pooled<Bitmap> full = decodeBytes(whole);
    Pooled<BufferedImage> reference(full->toImage(0, nullptr));
    ASSERT_TRUE(image && reference);
    for (int32_t x = 0; x < 4; ++x)
        EXPECT_EQ(reference->row(2)[x], image->row(2)[x]) << x;
    EXPECT_EQ(reference->row(1)[0], image->row(1)[0]);
    EXPECT_EQ(0xFF000000u, image->row(1)[2]);
    EXPECT_EQ(0xFF000000u, image->row(0)[3]);
}

// However a file is read (its rows streamed into the picture, or its bytes
// kept and converted), the codec gives the picture the format functions
// give, for every real file and for files cut short at several places.
TEST(BmpCodec, EveryWayOfReadingGivesTheSamePicture)
{
    std::vector<std::filesystem::path> files;
    for (const char* folder : {"bmp", "odd"}) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(codec_test::corpusDir() / folder, error))
            if (entry.path().extension() == ".bmp")
                files.push_back(entry.path());
    }
    if (files.empty())
        GTEST_SKIP() << "no corpus at " << PELLORY_CORPUS_DIR;
    for (const std::filesystem::path& path : files) {
        const std::string whole = codec_test::readFile(path);
        for (size_t size : {whole.size(), whole.size() - 1, whole.size() * 2 / 3, size_t(200)}) {
            if (size > whole.size())
                continue;
            SCOPED_TRACE(path.filename().string() + " cut to " + std::to_string(size));
            const std::string bytes = whole.substr(0, size);
            bool complete = false;
            Pooled<Bitmap> bitmap = decodeBytes(bytes, &complete);
            bmp::Dib dib;
            bmp::Fault fault = bmp::Fault::kNone;
            const bool parsed = bmp::parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), dib, fault);
            ASSERT_EQ(parsed, bitmap->imageCount() == 1);
            if (!parsed)
                continue;
            EXPECT_EQ(complete, fault == bmp::Fault::kNone);
            EXPECT_EQ(bitmap->lastFault(), fault);
            const int32_t w = dib.m_header.m_infoHeader.m_width, h = dib.m_header.m_infoHeader.m_height;
            std::vector<uint32_t> want(size_t(w) * size_t(h));
            bool wantAlpha = false;
            ASSERT_TRUE(bmp::toArgb(dib.m_header, dib.m_bits.get(), dib.m_bitsSize, want.data(), w, -1, wantAlpha));
            Pooled<BufferedImageSet> set(bitmap->toImageSet(0));
            ASSERT_EQ(1, set->count());
            const BufferedImage& got = *set->item(0);
            ASSERT_EQ(w, got.width());
            ASSERT_EQ(h, got.height());
            EXPECT_EQ(wantAlpha, got.hasAlpha());
            for (int32_t y = 0; y < h; ++y)
                ASSERT_EQ(0, std::memcmp(got.row(y), &want[size_t(y) * size_t(w)], size_t(w) * 4)) << "row " << y;
        }
    }
}
