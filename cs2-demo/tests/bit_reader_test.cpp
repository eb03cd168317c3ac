#include "cs2-demo/wire/bit_reader.h"
#include "cs2-demo/parser/field_path.h"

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

// The bits an update's field paths took, kept and met again: equal bits from any offset, of one word or several, with
// the data ending right after them or long after; a bit changed in any word is not equal.
TEST(BitReader, KeptBitsAreMetAgainWordByWord)
{
    std::vector<std::uint8_t> bytes(40);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    for (std::size_t count : {std::size_t(1), std::size_t(56), std::size_t(57), std::size_t(130), std::size_t(168)}) {
        for (unsigned lead : {0u, 5u}) {
            for (std::size_t padding : {std::size_t(0), std::size_t(16)}) {
                SCOPED_TRACE(std::to_string(count) + " bits, " + std::to_string(lead) + " bits before, "
                    + std::to_string(padding) + " bytes after");
                // The kept bits, then the same bits again where the reader meets them.
                std::vector<std::uint8_t> data((lead + count + 7) / 8 + padding);
                for (std::size_t bit = 0; bit < count; ++bit) {
                    const bool set = (bytes[bit / 8] >> (bit % 8)) & 1;
                    data[(lead + bit) / 8] |= static_cast<std::uint8_t>(set << ((lead + bit) % 8));
                }
                BitReader r(data);
                r.read_bits(lead);
                std::vector<std::uint64_t> kept;
                BitReader(bytes).copy_bits(0, count, kept);
                EXPECT_TRUE(r.next_bits_equal(kept, count));
                for (std::size_t changed : {std::size_t(0), count / 2, count - 1}) {
                    auto other = kept;
                    other[changed / 56] ^= std::uint64_t(1) << (changed % 56);
                    EXPECT_FALSE(r.next_bits_equal(other, count)) << "bit " << changed << " changed";
                }
                EXPECT_EQ(r.position(), lead) << "meeting the bits reads none";
            }
        }
    }
}

// A class's last field paths met again where an update begins: of one kept word, two or more, with a word of the data
// after them or the data ending right after them (or within them). Equal bits are stepped over; a bit changed in any
// word, or bits the data does not hold, leave the reader where it was. Paths of one or two words are met alike by the
// look at both words at once, where a word may be loaded from 56 bits on.
TEST(BitReader, LastPathsAreSteppedOverOnlyWhereEveryBitIsMet)
{
    using cs2_demo::parser::SlotLayout;
    std::vector<std::uint8_t> bytes(40);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 53 + 30); // bit 56, the second word's first, set
    for (std::size_t count : {std::size_t(1), std::size_t(55), std::size_t(56), std::size_t(57), std::size_t(100),
             std::size_t(112), std::size_t(113), std::size_t(168)}) {
        for (unsigned lead : {0u, 5u}) {
            for (std::size_t padding : {std::size_t(0), std::size_t(8), std::size_t(16)}) {
                SCOPED_TRACE(std::to_string(count) + " bits, " + std::to_string(lead) + " bits before, "
                    + std::to_string(padding) + " bytes after");
                // The bits around the paths are set, as those of the fields before and the values after them
                // mostly are: a match that looks past the paths' last bit, or before their first, fails on them.
                std::vector<std::uint8_t> data((lead + count + 7) / 8 + padding, 0xFF);
                for (std::size_t bit = 0; bit < count; ++bit) {
                    const bool set = (bytes[bit / 8] >> (bit % 8)) & 1;
                    auto& byte = data[(lead + bit) / 8];
                    const auto at = static_cast<std::uint8_t>(1u << ((lead + bit) % 8));
                    byte = static_cast<std::uint8_t>(set ? byte | at : byte & ~at);
                }
                SlotLayout layout;
                layout.last_paths.keep(BitReader(bytes), 0, count);
                const bool whole = count <= 112 && data.size() >= lead / 8 + 15;
                if (whole) {
                    EXPECT_TRUE(layout.last_paths.met_whole_at(data.data(), lead));
                }
                {
                    BitReader r(data);
                    r.read_bits(lead);
                    EXPECT_TRUE(cs2_demo::parser::skip_last_paths(r, layout));
                    EXPECT_EQ(r.position(), lead + count);
                    EXPECT_FALSE(r.overflowed());
                }
                for (std::size_t changed : {std::size_t(0), std::size_t(55), std::size_t(56), count / 2, count - 1}) {
                    if (changed >= count)
                        continue;
                    SlotLayout other = layout;
                    auto changed_bytes = bytes;
                    changed_bytes[changed / 8] ^= static_cast<std::uint8_t>(1u << (changed % 8));
                    other.last_paths.keep(BitReader(changed_bytes), 0, count);
                    if (whole) {
                        EXPECT_FALSE(other.last_paths.met_whole_at(data.data(), lead))
                            << "bit " << changed << " changed";
                    }
                    BitReader r(data);
                    r.read_bits(lead);
                    EXPECT_FALSE(cs2_demo::parser::skip_last_paths(r, other)) << "bit " << changed << " changed";
                    EXPECT_EQ(r.position(), lead);
                }
                // The data ends a byte before the paths do.
                if (padding == 0 && data.size() > 1) {
                    std::vector<std::uint8_t> cut(data.begin(), data.end() - 1);
                    BitReader r(cut);
                    r.read_bits(lead);
                    EXPECT_FALSE(cs2_demo::parser::skip_last_paths(r, layout));
                    EXPECT_EQ(r.position(), lead);
                }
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
