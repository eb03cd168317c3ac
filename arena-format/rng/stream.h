#pragma once
// Seeded random streams: every random choice of a run (which weighted variant plays, the picks made while a run is
// compiled, where a player respawns, where a target appears) is drawn from a stream named after its purpose, so one
// seed always gives the same run. The generator is SplitMix64, written out so that every compiler and standard
// library draws the same numbers.
#include <cstdint>
#include <span>
#include <string_view>

namespace arena::rng {

// The SplitMix64 output finaliser.
constexpr std::uint64_t mix(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// FNV-1a 64 of the bytes of `text`.
constexpr std::uint64_t fnv1a64(std::string_view text)
{
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (char c : text) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 0x100000001B3ull;
    }
    return h;
}

// The first state of the stream `name` number `index` of a run seeded with `base`. Streams of different names or
// indexes are unrelated; the same three inputs always give the same stream.
constexpr std::uint64_t stream_seed(std::uint64_t base, std::string_view name, std::uint64_t index)
{
    return mix(base ^ mix(index + fnv1a64(name)));
}

// Advances `state` by one step and gives a number in [0, 1) from the top 53 bits of the step's output.
constexpr double next_unit(std::uint64_t& state)
{
    state += 0x9E3779B97F4A7C15ull;
    return static_cast<double>(mix(state) >> 11) * 0x1.0p-53;
}

// One draw from `state`, then the index of a weight picked in proportion to the weights above 0 (weights at or
// below 0 and NaN never win). An empty list, or one without a weight above 0, gives 0; the draw is made anyway so
// that the stream moves on by one step whatever the list holds.
std::uint64_t weighted_index(std::uint64_t& state, std::span<const double> weights);

// One draw from `state`, then a whole number from `low` to `high`, both included, each end first rounded (halves
// away from zero) and saturated to 64 bits (NaN gives 0). When the high end is not above the low one the result is
// the low end. Any pair of ends is valid, the full 64-bit range included.
std::int64_t int_in_range(std::uint64_t& state, double low, double high);

} // namespace arena::rng
