#include "base/hex.h"

#include <array>
#include <gtest/gtest.h>

namespace {

TEST(Hex, EncodesLowerCaseAndDecodesEitherCase)
{
    std::array<std::uint8_t, 5> bytes{0x00, 0x0f, 0xa0, 0xde, 0xff};
    EXPECT_EQ(base::hex_encode(bytes), "000fa0deff");
    EXPECT_EQ(base::hex_encode(""), "");
    EXPECT_EQ(base::hex_encode("Az"), "417a");
    for (auto text : {"000fa0deff", "000FA0DEFF", "000Fa0dEfF"}) {
        SCOPED_TRACE(text);
        auto decoded = base::hex_decode(text);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_TRUE(std::equal(decoded->begin(), decoded->end(), bytes.begin(), bytes.end()));
    }
}

TEST(Hex, RefusesMalformedText)
{
    struct Case {
        const char* text;
        base::HexError::Kind kind;
        std::size_t offset;
    };
    const Case cases[] = {
        {"abc", base::HexError::Kind::OddLength, 3},
        {"0g", base::HexError::Kind::InvalidDigit, 1},
        {"g0", base::HexError::Kind::InvalidDigit, 0},
        {"00 1", base::HexError::Kind::InvalidDigit, 2},
        {"0x12", base::HexError::Kind::InvalidDigit, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto decoded = base::hex_decode(c.text);
        ASSERT_FALSE(decoded.has_value());
        EXPECT_EQ(decoded.error().kind, c.kind);
        EXPECT_EQ(decoded.error().offset, c.offset);
    }
}

} // namespace
