/*
 * Appends numbers, blocks and text to the end of a byte vector, so the order of calls is the
 * layout of the output; only set_u32 writes over bytes already there.
 */
#pragma once
// Little-endian byte output shared by the writers.
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace cs2_files {

using Bytes = std::vector<std::uint8_t>;

inline void put_u8(Bytes& out, std::uint8_t value)
{
    out.push_back(value);
}

inline void put_u16(Bytes& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Lowest byte first: 0x01020304 is stored as 04 03 02 01.
inline void put_u32(Bytes& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline void put_u64(Bytes& out, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Copies the value's memory as it lies, so the byte order is the host's and T must be trivially
// copyable.
template <typename T>
void put_raw(Bytes& out, T value)
{
    // Grown first and copied into: g++ 12's optimizer takes an insert into an empty vector for an overflow.
    const std::size_t at = out.size();
    out.resize(at + sizeof(T));
    std::memcpy(out.data() + at, &value, sizeof(T));
}

inline void put_bytes(Bytes& out, std::span<const std::uint8_t> bytes)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// Writes neither a length nor a closing zero; the caller adds what the format needs.
inline void put_text(Bytes& out, std::string_view text)
{
    out.insert(out.end(), text.begin(), text.end());
}

// Size 5 with alignment 4 gains three zeros, and an aligned size gains none. The alignment must
// not be 0.
inline void pad_to(Bytes& out, std::size_t alignment)
{
    while (out.size() % alignment)
        out.push_back(0);
}

// Does not grow the vector: all four bytes from `at` must already exist.
inline void set_u32(Bytes& out, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace cs2_files
