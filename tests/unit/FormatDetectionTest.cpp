/*
 * Checks that image formats are recognised from file content. The helpers bytes and icon build
 * byte strings with chosen signatures. A table of cases pairs each string with its expected format
 * constant, or null when no format should be found. Each case runs on a memory buffer through
 * detectFormatOfBytes and on a file written into a TestFolder through detectFormat. Further tests
 * cover how many icon directory records are examined, what the result pointer holds for a missing
 * file or a folder, the missing loader for TIFF, and that saving refuses an existing path.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestFolder.h"
#include "file/win/PathWin.h"
#include "image/IEncodedImage.h"
#include "image/ImageFiles.h"
#include "thread/Pooled.h"

using s::file::win::PathWin;
using s::thread::Pooled;

namespace {

// Appends each head value as one char, then pads with zero bytes up to total. If head is longer
// than total, resize cuts it. For example, bytes({'B','M',1,2,3,4,0,0,0,9}, 200) gives 200 bytes
// with only the first ten set.
std::string bytes(std::initializer_list<int> head, size_t total)
{
    std::string data;
    for (int b : head)
        data += static_cast<char>(b);
    data.resize(total, '\0');
    return data;
}

// An icon directory of one entry: reserved 0, type 1, count 1, then the
// 16-byte record with its bit count, data size and data offset.
std::string icon(int type, int count, int bitCount, uint32_t size, uint32_t offset, size_t total)
{
    // Each header value goes into the low byte of a little-endian 16-bit field, so type and count
    // must stay below 256.
    std::string data = bytes({0, 0, type, 0, count, 0}, 6);
    std::string record(16, '\0');
    record[0] = 16;  // width
    record[1] = 16;  // height
    record[6] = static_cast<char>(bitCount);
    // Writes size and offset as little-endian 32-bit values at record bytes 8 and 12. For example,
    // offset 22 puts 22 in byte 12 and zero in bytes 13 to 15.
    for (int i = 0; i < 4; ++i) {
        record[8 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
        record[12 + i] = static_cast<char>((offset >> (8 * i)) & 0xFF);
    }
    data += record;
    data.resize(total, '\0');
    return data;
}

struct Case {
    const char* name;
    std::string content;
    const char16_t* format;  // null: not recognised
};

TEST(FormatDetection, RecognisesByContentAlone)
{
    const std::string png = "\x89PNG\r\n\x1a\n";
    // The one-entry icon directory ends at 6 + 16 = 22. So offset 22 with size 100 ends at 122,
    // inside 200 bytes, and is accepted. Offset 10 starts inside the directory. Offset 22 with
    // size 190 ends at 212, past the 200-byte file.
    const Case cases[] = {
        {"png of 101 bytes", bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, 101), s::image::kFormatPng},
        {"png of 100 bytes is too short", bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, 100), nullptr},
        {"jpeg with APP0", bytes({0xFF, 0xD8, 0xFF, 0xE0}, 200), s::image::kFormatJpg},
        {"jpeg with a comment first", bytes({0xFF, 0xD8, 0xFF, 0xFE}, 200), s::image::kFormatJpg},
        {"jpeg marker F5 stops detection", bytes({0xFF, 0xD8, 0xFF, 0xF5}, 200), nullptr},
        {"GIF89a", bytes({'G', 'I', 'F', '8', '9', 'a'}, 200), s::image::kFormatGif},
        {"GIF87a", bytes({'G', 'I', 'F', '8', '7', 'a'}, 200), s::image::kFormatGif},
        {"GIF88a is no version", bytes({'G', 'I', 'F', '8', '8', 'a'}, 200), nullptr},
        {"BM with zero reserved fields", bytes({'B', 'M', 1, 2, 3, 4}, 200), s::image::kFormatBmp},
        {"BM with a reserved byte set", bytes({'B', 'M', 1, 2, 3, 4, 0, 0, 0, 9}, 200), nullptr},
        {"big-endian tiff", bytes({'M', 'M', 0x2A}, 200), s::image::kFormatTiff},
        {"little-endian tiff", bytes({'I', 'I', 0x2A}, 200), s::image::kFormatTiff},
        {"icon entry inside the file", icon(1, 1, 32, 100, 22, 200), s::image::kFormatIco},
        {"icon with no entries", icon(1, 0, 32, 100, 22, 200), nullptr},
        {"icon entry overlapping the directory", icon(1, 1, 32, 100, 10, 200), nullptr},
        {"icon entry running past the file", icon(1, 1, 32, 190, 22, 200), nullptr},
        {"icon bit count above 32", icon(1, 1, 64, 100, 22, 200), nullptr},
        {"cursor", icon(2, 1, 32, 100, 22, 200), nullptr},
        {"plain text", std::string(200, 'x'), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* head = reinterpret_cast<const uint8_t*>(c.content.data());
        // Here the byte check only runs when the content is longer than kDetectionBytes. The
        // 100-byte PNG is therefore tried only as a file, where detectFormat must still find no
        // format.
        if (c.content.size() > s::image::kDetectionBytes) {
            EXPECT_EQ(c.format, s::image::detectFormatOfBytes(head, c.content.size()));
        }
        TestFolder folder;
        // Every case is saved as file.png whatever it holds, so a match has to come from the bytes
        // and not from the extension.
        folder.write(u"file.png", c.content);
        const char16_t* found = nullptr;
        // detectFormat returns whether a format was found and writes the format, or null, through
        // its second argument.
        EXPECT_EQ(c.format != nullptr, s::image::detectFormat(folder.file(u"file.png"), &found));
        EXPECT_EQ(c.format, found);
    }
}

TEST(FormatDetection, OnlyTheFirstFiveIconEntriesAreExamined)
{
    // Ten records; the sixth on claims data far past the end of the file.
    std::string data = bytes({0, 0, 1, 0, 10, 0}, 6);
    for (int i = 0; i < 10; ++i) {
        std::string record(16, '\0');
        record[6] = 32;
        record[8] = 10;                                     // data size 10
        // Offset bytes 12 and 13 are little-endian. The first five records point to 200, and the
        // rest to 250 + 100 * 256 = 25850, far past the 300-byte file. Recognition as an icon
        // therefore shows the later records are not checked.
        record[12] = static_cast<char>(i < 5 ? 200 : 250);  // offset
        record[13] = static_cast<char>(i < 5 ? 0 : 100);
        data += record;
    }
    data.resize(300, '\0');
    EXPECT_EQ(s::image::kFormatIco, s::image::detectFormatOfBytes(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
}

TEST(FormatDetection, MissingFilesFoldersAndTiffHaveNoCodec)
{
    TestFolder folder;
    // found starts non-null, so the next check proves detectFormat sets it to null on failure.
    const char16_t* found = u"unchanged";
    EXPECT_FALSE(s::image::detectFormat(folder.file(u"missing.png"), &found));
    EXPECT_EQ(nullptr, found);
    // The folder's own path is passed, which is not a file to read.
    EXPECT_FALSE(s::image::detectFormat(folder.text(), &found));
    folder.write(u"scan.tif", bytes({'I', 'I', 0x2A}, 300));
    Pooled<PathWin> tiff(PathWin::fromText(folder.file(u"scan.tif")));
    // A TIFF header is recognised by content in the cases above, yet loadImageFile gives null for
    // it.
    EXPECT_EQ(nullptr, s::image::loadImageFile(*tiff));
}

TEST(FormatDetection, SaveNeverOverwrites)
{
    TestFolder folder;
    folder.write(u"taken.bmp", "keep me");
    // A BM header with zero reserved fields, padded to 210 bytes, which loadImageFile must accept.
    folder.write(u"src.bmp", std::string("BM") + std::string(4, '\0') + std::string(4, '\0') + std::string(200, '\0'));
    Pooled<PathWin> source(PathWin::fromText(folder.file(u"src.bmp")));
    Pooled<s::image::IEncodedImage> codec(s::image::loadImageFile(*source));
    ASSERT_TRUE(codec);
    // The target already exists, so save must fail and leave the old bytes untouched.
    EXPECT_FALSE(codec->save(folder.file(u"taken.bmp")));
    EXPECT_EQ("keep me", readAll(folder.path() / "taken.bmp"));
}

}  // namespace
