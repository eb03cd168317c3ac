#include "base/white_space.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    std::string name;
    std::string text;
    std::string trimmed;
    bool contains;
};

// U+00A0 no-break space, U+3000 ideographic space, U+2028 line separator, U+0085 next line; U+200B (zero width
// space) has no White_Space property.
const Case cases[] = {
    {"Empty", "", "", false},
    {"AsciiAround", " \t\nabc\r\n\v\f", "abc", true},
    {"MultiByteAround", "\xC2\xA0\xE3\x80\x80" "abc\xE2\x80\xA8\xC2\x85", "abc", true},
    {"InsideStays", "a\xC2\xA0" "b", "a\xC2\xA0" "b", true},
    {"OnlySpace", " \xC2\xA0 ", "", true},
    {"ZeroWidthIsNoSpace", "\xE2\x80\x8B" "a", "\xE2\x80\x8B" "a", false},
    {"LoneContinuationByte", "abc\xA0", "abc\xA0", false},
    {"NoSpace", "abc", "abc", false},
};

TEST(WhiteSpace, TrimsAndFindsUnicodeWhiteSpace)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(base::trim_white_space(c.text), c.trimmed);
        EXPECT_EQ(base::is_blank(c.text), c.trimmed.empty());
        EXPECT_EQ(base::contains_white_space(c.text), c.contains);
    }
}

TEST(WhiteSpace, Blank)
{
    for (const char* text : {"", " ", "\t\n", "\xe3\x80\x80", "\xc2\x85 \xe2\x80\xa8"})
        EXPECT_TRUE(base::is_blank(text)) << text;
    for (const char* text : {"a", "\xe2\x80\x8b"}) // U+200B is no white space
        EXPECT_FALSE(base::is_blank(text)) << text;
    EXPECT_EQ(base::trim_white_space("\xc2\xa0 Aim\t"), "Aim");
}

// The blank test answers at the first ASCII byte that is not white space: it must agree with trimming on every
// text, white space of one to three bytes, other characters and bytes that are no UTF-8 among them.
TEST(WhiteSpace, BlankAgreesWithTrimming)
{
    const std::string_view pieces[] = {"", " ", "\t", "\r", "\x0b", "\x1f", "a", "~", "\xc2\x85", "\xc2\xa0",
                                       "\xe1\x9a\x80", "\xe2\x80\x8a", "\xe2\x80\x8b", "\xe3\x80\x80", "\xc3\xa9",
                                       "\x80", "\xe2\x80", "\xff"};
    for (std::string_view first : pieces) {
        for (std::string_view second : pieces) {
            for (std::string_view third : pieces) {
                std::string text = std::string(first) + std::string(second) + std::string(third);
                EXPECT_EQ(base::is_blank(text), base::trim_white_space(text).empty()) << testing::PrintToString(text);
            }
        }
    }
}

} // namespace
