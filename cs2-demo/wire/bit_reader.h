#pragma once
// Reads the bit streams of the demo's packets, entity updates and string tables: bits least significant first, and
// the engine's variable-length numbers. Reading past the end yields zeros and marks the reader overflowed, so that a
// loop over damaged data ends and its caller can refuse the data.
#include <cstdint>
#include <span>
#include <string>

namespace cs2_demo::wire {

class BitReader {
public:
    explicit BitReader(std::span<const std::uint8_t> data) : data_(data), size_bits_(data.size() * 8) {}

    std::uint32_t read_bits(unsigned count); // count 0..32
    std::uint64_t read_bits64(unsigned count); // count 0..64
    bool read_bit() { return read_bits(1) != 0; }
    std::uint32_t read_ubitvar(); // the message-type form: 6 bits whose top two choose 4, 8 or 28 more
    std::uint32_t read_ubitvar_fp(); // the field-path form: 2, 4, 10, 17 or 31 bits behind a unary prefix
    std::uint32_t read_varuint32();
    std::uint64_t read_varuint64();
    std::int32_t read_varint32(); // zigzag
    std::int64_t read_varint64(); // zigzag
    float read_float(); // 32 raw bits
    float read_coord();
    float read_normal();
    float read_angle(unsigned bits);
    // A string up to its zero byte (or `limit` bytes).
    std::string read_string(std::size_t limit = 4096);
    // `count` whole bytes from the current bit position; false when they are not there.
    bool read_bytes(std::size_t count, std::string& out);

    bool overflowed() const { return overflowed_; }
    std::size_t bits_left() const { return at_ >= size_bits_ ? 0 : size_bits_ - at_; }
    std::size_t position() const { return at_; }

private:
    std::span<const std::uint8_t> data_;
    std::size_t size_bits_;
    std::size_t at_ = 0;
    bool overflowed_ = false;
};

} // namespace cs2_demo::wire
