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

} // namespace
