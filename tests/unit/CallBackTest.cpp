#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "archive/CallBack.h"
#include "archive/IProgressDisplay.h"

using s::archive::CallBack;

namespace {

// Writes down what reaches the display, in order.
class RecordingDisplay : public s::archive::IProgressDisplay {
public:
    void setRange(int32_t range) override { calls.push_back(u"range " + number(range)); }
    void setPosition(int32_t position) override { calls.push_back(u"position " + number(position)); }
    void setText(std::u16string_view text) override { calls.push_back(u"text " + std::u16string(text)); }

    std::vector<std::u16string> calls;

private:
    static std::u16string number(int32_t value)
    {
        const std::string digits = std::to_string(value);
        return std::u16string(digits.begin(), digits.end());
    }
};

}  // namespace

// The bar takes 32-bit values: a range it cannot hold stays off it (and so do
// positions in it), a position outside the range is held to its ends, and the
// text always gets through. The reporter keeps the full 64-bit counts.
TEST(CallBack, PassesOnlyWhatTheBarCanHoldToTheDisplay)
{
    struct Case {
        const char* name;
        int64_t range;
        int64_t position;
        std::vector<std::u16string> expected;
    };
    const Case cases[] = {
        {"within the bar", 1000, 250, {u"range 1000", u"position 250", u"text file.png"}},
        {"largest range the bar takes", CallBack::kLargestBarRange, CallBack::kLargestBarRange,
         {u"range 16777215", u"position 16777215", u"text file.png"}},
        {"past the end is held at the end", 10, 11, {u"range 10", u"position 10", u"text file.png"}},
        {"before the start is held at 0", 10, -3, {u"range 10", u"position 0", u"text file.png"}},
        {"a range above the bar's stays off it", CallBack::kLargestBarRange + 1, 5, {u"text file.png"}},
        {"a negative range stays off it", -1, 0, {u"text file.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDisplay display;
        CallBack reporter;
        reporter.attach(&display);
        reporter.setRange(c.range);
        reporter.setPosition(c.position);
        reporter.setText(u"file.png");
        EXPECT_EQ(display.calls, c.expected);
        EXPECT_EQ(reporter.range(), c.range);
        EXPECT_EQ(reporter.position(), c.position);
    }
}

TEST(CallBack, WithoutADisplayOrAfterResetNothingIsShown)
{
    RecordingDisplay display;
    CallBack reporter;
    reporter.setRange(10);
    reporter.setText(u"unseen");
    reporter.attach(&display);
    reporter.reset();
    reporter.setPosition(3);
    reporter.setText(u"unseen");
    EXPECT_TRUE(display.calls.empty());
    EXPECT_EQ(reporter.range(), 0);
    EXPECT_EQ(reporter.position(), 3);
}
