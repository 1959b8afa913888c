#include <gtest/gtest.h>

#include <string>

#include "gui/layout/MiddleEllipsis.h"

using s::gui::layout::MiddleEllipsis;

namespace {

// Every code unit 6 pixels wide, "..." 18.
int32_t sixEach(std::u16string_view text) { return static_cast<int32_t>(text.size()) * 6; }

// Narrow and wide letters, so the fit is decided by widths, not counts.
int32_t proportional(std::u16string_view text)
{
    int32_t width = 0;
    for (char16_t unit : text)
        width += unit == u'W' ? 12 : unit == u'.' ? 2 : 5;
    return width;
}

}  // namespace

TEST(MiddleEllipsis, KeepsStartAndEndAroundTheDots)
{
    struct Case {
        const char* name;
        std::u16string text;
        int32_t room;
        int32_t (*measure)(std::u16string_view);
        std::u16string expected;
    } cases[] = {
        {"fits with room to spare", u"beach.png", 100, &sixEach, u"beach.png"},
        {"fits exactly", u"abcdefghij", 60, &sixEach, u"abcdefghij"},
        {"one pixel short: six kept, three each side", u"abcdefghij", 59, &sixEach, u"abc...hij"},
        {"odd count: the start keeps one more", u"abcdefghij", 48, &sixEach, u"abc...ij"},
        {"not even one letter beside the dots", u"abcdefghij", 23, &sixEach, u"..."},
        {"no room at all: the dots alone", u"abcdefghij", 0, &sixEach, u"..."},
        {"empty text fits anywhere", u"", 0, &sixEach, u""},
        // 3 dots = 6; "WWa...xyz" = 12 + 12 + 5 + 6 + 5 + 5 + 5 = 50.
        {"widths, not counts, decide", u"WWabcdefxyz", 50, &proportional, u"WWa...xyz"},
        {"a wide letter left out in favour of the end", u"WWabcdefxyz", 49, &proportional, u"WWa...yz"},
        // Units a b D83D DE00 c d e f g h: six kept would end the start inside the pair.
        {"a surrogate pair is not split at the start", u"ab\U0001F600cdefgh", 48, &sixEach, u"ab...fgh"},
        // Units a b c d e f D83D DE00 g h: six kept would start the end inside the pair.
        {"a surrogate pair is not split at the end", u"abcdef\U0001F600gh", 48, &sixEach, u"abc...gh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string shortened = MiddleEllipsis::shorten(c.text, c.room, c.measure);
        EXPECT_EQ(c.expected, shortened);
        if (shortened != c.text && c.room >= c.measure(MiddleEllipsis::kDots)) {
            EXPECT_LE(c.measure(shortened), c.room);
        }
    }
}

TEST(MiddleEllipsis, ALongPathKeepsItsDriveAndItsFileName)
{
    const std::u16string path = u"C:\\Users\\someone\\Pictures\\Holidays 2026\\Beach and dunes\\IMG_0042.jpg";
    for (int32_t room : {66, 120, 240, 300}) {
        SCOPED_TRACE(room);
        const std::u16string shortened = MiddleEllipsis::shorten(path, room, &sixEach);
        EXPECT_LE(sixEach(shortened), room);
        EXPECT_EQ(u"C:", shortened.substr(0, 2));
        EXPECT_NE(std::u16string::npos, shortened.find(u"..."));
        EXPECT_EQ(u".jpg", shortened.substr(shortened.size() - 4));
        // As much as fits: one more character would not.
        EXPECT_GT(sixEach(shortened) + 6, room);
    }
}
