#pragma once
// Sums and products of sizes and counts that end at the largest value instead of wrapping: a total built from
// numbers a file or a document gives stays comparable with its limit.
#include <cstdint>
#include <limits>

namespace base {

inline std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b)
{
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

inline std::uint64_t saturating_mul(std::uint64_t a, std::uint64_t b)
{
    if (a != 0 && b > std::numeric_limits<std::uint64_t>::max() / a)
        return std::numeric_limits<std::uint64_t>::max();
    return a * b;
}

} // namespace base
