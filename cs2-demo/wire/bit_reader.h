#pragma once
// Reads the bit streams of the demo's packets, entity updates and string tables: bits least significant first, and
// the engine's variable-length numbers. Reading past the end yields zeros and marks the reader overflowed, so that a
// loop over damaged data ends and its caller can refuse the data.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace cs2_demo::wire {

class BitReader {
public:
    explicit BitReader(std::span<const std::uint8_t> data) : data_(data), size_bits_(data.size() * 8) {}
    // The same over data followed in memory by `readable_after` bytes that may be loaded, though never read as bits
    // of the data: a reader of whole words near the data's end loads them, and the bits it takes past the end make
    // it overflow as any read past it does.
    BitReader(std::span<const std::uint8_t> data, std::size_t readable_after)
        : data_(data), size_bits_(data.size() * 8), slack_bits_(readable_after * 8)
    {
    }

    // Inline: field paths are read bit by bit, and every field's value through here.
    std::uint32_t read_bits(unsigned count) // count 0..32
    {
        if (count == 0)
            return 0;
        auto left = bits_left();
        if (count > left)
            return overflow();
        auto word = left >= 64 ? load_word() : load();
        at_ += count;
        return static_cast<std::uint32_t>(word & ((std::uint64_t(1) << count) - 1));
    }
    bool read_bit()
    {
        if (at_ >= size_bits_)
            return overflow() != 0;
        bool bit = (data_[at_ >> 3] >> (at_ & 7)) & 1;
        ++at_;
        return bit;
    }
    // The next `count` bits (0..32) without reading them, zeros past the end.
    std::uint32_t peek_bits(unsigned count) const
    {
        if (count == 0 || at_ >= size_bits_)
            return 0;
        return static_cast<std::uint32_t>(load() & ((std::uint64_t(1) << count) - 1));
    }
    // Steps over `count` bits; past the end the reader overflows.
    void skip_bits(std::size_t count)
    {
        if (count > bits_left())
            overflow();
        else
            at_ += count;
    }
    // The `count` bits from position `from` (inside the data) packed 56 to a word, least significant first.
    void copy_bits(std::size_t from, std::size_t count, std::vector<std::uint64_t>& out) const
    {
        out.clear();
        for (std::size_t done = 0; done < count; done += 56) {
            auto n = std::min<std::size_t>(56, count - done);
            out.push_back(load_at(from + done) & ((std::uint64_t(1) << n) - 1));
        }
    }
    // Whether the next `count` bits are those `copy_bits` packed into `words`.
    bool next_bits_equal(const std::vector<std::uint64_t>& words, std::size_t count) const
    {
        if (count == 0 || count > bits_left() || words.size() != (count + 55) / 56)
            return count == 0 && words.empty();
        // Every word but the last holds 56 bits. Where 64 bits are left past the last word's start, each word is
        // one load without the check for the data's last bytes.
        const auto* word = words.data();
        std::size_t done = 0;
        if (bits_left() - count >= 64) {
            for (; count - done > 56; done += 56, ++word)
                if ((load_word_at(at_ + done) & ((std::uint64_t(1) << 56) - 1)) != *word)
                    return false;
            return (load_word_at(at_ + done) & ((std::uint64_t(1) << (count - done)) - 1)) == *word;
        }
        for (; count - done > 56; done += 56, ++word)
            if ((load_at(at_ + done) & ((std::uint64_t(1) << 56) - 1)) != *word)
                return false;
        return (load_at(at_ + done) & ((std::uint64_t(1) << (count - done)) - 1)) == *word;
    }
    std::uint64_t read_bits64(unsigned count); // count 0..64
    // The message-type form: 6 bits whose top two choose 4, 8 or 28 more. Inline: every entity of an update and
    // every message of a packet begins with one.
    std::uint32_t read_ubitvar()
    {
        if (bits_left() < 64)
            return read_ubitvar_near_end();
        // At most 34 bits, all inside one load.
        unsigned used = 0;
        auto value = ubitvar_of(load_word(), used);
        at_ += used;
        return value;
    }
    // The same from the low bits of `word` (34 at most), and in `used` the bits it takes.
    static std::uint32_t ubitvar_of(std::uint64_t word, unsigned& used)
    {
        auto value = static_cast<std::uint32_t>(word & 63);
        unsigned more = (value & 0x30) == 0x10 ? 4 : (value & 0x30) == 0x20 ? 8 : (value & 0x30) == 0x30 ? 28 : 0;
        used = 6 + more;
        if (more == 0)
            return value;
        return (value & 15) | (static_cast<std::uint32_t>((word >> 6) & ((std::uint64_t(1) << more) - 1)) << 4);
    }
    // The field-path form: 2, 4, 10, 17 or 31 bits behind a unary prefix.
    std::uint32_t read_ubitvar_fp()
    {
        if (bits_left() >= 64) {
            // At most 35 bits, all inside one load.
            auto word = load_word();
            unsigned prefix = 4;
            unsigned bits = 31;
            if (word & 1) {
                prefix = 1;
                bits = 2;
            } else if (word & 2) {
                prefix = 2;
                bits = 4;
            } else if (word & 4) {
                prefix = 3;
                bits = 10;
            } else if (word & 8) {
                bits = 17;
            }
            at_ += prefix + bits;
            return static_cast<std::uint32_t>((word >> prefix) & ((std::uint64_t(1) << bits) - 1));
        }
        if (read_bit())
            return read_bits(2);
        if (read_bit())
            return read_bits(4);
        if (read_bit())
            return read_bits(10);
        if (read_bit())
            return read_bits(17);
        return read_bits(31);
    }
    std::uint32_t read_varuint32()
    {
        if (bits_left() < 64)
            return read_varuint32_near_end();
        // At most five bytes, all inside one load.
        unsigned used = 0;
        auto value = varuint32_of(load_word(), used);
        at_ += used;
        return value;
    }
    // The number whose bytes are the low bits of `word` (five at most, 40 bits), and in `used` the bits it takes.
    // Most fields' values are numbers of one byte: they take no loop.
    static std::uint32_t varuint32_of(std::uint64_t word, unsigned& used)
    {
        if (!(word & 0x80)) [[likely]] {
            used = 8;
            return static_cast<std::uint32_t>(word & 0x7F);
        }
        // The length by a branch on each byte's high bit, not worked out from the bits: a field's numbers keep their
        // length from one update to the next, so the branches are foreseen, and the reads after it need not wait for
        // this one's bits to know where they begin. The bytes' low seven bits are gathered without a branch on each
        // byte (of a fifth byte, four bits stay in 32).
        if (!(word & 0x8000)) {
            used = 16;
            return gather_varint(word & 0xFFFF);
        }
        if (!(word & 0x800000)) {
            used = 24;
            return gather_varint(word & 0xFFFFFF);
        }
        if (!(word & 0x80000000)) {
            used = 32;
            return gather_varint(word & 0xFFFFFFFF);
        }
        used = 40;
        return gather_varint(word & 0xFFFFFFFFFFull);
    }
    // The low seven bits of each of the bytes of `bytes` (five at most), in their order.
    static std::uint32_t gather_varint(std::uint64_t bytes)
    {
        return static_cast<std::uint32_t>((bytes & 0x7F) | ((bytes >> 1) & 0x3F80) | ((bytes >> 2) & 0x1FC000)
            | ((bytes >> 3) & 0xFE00000) | ((bytes >> 4) & 0x7F0000000ull));
    }
    static std::int32_t zigzag(std::uint32_t value)
    {
        return static_cast<std::int32_t>((value >> 1) ^ (~(value & 1) + 1));
    }
    std::uint64_t read_varuint64();
    std::int32_t read_varint32() { return zigzag(read_varuint32()); }
    std::int64_t read_varint64(); // zigzag
    // Inline, as the fields of every position and angle are read through them.
    float read_float() { return std::bit_cast<float>(read_bits(32)); } // 32 raw bits
    float read_coord();
    float read_normal();
    float read_angle(unsigned bits)
    {
        if (bits == 0 || bits > 31)
            return read_float();
        return angle_of(read_bits(bits), bits);
    }
    // The angle of `value`, read in `bits` bits (1..31).
    static float angle_of(std::uint32_t value, unsigned bits)
    {
        // Dividing by a power of two only moves the exponent: the same as multiplying by its exact inverse, and so
        // is multiplying by 360 times it (exact too) once, as the rounding of the product by 360 is moved alike.
        auto inverse = std::bit_cast<float>(static_cast<std::uint32_t>(127 - bits) << 23);
        return static_cast<float>(value) * (360.0f * inverse);
    }
    // The next bits, where at least 64 are left (bits_left() >= 64), without reading them: for a reader of several
    // values at once, which then steps over what it took with skip_bits. The word is loaded from the position's
    // byte: it holds 57 of the bits at least (64 at a byte's first bit), zeros above them.
    std::uint64_t peek_word() const { return load_word(); }
    // All 64 of the next bits, where at least 64 are left: beyond the 57 of one load, the byte after it holds the
    // rest, and lies inside the data since the position is not on a byte's first bit.
    std::uint64_t peek_bits64() const { return bits64_at(data_.data(), at_); }
    // A string up to its zero byte (or `limit` bytes).
    std::string read_string(std::size_t limit = 4096);
    // `count` whole bytes from the current bit position; false when they are not there.
    bool read_bytes(std::size_t count, std::string& out);
    // The same into `out`, which has room for them: a buffer kept from message to message is written without
    // being cleared first.
    bool read_bytes(std::size_t count, char* out);

