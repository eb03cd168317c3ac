#pragma once
// Converting a double to a 64-bit integer without undefined behaviour: a value beyond the range becomes the nearest
// end and NaN becomes 0, so a tick, an index or a draw computed from any number stays a valid integer.
#include <cmath>
#include <cstdint>
#include <limits>

namespace arena {

// The integer part of `value` (truncated toward zero), saturated to the signed 64-bit range.
inline std::int64_t saturate_to_i64(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 0x1.0p63)
        return std::numeric_limits<std::int64_t>::max();
    if (value < -0x1.0p63)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

// The integer part of `value`, saturated to the unsigned 64-bit range (negative values give 0).
inline std::uint64_t saturate_to_u64(double value)
{
    if (std::isnan(value) || value <= 0)
        return 0;
    if (value >= 0x1.0p64)
        return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(value);
}

} // namespace arena
