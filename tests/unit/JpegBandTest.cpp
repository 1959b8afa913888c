/*
 * Checks that JPEG conversion through BandTranscoder, which filters the picture a band of rows at
 * a time, writes exactly the bytes of the whole-picture way. It also checks that the result
 * reports the same fault, and that it holds for in-line decoding and for small reads. A small
 * segment reader of its own then checks which APP and comment segments ConversionTask carries from
 * a source into its output, and in what order. The last tests check the cap on metadata and that a
 * refused write fails the band conversion wherever it happens.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "CodecTestSupport.h"
#include "MemoryStreams.h"
#include "TestFolder.h"
#include "dialogs/pellory/ConversionTask.h"
#include "dialogs/pellory/Setting.h"
#include "image/ImageFiles.h"
#include "image/filters/convolution/Convolve.h"
#include "image/filters/sharpness/Sharpness.h"
#include "image/jpg/Metadata.h"
#include "image/jpg/win/BandTranscoder.h"
#include "image/jpg/win/Jpeg.h"
#include "image/win/BufferedImage.h"
#include "image/win/BufferedImageSet.h"
#include "thread/Pooled.h"

// JPEG files converted a band of rows at a time, and what a re-encode keeps
// of its source besides the pixels.

using codec_test::makeImage;
using s::image::filters::convolution::KernelWeights;
using s::image::gui::dialogs::pellory::ConversionTask;
using s::image::gui::dialogs::pellory::Operation;
using s::image::gui::dialogs::pellory::Setting;
using s::image::jpg::Metadata;
using s::image::jpg::win::BandTranscoder;
using s::image::jpg::win::Jpeg;
using s::image::win::BufferedImage;
using s::image::win::BufferedImageSet;
using s::thread::Pooled;

namespace {

// The outcome of one conversion way; the default value (not written, no bytes, kNone) is what both
// ways return when they cannot start, so two early failures still compare equal.
struct Output {
    bool written = false;
    std::string bytes;
    Jpeg::Fault decodeFault = Jpeg::Fault::kNone;  // of a written output
};

// The way through a whole picture: decode, filter in place, re-encode.
Output throughWholePicture(const std::string& file, int32_t strength)
{
    Pooled<Jpeg> codec(Jpeg::take());
    MemoryInputStream in(file);
    codec->decode(in);
    Pooled<BufferedImageSet> set(codec->toImageSet(0));
    // A failed decode shows up here as no set, an empty set or a zero width, and the default
    // Output then stands for it.
    if (!set || set->count() == 0 || set->item(0)->width() <= 0)
        return {};
    Pooled<s::image::filters::sharpness::Sharpness> filter(s::image::filters::sharpness::Sharpness::take());
    filter->setStrength(strength);
    set->item(0)->filterInPlace(*filter);
    Pooled<s::image::IEncodedImage> encoded(codec->reencodeSet(*set));
    MemoryOutputStream out;
    Output result;
    // Written is false when no encoded image came back or encode failed, but the bytes are kept
    // either way, so the test also compares whatever partial output was made.
    result.written = encoded && encoded->encode(out);
    result.bytes = out.bytes();
    result.decodeFault = codec->lastFault();
    return result;
}

// readPiece is handed to the input stream; the default is the largest uint32_t.
Output throughBands(const std::string& file, int32_t strength, BandTranscoder::Decoding decoding = BandTranscoder::Decoding::kAhead, uint32_t readPiece = UINT32_MAX)
{
    BandTranscoder transcoder(decoding);
    MemoryInputStream in(file, readPiece);
    if (!transcoder.begin(in))
        return {};
    KernelWeights kernel{};
    // When the strength gives no kernel, finish gets a null pointer instead, so both ways are
    // compared for such strengths as well.
    const bool hasKernel = s::image::filters::convolution::weightsForStrength(strength, kernel);
    MemoryOutputStream out;
    Output result;
    result.written = transcoder.finish(out, hasKernel ? &kernel : nullptr);
    result.bytes = out.bytes();
    result.decodeFault = transcoder.lastFault();
    return result;
}

std::vector<std::filesystem::path> corpusJpegs()
{
    std::vector<std::filesystem::path> files;
    for (const char* folder : {"jpeg", "photos", "odd"}) {
        for (const auto& entry : std::filesystem::directory_iterator(codec_test::corpusDir() / folder)) {
            // Files are chosen by their first bytes, not by extension; a file shorter than
            // kDetectionBytes is skipped.
            const std::string head = codec_test::readFile(entry.path()).substr(0, s::image::kDetectionBytes);
            if (head.size() == s::image::kDetectionBytes &&
                s::image::detectFormatOfBytes(reinterpret_cast<const uint8_t*>(head.data()), 1u << 20) == s::image::kFormatJpg)
                files.push_back(entry.path());
        }
    }
    // Sorted because directory_iterator gives no fixed order, which keeps the traces and counts of
    // the test repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(JpegBands, WriteTheBytesOfTheWholePictureWay)
{
    SKIP_WITHOUT_CORPUS();
    const std::vector<std::filesystem::path> files = corpusJpegs();
    ASSERT_GE(files.size(), 40u);
    int written = 0;
    for (const auto& path : files) {
        const std::string file = codec_test::readFile(path);
        // Every file sharpened; the small ones blurred and left as they are too.
        std::vector<int32_t> strengths{50};
        // Only files under 200000 bytes also run the four other strengths and the in-line
        // decoding, which keeps the run short.
        if (file.size() < 200000)
            strengths.insert(strengths.end(), {-29, -100, 0, 100});
        for (int32_t strength : strengths) {
            SCOPED_TRACE(path.filename().string() + " strength " + std::to_string(strength));
            const Output whole = throughWholePicture(file, strength);
            const Output bands = throughBands(file, strength);
            ASSERT_EQ(whole.written, bands.written);
            // ASSERT_TRUE on == instead of ASSERT_EQ, so a failure prints the two sizes rather
            // than both whole files.
            ASSERT_TRUE(whole.bytes == bands.bytes) << whole.bytes.size() << " bytes against " << bands.bytes.size();
            EXPECT_EQ(whole.decodeFault, bands.decodeFault);
            if (file.size() < 200000) {
                const Output inLine = throughBands(file, strength, BandTranscoder::Decoding::kInLine);
                ASSERT_EQ(whole.written, inLine.written);
                ASSERT_TRUE(whole.bytes == inLine.bytes) << "decoded in line";
            }
            // Counts each strength of each file, so with 40 or more files the total can exceed the
            // number of files.
            written += bands.written;
        }
    }
    // Broken and unsupported files are in the corpus too; most files convert.
    EXPECT_GE(written, 100);
}

TEST(JpegBands, SmallReadsGiveTheSameBytes)
{
    SKIP_WITHOUT_CORPUS();
    for (const char* name : {"jpeg/cat-progressive.jpg", "jpeg/ycck.jpg", "odd/jpeg-truncated-progressive.jpg"}) {
        SCOPED_TRACE(name);
        const std::string file = codec_test::readFile(codec_test::corpusFile(name));
        // The same files read 7 bytes at a time must give the bytes of a single read, including
        // the truncated progressive one.
        EXPECT_TRUE(throughBands(file, 50).bytes == throughBands(file, 50, BandTranscoder::Decoding::kAhead, 7).bytes);
    }
}

// --- Segments, read back by a reader of their own ---------------------------------

struct Segment {
    int marker;
    std::string payload;
    bool operator==(const Segment& other) const { return marker == other.marker && payload == other.payload; }
};

// The segments between the start of the file and its first scan.
std::vector<Segment> segmentsOf(const std::string& file)
{
    std::vector<Segment> segments;
    // Starts past the two-byte start-of-image marker.
    size_t at = 2;
    while (at + 4 <= file.size() && uint8_t(file[at]) == 0xFF) {
        const int marker = uint8_t(file[at + 1]);
        // Repeated 0xFF before a marker is fill; moving one byte on lands on the next 0xFF or the
        // marker itself.
        if (marker == 0xFF) {
            ++at;  // fill byte
            continue;
        }
        // Start of scan or end of image: the segments of interest are all before it.
        if (marker == 0xDA || marker == 0xD9)
            break;
        // The big-endian length counts its own two bytes: a length of 16 gives a 14-byte payload
        // from at + 4, and the next marker is at at + 18.
        const size_t length = size_t(uint8_t(file[at + 2])) << 8 | uint8_t(file[at + 3]);
        // A length too small or running past the file ends the walk instead of reading out of
        // range.
        if (length < 2 || at + 2 + length > file.size())
            break;
        segments.push_back({marker, file.substr(at + 4, length - 2)});
        at += 2 + length;
    }
    return segments;
}

bool isAppOrComment(const Segment& s)
{
    // APP0 to APP15, and 0xFE for comments.
    return (s.marker >= 0xE0 && s.marker <= 0xEF) || s.marker == 0xFE;
}

bool isIcc(const Segment& s)
{
    // An APP2 whose payload starts with the 12 bytes "ICC_PROFILE" and a zero.
    return s.marker == 0xE2 && s.payload.compare(0, 12, std::string("ICC_PROFILE\0", 12)) == 0;
}

TEST(JpegMetadata, ConversionsKeepTheSourceSegmentsInOrder)
{
    SKIP_WITHOUT_CORPUS();
    const struct {
        const char* file;
        bool keepsIcc;     // a profile describing RGB; a CMYK one would misdescribe the RGB output
        bool startsJfif;   // the output's first segment
        int segments;      // what the output carries besides its JFIF segment
    } cases[] = {
        {"photos/Storm.jpg", false, true, 1},                // JFIF, then Exif
        {"photos/Wood.jpg", false, false, 1},                // Exif first, no JFIF: stays so
        {"jpeg/cat-progressive.jpg", true, true, 3},         // comment, Exif, ICC
        {"jpeg/orientation_rectangle.jpg", false, true, 1},  // Exif orientation 8
        {"jpeg/suite-baseline-comments.jpg", false, true, 2},
        {"jpeg/partial_progressive.jpg", true, true, 2},     // 300 dpi
        {"jpeg/ycck.jpg", false, false, 3},                  // Exif, Photoshop, XMP; CMYK profile and Adobe dropped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TestFolder folder;
        const std::string source = codec_test::readFile(codec_test::corpusFile(c.file));
        folder.write(u"in.jpg", source);
        ConversionTask task;
        task.setting().set(Operation::Sharpen, 50);
        task.fileList().add(folder.file(u"in.jpg"));
        task.run();
        ASSERT_EQ(1, task.filesWritten());
        const std::string output = codec_test::readFile(folder.path() / u"in (SH +50%).jpg");

        std::vector<Segment> expected;
        for (const Segment& s : segmentsOf(source)) {
            // What the output should carry: every source APP or comment segment except APP0 and
            // APP14, and ICC profiles only where the case keeps them, in source order.
            if (isAppOrComment(s) && s.marker != 0xE0 && s.marker != 0xEE && (c.keepsIcc || !isIcc(s)))
                expected.push_back(s);
        }
        std::vector<Segment> got;
        for (const Segment& s : segmentsOf(output)) {
            if (isAppOrComment(s))
                got.push_back(s);
        }
        ASSERT_FALSE(got.empty());
        const bool startsJfif = got[0].marker == 0xE0;
        EXPECT_EQ(c.startsJfif, startsJfif);
        if (startsJfif) {
            // The density (unit and both values) as the source's JFIF segment gave it.
            const std::vector<Segment> sourceSegments = segmentsOf(source);
            const auto sourceJfif = std::find_if(sourceSegments.begin(), sourceSegments.end(), [](const Segment& s) { return s.marker == 0xE0 && s.payload.compare(0, 5, std::string("JFIF\0", 5)) == 0; });
            // Payload bytes 7 to 11 follow the five-byte identifier and two version bytes: the
            // unit and the two-byte x and y densities. With no source JFIF segment, the output is
            // expected to hold unit 0 and densities of 1.
            const std::string density = sourceJfif != sourceSegments.end() ? sourceJfif->payload.substr(7, 5) : std::string("\0\0\1\0\1", 5);
            EXPECT_EQ(density, got[0].payload.substr(7, 5));
            // The JFIF segment is written by the conversion, so it is checked on its own and then
            // left out of the count and order comparison.
            got.erase(got.begin());
        }
        EXPECT_EQ(c.segments, int(got.size()));
        EXPECT_TRUE(expected == got);
        // The picture keeps its stored orientation: the Exif says how to show it.
        bool ok = false;
        Pooled<Jpeg> back(Jpeg::take());
        MemoryInputStream in(output);
        ok = back->decode(in);
        Pooled<Jpeg> original(Jpeg::take());
        MemoryInputStream sourceIn(source);
        original->decode(sourceIn);
        EXPECT_TRUE(ok);
        // Equal width and height show that no rotation was applied to the pixels.
        EXPECT_EQ(original->width(), back->width());
        EXPECT_EQ(original->height(), back->height());
    }
}

std::string smallJpeg()
{
    // A 16 by 16 picture made in memory, so this test needs no corpus.
    Pooled<BufferedImage> image(makeImage(16, 16, [](int32_t x, int32_t y) { return 0xFF000000u | uint32_t(x * 16) << 8 | uint32_t(y * 16); }));
    Pooled<Jpeg> jpeg(Jpeg::take());
    jpeg->encodeImage(*image, 90, 255, 255, 255);
    MemoryOutputStream out;
    jpeg->encode(out);
    return out.bytes();
}

// count segments of the marker with payload bytes each, right after SOI.
std::string withSegments(const std::string& jpeg, uint8_t marker, size_t count, size_t payload)
{
    // The length field is payload + 2, big-endian; a payload of 65533 gives 65535, the largest
    // length two bytes can hold.
    std::string segment = {'\xFF', char(marker), char((payload + 2) >> 8), char((payload + 2) & 0xFF)};
    segment += std::string(payload, 'x');
    std::string segments;
    segments.reserve(segment.size() * count);
    for (size_t i = 0; i < count; ++i)
        segments += segment;
    // The segments go right after start of image, before everything the encoder wrote.
    return jpeg.substr(0, 2) + segments + jpeg.substr(2);
}

TEST(JpegMetadata, SegmentsPastTheLimitFailTheFile)
{
    const std::string jpeg = smallJpeg();
    const struct {
        const char* name;
        std::string file;
        bool decodes;
    } cases[] = {
        {"6.5 MB of XMP-sized segments", withSegments(jpeg, 0xE1, 100, 65533), true},
        {"8.5 MB of them", withSegments(jpeg, 0xE1, 130, 65533), false},
        {"countless empty comments", withSegments(jpeg, 0xFE, 140000, 0), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pooled<Jpeg> codec(Jpeg::take());
        MemoryInputStream in(c.file);
        EXPECT_EQ(c.decodes, codec->decode(in));
        // Even when decoding fails, the metadata it kept stays within kMaxBytes.
        EXPECT_LE(codec->metadata().totalBytes(), Metadata::kMaxBytes);
        BandTranscoder transcoder;
        MemoryInputStream again(c.file);
        EXPECT_EQ(c.decodes, transcoder.begin(again));
        if (!c.decodes) {
            EXPECT_EQ(Jpeg::Fault::kTooMuchMetadata, codec->lastFault());
            EXPECT_EQ(Jpeg::Fault::kTooMuchMetadata, transcoder.lastFault());
            // A file failed for its metadata leaves no picture: width 0.
            EXPECT_EQ(0, codec->width());
        } else {
            // Every one of the 100 segments is kept when under the cap.
            EXPECT_EQ(100u, codec->metadata().segments().size());
        }
    }
}

// Passes bytes on until limit bytes have gone, then refuses.
class RefusingAfter : public s::io::IOutputStream {
public:
    explicit RefusingAfter(size_t limit) : m_limit(limit) {}
    bool write(const void*, uint32_t count, uint32_t* written) override
    {
        *written = 0;
        // A write that would pass the limit is refused whole; nothing is counted and written stays
        // 0. With limit 0 the first write of any bytes is refused.
        if (m_sent + count > m_limit)
            return false;
        m_sent += count;
        *written = count;
        return true;
    }
    bool flush() override { return true; }
    bool close() override { return true; }

private:
    size_t m_limit;
    size_t m_sent = 0;
};

TEST(JpegBands, RefusedWritesFailAtEveryPoint)
{
    SKIP_WITHOUT_CORPUS();
    const std::string file = codec_test::readFile(codec_test::corpusFile("jpeg/cat-progressive.jpg"));
    // In the segments, in the scan, and at the very end.
    for (size_t limit : {size_t(0), size_t(4096), size_t(12000), size_t(20000)}) {
        SCOPED_TRACE(limit);
        BandTranscoder transcoder;  // the decoder, running ahead, is stopped too
        MemoryInputStream in(file);
        ASSERT_TRUE(transcoder.begin(in));
        KernelWeights kernel{};
        s::image::filters::convolution::weightsForStrength(50, kernel);
        RefusingAfter out(limit);
        // finish must report the failure and set kWriteFailed wherever the refusal lands, not only
        // on the last write.
        EXPECT_FALSE(transcoder.finish(out, &kernel));
        EXPECT_EQ(Jpeg::Fault::kWriteFailed, transcoder.lastFault());
    }
}

}  // namespace
