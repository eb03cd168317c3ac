#pragma once
// Reads the Protocol Buffers wire format field by field, without generated code: the demo's messages are decoded by
// field number where they are used. Every length is checked against the bytes at hand.
#include <cstdint>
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

// A LEB128 varint of at most ten bytes at `at`; false when it runs past the end or is longer.
bool read_varint64(std::span<const std::uint8_t> data, std::size_t& at, std::uint64_t& value);

} // namespace cs2_demo::wire
