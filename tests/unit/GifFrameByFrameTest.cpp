/*
 * Checks that converting a GIF frame by frame writes exactly the bytes that the whole-set path
 * writes (decode every frame, compose, filter each item in place, re-encode), over the test data
 * files, an optional corpus and an animation made by the codec's own encoder. convertedFromTheSet
 * and convertedFrameByFrame are the two paths under comparison. Both return empty bytes on any
 * failure, and a file is compared only when the set path succeeds. gifFile and loopingExtension
 * build tiny GIF files byte by byte, which a ConversionTask then converts to show how frame counts
 * and looping are kept and how unkeepable files are refused.
 */
#include <gtest/gtest.h>

#include "GifTestSupport.h"
#include "dialogs/pellory/ConversionTask.h"
#include "image/filters/sharpness/Sharpness.h"

using namespace giftest;
using s::image::filters::sharpness::Sharpness;
using s::image::gui::dialogs::pellory::ConversionTask;

namespace {

// Builds a pooled sharpness filter at the given strength; negative strengths are passed too, and
// the tests use them to blur.
Pooled<Sharpness> sharpen(int32_t strength)
{
    Pooled<Sharpness> filter(Sharpness::take());
    filter->setStrength(strength);
    return filter;
}

// The conversion of a whole decoded file: every frame decoded, composed,
// filtered in place and re-encoded from the set. Empty when it fails.
Bytes convertedFromTheSet(const Bytes& file, int32_t strength)
{
    // decodeBytes comes from the test support header; the decoded Gif is kept alive so its
    // reencodeSet can be called on the filtered set later.
    Pooled<Gif> gif = decodeBytes(file);
    Pooled<BufferedImageSet> set(gif->toImageSet(0));
    if (!set || set->count() == 0)
        return {};
    // The composed set takes the place of the decoded one in the same holder, so the null check
    // that follows applies to the composed result.
    set.hold(set->composed());
    if (!set)
        return {};
    Pooled<Sharpness> filter = sharpen(strength);
    // Every item is filtered in place, so reencodeSet sees the filtered pixels without any copy
    // being made here.
    for (int32_t i = 0; i < set->count(); ++i)
        set->item(i)->filterInPlace(*filter);
    // reencodeSet hands back a base-class pointer; the cast relies on a Gif re-encoding into a
    // Gif.
    Pooled<Gif> encoded(static_cast<Gif*>(gif->reencodeSet(*set)));
    MemoryOutput out;
    if (!encoded || !encoded->encode(out))
        return {};
    return out.bytes_;
}

// The same file converted frame by frame. Empty when it fails.
Bytes convertedFrameByFrame(const Bytes& file, int32_t strength)
{
    Pooled<Gif> gif(Gif::take());
    // Set before decode is called, since it governs how that decode handles the pictures.
    gif->setPicturesOnDemand(true);
    MemoryInput in(file);
    gif->decode(in);
    Pooled<Sharpness> filter = sharpen(strength);
    MemoryOutput out;
    // Refuses files this Gif cannot convert picture by picture, as well as failed writes; either
    // way the result is empty.
    if (!gif->convertsPictureByPicture() || !gif->writeFiltered(*filter, out))
        return {};
    return out.bytes_;
}

// An animation of count frames made with the codec's own encoder: a dot
// moving over a small gradient, every third frame half transparent.
Bytes madeAnimation(int32_t count, int32_t side, uint16_t loops)
{
    Pooled<BufferedImageSet> set(BufferedImageSet::take());
    for (int32_t f = 0; f < count; ++f) {
        // side * side pixels, widened to size_t before multiplying so the product cannot overflow
        // int32_t.
        std::vector<uint32_t> pixels(static_cast<size_t>(side) * side);
        for (int32_t y = 0; y < side; ++y) {
            for (int32_t x = 0; x < side; ++x) {
                // Every third frame (f % 3 == 2) makes its left half fully transparent; the rest
                // is opaque.
                const uint32_t alpha = (f % 3 == 2 && x < side / 2) ? 0u : 0xFFu;
                // The dot has squared radius under 9 around (f % side, side / 2), so it moves one
                // pixel right per frame and wraps after side frames.
                const bool dot = (x - f % side) * (x - f % side) + (y - side / 2) * (y - side / 2) < 9;
                // Outside the dot, green rises with x and blue with y, e.g. side 24, x 12 gives
                // green 12 * 255 / 24 = 127.
                pixels[static_cast<size_t>(y) * side + x] = alpha << 24 | (dot ? 0xFF2020u : static_cast<uint32_t>(x * 255 / side) << 8 | static_cast<uint32_t>(y * 255 / side));
            }
        }
        BufferedImage* image = makeImage(side, side, pixels);
        // Only the half-transparent frames claim alpha, so the encoder sees a mix of opaque and
        // transparent frames.
        image->setHasAlpha(f % 3 == 2);
        // The delay cycles through 20, 30, ... 80 as f % 7 runs 0 to 6, so consecutive frames
        // rarely share a delay.
        set->add(image, 8, 10 * (f % 7 + 2), 1);
    }
    set->setAnimation(true, loops);
    Pooled<Gif> gif(Gif::take());
    // An encoder failure is reported here, but the (possibly empty) bytes are still returned.
    EXPECT_TRUE(gif->encodeAnimation(*set, 8, true, 255, 255, 255));
    return encodeToBytes(*gif);
}

std::vector<std::filesystem::path> gifsIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    // A missing folder yields no files rather than an error, which is how an absent corpus is
    // tolerated.
    if (!std::filesystem::is_directory(folder))
        return files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".gif")
            files.push_back(entry.path());
    }
    // Sorting fixes the order, so the strength chosen by n % 2 below is the same for a file on
    // every run.
    std::sort(files.begin(), files.end());
    return files;
}

