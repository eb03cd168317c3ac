#pragma once
// Reads the Protocol Buffers wire format field by field, without generated code: the demo's messages are decoded by
// field number where they are used. Every length is checked against the bytes at hand.
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace cs2_demo::wire {

enum class WireType : std::uint8_t { varint = 0, fixed64 = 1, bytes = 2, fixed32 = 5 };

struct ProtoField {
    std::uint32_t number = 0;
    WireType type = WireType::varint;
    std::uint64_t value = 0; // varint, fixed64 and fixed32 values
    std::span<const std::uint8_t> bytes; // length-delimited values

    std::int32_t as_i32() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }
    std::uint32_t as_u32() const { return static_cast<std::uint32_t>(value); }
    bool as_bool() const { return value != 0; }
    float as_float() const;
    std::string as_string() const { return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()); }
};

class ProtoReader {
public:
    explicit ProtoReader(std::span<const std::uint8_t> data) : data_(data) {}

    // The next field, or false at the end of the message or at the first malformed byte (then failed() is true).
    bool next(ProtoField& field);
    bool failed() const { return failed_; }

private:
    bool read_varint(std::uint64_t& value);

    std::span<const std::uint8_t> data_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

// The number of the first four bytes of a varint at `byte`, every one of them in the data, and how many bytes of them
// it takes; 0 when all four have their high bit set (it goes on), and the number then holds the fourth's high bit too.
// A step for each byte, not a loop: each byte is added in whole at its place, and the high bits of the bytes before
// it, which it shows were set, taken off.
[[gnu::always_inline]] inline unsigned varint_of_four(const std::uint8_t* byte, std::uint32_t& value)
{
    value = byte[0];
    if (byte[0] < 0x80)
        return 1;
    value += (std::uint32_t(byte[1]) << 7) - 0x80;
    if (byte[1] < 0x80)
        return 2;
    value += (std::uint32_t(byte[2]) << 14) - (0x80u << 7);
    if (byte[2] < 0x80)
        return 3;
    value += (std::uint32_t(byte[3]) << 21) - (0x80u << 14);
    return byte[3] < 0x80 ? 4 : 0;
}

// A LEB128 varint of at most ten bytes at `at`; false when it runs past the end or is longer.
inline bool read_varint64(std::span<const std::uint8_t> data, std::size_t& at, std::uint64_t& value)
{
    // Where ten bytes lie ahead, no byte is checked against the end: a message's keys and numbers are mostly of one
    // or two bytes, far from its end.
    if (at < data.size() && data.size() - at >= 10) [[likely]] {
        const auto* bytes = data.data() + at;
        std::uint64_t gathered = bytes[0];
        if (gathered < 0x80) [[likely]] {
            value = gathered;
            at += 1;
            return true;
        }
        gathered &= 0x7F;
        for (unsigned i = 1; i < 10; ++i) {
            const std::uint64_t byte = bytes[i];
            gathered |= (byte & 0x7F) << (7 * i);
            if (byte < 0x80) {
                value = gathered;
                at += i + 1;
                return true;
            }
        }
        value = gathered;
        at += 10;
        return false;
    }
    value = 0;
    for (int shift = 0; shift < 70; shift += 7) {
        if (at >= data.size())
            return false;
        auto byte = data[at++];
        value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            return true;
    }
    return false;
}

inline bool ProtoReader::read_varint(std::uint64_t& value)
{
    return read_varint64(data_, at_, value);
}

// Inline: every message of a demo is read field by field.
inline bool ProtoReader::next(ProtoField& field)
{
    if (failed_ || at_ >= data_.size())
        return false;
    std::uint64_t key = 0;
    if (!read_varint(key) || (key >> 3) == 0 || (key >> 3) > 0x1FFFFFFF) {
        failed_ = true;
        return false;
    }
    field.number = static_cast<std::uint32_t>(key >> 3);
    field.bytes = {};
    field.value = 0;
    switch (key & 7) {
    case 0:
        field.type = WireType::varint;
        if (!read_varint(field.value)) {
            failed_ = true;
            return false;
        }
        return true;
    case 1:
        field.type = WireType::fixed64;
        if (data_.size() - at_ < 8) {
            failed_ = true;
            return false;
        }
        std::memcpy(&field.value, data_.data() + at_, 8);
        at_ += 8;
        return true;
    case 2: {
        field.type = WireType::bytes;
        std::uint64_t length = 0;
        if (!read_varint(length) || length > data_.size() - at_) {
            failed_ = true;
            return false;
        }
        field.bytes = data_.subspan(at_, static_cast<std::size_t>(length));
        at_ += static_cast<std::size_t>(length);
        return true;
    }
    case 5: {
        field.type = WireType::fixed32;
        if (data_.size() - at_ < 4) {
            failed_ = true;
            return false;
        }
        std::uint32_t bits = 0;
        std::memcpy(&bits, data_.data() + at_, 4);
        field.value = bits;
        at_ += 4;
        return true;
    }
    default:
        failed_ = true;
        return false;
    }
}

} // namespace cs2_demo::wire
