#include "base/utf8.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct Case {
    std::string bytes;
    std::string repaired;
};

TEST(Utf8, EachMaximalIllFormedSubsequenceBecomesOneReplacement)
{
    const std::string r = "\xEF\xBF\xBD";
    const Case cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E", "\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E"}, // é € 𝄞
        {"a\x80"
         "b",
         "a" + r + "b"},                                   // lone continuation byte
        {"\xFF", r},                                       // never valid
        {"\xC3", r},                                       // truncated at the end
        {"\xE2\x82", r},                                   // truncated three-byte form: one replacement
        {"\xE2\x82x", r + "x"},                            // the byte that breaks the form is read again
        {"\xC0\xAF", r + r},                               // overlong "/"
        {"\xED\xA0\x80", r + r + r},                       // surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},               // above U+10FFFF
        {"\xF0\x9F\x98\x80\xF0\x9F\x98", "\xF0\x9F\x98\x80" + r}, // a good emoji, then a cut one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(base::utf8_replace_invalid(c.bytes), c.repaired);
        EXPECT_EQ(base::is_valid_utf8(c.bytes), c.bytes == c.repaired);
    }
}

} // namespace

namespace {

TEST(Utf8, APrefixKeepsWholeCharacters)
{
    struct Case {
        std::string_view text;
        std::size_t characters;
        std::string_view prefix;
    };
    for (const Case& c : {Case{"abc", 2, "ab"}, Case{"abc", 9, "abc"}, Case{"aéb", 2, "aé"}, Case{"aéb", 1, "a"},
                          Case{"\xf0\x9f\x98\x80x", 1, "\xf0\x9f\x98\x80"}, Case{"", 3, ""}, Case{"ab", 0, ""},
                          // A stray continuation byte at the start counts as a character of its own.
                          Case{"\x80" "ab", 1, "\x80"}})
        EXPECT_EQ(base::utf8_prefix(c.text, c.characters), c.prefix) << c.text << " " << c.characters;
    EXPECT_EQ(base::utf8_character_count(base::utf8_prefix("aé€😀b", 4)), 4u);
}

} // namespace
