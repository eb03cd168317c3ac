/*
 * Encodes values by appending them to a growing buffer, in two independent forms. BitWriter packs
 * numbers of any bit width, and its number methods come down to bits(), while raw() is a faster
 * path for long runs of bytes. ProtoWriter appends a key and a value per call and returns itself,
 * so calls can be chained. The finished string of one writer can be handed to the other as a run
 * of bytes, which is how nesting is done.
 */
#pragma once
// Writers of the two encodings a demo nests: bit streams (least significant bit first, the engine's variable-length
// numbers) and Protocol Buffers messages.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace demo_writer {

class BitWriter {
public:
    // Bits of `value` above `count` are masked off, so callers may pass more than they mean to
    // write. A count of 64 skips the mask, since a shift by the full width is undefined.
    void bits(std::uint64_t value, unsigned count)
    {
        if (count < 64)
            value &= (std::uint64_t(1) << count) - 1;
        while (count > 0) {
            auto used = static_cast<unsigned>(size_ & 7);
            if (used == 0)
                bytes_.push_back(0);
            // Fills the current byte before starting another: with 6 bits of it used and 5 to
            // write, it takes 2 here and 3 in the next turn.
            auto take = std::min(count, 8 - used);
            bytes_.back() = static_cast<std::uint8_t>(bytes_.back() | ((value & ((1u << take) - 1)) << used));
            value >>= take;
            count -= take;
            size_ += take;
        }
    }
    void bit(bool value) { bits(value ? 1 : 0, 1); }
    // The first six bits hold the value's low four and a selector that tells how many more follow:
    // 0, 4, 8 or 28. For 300 these are 12 | 0x20, then 18 in eight bits.
    void ubitvar(std::uint32_t value)
    {
        if (value < 16) {
            bits(value, 6);
        } else if (value < 256) {
            bits((value & 15) | 0x10, 6);
            bits(value >> 4, 4);
        } else if (value < 4096) {
            bits((value & 15) | 0x20, 6);
            bits(value >> 4, 8);
        } else {
            bits((value & 15) | 0x30, 6);
            bits(value >> 4, 28);
        }
    }
    // The prefix is read from its lowest bit, so the position of the first 1 picks the width:
    // 0b100 is 0, 0, 1 and announces ten bits. Four zeros announce 31 bits, so a value must stay
    // below 2^31.
    void ubitvar_fp(std::uint32_t value)
    {
        if (value < 4) {
            bit(true);
            bits(value, 2);
        } else if (value < 16) {
            bits(0b10, 2);
            bits(value, 4);
        } else if (value < 1024) {
            bits(0b100, 3);
            bits(value, 10);
        } else if (value < (1u << 17)) {
            bits(0b1000, 4);
            bits(value, 17);
        } else {
            bits(0, 4);
            bits(value, 31);
        }
    }
    // Seven bits a byte, low ones first, with the top bit set while more follow: 300 gives 0xAC,
    // 0x02. Testing at the end makes zero take one byte.
    void varuint(std::uint64_t value)
    {
        do {
            auto byte = value & 0x7F;
            value >>= 7;
            bits(byte | (value ? 0x80 : 0), 8);
        } while (value);
    }
    // Zigzag keeps small negatives short: 0, -1, 1, -2 become 0, 1, 2, 3.
    void varint(std::int64_t value) { varuint((static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63)); }
    void float32(float value) { bits(std::bit_cast<std::uint32_t>(value), 32); }
    // The closing zero byte is the only mark of the end, so a zero inside the text would end it
    // early for a reader.
    void text(std::string_view value)
    {
        for (char c : value)
            bits(static_cast<std::uint8_t>(c), 8);
        bits(0, 8);
    }
    // Whole bytes at once: a value of megabytes is written a byte at a time, each split over two when the stream
    // is not at a byte's start.
    void raw(std::string_view value)
    {
        // Whole bytes leave the position within a byte unchanged, so it is computed once and size_
        // is raised at the end.
        const auto used = static_cast<unsigned>(size_ & 7);
        for (char c : value) {
            const auto byte = static_cast<std::uint8_t>(c);
            if (used == 0) {
                bytes_.push_back(byte);
                continue;
            }
            bytes_.back() = static_cast<std::uint8_t>(bytes_.back() | (byte << used));
            bytes_.push_back(static_cast<std::uint8_t>(byte >> (8 - used)));
        }
        size_ += 8 * value.size();
    }

    std::size_t size_bits() const { return size_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    // The last byte may be partly used; its unused high bits are zero.
    std::string str() const { return std::string(bytes_.begin(), bytes_.end()); }

private:
    // Holds size_ bits rounded up to whole bytes. Bits past size_ stay zero, which lets the
    // writers add new ones with an OR.
    std::vector<std::uint8_t> bytes_;
    std::size_t size_ = 0;
};

class ProtoWriter {
public:
    ProtoWriter& varint(std::uint32_t number, std::uint64_t value)
    {
        key(number, 0);
        put_varint(value);
        return *this;
    }
    ProtoWriter& sint32(std::uint32_t number, std::int32_t value)
    {
        // int32 fields carry negative values sign-extended to ten bytes.
        return varint(number, static_cast<std::uint64_t>(static_cast<std::int64_t>(value)));
    }
    ProtoWriter& fixed32(std::uint32_t number, float value)
    {
        key(number, 5);
        auto bits = std::bit_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i)
            out_.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
        return *this;
    }
    // Serves texts and nested messages alike. The length goes first, so a nested message must be
    // complete before it is added.
    ProtoWriter& bytes(std::uint32_t number, std::string_view value)
    {
        key(number, 2);
        put_varint(value.size());
        out_.append(value);
        return *this;
    }
    const std::string& str() const { return out_; }

private:
    // The low three bits carry the wire type: field 13 of type 5 gives 109.
    void key(std::uint32_t number, unsigned type) { put_varint((static_cast<std::uint64_t>(number) << 3) | type); }
    void put_varint(std::uint64_t value)
    {
        do {
            auto byte = static_cast<char>(value & 0x7F);
            value >>= 7;
            out_.push_back(static_cast<char>(byte | (value ? 0x80 : 0)));
        } while (value);
    }

    std::string out_;
};

} // namespace demo_writer
