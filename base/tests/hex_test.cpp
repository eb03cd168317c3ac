/*
 * Checks the hex encoding of bytes and text against fixed strings, and single digit values through
 * a table.
 */
#include "base/hex.h"

#include <array>
#include <gtest/gtest.h>

namespace {

TEST(Hex, EncodesLowerCaseAndReadsDigitsOfEitherCase)
{
    std::array<std::uint8_t, 5> bytes{0x00, 0x0f, 0xa0, 0xde, 0xff};
    EXPECT_EQ(base::hex_encode(bytes), "000fa0deff");
    EXPECT_EQ(base::hex_encode(""), "");
    EXPECT_EQ(base::hex_encode("Az"), "417a");
    struct Case {
        char c;
        int value;
    };
    // '/', ':', '@' and '`' border the digit and letter ranges, as 'G' and 'g' do.
    const Case cases[] = {{'0', 0}, {'9', 9}, {'a', 10}, {'F', 15}, {'f', 15}, {'g', -1}, {'G', -1}, {' ', -1},
                          {'x', -1}, {'/', -1}, {':', -1}, {'@', -1}, {'`', -1}};
    for (const auto& c : cases)
        EXPECT_EQ(base::hex_digit_value(c.c), c.value) << c.c;
}

} // namespace
