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
