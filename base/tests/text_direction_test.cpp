#include "base/text_direction.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* name;
    std::string text;
    bool right_to_left;
};

const Case cases[] = {
    {"Empty", "", false},
    {"Latin", "Mirage A-site 42", false},
    {"PolishAndEmoji", "Zażółć \U0001F3AF · €", false},
    {"Arabic", "\u062A\u062F\u0631\u064A\u0628", true},
    {"ArabicAfterLatin", "Drill \u062A\u062F\u0631\u064A\u0628", true},
    {"Hebrew", "\u05E9\u05DC\u05D5\u05DD", true},
    {"ArabicPresentationForm", "x\uFEFB", true},
    {"Adlam", "\U0001E900", true},
    // The last character before and the first after the right-to-left blocks.
    {"EdgesOutside", "\u058F\u0900\uFB1C\uFE6F\U000107FF\U00011000", false},
    {"EdgesInside", "\u0590", true},
    {"CutSequence", "a\xD8", false},
    {"NoUtf8", "\xFF\xD8\x41", false},
};

class TextDirection : public testing::TestWithParam<Case> {};

TEST_P(TextDirection, FindsALetterOfARightToLeftScript)
{
    EXPECT_EQ(base::has_right_to_left(GetParam().text), GetParam().right_to_left);
}

INSTANTIATE_TEST_SUITE_P(Base, TextDirection, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// A right-to-left text is isolated whole, its own marks of direction gone so that its isolate is the only one; any
// other text stays as it is, marks and all (the page leaves them out where it writes it).
TEST(Isolated, ARightToLeftTextStandsBetweenAnIsolateAndItsPop)
{
    EXPECT_EQ(base::isolated("\u05E9\u2069\u202E\u05DC"), "\u2068\u05E9\u05DC\u2069");
    EXPECT_EQ(base::isolated("Mirage\u2069"), "Mirage\u2069");
    EXPECT_EQ(base::isolated(""), "");
}

} // namespace
