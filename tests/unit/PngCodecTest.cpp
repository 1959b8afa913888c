/*
 * Tests the PNG codec against files built in memory with libpng and zlib, and against an on-disk
 * corpus when one is present. PngFile describes a file, write turns it into bytes, and withSize,
 * claimedChunk, chunkTypes and chunksOf patch or read the raw chunk layout of those bytes.
 * decoded, decodedImage, encoded and converted run the codec over memory streams. Tests then check
 * the 8-bit RGBA pixels, the fault reported, which rows survive a cut or failing stream, which
 * chunks a re-encode carries before IDAT, and that encoding neither changes the stored pixels nor
 * closes the stream.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include <png.h>
#include <zlib.h>

#include "CodecTestSupport.h"
#include "MemoryStreams.h"
#include "file/win/PathWin.h"
#include "image/ImageFiles.h"
#include "image/ico/win/Icon.h"
#include "image/ico/win/IconImage.h"
#include "image/png/EncodeSetting.h"
#include "image/png/win/Png.h"
#include "image/win/BufferedImage.h"
#include "image/win/BufferedImageSet.h"
#include "thread/Pooled.h"

using codec_test::makeImage;
using s::image::png::win::Png;
using s::image::win::BufferedImage;
using s::image::win::BufferedImageSet;
using s::thread::Pooled;

namespace {

// --- Files made with the library itself -------------------------------------------

struct PngFile {
    // Defaults describe a 1 x 1, 8-bit RGB, non-interlaced file; rows must hold at least height *
    // rowBytes bytes, or write reads past them.
    uint32_t width = 1;
    uint32_t height = 1;
    int colorType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlace = false;
    int compression = -1;          // zlib level; -1 for the library's default
    std::vector<uint8_t> rows;     // packed rows as the file holds them, top first
    std::vector<png_color> palette;
    std::vector<uint8_t> paletteAlpha;  // tRNS of a palette file
    bool colorKey = false;              // tRNS of a grey or RGB file
    // Used only when colorKey is set: red, green and blue for an RGB file, gray for a grey one, at
    // the file's bit depth, so 16-bit files need 16-bit values.
    png_color_16 key{};
    // Raw chunks (type, data) before and after the image data.
    std::vector<std::pair<std::string, std::string>> chunksBefore;
    std::vector<std::pair<std::string, std::string>> chunksAfter;
};

// Bytes in one packed row, rounded up to a whole byte. The table is indexed by PNG colour type:
// grey 1, RGB 3, palette 1, grey with alpha 2, RGBA 4, and 0 for the numbers that are no colour
// type. For example, 8 pixels of 2-bit grey are 16 bits, so 2 bytes.
size_t rowBytes(const PngFile& f)
{
    const int channels[] = {1, 0, 3, 1, 2, 0, 4};
    return (size_t(f.width) * channels[f.colorType] * f.bitDepth + 7) / 8;
}

// libpng's write callback: the io pointer is the string given to png_set_write_fn, so each block
// libpng emits is appended and the string ends up holding the whole file.
void append(png_structp png, png_bytep data, size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

std::string write(const PngFile& f)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by longjmp to this point; the structs are freed, the test is marked
    // failed and an empty file returned.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "test file not written";
        return {};
    }
    png_set_write_fn(png, &out, &append, nullptr);
    // A negative level leaves libpng's default compression in place.
    if (f.compression >= 0)
        png_set_compression_level(png, f.compression);
    png_set_IHDR(png, info, f.width, f.height, f.bitDepth, f.colorType,
                 f.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!f.palette.empty())
        png_set_PLTE(png, info, f.palette.data(), int(f.palette.size()));
    if (!f.paletteAlpha.empty())
        png_set_tRNS(png, info, f.paletteAlpha.data(), int(f.paletteAlpha.size()), nullptr);
    if (f.colorKey)
        png_set_tRNS(png, info, nullptr, 0, &f.key);
    // Chunks written through writeChunks come after this call, so chunksBefore land after IHDR,
    // PLTE and tRNS, and chunksAfter land between the last IDAT and IEND.
    png_write_info(png, info);
    auto writeChunks = [png](const std::vector<std::pair<std::string, std::string>>& chunks) {
        for (const auto& [type, data] : chunks)
            png_write_chunk(png, reinterpret_cast<png_const_bytep>(type.data()), reinterpret_cast<png_const_bytep>(data.data()), data.size());
    };
    writeChunks(f.chunksBefore);
    // One pointer per row into f.rows, each rowBytes apart, in the form png_write_image takes.
    std::vector<png_bytep> rows(f.height);
    for (uint32_t y = 0; y < f.height; ++y)
        rows[y] = const_cast<png_bytep>(f.rows.data() + y * rowBytes(f));
    png_write_image(png, rows.data());
    writeChunks(f.chunksAfter);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Reads a big-endian 32-bit value; each char goes through uint8_t first so bytes above 0x7F are
// not sign-extended.
uint32_t be32(const std::string& b, size_t at)
{
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 | uint8_t(b[at + 3]);
}

// Writes v big-endian, most significant byte first.
void putBe32(std::string& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (24 - 8 * i));
}

// The file with other IHDR dimensions and a CRC that matches them.
std::string withSize(std::string file, uint32_t width, uint32_t height)
{
    // In every PNG the 8-byte signature is followed by IHDR: length at 8, type at 12, width at 16,
    // height at 20.
    putBe32(file, 16, width);
    putBe32(file, 20, height);
    // The CRC covers the chunk type and the 13 data bytes, 17 bytes from offset 12, and sits at
    // 29, so the patched file still passes the CRC check and fails only on its size.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(file.data() + 12), 17);
    putBe32(file, 29, uint32_t(crc));
    return file;
}

// Chunk types in file order.
std::vector<std::string> chunkTypes(const std::string& file)
{
    std::vector<std::string> types;
    // Each chunk takes 12 bytes plus its data (length, type, data, CRC); walking stops when fewer
    // than 12 bytes remain, so a cut file lists only its whole headers.
    for (size_t at = 8; at + 12 <= file.size(); at += 12 + be32(file, at))
        types.push_back(file.substr(at + 4, 4));
    return types;
}

// Chunks in file order as type followed by data, optionally only those of the given types.
std::vector<std::string> chunksOf(const std::string& file, const std::vector<std::string>& only = {})
{
    std::vector<std::string> chunks;
    // Same walk as chunkTypes; each entry is the 4-letter type followed by the data, with length
    // and CRC dropped.
    for (size_t at = 8; at + 12 <= file.size(); at += 12 + be32(file, at)) {
        const std::string type = file.substr(at + 4, 4);
        if (only.empty() || std::find(only.begin(), only.end(), type) != only.end())
            chunks.push_back(type + file.substr(at + 8, be32(file, at)));
    }
    return chunks;
}

// Chunk kinds the tests expect a conversion to copy; the corpus cases show others, such as sBIT
// and tIME, are not among them.
const std::vector<std::string> kCarriedTypes = {"iCCP", "sRGB", "gAMA", "cHRM", "pHYs", "tEXt", "zTXt", "iTXt", "eXIf"};

// A chunk header claiming length bytes, followed by only a few of them.
std::string claimedChunk(const char* type, uint32_t length)
{
    // The length field promises length bytes but only 200 follow, with no CRC, so the decoder
    // either refuses the chunk by its length or runs out of stream.
    std::string chunk(8, '\0');
    putBe32(chunk, 0, length);
    chunk.replace(4, 4, type, 4);
    return chunk + std::string(200, 'k');
}

// Returns the codec even when decoding fails, so tests can read lastFault, the size and the rows
// kept; the stream must not have been closed by decode either way.
Pooled<Png> decoded(const std::string& bytes, bool* result = nullptr)
{
    Pooled<Png> png(Png::take());
    MemoryInputStream in(bytes);
    const bool ok = png->decode(in);
    if (result)
        *result = ok;
    EXPECT_EQ(0, in.closes());  // closing is the caller's, even after an error
    return png;
}

Pooled<BufferedImage> decodedImage(const std::string& bytes)
{
    // Null when decoding failed, as BrokenFilesFailWithoutAPicture checks.
    return Pooled<BufferedImage>(decoded(bytes)->toImage(0, nullptr));
}

std::string encoded(Png& png)
{
    MemoryOutputStream out;
    EXPECT_TRUE(png.encode(out));
    return out.bytes();
}

// Concatenates every stored row of bytesPerRow bytes, to compare a codec's pixels across decodes
// or before and after an encode.
std::vector<uint8_t> storageBytes(const Png& png)
{
    std::vector<uint8_t> all;
    for (int32_t y = 0; y < png.height(); ++y)
        all.insert(all.end(), png.row(y), png.row(y) + png.bytesPerRow());
    return all;
}

// Coordinates are mixed with odd multipliers so neighbouring pixels differ in every byte; without
// alpha the top byte is forced to 0xFF, making each pixel opaque.
BufferedImage* noisyImage(int32_t w, int32_t h, bool alpha)
{
    return makeImage(w, h, [alpha](int32_t x, int32_t y) {
        const uint32_t v = uint32_t(x * 2654435761u ^ y * 40503u) * 2246822519u;
        return alpha ? v : (v | 0xFF000000u);
    });
}

// --- Corpus ---------------------------------------------------------------------

TEST(PngCorpus, DecodesLikeTheReferenceDecoder)
{
    SKIP_WITHOUT_CORPUS();
    codec_test::expectCorpusTable("png", s::image::kFormatPng, 70u, [] { return Png::take(); });
}

TEST(PngCorpus, CutAndDamagedFilesKeepTheRowsTheyHold)
{
    SKIP_WITHOUT_CORPUS();
    const struct {
        const char* damaged;
        const char* intact;
    } pairs[] = {
        {"odd/debug_triangle-truncated.png", "png/debug_triangle_corners_widescreen.png"},
        {"odd/xcsn0g01.png", "png/basn0g01.png"},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.damaged);
        Pooled<Png> damaged(Png::take());
        Pooled<Png> intact(Png::take());
        // The damaged file must fail yet still report the intact file's size.
        EXPECT_FALSE(codec_test::decodeFile(*damaged, codec_test::corpusFile(pair.damaged)));
        ASSERT_TRUE(codec_test::decodeFile(*intact, codec_test::corpusFile(pair.intact)));
        ASSERT_EQ(intact->width(), damaged->width());
        ASSERT_EQ(intact->height(), damaged->height());
        // The rows read are the intact file's; every later row is zero.
        int32_t y = 0;
        // Decoded rows are 4 bytes per pixel whatever the file's own format.
        const size_t bytes = size_t(intact->width()) * 4;
        // Counts the leading rows identical to the intact file; at least one must have been read,
        // and every row after them must be all zero.
        while (y < intact->height() && std::memcmp(intact->row(y), damaged->row(y), bytes) == 0)
            ++y;
        EXPECT_GT(y, 0);
        const std::vector<uint8_t> zero(bytes, 0);
        for (; y < intact->height(); ++y)
            ASSERT_EQ(0, std::memcmp(zero.data(), damaged->row(y), bytes)) << "row " << y;
    }
}

TEST(PngCorpus, PngNamedJpgIsLoadedAsPng)
{
    SKIP_WITHOUT_CORPUS();
    // The file has a .jpg name but PNG content; loading must pick the PNG codec by content, shown
    // by its class name and the 6-pixel width.
    Pooled<s::file::win::PathWin> path(s::file::win::PathWin::fromText(codec_test::corpusFile("odd/jpg-size-6x6-is-png.jpg")));
    Pooled<s::image::IEncodedImage> codec(s::image::loadImageFile(*path));
    ASSERT_TRUE(codec);
    EXPECT_EQ(std::u16string(u"s_image_png_win_Png"), codec->className());
    EXPECT_EQ(6, codec->width());
}

// --- Decoding: every colour type becomes 8-bit RGBA -----------------------------------

TEST(PngDecode, PaletteWithTransparencyGivesThePaletteAlphas)
{
    PngFile f;
    f.width = 4;
    f.colorType = PNG_COLOR_TYPE_PALETTE;
    f.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    f.paletteAlpha = {0, 128, 255};  // the fourth entry has none: opaque
    f.rows = {0, 1, 2, 3};
    Pooled<BufferedImage> image = decodedImage(write(f));
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->hasAlpha());
    // Pixels read as 0xAARRGGBB: entry 0 is red with alpha 0, and its colour is still kept under
    // zero alpha.
    const uint32_t expected[] = {0x00FF0000u, 0x8000FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(expected[x], image->row(0)[x]) << x;
}

TEST(PngDecode, PackedPalettesAndGreysAreExpanded)
{
    // Each row holds eight pixels packed from the most significant bit. 1-bit 0xA5 is 10100101,
    // giving white, black, white, black, black, white, black, white. 2-bit 0x1B is 00 01 10 11,
    // scaled by 85 to 0x00, 0x55, 0xAA, 0xFF. 4-bit values scale by 17, so 0xE becomes 0xEE.
    // Palette bytes give indexes the same way, so 0x32 picks entries 3 and 2.
    const struct Case {
        const char* name;
        int colorType;
        int bitDepth;
        std::vector<uint8_t> row;  // eight pixels
        std::vector<uint32_t> expected;
    } cases[] = {
        {"1-bit grey: black and white", PNG_COLOR_TYPE_GRAY, 1, {0xA5}, {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}},
        {"2-bit grey: steps of 85", PNG_COLOR_TYPE_GRAY, 2, {0x1B, 0xE4}, {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFAAAAAA, 0xFF555555, 0xFF000000}},
        {"4-bit grey: steps of 17", PNG_COLOR_TYPE_GRAY, 4, {0x01, 0x23, 0xEF, 0x80}, {0xFF000000, 0xFF111111, 0xFF222222, 0xFF333333, 0xFFEEEEEE, 0xFFFFFFFF, 0xFF888888, 0xFF000000}},
        {"2-bit palette", PNG_COLOR_TYPE_PALETTE, 2, {0x1B, 0x00}, {0xFF0A0B0C, 0xFF141516, 0xFF1E1F20, 0xFF28292A, 0xFF0A0B0C, 0xFF0A0B0C, 0xFF0A0B0C, 0xFF0A0B0C}},
        {"4-bit palette", PNG_COLOR_TYPE_PALETTE, 4, {0x32, 0x10, 0x00, 0x01}, {0xFF28292A, 0xFF1E1F20, 0xFF141516, 0xFF0A0B0C, 0xFF0A0B0C, 0xFF0A0B0C, 0xFF0A0B0C, 0xFF141516}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PngFile f;
        f.width = 8;
        f.colorType = c.colorType;
        f.bitDepth = c.bitDepth;
        f.rows = c.row;
        if (c.colorType == PNG_COLOR_TYPE_PALETTE)
            f.palette = {{10, 11, 12}, {20, 21, 22}, {30, 31, 32}, {40, 41, 42}};
        Pooled<BufferedImage> image = decodedImage(write(f));
        ASSERT_TRUE(image);
        // No tRNS chunk, so even palette and grey files come out without alpha.
        EXPECT_FALSE(image->hasAlpha());
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(c.expected[x], image->row(0)[x]) << x;
    }
}

TEST(PngDecode, GreyWithAlphaKeepsGreyAndAlpha)
{
    PngFile f;
    f.width = 2;
    f.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
    // Pixels are (grey 100, alpha 50) and (grey 7, alpha 255), so 0x32646464 and 0xFF070707.
    f.rows = {100, 50, 7, 255};
    Pooled<BufferedImage> image = decodedImage(write(f));
    ASSERT_TRUE(image);
    EXPECT_EQ(0x32646464u, image->row(0)[0]);
    EXPECT_EQ(0xFF070707u, image->row(0)[1]);
    EXPECT_TRUE(image->hasAlpha());
}

TEST(PngDecode, SixteenBitSamplesKeepTheirHighBytes)
{
    PngFile rgb;
    rgb.width = 1;
    rgb.bitDepth = 16;
    // Samples are 0x12AB, 0x34FF and 0x5601; only the high bytes 0x12, 0x34 and 0x56 remain.
    rgb.rows = {0x12, 0xAB, 0x34, 0xFF, 0x56, 0x01};
    EXPECT_EQ(0xFF123456u, decodedImage(write(rgb))->row(0)[0]);
    PngFile greyAlpha;
    greyAlpha.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
    greyAlpha.bitDepth = 16;
    // Grey 0x80FF becomes 0x80 and alpha 0x7FFF becomes 0x7F: the high byte is taken, with no
    // rounding up.
    greyAlpha.rows = {0x80, 0xFF, 0x7F, 0xFF};
    EXPECT_EQ(0x7F808080u, decodedImage(write(greyAlpha))->row(0)[0]);
}

TEST(PngDecode, ColourKeyMakesExactlyThatColourClear)
{
    PngFile f;
    f.width = 3;
    // Only the first pixel equals the key; the second differs by one in blue and must stay opaque.
    f.rows = {10, 20, 30, 10, 20, 31, 0, 0, 0};
    f.colorKey = true;
    f.key.red = 10;
    f.key.green = 20;
    f.key.blue = 30;
    Pooled<BufferedImage> image = decodedImage(write(f));
    ASSERT_TRUE(image);
    EXPECT_EQ(0x000A141Eu, image->row(0)[0]);
    EXPECT_EQ(0xFF0A141Fu, image->row(0)[1]);
    EXPECT_EQ(0xFF000000u, image->row(0)[2]);
    EXPECT_TRUE(image->hasAlpha());
    // At 16 bits the whole sample counts, not only the byte that is kept.
    PngFile wide;
    wide.width = 2;
    wide.bitDepth = 16;
    // The second pixel's red is 0x0A01, whose kept high byte is 0x0A like the key's, yet it must
    // stay opaque because the full 16-bit sample differs.
    wide.rows = {0x0A, 0x00, 0x14, 0x00, 0x1E, 0x00, 0x0A, 0x01, 0x14, 0x00, 0x1E, 0x00};
    wide.colorKey = true;
    wide.key.red = 0x0A00;
    wide.key.green = 0x1400;
    wide.key.blue = 0x1E00;
    Pooled<BufferedImage> wideImage = decodedImage(write(wide));
    EXPECT_EQ(0x000A141Eu, wideImage->row(0)[0]);
    EXPECT_EQ(0xFF0A141Eu, wideImage->row(0)[1]);
}

TEST(PngDecode, EveryAlphaZeroStaysTransparent)
{
    // A PNG's alpha is always meant: a picture clear everywhere stays clear,
    // through decoding and through a re-encode.
    PngFile f;
    f.width = 2;
    f.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    // Both pixels have alpha 0; their colours 1,2,3 and 4,5,6 must survive decoding and the
    // re-encode.
    f.rows = {1, 2, 3, 0, 4, 5, 6, 0};
    Pooled<Png> png = decoded(write(f));
    Pooled<BufferedImageSet> set(png->toImageSet(0));
    ASSERT_EQ(1, set->count());
    const BufferedImage& image = *set->item(0);
    EXPECT_TRUE(image.hasAlpha());
    EXPECT_EQ(0x00010203u, image.row(0)[0]);
    EXPECT_EQ(0x00040506u, image.row(0)[1]);
    Pooled<s::image::IEncodedImage> copy(png->reencodeSet(*set));
    ASSERT_TRUE(copy);
    Pooled<BufferedImage> back = decodedImage(encoded(static_cast<Png&>(*copy)));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->hasAlpha());
    EXPECT_EQ(0x00040506u, back->row(0)[1]);
}

TEST(PngDecode, InterlacedFilesGiveTheSamePicture)
{
    // Sizes below and just past the 8 x 8 Adam7 block leave some passes empty or partial.
    for (uint32_t size : {1u, 3u, 7u, 9u, 33u}) {
        for (int colorType : {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_RGB_ALPHA, PNG_COLOR_TYPE_PALETTE}) {
            SCOPED_TRACE(testing::Message() << size << " type " << colorType);
            PngFile f;
            f.width = size;
            f.height = size + 2;
            f.colorType = colorType;
            // Sixteen palette entries make every 4-bit index in the pattern valid.
            if (colorType == PNG_COLOR_TYPE_PALETTE) {
                f.bitDepth = 4;
                for (int i = 0; i < 16; ++i)
                    f.palette.push_back({uint8_t(i * 16), uint8_t(255 - i), uint8_t(i * 3)});
            }
            f.rows.resize(rowBytes(f) * f.height);
            for (size_t i = 0; i < f.rows.size(); ++i)
                f.rows[i] = uint8_t(i * 37 + 11);
            // The same bytes written plain and interlaced must decode to the same picture digest.
            Pooled<BufferedImage> plain = decodedImage(write(f));
            f.interlace = true;
            Pooled<BufferedImage> interlaced = decodedImage(write(f));
            ASSERT_TRUE(plain);
            ASSERT_TRUE(interlaced);
            EXPECT_EQ(codec_test::digest(*plain), codec_test::digest(*interlaced));
        }
    }
}

TEST(PngDecode, ReadsInSmallPiecesAlike)
{
    PngFile f;
    f.width = 40;
    f.height = 30;
    f.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    f.rows.resize(rowBytes(f) * f.height);
    for (size_t i = 0; i < f.rows.size(); ++i)
        f.rows[i] = uint8_t(i * 7);
    const std::string file = write(f);
    Pooled<Png> whole = decoded(file);
    Pooled<Png> pieces(Png::take());
    // The stream hands over at most 3 bytes per read; the stored pixels must match a decode of the
    // whole file.
    MemoryInputStream in(file, 3);
    ASSERT_TRUE(pieces->decode(in));
    EXPECT_EQ(storageBytes(*whole), storageBytes(*pieces));
}

// --- Decoding: broken and hostile files --------------------------------------------

TEST(PngDecode, BrokenFilesFailWithoutAPicture)
{
    PngFile one;
    one.rows = {1, 2, 3};
    const std::string file = write(one);
    std::string badCrc = file;
    // Flips one bit of the IHDR CRC at byte 29.
    badCrc[29] = char(badCrc[29] ^ 1);
    // Signature and IHDR (33 bytes) followed straight by IEND, the last 12 bytes.
    const std::string ihdrThenEnd = file.substr(0, 33) + file.substr(file.size() - 12);
    PngFile critical = one;
    // An upper-case first letter marks a chunk critical in PNG, so an unknown one must stop
    // decoding.
    critical.chunksBefore = {{"ABCD", "meaning unknown"}};
    const struct Case {
        const char* name;
        std::string bytes;
        Png::Fault fault;
    } cases[] = {
        {"empty stream", "", Png::Fault::kEndOfStream},
        {"signature only", file.substr(0, 8), Png::Fault::kEndOfStream},
        {"cut inside the header", file.substr(0, 20), Png::Fault::kEndOfStream},
        {"not a PNG", std::string(200, 'x'), Png::Fault::kLibrary},
        {"header CRC wrong", badCrc, Png::Fault::kLibrary},
        {"no image data", ihdrThenEnd, Png::Fault::kLibrary},
        {"unknown critical chunk", write(critical), Png::Fault::kLibrary},
        {"60000 x 60000 claimed by a 1 x 1 file", withSize(file, 60000, 60000), Png::Fault::kTooLarge},
        {"wider than the side limit", withSize(file, Png::kMaxSide + 1, 1), Png::Fault::kLibrary},
        {"width 0", withSize(file, 0, 1), Png::Fault::kLibrary},
        {"cut before the first row", file.substr(0, file.size() - 12 - 12), Png::Fault::kEndOfStream},
    };
    // Every failure leaves no picture: width 0, no image, and an empty image set.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool ok = true;
        Pooled<Png> png = decoded(c.bytes, &ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(c.fault, png->lastFault());
        EXPECT_EQ(0, png->width());
        EXPECT_EQ(nullptr, png->toImage(0, nullptr));
        Pooled<BufferedImageSet> set(png->toImageSet(0));
        EXPECT_EQ(0, set->count());
    }
}

TEST(PngDecode, StreamEndingInsideTheImageKeepsTheRowsRead)
{
    PngFile f;
    f.width = 64;
    f.height = 64;
    f.compression = 0;  // stored: the data of each row lies where it is expected
    f.rows.resize(rowBytes(f) * f.height);
    for (size_t i = 0; i < f.rows.size(); ++i)
        f.rows[i] = uint8_t(i % 251 + 1);
    const std::string file = write(f);
    bool ok = true;
    // The file holds 64 stored rows of 193 bytes (filter byte plus 192 RGB bytes); half of it
    // covers about 32 rows.
    Pooled<Png> png = decoded(file.substr(0, file.size() / 2), &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Png::Fault::kEndOfStream, png->lastFault());
    ASSERT_EQ(64, png->height());
    Pooled<Png> whole = decoded(file);
    int32_t y = 0;
    while (y < 64 && std::memcmp(whole->row(y), png->row(y), 256) == 0)
        ++y;
    // What the last, incomplete read asked for is lost: at most 4096 bytes.
    EXPECT_GT(y, 10);
    // Losing up to 4096 bytes, about 21 stored rows, from about 32 read leaves more than 10 rows
    // intact, and fewer than 40.
    EXPECT_LT(y, 40);
    const std::vector<uint8_t> zero(256, 0);
    for (; y < 64; ++y)
        EXPECT_EQ(0, std::memcmp(zero.data(), png->row(y), 256)) << y;
}

TEST(PngDecode, ReadErrorInsideAnInterlacedImageKeepsWhatCame)
{
    PngFile f;
    f.width = 128;
    f.height = 128;
    f.interlace = true;
    f.compression = 0;
    // Every sample is 200, so a decoded byte is 200 (colour), 255 (added alpha) or 0 (never
    // reached).
    f.rows.resize(rowBytes(f) * f.height, 200);
    const std::string file = write(f);
    Pooled<Png> png(Png::take());
    // Reads of at most 100 bytes, with a read error three quarters into the file.
    MemoryInputStream in(file, 100);
    in.failAt(file.size() * 3 / 4);
    EXPECT_FALSE(png->decode(in));
    ASSERT_EQ(128, png->width());
    // Pixels of the passes read are the file's; all others are zero.
    int filled = 0;
    for (int32_t y = 0; y < 128; ++y) {
        for (int32_t x = 0; x < 128 * 4; ++x) {
            const uint8_t v = png->row(y)[x];
            ASSERT_TRUE(v == 0 || v == 200 || v == 255) << y << " " << x;
            filled += v != 0;
        }
    }
    EXPECT_GT(filled, 0);
}

TEST(PngDecode, ChunkClaimingMoreThanTheLimitFailsBeforeItIsRead)
{
    // A few hundred bytes claiming 2 GB: refused at the length, before the
    // library sizes (and clears) a buffer for it, whatever the chunk kind,
    // and in whatever pieces the stream delivers it.
    PngFile one;
    one.rows = {1, 2, 3};
    const std::string file = write(one);
    // Offset 33 is just past IHDR, before any image data.
    const size_t afterHeader = 33;
    // Just before IEND, so the image data has already been decoded when the hostile chunk arrives.
    const size_t beforeEnd = file.size() - 12;
    const uint32_t huge = 0x7FFFFFF0u;
    const struct Case {
        const char* name;
        const char* type;
        uint32_t length;
        size_t at;
        bool rowsRead;
    } cases[] = {
        {"tEXt", "tEXt", huge, afterHeader, false},
        {"zTXt", "zTXt", huge, afterHeader, false},
        {"iTXt", "iTXt", huge, afterHeader, false},
        {"iCCP", "iCCP", huge, afterHeader, false},
        {"sCAL", "sCAL", huge, afterHeader, false},
        {"pCAL", "pCAL", huge, afterHeader, false},
        {"sPLT", "sPLT", huge, afterHeader, false},
        {"eXIf", "eXIf", huge, afterHeader, false},
        {"unknown private chunk", "prVW", huge, afterHeader, false},
        {"one byte over the limit", "tEXt", Png::kMaxChunkBytes + 1, afterHeader, false},
        {"text after the image data", "zTXt", huge, beforeEnd, true},
    };
    for (const Case& c : cases) {
        // Piece sizes 1, 5 and UINT32_MAX cover the length arriving split across reads and all at
        // once.
        for (uint32_t piece : {1u, 5u, UINT32_MAX}) {
            SCOPED_TRACE(testing::Message() << c.name << ", read in pieces of " << piece);
            // The claimed chunk adds 208 bytes whatever length it claims.
            const std::string hostile = file.substr(0, c.at) + claimedChunk(c.type, c.length) + file.substr(c.at);
            EXPECT_LT(hostile.size(), 400u);
            Pooled<Png> png(Png::take());
            MemoryInputStream in(hostile, piece);
            EXPECT_FALSE(png->decode(in));
            EXPECT_EQ(Png::Fault::kChunkTooLarge, png->lastFault());
            // Rows read before the chunk are kept, as after any late error.
            EXPECT_EQ(c.rowsRead ? 1 : 0, png->width());
        }
    }
    // At the limit the length is allowed; this file then simply ends.
    Pooled<Png> png(Png::take());
    // A length of exactly kMaxChunkBytes passes the check; only 200 bytes follow, so the stream
    // ends before the chunk does.
    MemoryInputStream in(file.substr(0, afterHeader) + claimedChunk("tEXt", Png::kMaxChunkBytes) + file.substr(afterHeader));
    EXPECT_FALSE(png->decode(in));
    EXPECT_EQ(Png::Fault::kEndOfStream, png->lastFault());
}

TEST(PngDecode, IconEntryClaimingAHugeChunkFailsAlike)
{
    // The same few hundred bytes as an icon's PNG entry.
    PngFile one;
    one.width = 4;
    one.height = 4;
    one.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    one.rows.assign(64, 9);
    const std::string file = write(one);
    const std::string entry = file.substr(0, 33) + claimedChunk("zTXt", 0x7FFFFFF0u) + file.substr(33);
    // ICO header: reserved 0, type 1, one entry; the entry is 4 x 4, no palette count, one plane,
    // 32 bits per pixel. Its byte size and offset 22 (6-byte header plus 16-byte entry) follow in
    // little-endian order.
    std::string icon("\0\0\1\0\1\0\4\4\0\0\1\0\x20\0", 14);
    for (uint32_t v : {uint32_t(entry.size()), 22u})
        icon += std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    icon += entry;
    Pooled<s::image::ico::win::Icon> decodedIcon(s::image::ico::win::Icon::take());
    MemoryInputStream in(icon);
    EXPECT_FALSE(decodedIcon->decode(in));
    EXPECT_EQ(0, decodedIcon->imageCount());
    EXPECT_EQ(s::image::ico::win::IconImage::Fault::kPngFailed, decodedIcon->entryFault());
}

TEST(PngDecode, CompressedTextIsKeptAsItIsNeverInflated)
{
    // 16 MB of text, twice what a chunk may hold, in a zTXt chunk of about
    // 16 KB: kept compressed, byte for byte.
    const std::string text(16u << 20, 'a');
    // Level 9 packs the 16 MB of one repeated letter into a few kilobytes.
    std::string packed(compressBound(text.size()), '\0');
    uLongf packedSize = packed.size();
    ASSERT_EQ(Z_OK, compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(text.data()), text.size(), 9));
    packed.resize(packedSize);
    // zTXt data: keyword, a zero separator, compression method 0, then the zlib stream.
    const std::string zTXt = std::string("Comment\0\0", 9) + packed;
    PngFile f;
    f.rows = {1, 2, 3};
    f.chunksBefore = {{"zTXt", zTXt}};
    bool ok = false;
    Pooled<Png> png = decoded(write(f), &ok);
    EXPECT_TRUE(ok);
    // The chunk is kept as one entry whose data equals what was written, still compressed.
    ASSERT_EQ(1u, png->chunks().count());
    EXPECT_EQ(zTXt, png->chunks().at(0).data);
}

// What a conversion does: decode, hand the picture over, re-encode, write.
std::string converted(const std::string& source)
{
    bool ok = false;
    Pooled<Png> png = decoded(source, &ok);
    EXPECT_TRUE(ok);
    Pooled<BufferedImageSet> set(png->toImageSet(0));
    Pooled<s::image::IEncodedImage> copy(png->reencodeSet(*set));
    // Without a re-encoded codec the test fails and an empty file is returned.
    if (!copy) {
        ADD_FAILURE() << "no re-encode";
        return {};
    }
    return encoded(static_cast<Png&>(*copy));
}

// The carried chunks stand before the first IDAT.
void expectBeforeImageData(const std::string& file)
{
    const std::vector<std::string> types = chunkTypes(file);
    // With no IDAT the search returns the end and nothing is checked.
    const auto firstData = std::find(types.begin(), types.end(), "IDAT");
    for (auto it = firstData; it != types.end(); ++it)
        EXPECT_TRUE(std::find(kCarriedTypes.begin(), kCarriedTypes.end(), *it) == kCarriedTypes.end()) << *it << " after IDAT";
}

TEST(PngCorpus, ColourSizeTextAndExifChunksAreKeptByteForByte)
{
    SKIP_WITHOUT_CORPUS();
    const struct {
        const char* file;
        size_t carried;  // how many chunks the file has of the carried kinds
    } cases[] = {
        {"png/ccwn2c08.png", 2},  // gAMA, cHRM
        {"png/cdfn2c08.png", 2},  // gAMA, pHYs (sBIT is not carried)
        {"png/ct1n0g04.png", 7},  // gAMA, six tEXt
        {"png/ctzn0g04.png", 7},  // gAMA, tEXt and zTXt
        {"png/cten0g04.png", 7},  // gAMA, six iTXt
        {"png/exif2c08.png", 1},  // eXIf
        {"png/cm0n0g04.png", 1},  // gAMA (tIME is not carried)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string source = codec_test::readFile(codec_test::corpusDir() / c.file);
        // The source's carried chunks in order; the converted file must hold exactly these, byte
        // for byte and in the same order.
        const std::vector<std::string> expected = chunksOf(source, kCarriedTypes);
        ASSERT_EQ(c.carried, expected.size());
        const std::string copy = converted(source);
        EXPECT_EQ(expected, chunksOf(copy, kCarriedTypes));
        expectBeforeImageData(copy);
    }
}

TEST(PngEncode, ProfilesAndLateTextAreWrittenBeforeTheImageData)
{
    // A colour picture keeps its profile; a grey one's profile describes grey
    // samples, which the RGB copy no longer has, so it is left out.
    const std::string profile = std::string("Photo profile\0\0", 15) + std::string(300, 'p');
    const std::string note = std::string("Comment\0", 8) + "after the pixels";
    for (int colorType : {PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_GRAY}) {
        SCOPED_TRACE(colorType);
        PngFile f;
        f.colorType = colorType;
        f.rows = {1, 2, 3};
        // iCCP, sRGB and pHYs before the image data, and a tEXt after it that the copy must move
        // ahead of IDAT.
        f.chunksBefore = {{"iCCP", profile}, {"sRGB", std::string(1, '\0')}, {"pHYs", std::string("\0\0\x0b\x13\0\0\x0b\x13\x01", 9)}};
        f.chunksAfter = {{"tEXt", note}};
        const std::string copy = converted(write(f));
        // Expected order follows the source, with the late tEXt last; the iCCP profile comes first
        // only for the RGB file.
        std::vector<std::string> expected = {"sRGB" + f.chunksBefore[1].second, "pHYs" + f.chunksBefore[2].second, "tEXt" + note};
        if (colorType == PNG_COLOR_TYPE_RGB)
            expected.insert(expected.begin(), "iCCP" + profile);
        EXPECT_EQ(expected, chunksOf(copy, kCarriedTypes));
        expectBeforeImageData(copy);
    }
}

// --- Encoding -------------------------------------------------------------------

TEST(PngEncode, WritesEightBitRgbaWithNoOtherChunks)
{
    Pooled<BufferedImage> grey(makeImage(5, 3, [](int32_t, int32_t) { return 0xFF808080u; }));
    Pooled<Png> png(Png::take());
    // Not interlaced, with the image's transparency kept.
    ASSERT_TRUE(png->encodeImage(*grey, false, true, 255, 255, 255));
    const std::string file = encoded(*png);
    EXPECT_EQ(std::string("\x89PNG\r\n\x1a\n", 8), file.substr(0, 8));
    // IHDR fields by offset: width at 16, height at 20, bit depth at 24, colour type at 25,
    // interlace method at 28.
    EXPECT_EQ(5u, be32(file, 16));
    EXPECT_EQ(3u, be32(file, 20));
    EXPECT_EQ(8, file[24]);   // bit depth
    EXPECT_EQ(6, file[25]);   // colour type: RGB with alpha
    EXPECT_EQ(0, file[28]);   // not interlaced
    for (const std::string& type : chunkTypes(file))
        EXPECT_TRUE(type == "IHDR" || type == "IDAT" || type == "IEND") << type;
}

TEST(PngEncode, ReencodeIsInterlacedAndKeepsAlpha)
{
    Pooled<BufferedImage> image(noisyImage(23, 17, true));
    Pooled<Png> any(Png::take());
    // reencodeImage gives a separate codec holding the picture; its file must decode to the same
    // digest, alpha included.
    Pooled<s::image::IEncodedImage> codec(any->reencodeImage(*image));
    ASSERT_TRUE(codec);
    const std::string file = encoded(static_cast<Png&>(*codec));
    EXPECT_EQ(1, file[28]);  // Adam7
    Pooled<BufferedImage> back = decodedImage(file);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->hasAlpha());
    EXPECT_EQ(codec_test::digest(*image), codec_test::digest(*back));
}

TEST(PngEncode, RoundTripsExactlyAndLeavesTheStorageAlone)
{
    for (bool interlace : {false, true}) {
        SCOPED_TRACE(interlace);
        Pooled<BufferedImage> image(noisyImage(61, 45, true));
        Pooled<Png> png(Png::take());
        ASSERT_TRUE(png->encodeImage(*image, interlace, true, 255, 255, 255));
        // Storage taken before encoding must be unchanged afterwards, for both interlace settings.
        const std::vector<uint8_t> before = storageBytes(*png);
        const std::string file = encoded(*png);
        EXPECT_EQ(before, storageBytes(*png));
        EXPECT_EQ(codec_test::digest(*image), codec_test::digest(*decodedImage(file)));
    }
}

TEST(PngEncode, FlatteningGivesTheCompositionOverTheBackground)
{
    Pooled<BufferedImage> image(noisyImage(40, 9, true));
    // A canvas of 0xFF0A141E is the background 10, 20, 30; drawing the noisy image onto it gives
    // the expected flattened result.
    Pooled<BufferedImage> canvas(makeImage(40, 9, [](int32_t, int32_t) { return 0xFF0A141Eu; }));
    canvas->drawImage(0, 0, 40, 9, *image, 0, 0, BufferedImage::SourceScaling::kAsIs);
    Pooled<Png> png(Png::take());
    // Transparency is dropped here, so the encoded pixels must be the composition over 10, 20, 30
    // with no alpha.
    ASSERT_TRUE(png->encodeImage(*image, false, false, 10, 20, 30));
    Pooled<BufferedImage> back = decodedImage(encoded(*png));
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->hasAlpha());
    EXPECT_EQ(codec_test::digest(*canvas), codec_test::digest(*back));
}

TEST(PngEncode, AnOpaquePictureIsWrittenOpaque)
{
    // Alpha bytes of a picture that says it has no alpha are not transparency.
    Pooled<BufferedImage> image(makeImage(3, 2, [](int32_t x, int32_t) { return 0x00102030u + uint32_t(x); }));
    image->setHasAlpha(false);
    Pooled<Png> png(Png::take());
    ASSERT_TRUE(png->encodeImage(*image, false, true, 255, 255, 255));
    Pooled<BufferedImage> back = decodedImage(encoded(*png));
    // Source pixel (1,1) is 0x00102031; with hasAlpha false it must come back with alpha 0xFF.
    EXPECT_EQ(0xFF102031u, back->row(1)[1]);
}

TEST(PngEncode, RefusedWritesFailCleanlyAtEveryPoint)
{
    Pooled<BufferedImage> image(noisyImage(120, 90, true));
    Pooled<Png> png(Png::take());
    ASSERT_TRUE(png->encodeImage(*image, true, true, 255, 255, 255));
    const std::string whole = encoded(*png);
    const std::vector<uint8_t> before = storageBytes(*png);
    // The write fails after 0 bytes, after the signature (8), inside the header chunks (40),
    // halfway, and one byte short of the end.
    for (size_t limit : {size_t(0), size_t(8), size_t(40), whole.size() / 2, whole.size() - 1}) {
        SCOPED_TRACE(limit);
        MemoryOutputStream out;
        out.failAfter(limit);
        EXPECT_FALSE(png->encode(out));
        EXPECT_EQ(Png::Fault::kWriteFailed, png->lastFault());
        // Even a failed write leaves the stream open and the stored pixels untouched.
        EXPECT_EQ(0, out.closes());
        EXPECT_EQ(before, storageBytes(*png));
    }
    MemoryOutputStream exact;
    // A limit equal to the file's size lets the whole write through, and the bytes match the
    // earlier encode.
    exact.failAfter(whole.size());
    EXPECT_TRUE(png->encode(exact));
    EXPECT_EQ(whole, exact.bytes());
}

TEST(PngEncode, NothingToWriteWithoutAPicture)
{
    Pooled<Png> png(Png::take());
    MemoryOutputStream out;
    EXPECT_FALSE(png->encode(out));
    EXPECT_EQ(Png::Fault::kNothingToWrite, png->lastFault());
    // Nothing was written to the stream at all.
    EXPECT_TRUE(out.bytes().empty());
}

TEST(PngEncode, SettingsStartAsTheReencodeUsesThem)
{
    Pooled<s::image::png::EncodeSetting> setting(s::image::png::EncodeSetting::take());
    // Defaults match what a re-encode does: transparency kept, interlaced, and white background
    // starting at red 255.
    EXPECT_TRUE(setting->keepTransparency());
    EXPECT_TRUE(setting->withInterlace());
    EXPECT_EQ(255, setting->bgRed());
    Pooled<BufferedImageSet> empty(BufferedImageSet::take());
    // An empty image set yields no encoded image.
    EXPECT_EQ(nullptr, setting->toEncodedSet(*empty));
}

}  // namespace
