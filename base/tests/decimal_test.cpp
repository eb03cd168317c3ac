// Decimal digits read as a whole number: the texts taken and refused, and the largest values at each limit.
#include "base/decimal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

// An empty optional stands for a refusal of any kind; the reason is not told apart.
TEST(Decimal, TextsTakenAndRefused)
{
    constexpr std::uint64_t largest = std::numeric_limits<std::uint64_t>::max();
    struct Case {
        std::string_view text;
        std::uint64_t max;
        std::optional<std::uint64_t> value;
    };
    // The limit itself is allowed: 65535 passes and 65536 does not. 18446744073709551616 is one
    // more than 64 bits hold and would wrap round to 0, so it must be refused, not read as a small
    // number. A plus sign and leading zeros are accepted.
    const Case cases[] = {
        {"0", largest, 0},
        {"+42", largest, 42},
        {"007", largest, 7},
        {"18446744073709551615", largest, largest},
        {"18446744073709551616", largest, std::nullopt},
        {"99999999999999999999", largest, std::nullopt},
        {"65535", 65535, 65535},
        {"65536", 65535, std::nullopt},
        {"9", 5, std::nullopt},
        {"", largest, std::nullopt},
        {"+", largest, std::nullopt},
        {"-1", largest, std::nullopt},
        {"1 ", largest, std::nullopt},
        {"0x10", largest, std::nullopt},
        {"++1", largest, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(base::parse_decimal(c.text, c.max), c.value) << c.text << " up to " << c.max;
}
