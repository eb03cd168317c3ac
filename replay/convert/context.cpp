/*
 * Finds what was in force at a tick, translates demo player references into the match's own
 * numbers, and rounds floating-point values into fixed-width integers. The tick lookups bisect, so
 * samples and states must be in ascending tick order, and round_of needs its spans in order too. A
 * lookup that finds nothing returns none or null rather than a default, which leaves the choice to
 * the caller.
 */
#include "replay/convert/context.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace convert = replay::convert;

namespace {

template <typename Entry> const Entry* latest_at(const std::vector<Entry>& entries, std::uint32_t tick)
{
    // upper_bound stops at the first entry later than `tick`, so the one before it is the answer,
    // and among equal ticks the last wins. With ticks 10, 20, 20, 30 and tick 20 it stops at 30
    // and gives the second 20. The returned pointer points into `entries` and lives only as long
    // as that vector is unchanged.
    auto after = std::upper_bound(entries.begin(), entries.end(), tick,
        [](std::uint32_t t, const Entry& entry) { return t < entry.tick; });
    if (after == entries.begin())
        return nullptr;
    return &*std::prev(after);
}

} // namespace

std::optional<cs2_demo::PlayerSample> convert::sample_at(const cs2_demo::DemoPlayer& player, std::uint32_t tick)
{
    auto after = std::upper_bound(player.samples.begin(), player.samples.end(), tick,
        [](std::uint32_t t, const cs2_demo::PlayerSample& sample) { return t < sample.tick; });
    if (after == player.samples.begin())
        return std::nullopt;
    return *std::prev(after);
}

const cs2_demo::PlayerState* convert::state_at(const cs2_demo::DemoPlayer& player, std::uint32_t tick)
{
    return latest_at(player.states, tick);
}

bool convert::is_fresh(const cs2_demo::PlayerSample& sample, std::uint32_t tick, std::uint32_t stale_limit)
{
    // The subtraction is unsigned, so the sample must not be later than `tick`; sample_at
    // guarantees that. With a limit of 64, a sample at tick 100 is still fresh at 164 and stale at
    // 165.
    return tick - sample.tick <= stale_limit;
}

std::optional<cs2_demo::PlayerSample> convert::fresh_sample_at(const cs2_demo::DemoPlayer& player,
    std::uint32_t tick, std::uint32_t stale_limit)
{
    auto sample = sample_at(player, tick);
    return sample && is_fresh(*sample, tick, stale_limit) ? sample : std::nullopt;
}

std::optional<std::size_t> convert::round_of(const std::vector<RoundSpan>& spans, std::uint32_t tick)
{
    // Counting down lets the later round win when two share a tick: if one ends at 500 and the
    // next starts at 500, tick 500 belongs to the next. A tick in a gap between rounds gives none
    // at once.
    for (std::size_t k = spans.size(); k-- > 0;) {
        if (spans[k].start <= tick)
            return tick <= spans[k].end ? std::optional<std::size_t>(k) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::uint64_t> convert::player_index(const PlayerTable& table, cs2_demo::PlayerRef player)
{
    if (!player || *player >= table.size())
        return std::nullopt;
    return table[*player];
}

std::optional<std::uint64_t> convert::roster_of(const RosterMapping& mapping, cs2_demo::PlayerRef player)
{
    if (!player || *player >= mapping.size())
        return std::nullopt;
    return mapping[*player];
}

std::int32_t convert::round_i32(double value)
{
    if (std::isnan(value))
        return 0;
    double rounded = std::round(value);
    // The range is checked before the cast because converting an out-of-range double to an integer
    // is undefined behaviour. Infinities end up here as well.
    if (rounded <= std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    if (rounded >= std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(rounded);
}

std::uint32_t convert::round_u32(double value)
{
    if (std::isnan(value) || value <= 0)
        return 0;
    double rounded = std::round(value);
    if (rounded >= std::numeric_limits<std::uint32_t>::max())
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(rounded);
}

std::int16_t convert::round_angle(float value)
{
    std::int32_t whole = round_i32(value);
    // An angle out of range becomes 0, not the nearest end: 40000 gives 0, while 179.6 gives 180.
    if (whole < std::numeric_limits<std::int16_t>::min() || whole > std::numeric_limits<std::int16_t>::max())
        return 0;
    return static_cast<std::int16_t>(whole);
}

std::string_view convert::strip_weapon_prefix(std::string_view name)
{
    // The result is a view into the caller's characters, so they must outlive it. "weapon_ak47"
    // gives "ak47", and a name without the prefix comes back whole.
    constexpr std::string_view prefix = "weapon_";
    return name.starts_with(prefix) ? name.substr(prefix.size()) : name;
}