    // The data's bytes, for a reader of several values that keeps the position to itself and steps over what it
    // read with skip_bits.
    const std::uint8_t* data() const { return data_.data(); }
    // The bits that may be loaded from the position on: those left and the bytes after the data.
    std::size_t loadable_bits() const { return bits_left() + slack_bits_; }
    // The bits from `position` on, as peek_word gives them, where at least 64 bits lie from there.
    static std::uint64_t word_at(const std::uint8_t* data, std::size_t position)
    {
        std::uint64_t word = 0;
        std::memcpy(&word, data + (position >> 3), 8);
        return word >> (position & 7);
    }
    // All 64 of them, as peek_bits64 gives them.
    static std::uint64_t bits64_at(const std::uint8_t* data, std::size_t position)
    {
        auto word = word_at(data, position);
        if (const auto shift = position & 7)
            word |= std::uint64_t(data[(position >> 3) + 8]) << (64 - shift);
        return word;
    }

    bool overflowed() const { return overflowed_; }
    // The position never passes the end: every read checks first, and an overflow stops at the end.
    std::size_t bits_left() const { return size_bits_ - at_; }
    std::size_t position() const { return at_; }

private:
    // The bits from the position on, at least 57 of them where the data has them, zeros past the end. The position
    // must lie inside the data.
    std::uint64_t load() const { return load_at(at_); }
    // The same where at least 64 bits are left: one load, without the check for the data's last bytes.
    std::uint64_t load_word() const { return load_word_at(at_); }
    // The same at `position`, with at least 64 bits of the data from there on.
    std::uint64_t load_word_at(std::size_t position) const { return word_at(data_.data(), position); }
    // A number whose bytes may run into the data's end, byte by byte.
    std::uint32_t read_varuint32_near_end();
    std::uint32_t read_ubitvar_near_end();
    std::uint64_t load_at(std::size_t position) const
    {
        auto byte = position >> 3;
        auto available = data_.size() - byte;
        std::uint64_t word = 0;
        // A whole word is one load; only the last bytes of the data take the short copy.
        if (available >= 8)
            std::memcpy(&word, data_.data() + byte, 8);
        else
            std::memcpy(&word, data_.data() + byte, available);
        return word >> (position & 7);
    }

    // Marks the reader overflowed at the end of its data; reads as zero.
    std::uint32_t overflow()
    {
        overflowed_ = true;
        at_ = size_bits_;
        return 0;
    }

    std::span<const std::uint8_t> data_;
    std::size_t size_bits_;
    std::size_t slack_bits_ = 0;
    std::size_t at_ = 0;
    bool overflowed_ = false;
};

} // namespace cs2_demo::wire
