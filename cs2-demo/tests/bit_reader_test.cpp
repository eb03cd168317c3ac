#include "cs2-demo/wire/bit_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using cs2_demo::wire::BitReader;

// The bytes after `lead` bits: each bit of the first byte moved up by `lead`, as a packet carries a number behind
// other fields.
std::vector<std::uint8_t> behind_bits(const std::vector<std::uint8_t>& bytes, unsigned lead, std::size_t padding)
{
    std::vector<std::uint8_t> out(bytes.size() + 1 + padding, 0);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out[i] |= static_cast<std::uint8_t>(bytes[i] << lead);
        out[i + 1] |= static_cast<std::uint8_t>(lead == 0 ? 0 : bytes[i] >> (8 - lead));
    }
    return out;
}

TEST(BitReader, VarUint32ReadsEveryLengthAtEveryBitOffsetNearTheEndAndFarFromIt)
{
    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
        std::uint32_t value;
        std::size_t bits; // read by the number
    } cases[] = {
        {"zero", {0x00}, 0, 8},
        {"one byte", {0x7F}, 127, 8},
        {"two bytes", {0x80, 0x01}, 128, 16},
        {"three bytes", {0xFF, 0xFF, 0x03}, 0xFFFF, 24},
        {"four bytes", {0x81, 0x80, 0x80, 0x01}, (1u << 21) + 1, 32},
        {"five bytes, the largest", {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, 0xFFFFFFFFu, 40},
        // Of a fifth byte only the low four bits count, and a number never takes more than five bytes.
        {"a fifth byte's high bits", {0x80, 0x80, 0x80, 0x80, 0x7F}, 0xF0000000u, 40},
        {"five continued bytes", {0x81, 0x80, 0x80, 0x80, 0x80, 0x01}, 1, 40},
    };
    for (const auto& c : cases) {
        for (unsigned lead : {0u, 3u, 7u}) {
            for (std::size_t padding : {std::size_t(0), std::size_t(16)}) {
                SCOPED_TRACE(c.name + ", " + std::to_string(lead) + " bits before, " + std::to_string(padding)
                    + " bytes after");
                auto data = behind_bits(c.bytes, lead, padding);
                BitReader r(data);
                r.read_bits(lead);
                EXPECT_EQ(r.read_varuint32(), c.value);
                EXPECT_EQ(r.position(), lead + c.bits);
                EXPECT_FALSE(r.overflowed());
            }
        }
    }
}

TEST(BitReader, VarUint32CutOffByTheEndOverflows)
{
    std::vector<std::uint8_t> data {0xFF, 0xFF};
    BitReader r(data);
    r.read_varuint32();
    EXPECT_TRUE(r.overflowed());
    EXPECT_EQ(r.bits_left(), 0u);
}

} // namespace
