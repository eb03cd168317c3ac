#include "cs2-demo/parser/messages.h"
#include "cs2-demo/wire/proto_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace {

using cs2_demo::wire::read_varint64;
using Bytes = std::vector<std::uint8_t>;

Bytes varint(std::uint64_t value)
{
    Bytes out;
    do {
        auto byte = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
        out.push_back(value ? byte | 0x80 : byte);
    } while (value);
    return out;
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A field's key and, for a bytes field, its length and bytes.
Bytes key(std::uint32_t number, unsigned type) { return varint((std::uint64_t(number) << 3) | type); }
Bytes bytes_field(std::uint32_t number, const Bytes& bytes) { return key(number, 2) + varint(bytes.size()) + bytes; }
Bytes varint_field(std::uint32_t number, std::uint64_t value) { return key(number, 0) + varint(value); }

// A number of every length, with the message ending right after it, a few bytes after it, and far beyond: the same
// value and length each way, and one of more than ten bytes, or cut by the end, refused each way.
TEST(ProtoReader, VarintsReadAlikeNearTheEndAndFarFromIt)
{
    struct Case {
        std::string name;
        Bytes bytes;
        bool read;
        std::uint64_t value;
    } cases[] = {
        {"zero", {0x00}, true, 0},
        {"one byte", {0x7F}, true, 127},
        {"two bytes", {0x80, 0x01}, true, 128},
        {"three bytes", varint(16384), true, 16384},
        {"five bytes", varint(0xFFFFFFFFu), true, 0xFFFFFFFFu},
        {"nine bytes", varint(std::uint64_t(1) << 62), true, std::uint64_t(1) << 62},
        {"ten bytes, the largest", varint(~std::uint64_t(0)), true, ~std::uint64_t(0)},
        {"a long form of one", {0x81, 0x80, 0x80, 0x00}, true, 1},
        {"eleven bytes", Bytes(10, 0x80) + Bytes {0x01}, false, 0},
        {"ten continued bytes", Bytes(10, 0xFF), false, 0},
    };
    for (const auto& c : cases) {
        for (std::size_t lead : {std::size_t(0), std::size_t(3)}) {
            for (std::size_t after : {std::size_t(0), std::size_t(2), std::size_t(16)}) {
                SCOPED_TRACE(c.name + ", " + std::to_string(lead) + " bytes before, " + std::to_string(after)
                    + " after");
                auto data = Bytes(lead, 0x55) + c.bytes + Bytes(after, 0x01);
                std::size_t at = lead;
                std::uint64_t value = 0;
                EXPECT_EQ(read_varint64(data, at, value), c.read);
                if (c.read) {
                    EXPECT_EQ(value, c.value);
                    EXPECT_EQ(at, lead + c.bytes.size());
                }
            }
        }
        // Cut short by the message's end: the last byte still asks for more.
        if (c.read && c.bytes.size() > 1) {
            SCOPED_TRACE(c.name + ", cut");
            auto cut = Bytes(c.bytes.begin(), c.bytes.end() - 1);
            std::size_t at = 0;
            std::uint64_t value = 0;
            EXPECT_FALSE(read_varint64(cut, at, value));
        }
    }
}

// A message's one bytes field, alone and running to its end as a packet frame holds it, and the messages that are
// not so: more fields, the field twice (the last counts), another type under the number, a length past the end, a
// field number above fifteen (a key of two bytes).
TEST(ProtoReader, OneBytesFieldIsFoundAloneOrAmongOthers)
{
    const Bytes payload {1, 2, 3, 4, 5};
    const Bytes long_payload(300, 7);
    const Bytes longer_payload(20000, 8);
    struct Case {
        std::string name;
        Bytes message;
        std::uint32_t number;
        bool decodes;
        Bytes found;
    } cases[] = {
        {"alone", bytes_field(3, payload), 3, true, payload},
        {"alone and long", bytes_field(3, long_payload), 3, true, long_payload},
        {"alone with a length of three bytes", bytes_field(3, longer_payload), 3, true, longer_payload},
        {"a byte", bytes_field(3, {4}), 3, true, {4}},
        {"empty", bytes_field(3, {}), 3, true, {}},
        {"no message", {}, 3, true, {}},
        {"another field after it", bytes_field(3, payload) + varint_field(1, 9), 3, true, payload},
        {"another field before it", varint_field(1, 9) + bytes_field(3, payload), 3, true, payload},
        {"twice", bytes_field(3, {9, 9}) + bytes_field(3, payload), 3, true, payload},
        {"another number", bytes_field(4, payload), 3, true, {}},
        {"a number under the field's", varint_field(3, 5), 3, true, {}},
        {"its length past the end", key(3, 2) + varint(6) + payload, 3, false, {}},
        {"its length cut", key(3, 2) + Bytes {0x80}, 3, false, {}},
        {"a two-byte key", bytes_field(16, payload), 16, true, payload},
        {"a length in a long form", key(3, 2) + Bytes {0x85, 0x00} + payload, 3, true, payload},
        // 128 in three bytes, whose first two alone would be 16,512, the bytes after them: what follows its 128 bytes
        // is no field.
        {"a length of three bytes, the first two of them the message's", key(3, 2) + Bytes {0x80, 0x81, 0x00}
         + Bytes(16511, 0), 3, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::span<const std::uint8_t> found;
        EXPECT_EQ(cs2_demo::parser::decode_bytes_field(c.message, c.number, found), c.decodes);
        if (c.decodes) {
            EXPECT_EQ(Bytes(found.begin(), found.end()), c.found);
        }
    }
}

Bytes fixed32_field(std::uint32_t number, std::uint32_t value)
{
    return key(number, 5) + Bytes {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                   static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

// An entity message as every tick sends it, and as it may come otherwise: each field read alike whether it lies far
// from the end, or among the last bytes, or behind a field of another sort (a key of two bytes, a fixed number), with
// the last of a field twice counted, a field of the wrong type skipped, and a damaged field refused wherever it lies.
TEST(ProtoReader, EntityMessageFieldsAreReadAlikeWhereverTheyLie)
{
    const Bytes data(200, 0xA5);
    const Bytes other_data {1, 2, 3};
    const Bytes long_data(20000, 0x5A);
    struct Case {
        std::string name;
        Bytes message;
        bool decodes;
        std::int32_t max_entries;
        std::int32_t updated_entries;
        Bytes entity_data;
        std::uint32_t pvs;
    } cases[] = {
        {"as a tick sends it", varint_field(1, 16384) + varint_field(2, 10) + varint_field(3, 1) + bytes_field(7, data),
         true, 16384, 10, data, 0},
        {"as a tick sends it, without its delta flag", varint_field(1, 16384) + varint_field(2, 10)
         + bytes_field(7, data), true, 16384, 10, data, 0},
        {"as a tick sends it, with a field after its data", varint_field(1, 16384) + varint_field(2, 10)
         + varint_field(3, 1) + bytes_field(7, data) + varint_field(16, 1), true, 16384, 10, data, 1},
        {"as a tick sends it, with numbers of three and four bytes", varint_field(1, 0x1FFFFF)
         + varint_field(2, 0x0FFFFFFF) + varint_field(3, 1) + bytes_field(7, data), true, 0x1FFFFF, 0x0FFFFFFF, data,
         0},
        {"as a tick sends it, with a count of five bytes", varint_field(1, 16384) + varint_field(2, 0xFFFFFFFFu)
         + varint_field(3, 1) + bytes_field(7, data), true, 16384, -1, data, 0},
        {"as a tick sends it, with long data", varint_field(1, 16384) + varint_field(2, 10) + varint_field(3, 1)
         + bytes_field(7, long_data), true, 16384, 10, long_data, 0},
        {"as a tick sends it, with the least data read so", varint_field(1, 5) + varint_field(2, 1)
         + varint_field(3, 1) + bytes_field(7, Bytes(16, 3)), true, 5, 1, Bytes(16, 3), 0},
        {"as a tick sends it, with a byte less", varint_field(1, 5) + varint_field(2, 1) + varint_field(3, 1)
         + bytes_field(7, Bytes(15, 3)), true, 5, 1, Bytes(15, 3), 0},
        {"as a tick sends it, its data's length past the end", varint_field(1, 16384) + varint_field(2, 10)
         + varint_field(3, 1) + key(7, 2) + varint(data.size() + 1) + data, false, 0, 0, {}, 0},
        {"as a tick sends it, its data's length short of the end", varint_field(1, 16384) + varint_field(2, 10)
         + varint_field(3, 1) + key(7, 2) + varint(data.size() - 1) + data, false, 0, 0, {}, 0},
        // Laid out nearly as a tick sends it: a field left out, twice, out of its order or of another type.
        {"as a tick sends it, without its count", varint_field(1, 16384) + varint_field(3, 1) + bytes_field(7, data),
         true, 16384, 0, data, 0},
        {"as a tick sends it, its limit twice", varint_field(1, 5) + varint_field(1, 16384) + varint_field(2, 10)
         + bytes_field(7, data), true, 16384, 10, data, 0},
        {"as a tick sends it, its count before its limit", varint_field(2, 10) + varint_field(1, 16384)
         + bytes_field(7, data), true, 16384, 10, data, 0},
        {"as a tick sends it, its count of another type", varint_field(1, 16384) + bytes_field(2, Bytes {0x05})
         + bytes_field(7, data), true, 16384, 0, data, 0},
        // The fixed number's bytes read as a number, a key of the data and its length would make the rest its data.
        {"as a tick sends it, its delta flag a fixed number", varint_field(1, 16384) + varint_field(2, 10)
         + fixed32_field(3, 0x08173A00u) + bytes_field(7, Bytes(20, 3)), true, 16384, 10, Bytes(20, 3), 0},
        // Its second byte read as the data's key, the key as its length would make the rest the data.
        {"as a tick sends it, its delta flag a number of two bytes", varint_field(1, 16384) + varint_field(2, 10)
         + varint_field(3, 1 + (0x3A << 7)) + bytes_field(7, Bytes(57, 3)), true, 16384, 10, Bytes(57, 3), 0},
        // A number under the data's number, its bytes no fields.
        {"as a tick sends it, its data a number", varint_field(1, 16384) + varint_field(2, 10) + varint_field(3, 1)
         + varint_field(7, 20) + Bytes(20, 0), false, 0, 0, {}, 0},
        {"short", varint_field(1, 5) + varint_field(2, 1) + bytes_field(7, other_data), true, 5, 1, other_data, 0},
        {"its data first", bytes_field(7, data) + varint_field(1, 64) + varint_field(2, 3), true, 64, 3, data, 0},
        {"the visibility bits first", varint_field(16, 1) + varint_field(1, 64) + bytes_field(7, data), true, 64, 0,
         data, 1},
        {"the visibility bits after the data", varint_field(1, 64) + bytes_field(7, data) + varint_field(16, 1)
         + varint_field(2, 4), true, 64, 4, data, 1},
        {"a fixed number among them", varint_field(1, 64) + fixed32_field(4, 7) + varint_field(2, 4)
         + bytes_field(7, data), true, 64, 4, data, 0},
        {"its data twice, the second after a fixed number", bytes_field(7, data) + fixed32_field(4, 7)
         + bytes_field(7, other_data), true, 0, 0, other_data, 0},
        {"its data twice far from the end", bytes_field(7, other_data) + bytes_field(7, data), true, 0, 0, data, 0},
        {"a count twice", varint_field(2, 4) + varint_field(2, 9) + bytes_field(7, data), true, 0, 9, data, 0},
        {"wrong types", bytes_field(1, other_data) + key(2, 2) + varint(1) + Bytes {0x07} + varint_field(7, 3)
         + bytes_field(9, data), true, 0, 0, {}, 0},
        {"negative and long numbers", varint_field(1, ~std::uint64_t(0)) + varint_field(2, 0x1FFFFFFFFull)
         + bytes_field(7, data), true, -1, -1, data, 0},
        {"an unknown field of bytes", bytes_field(12, data) + varint_field(2, 6), true, 0, 6, {}, 0},
        {"a length past the end far from it", varint_field(1, 64) + key(7, 2) + varint(400) + data, false, 0, 0, {},
         0},
        {"a length past the end near it", varint_field(1, 64) + key(7, 2) + varint(9) + other_data, false, 0, 0, {},
         0},
        {"a number cut off at the end", varint_field(1, 64) + key(2, 0) + Bytes {0x80, 0x80}, false, 0, 0, {}, 0},
        {"a number of eleven bytes", key(1, 0) + Bytes(10, 0x80) + Bytes {0x01} + bytes_field(7, data), false, 0, 0,
         {}, 0},
        {"field number zero", Bytes {0x00, 0x01} + bytes_field(7, data), false, 0, 0, {}, 0},
        {"a wire type that does not exist", varint_field(1, 64) + Bytes {0x0B} + bytes_field(7, data), false, 0, 0, {},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // In memory of its own size: a byte looked at past its end is one past the memory too.
        const Bytes exact(c.message.begin(), c.message.end());
        cs2_demo::parser::PacketEntities message;
        EXPECT_EQ(cs2_demo::parser::decode(exact, message), c.decodes);
        if (!c.decodes)
            continue;
        EXPECT_EQ(message.max_entries, c.max_entries);
        EXPECT_EQ(message.updated_entries, c.updated_entries);
        EXPECT_EQ(Bytes(message.entity_data.begin(), message.entity_data.end()), c.entity_data);
        EXPECT_EQ(message.has_pvs_vis_bits, c.pvs);
        // The data is the message's own bytes, not a copy.
        if (!c.entity_data.empty()) {
            EXPECT_GE(message.entity_data.data(), exact.data());
            EXPECT_LE(message.entity_data.data() + message.entity_data.size(), exact.data() + exact.size());
        }
    }
}

} // namespace
