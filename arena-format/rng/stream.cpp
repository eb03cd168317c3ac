#include "arena-format/rng/stream.h"

#include "arena-format/saturate.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

std::uint64_t arena::rng::weighted_index(std::uint64_t& state, std::span<const double> weights)
{
    double u = next_unit(state);
    double total = 0;
    std::optional<std::uint64_t> last;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] > 0) {
            total += weights[i];
            last = i;
        }
    }
    if (!(total > 0))
        return 0;
    double target = u * total;
    double running = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (!(weights[i] > 0))
            continue;
        running += weights[i];
        if (running > target)
            return i;
    }
    // Rounding can leave the running sum at or below the target right to the end.
    return *last;
}

std::int64_t arena::rng::int_in_range(std::uint64_t& state, double low, double high)
{
    double u = next_unit(state);
    std::int64_t lo = saturate_to_i64(std::round(low));
    std::int64_t hi = saturate_to_i64(std::round(high));
    if (hi <= lo)
        return lo;
    // The width hi - lo + 1 overflows 64 signed bits for wide ranges (up to 2^64 for the full range), so it is
    // taken in unsigned arithmetic, which holds hi - lo exactly, and as a double for the draw. For every range whose
    // width fits 63 bits this gives what signed arithmetic would.
    std::uint64_t span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo);
    double width = span == std::numeric_limits<std::uint64_t>::max() ? 0x1.0p64 : static_cast<double>(span + 1);
    std::uint64_t offset = std::min(span, saturate_to_u64(std::floor(width * u)));
    // lo + offset lies in [lo, hi]; the unsigned sum wraps to exactly that value.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) + offset);
}