// Decoding, composing, filtering and encoding one frame after another writes
// the very bytes the whole composed set gives, on every file either way
// can convert.
TEST(GifFrameByFrame, WritesWhatTheComposedSetGives)
{
    // Test data files come first, then corpus and odd-corpus files, all in one list indexed by n.
    std::vector<std::filesystem::path> files = gifsIn(testDataFile("gif"));
    const std::vector<std::filesystem::path> corpus = gifsIn(corpusFile("gif"));
    const std::vector<std::filesystem::path> odd = gifsIn(corpusFile("odd"));
    if (corpus.empty())
        std::cout << "[ NOTE     ] no corpus at " << PELLORY_CORPUS_DIR << ": test data files only\n";
    files.insert(files.end(), corpus.begin(), corpus.end());
    files.insert(files.end(), odd.begin(), odd.end());
    int32_t compared = 0;
    for (size_t n = 0; n < files.size(); ++n) {
        SCOPED_TRACE(files[n].filename().string());
        const Bytes bytes = readFile(files[n]);
        // Sharpen and blur, by turns.
        const int32_t strength = n % 2 == 0 ? 50 : -30;
        const Bytes expected = convertedFromTheSet(bytes, strength);
        const Bytes actual = convertedFrameByFrame(bytes, strength);
        // Only files the set path can convert are counted; a frame-by-frame result for those files
        // is not checked.
        if (expected.empty())
            continue;
        ++compared;
        // ASSERT stops the test on a length mismatch before the byte comparison, which would
        // otherwise report only true or false.
        ASSERT_EQ(expected.size(), actual.size());
        EXPECT_TRUE(expected == actual);
    }
    // Each test data file, and most corpus files.
    EXPECT_GE(compared, corpus.empty() ? 2 : 30);
    // 40 frames of 24 x 24 looping 3 times, so the dot wraps once and transparent frames recur.
    Bytes animation = madeAnimation(40, 24, 3);
    EXPECT_EQ(convertedFromTheSet(animation, 70), convertedFrameByFrame(animation, 70));
}

// A long animation keeps all its frames, delays and looping.
TEST(GifFrameByFrame, LongAnimationKeepsEveryFrame)
{
    // 300 frames with loop count 0; the 12-pixel side keeps the file small while the frame count
    // stays high.
    const Bytes animation = madeAnimation(300, 12, 0);
    const Bytes converted = convertedFrameByFrame(animation, 50);
    bool decoded = false;
    Pooled<Gif> source = decodeBytes(animation);
    Pooled<Gif> back = decodeBytes(converted, &decoded);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(300, back->imageCount());
    // Delays are compared frame by frame against the source; with frames cycling through seven
    // delays, any dropped or shifted frame shows up.
    for (int32_t i = 0; i < 300; ++i)
        ASSERT_EQ(source->delayAt(i), back->delayAt(i)) << i;
    EXPECT_TRUE(back->hasLooping());
    // Looping with a count of 0 is the form used for looping forever, as in the "two frames
    // looping forever" case.
    EXPECT_EQ(0, back->loopCount());
}

