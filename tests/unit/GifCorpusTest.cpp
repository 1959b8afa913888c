/*
 * Tests the GIF decoder against an external corpus and checked-in samples. readExpectations loads
 * per-frame reference hashes. composedPictures decodes a file, turns it into an image set and
 * composes the frames into full pictures. The tests compare those composed frames with the
 * reference sizes and hashes. They also check how disposal shapes an optimised animation, that a
 * truncated file keeps its complete frames, and that every corpus file decodes or fails without
 * breaking composition. Tests that need the corpus skip themselves when its folder is missing.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "GifTestSupport.h"

using namespace giftest;

namespace {

// One line of the expectations file: a corpus-relative file name, the canvas size, and one 64-bit
// hash per composed frame.
struct Expectation {
    std::string file;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint64_t> frames;
};

// What ImageMagick shows for each frame of the corpus animations, written
// by tests/data/gif/make-coalesce-expectations.py.
std::vector<Expectation> readExpectations()
{
    std::vector<Expectation> all;
    std::ifstream in(testDataFile("gif/coalesce-expectations.txt"));
    std::string line;
    // Each line reads as file, width, height, count, then count hexadecimal hashes. For example,
    // "gif/a.gif 32 32 2 1f 2a" gives two frames hashed 0x1f and 0x2a.
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Expectation e;
        size_t count = 0;
        fields >> e.file >> e.width >> e.height >> count;
        for (size_t i = 0; i < count; ++i) {
            std::string hash;
            fields >> hash;
            // std::stoull throws if a hash field is missing or not hexadecimal, which ends the
            // test with an exception.
            e.frames.push_back(std::stoull(hash, nullptr, 16));
        }
        all.push_back(e);
    }
    return all;
}

// The pictures the conversion works on: the decoded set, composed.
Pooled<BufferedImageSet> composedPictures(const std::filesystem::path& path, Pooled<Gif>* keep = nullptr)
{
    Pooled<Gif> gif = decodeBytes(readFile(path));
    Pooled<BufferedImageSet> set(gif->toImageSet(0));
    // Composition is skipped, leaving a null result, when the set is null or has no pictures.
    // Callers can therefore tell a file that produced nothing.
    Pooled<BufferedImageSet> composed(set && set->count() > 0 ? set->composed() : nullptr);
    // The decoded Gif is handed out only when asked for, so a test can inspect raw frames beside
    // the composed pictures.
    if (keep)
        *keep = std::move(gif);
    return composed;
}

bool haveCorpus()
{
    return std::filesystem::is_directory(corpusFile("gif"));
}

TEST(GifCorpus, ComposedFramesMatchTheReferenceDecoder)
{
    if (!haveCorpus())
        GTEST_SKIP() << "no corpus at " << PELLORY_CORPUS_DIR;
    const std::vector<Expectation> expectations = readExpectations();
    // A floor on the count stops a missing or cut expectations file from passing with few or no
    // checks.
    ASSERT_GE(expectations.size(), 30u);
    for (const Expectation& e : expectations) {
        SCOPED_TRACE(e.file);
        Pooled<BufferedImageSet> composed = composedPictures(corpusFile(e.file.c_str()));
        ASSERT_TRUE(composed);
        // The frame counts must agree before items are indexed against e.frames.
        ASSERT_EQ(static_cast<int32_t>(e.frames.size()), composed->count());
        for (int32_t i = 0; i < composed->count(); ++i) {
            EXPECT_EQ(e.width, composed->item(i)->width());
            EXPECT_EQ(e.height, composed->item(i)->height());
            EXPECT_EQ(e.frames[i], shownHash(*composed->item(i))) << "frame " << i;
        }
    }
}

// An optimised animation: later frames are small patches at offsets with
// local tables and transparency, disposed of in all three ways.
TEST(GifCorpus, OptimisedAnimationIsComposedFrameByFrame)
{
    Pooled<Gif> gif;
    // Uses checked-in test data rather than the corpus, so this test never skips.
    Pooled<BufferedImageSet> composed = composedPictures(testDataFile("gif/mixed-disposal.gif"), &gif);
    ASSERT_TRUE(composed);
    ASSERT_EQ(5, gif->imageCount());
    // Per the GIF disposal codes, frame 1 has 3, restore to previous, which the pixel check below
    // relies on.
    EXPECT_EQ((std::vector<int32_t>{1, 3, 2, 1, 1}), (std::vector<int32_t>{gif->disposalAt(0), gif->disposalAt(1), gif->disposalAt(2), gif->disposalAt(3), gif->disposalAt(4)}));
    // Frames keep their places: (5, 10), (15, 10), (5, 16), (15, 15), (10, 10).
    EXPECT_EQ(15, gif->frameAt(1)->left());
    EXPECT_EQ(16, gif->frameAt(2)->top());
    ASSERT_EQ(5, composed->count());
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(32, composed->item(i)->width());
        EXPECT_EQ(32, composed->item(i)->height());
    }
    // Frame 1 is restored away before frame 2, so frame 2 shows frame 0's
    // pixels where frame 1 had its own.
    const std::vector<uint32_t> zero = shownPixels(*composed->item(0));
    const std::vector<uint32_t> one = shownPixels(*composed->item(1));
    const std::vector<uint32_t> two = shownPixels(*composed->item(2));
    size_t changedByOne = 0;
    size_t restored = 0;
    for (size_t p = 0; p < zero.size(); ++p) {
        if (one[p] != zero[p]) {
            ++changedByOne;
            // Composed frames are 32 wide, so p maps to x = p % 32 and y = p / 32. For example, p
            // = 70 is (6, 2).
            const int32_t x = static_cast<int32_t>(p % 32);
            const int32_t y = static_cast<int32_t>(p / 32);
            // Frame two's patch is taken as the 16 by 16 rectangle from (5, 16). Pixels it covers
            // may differ from frame zero and are not judged.
            const bool underFrameTwo = x >= 5 && x < 21 && y >= 16 && y < 32;
            // Outside that patch, every pixel frame one changed must be back to frame zero's
            // colour in frame two.
            if (!underFrameTwo && two[p] == zero[p])
                ++restored;
            else if (!underFrameTwo)
                ADD_FAILURE() << "pixel " << x << "," << y << " not restored";
        }
    }
    // Both counts must be positive, so the test cannot pass on frames that never differed.
    EXPECT_GT(changedByOne, 0u);
    EXPECT_GT(restored, 0u);
}

TEST(GifCorpus, TruncatedAnimationKeepsTheFramesRead)
{
    if (!haveCorpus())
        GTEST_SKIP() << "no corpus at " << PELLORY_CORPUS_DIR;
    bool decoded = false;
    Pooled<Gif> gif = decodeBytes(readFile(corpusFile("odd/welcome2-truncated.gif")), &decoded);
    // A cut file still counts as decoded; the cut is reported through fault instead.
    EXPECT_TRUE(decoded);
    // Cut inside the fourth frame's data, which keeps what it has.
    EXPECT_EQ(Gif::Fault::kDataEnded, gif->fault());
    EXPECT_EQ(4, gif->imageCount());
    Pooled<Gif> whole = decodeBytes(readFile(corpusFile("gif/welcome2.gif")));
    ASSERT_EQ(6, whole->imageCount());
    // Only the first three frames are compared, since the fourth was cut inside its data.
    for (int32_t i = 0; i < 3; ++i) {
        const auto* cut = gif->frameAt(i);
        const auto* full = whole->frameAt(i);
        // Pixel counts must match first, because std::equal reads as many cut indices as the full
        // frame has.
        ASSERT_EQ(full->width() * full->height(), cut->width() * cut->height());
        EXPECT_TRUE(std::equal(full->indices(), full->indices() + full->width() * full->height(), cut->indices())) << "frame " << i;
    }
}

TEST(GifCorpus, EveryGifDecodesOrFailsCleanly)
{
    if (!haveCorpus())
        GTEST_SKIP() << "no corpus at " << PELLORY_CORPUS_DIR;
    int files = 0;
    for (const char* folder : {"gif", "odd"}) {
        for (const auto& entry : std::filesystem::directory_iterator(corpusFile(folder))) {
            if (entry.path().extension() != ".gif")
                continue;
            SCOPED_TRACE(entry.path().filename().string());
            ++files;
            Pooled<Gif> gif;
            Pooled<BufferedImageSet> composed = composedPictures(entry.path(), &gif);
            // A file that yields no frames may give a null composition; only files with frames
            // must compose.
            if (gif->imageCount() > 0) {
                EXPECT_TRUE(composed);
            }
        }
    }
    // A floor on the file count keeps an almost empty corpus from passing.
    EXPECT_GT(files, 30);
    // 65535 x 1, which the reference decoder refuses, is an honest picture.
    Pooled<Gif> wide = decodeBytes(readFile(corpusFile("gif/suite-max-width.gif")));
    ASSERT_EQ(1, wide->imageCount());
    EXPECT_EQ(65535, wide->width());
}

}  // namespace
