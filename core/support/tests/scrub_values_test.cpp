/*
 * Checks which candidate values are kept for masking: unset, short and repeated ones drop out, and
 * the rest come back sorted.
 */
#include "core/support/scrub_values.h"

#include <gtest/gtest.h>

namespace {

using Candidates = std::vector<std::optional<std::string>>;
using Values = std::vector<std::string>;

TEST(ScrubValues, KeepsValuesOfMoreThanFiveCharactersSortedAndOnce)
{
    EXPECT_EQ(support::scrub_values({}), Values{});
    EXPECT_EQ(support::scrub_values({"12345", std::nullopt, "abc"}), Values{});
    // The input has zz-token first and twice; the result holds it once, after 123456. The five
    // characters of 12345 are too few.
    EXPECT_EQ(support::scrub_values({"zz-token", "123456", std::nullopt, "zz-token", "12345"}),
              (Values{"123456", "zz-token"}));
    // Characters are counted, not bytes: five two-byte letters stay unmasked, six are masked.
    EXPECT_EQ(support::scrub_values({"\u00e9\u00e9\u00e9\u00e9\u00e9"}), Values{});
    EXPECT_EQ(support::scrub_values({"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"}),
              Values{"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"});
}

} // namespace
