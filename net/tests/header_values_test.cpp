/*
 * Checks how header values are read: a wait in whole seconds from Retry-After, and the text of a
 * field when it is plain enough to show. Answers are built by hand, so no server is involved.
 */
#include "net/header_values.h"

#include <gtest/gtest.h>

namespace {

using net::Response;

Response with_headers(std::vector<net::Header> headers)
{
    Response response;
    response.status = 429;
    response.headers = std::move(headers);
    return response;
}

TEST(RetryAfter, WholeSecondsOnly)
{
    struct Case {
        std::string value;
        std::optional<std::uint64_t> seconds;
    };
    // 18446744073709551615 is the largest 64-bit value and is still read; one more gives nothing
    // instead of wrapping to 0. One leading plus and outer blanks are allowed, while a date, a
    // fraction or a blank between digits is not.
    const Case cases[] = {
        {"30", 30},
        {"  30\t", 30},
        {"+30", 30},
        {"0", 0},
        {"18446744073709551615", 18446744073709551615u},
        {"18446744073709551616", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"Wed, 21 Oct 2015 07:28:00 GMT", std::nullopt},
        {"30s", std::nullopt},
        {"-1", std::nullopt},
        {"1.5", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"++5", std::nullopt},
        {"+-5", std::nullopt},
        {"3 0", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(net::parse_retry_after(c.value), c.seconds);
    }
}

TEST(RetryAfter, ReadsTheFirstHeaderWhenItIsText)
{
    EXPECT_EQ(net::retry_after(with_headers({{"retry-after", "12"}, {"Retry-After", "99"}})), 12u);
    EXPECT_EQ(net::retry_after(with_headers({{"Retry-After", "1\x01"}})), std::nullopt);
    EXPECT_EQ(net::retry_after(with_headers({{"Retry-After", "\xC3\xA9"}})), std::nullopt);
    EXPECT_EQ(net::retry_after(with_headers({})), std::nullopt);
}

TEST(HeaderText, VisibleAsciiAndTabsOnly)
{
    // 0x80 is the first byte past ASCII and 0x7F is DEL, so both edges of the visible range are
    // tried.
    Response response = with_headers({{"ETag", "W/\"4\"\t"}, {"X-Bin", "a\x80"}, {"X-Ctl", "a\x7F"}});
    EXPECT_EQ(net::header_text(response, "etag"), "W/\"4\"\t");
    EXPECT_EQ(net::header_text(response, "x-bin"), std::nullopt);
    EXPECT_EQ(net::header_text(response, "x-ctl"), std::nullopt);
    EXPECT_EQ(net::header_text(response, "missing"), std::nullopt);
}

} // namespace
