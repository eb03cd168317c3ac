#pragma once
// Bounds-checked little-endian reads out of a byte buffer: nothing when the value does not lie wholly inside it.
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

namespace assets {

template <typename T>
std::optional<T> read_le(std::span<const std::uint8_t> bytes, std::uint64_t at)
{
    if (at > bytes.size() || bytes.size() - at < sizeof(T))
        return std::nullopt;
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof(T));
    static_assert(std::endian::native == std::endian::little, "the readers assume a little-endian machine");
    return value;
}

inline std::optional<std::uint16_t> u16_at(std::span<const std::uint8_t> bytes, std::uint64_t at)
{
    return read_le<std::uint16_t>(bytes, at);
}
inline std::optional<std::uint32_t> u32_at(std::span<const std::uint8_t> bytes, std::uint64_t at)
{
    return read_le<std::uint32_t>(bytes, at);
}
inline std::optional<float> f32_at(std::span<const std::uint8_t> bytes, std::uint64_t at)
{
    return read_le<float>(bytes, at);
}

} // namespace assets
