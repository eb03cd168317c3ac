#pragma once
// A bot's variation from run to run: its random source seeded from the run's seed and its Id, the draw of its
// outcome for a run (variant, start delay, offset, speed, reach, waits), and the resolution of a motion's ranges and
// repeats before it is simulated. The same seed and arena always give the same draws.
#include "arena-format/motion.h"

#include "base/json/value.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace sim::recipes {

// SplitMix64.
struct BotRandom {
    std::uint64_t state = 0;

    // A uniform value in [0, 1).
    double next();
};

struct BotRoll {
    bool variant_drawn = false;
    std::size_t variant = 0;
    bool extra_drawn = false;
    double extra = 0;
    double start = 0;
    arena::V3 offset;
    double speed = 1;
    double reach = 0;
    double waits = 0.25;
    bool operator==(const BotRoll&) const = default;
};

// The SplitMix64 finaliser.
std::uint64_t mix64(std::uint64_t z);
std::uint64_t fnv1a64(std::string_view text);
std::uint64_t seed_for_bot(std::uint64_t run_seed, std::string_view bot_id);

using ExtraRangeOf = std::function<std::optional<arena::NumRange>(bool drawn, std::size_t index)>;

BotRoll roll_bot(BotRandom& random, const base::json::Value& bot, arena::NumRange start_range,
    const ExtraRangeOf& extra_range_of);
// The StartExtra of the drawn variant's Motion; none when anything is missing or does not read.
std::optional<arena::NumRange> start_extra_range(
    std::span<const base::json::Value> variants, bool drawn, std::size_t index);

// A Repeat whose count is drawn plays at most this many times; the midpoint of a Count, taken without a random
// source, has no cap of its own.
inline constexpr std::int64_t repeat_limit = 50;
// The most steps a motion may unroll into: one for every tick of the longest motion the planner plays (300 s at
// 64 ticks a second). A Count of billions, or repeats inside repeats, could otherwise ask for more than memory holds.
inline constexpr std::uint64_t resolved_steps_limit = 19200;
// How `resolve_steps` counts a Repeat with a Count: drawn from it (with a random source) or its midpoint.
enum class Counts : std::uint8_t { drawn, midpoints };
// The most steps `resolve_steps` can make of `steps` (every Repeat at the largest count it can play, every Throw
// kept), counted without building them and saturating instead of overflowing.
std::uint64_t unrolled_size(const std::vector<arena::Step>& steps, Counts counts);

// The steps with every range resolved (drawn, or the midpoint without a random source) and every Repeat unrolled.
// Unrolling stops at `resolved_steps_limit` steps: callers refuse a motion that `unrolled_size` puts above it.
std::vector<arena::Step> resolve_steps(const std::vector<arena::Step>& steps, BotRandom* random, double waits);
struct MarkedSteps {
    std::vector<arena::Step> steps;
    // Where the expansion of the input's last Move begins.
    std::optional<std::size_t> last_move;
};
MarkedSteps resolve_steps_marking_last_move(const std::vector<arena::Step>& steps, BotRandom* random, double waits);
// Shifts the motion by the roll's offset and cuts its last Move by the roll's reach.
void apply_roll(arena::Motion& motion, const BotRoll& roll, std::optional<std::size_t> last_move);

} // namespace sim::recipes
