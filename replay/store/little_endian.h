#pragma once
// The little-endian numbers of the match file's index: its frame sizes and the offsets of its records.
#include <cstdint>
#include <string>

namespace replay::store::little_endian {

inline void put_u32(std::string& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

inline void put_u64(std::string& out, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

inline std::uint32_t get_u32(const std::uint8_t* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8
        | static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

inline std::uint64_t get_u64(const std::uint8_t* bytes)
{
    return static_cast<std::uint64_t>(get_u32(bytes)) | static_cast<std::uint64_t>(get_u32(bytes + 4)) << 32;
}

} // namespace replay::store::little_endian