// Builds a GIF of the given number of identical 2 x 1 frames; looping is inserted verbatim after
// the fixed 19-byte start, so an empty string means no looping extension.
std::string gifFile(int32_t frames, const std::string& looping, uint8_t minCodeSize = 2)
{
    std::string bytes("GIF89a\x02\x00\x01\x00\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF", 19);
    bytes += looping;
    // A comment, so that detection's 100 bytes are there.
    bytes += std::string("\x21\xFE\x64", 3) + std::string(100, 'x') + std::string(1, '\0');
    for (int32_t i = 0; i < frames; ++i) {
        // Each frame gets its own control extension and descriptor before its code size and data.
        bytes += std::string("\x21\xF9\x04\x04\x0A\x00\x00\x00", 8);
        bytes += std::string("\x2C\x00\x00\x00\x00\x02\x00\x01\x00\x00", 10);
        // Only the second frame (index 1) takes minCodeSize, so a bad value there leaves the
        // frames around it readable.
        bytes += static_cast<char>(i == 1 ? minCodeSize : 2);
        // Clear, 1, 0, end at three bits each.
        bytes += std::string("\x02\x0C\x0A\x00", 4);
    }
    // The final byte closes the file; tooManyFrames removes it to append frames after the last
    // one.
    return bytes + "\x3B";
}

std::string loopingExtension(uint16_t count)
{
    // The 16 fixed bytes are followed by the count, low byte first, and a zero terminator, e.g. 5
    // gives bytes 5 and 0.
    std::string bytes("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16);
    bytes += static_cast<char>(count & 0xFF);
    bytes += static_cast<char>(count >> 8);
    return bytes + std::string(1, '\0');
}

// What a dropped GIF becomes: looping only as the source had it, and
// nothing at all when some of its frames cannot be kept.
TEST(GifFrameByFrame, ConversionKeepsLoopingAndRefusesShorterOutputs)
{
    // Each case states whether a file is written and, if so, the frame count, looping and loop
    // count read back from it.
    struct Case {
        const char* name;
        std::string bytes;
        bool written;
        int32_t frames;
        bool looping;
        uint16_t loopCount;
    };
    std::string tooManyFrames = gifFile(0, "");
    // Drops the closing byte gifFile added so frames can be appended before it is put back.
    tooManyFrames.pop_back();
    const std::string tinyFrame("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00", 15);
    // (1 << 18) + 1 = 262145 tiny 1 x 1 frames, one more than 2^18, so the frame count alone is
    // expected to get the file refused.
    for (int32_t i = 0; i < (1 << 18) + 1; ++i)
        tooManyFrames += tinyFrame;
    tooManyFrames += "\x3B";
    std::string truncated = gifFile(3, loopingExtension(2));
    truncated.resize(truncated.size() - 3);  // inside the third frame's data
    const std::vector<Case> cases{
        {"still, no looping", gifFile(1, ""), true, 1, false, 0},
        {"two frames played once", gifFile(2, ""), true, 2, false, 0},
        {"two frames looping forever", gifFile(2, loopingExtension(0)), true, 2, true, 0},
        {"still looping five times", gifFile(1, loopingExtension(5)), true, 1, true, 5},
        {"file ends inside a frame", truncated, true, 3, true, 2},
        {"second of three frames unreadable", gifFile(3, "", 12), false, 0, false, 0},
        {"more frames than a picture may cost", tooManyFrames, false, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder per case keeps one case's output from appearing in the next case's
        // names().
        TestFolder folder;
        folder.write(u"in.gif", c.bytes);
        ConversionTask task;
        // Sharpen at 50 also decides the output name read at the end of the loop.
        task.setting().set(s::image::gui::dialogs::pellory::Operation::Sharpen, 50);
        task.fileList().add(folder.file(u"in.gif"));
        task.run();
        EXPECT_EQ(c.written ? 1 : 0, task.filesWritten());
        EXPECT_EQ(c.written ? 0 : 1, task.filesFailed());
        if (!c.written) {
            // A refused file leaves the folder holding only its input, with no partial output
            // beside it.
            EXPECT_EQ((std::vector<std::u16string>{u"in.gif"}), folder.names());
            continue;
        }
        bool decoded = false;
        // The output name carries the operation and strength set earlier on the task.
        Pooled<Gif> out = decodeBytes(readFile(folder.path() / u"in (SH +50%).gif"), &decoded);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(c.frames, out->imageCount());
        EXPECT_EQ(c.looping, out->hasLooping());
        if (c.looping) {
            EXPECT_EQ(c.loopCount, out->loopCount());
        }
    }
}

}  // namespace
