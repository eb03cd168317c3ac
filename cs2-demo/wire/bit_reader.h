#pragma once
// Reads the bit streams of the demo's packets, entity updates and string tables: bits least significant first, and
// the engine's variable-length numbers. Reading past the end yields zeros and marks the reader overflowed, so that a
// loop over damaged data ends and its caller can refuse the data.
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

namespace cs2_demo::wire {

class BitReader {
public:
    explicit BitReader(std::span<const std::uint8_t> data) : data_(data), size_bits_(data.size() * 8) {}

    // Inline: field paths are read bit by bit, and every field's value through here.
    std::uint32_t read_bits(unsigned count) // count 0..32
    {
        if (count == 0)
            return 0;
        if (count > bits_left())
            return overflow();
        auto byte = at_ >> 3;
        auto available = data_.size() - byte;
        std::uint64_t word = 0;
        std::memcpy(&word, data_.data() + byte, available < 8 ? available : 8);
        auto shift = at_ & 7;
        at_ += count;
        return static_cast<std::uint32_t>((word >> shift) & ((std::uint64_t(1) << count) - 1));
    }
    std::uint64_t read_bits64(unsigned count); // count 0..64
    bool read_bit()
    {
        if (at_ >= size_bits_)
            return overflow() != 0;
        bool bit = (data_[at_ >> 3] >> (at_ & 7)) & 1;
        ++at_;
        return bit;
    }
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
    // Marks the reader overflowed at the end of its data; reads as zero.
    std::uint32_t overflow()
    {
        overflowed_ = true;
        at_ = size_bits_;
        return 0;
    }

    std::span<const std::uint8_t> data_;
    std::size_t size_bits_;
    std::size_t at_ = 0;
    bool overflowed_ = false;
};

} // namespace cs2_demo::wire
