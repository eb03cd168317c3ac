/*
 * Checks the order of versions, the split between precedence and equality that build metadata
 * causes, and which texts the parser refuses.
 */
#include "base/version.h"

#include <gtest/gtest.h>

namespace {

TEST(Version, PrecedenceFollowsSemanticVersioning)
{
    const char* ascending[] = {"1.0.0-alpha", "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-beta", "1.0.0-beta.2",
                               "1.0.0-beta.11", "1.0.0-rc.1", "1.0.0", "1.0.1", "1.2.0", "1.10.0", "2.0.0"};
    // Neighbours are compared, so the loop stops one short of the end. Numeric parts must compare
    // as numbers: beta.2 comes before beta.11 and 1.2.0 before 1.10.0, which plain text order
    // would turn round.
    for (std::size_t i = 0; i + 1 < std::size(ascending); ++i) {
        SCOPED_TRACE(ascending[i]);
        auto lower = base::parse_version(ascending[i]);
        auto higher = base::parse_version(ascending[i + 1]);
        ASSERT_TRUE(lower && higher);
        EXPECT_EQ(base::precedence(*lower, *higher), std::strong_ordering::less);
        EXPECT_LT(*lower, *higher);
    }
    // Build metadata has no precedence, yet two builds are two different releases.
    auto a = base::parse_version("1.0.0+a");
    auto b = base::parse_version("1.0.0+b");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(base::precedence(*a, *b), std::strong_ordering::equal);
    EXPECT_NE(*a, *b);
    EXPECT_EQ(b->to_string(), "1.0.0+b");
}

TEST(Version, OnlyCanonicalTextsParse)
{
    // 18446744073709551616 is 2^64, one more than 64 bits hold: it must be refused, not wrapped to
    // 0.
    for (const char* text : {"", "1.0", "1.0.0.0", "v1.0.0", "01.0.0", "1.0.0-", "1.0.0-01", "1.0.0+", "1.0.0-a..b",
                             "1.0.0-a_b", "18446744073709551616.0.0", " 1.0.0"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(base::parse_version(text));
    }
    auto version = base::parse_version("0.2.0-staging.127+ci.5");
    ASSERT_TRUE(version);
    EXPECT_EQ(version->to_string(), "0.2.0-staging.127+ci.5");
}

} // namespace
