/*
 * Decodes wide integers, variable-length numbers, coordinates, strings and byte blocks, nearly all
 * through read_bits and read_bit, which move the shared position at_. The decoders that return a
 * value report no error: bits past the end read as zero and overflowed_ stays set, so a caller
 * checks overflowed() before relying on results. The near_end forms serve the header's inline
 * readers when fewer than 64 bits are left, and must give the same values and take the same bits.
 */
#include "cs2-demo/wire/bit_reader.h"

#include <bit>
#include <cmath>
#include <cstring>

std::uint64_t cs2_demo::wire::BitReader::read_bits64(unsigned count)
{
    if (count <= 32)
        return read_bits(count);
    std::uint64_t low = read_bits(32);
    return low | (static_cast<std::uint64_t>(read_bits(count - 32)) << 32);
}

std::uint32_t cs2_demo::wire::BitReader::read_ubitvar_near_end()
{
    auto value = read_bits(6);
    switch (value & 0x30) {
    case 0x10:
        // First six bits 0x15 and then four bits holding 2 give 5 | (2 << 4) = 37.
        return (value & 15) | (read_bits(4) << 4);
    case 0x20:
        return (value & 15) | (read_bits(8) << 4);
    case 0x30:
        return (value & 15) | (read_bits(28) << 4);
    default:
        return value;
    }
}

std::uint32_t cs2_demo::wire::BitReader::read_varuint32_near_end()
{
    std::uint32_t value = 0;
    for (unsigned shift = 0; shift < 35; shift += 7) {
        auto byte = read_bits(8);
        value |= (byte & 0x7F) << shift;
        if (!(byte & 0x80) || overflowed_)
            return value;
    }
    return value;
}

std::uint64_t cs2_demo::wire::BitReader::read_varuint64()
{
    std::uint64_t value = 0;
    for (unsigned shift = 0; shift < 70; shift += 7) {
        auto byte = read_bits(8);
        // The tenth byte is shifted by 63, so only its lowest bit stays in the result.
        value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if (!(byte & 0x80) || overflowed_)
            return value;
    }
    return value;
}

std::int64_t cs2_demo::wire::BitReader::read_varint64()
{
    auto value = read_varuint64();
    // Zigzag keeps the sign in the lowest bit: 3 becomes 1 ^ all ones, which is -2, and 4 becomes
    // 2.
    return static_cast<std::int64_t>((value >> 1) ^ (~(value & 1) + 1));
}


float cs2_demo::wire::BitReader::read_coord()
{
    auto has_int = read_bit();
    auto has_fraction = read_bit();
    if (!has_int && !has_fraction)
        return 0;
    auto negative = read_bit();
    float value = 0;
    // The whole part is stored less one: a raw 4 with a fraction of 16 gives 5 + 0.5 = 5.5.
    if (has_int)
        value += static_cast<float>(read_bits(14) + 1);
    if (has_fraction)
        value += static_cast<float>(read_bits(5)) * (1.0f / 32.0f);
    return negative ? -value : value;
}

float cs2_demo::wire::BitReader::read_normal()
{
    auto negative = read_bit();
    auto value = static_cast<float>(read_bits(11)) * (1.0f / static_cast<float>((1 << 11) - 1));
    return negative ? -value : value;
}


std::string cs2_demo::wire::BitReader::read_string(std::size_t limit)
{
    std::string text;
    while (text.size() < limit) {
        auto c = static_cast<char>(read_bits(8));
        // The zero byte is consumed but not stored; a string stopped by the limit leaves what
        // follows it unread.
        if (c == 0 || overflowed_)
            break;
        text.push_back(c);
    }
    return text;
}

bool cs2_demo::wire::BitReader::read_bytes(std::size_t count, std::string& out)
{
    // Dividing the bits left, rather than multiplying count by 8, cannot wrap for a huge count,
    // and checking before the resize keeps a damaged count from allocating.
    if (count > bits_left() / 8) {
        overflowed_ = true;
        at_ = size_bits_;
        return false;
    }
    out.resize(count);
    return read_bytes(count, out.data());
}

bool cs2_demo::wire::BitReader::read_bytes(std::size_t count, char* out)
{
    if (count > bits_left() / 8) {
        overflowed_ = true;
        at_ = size_bits_;
        return false;
    }
    // A byte-aligned position must leave here, as the shift by 64 - shift below would be undefined
    // for a shift of 0.
    if ((at_ & 7) == 0) {
        std::memcpy(out, data_.data() + (at_ >> 3), count);
        at_ += count * 8;
        return true;
    }
    // Each byte straddles two; the count was checked, so the last one's neighbour is still inside the data. Eight
    // bytes at a time take the ninth's low bits: a packet's messages are copied out this way, most of every demo.
    const auto* from = data_.data() + (at_ >> 3);
    auto shift = at_ & 7;
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, from + i, 8);
        word = (word >> shift) | (static_cast<std::uint64_t>(from[i + 8]) << (64 - shift));
        std::memcpy(out + i, &word, 8);
    }
    for (; i < count; ++i)
        out[i] = static_cast<char>((from[i] >> shift) | (from[i + 1] << (8 - shift)));
    at_ += count * 8;
    return true;
}
