#include <gtest/gtest.h>

#include <string>

#include "lang/LangPack.h"
#include "lang/Localizer.h"
#include "lang/Placeholders.h"
#include "thread/Pooled.h"

using s::lang::fillPlaceholders;

namespace {

TEST(Placeholders, NumberedPlacesTakeTheirValuesOnce)
{
    struct Case {
        const char16_t* text;
        const char16_t* expected;
    } cases[] = {
        {u"Done! %1 (%2)", u"Done! 3 (C:\\photos)"},
        {u"%2 before %1", u"C:\\photos before 3"},
        {u"%1%1", u"33"},
        // No value for the place, or no number after the sign: left as written.
        {u"%3 and %0", u"%3 and %0"},
        {u"100% sure, %x", u"100% sure, %x"},
        {u"ends in %", u"ends in %"},
        {u"", u""},
    };
    for (const Case& each : cases)
        EXPECT_EQ(std::u16string(each.expected), fillPlaceholders(each.text, {u"3", u"C:\\photos"})) << testing::PrintToString(std::u16string(each.text));
    // A value that holds a place's name is not filled again.
    EXPECT_EQ(u"a %2 b x", fillPlaceholders(u"a %1 b %2", {u"%2", u"x"}));
}

// The run's end names how many outputs could not be written and where, in
// whatever language the window shows.
TEST(Placeholders, EveryLanguageNamesTheCountAndTheFolderOfUnwrittenOutputs)
{
    constexpr int32_t kTextDoneWithUnwritten = 609470;
    s::thread::Pooled<s::lang::Localizer> localizer(s::lang::Localizer::loadLocalizer());
    ASSERT_GT(localizer->languageCount(), 1);
    for (int32_t i = 0; i < localizer->languageCount(); ++i) {
        const s::lang::LangPack* language = localizer->languageAt(i);
        const std::u16string filled = fillPlaceholders(language->text(kTextDoneWithUnwritten), {u"17", u"Q:\\folder"});
        SCOPED_TRACE(i);
        EXPECT_NE(std::u16string::npos, filled.find(u"17"));
        EXPECT_NE(std::u16string::npos, filled.find(u"Q:\\folder"));
        EXPECT_EQ(std::u16string::npos, filled.find(u'%'));
    }
}

}  // namespace
