#pragma once
// What every step of a demo's conversion shares: each round's six ticks, the rosters and sides, where each demo
// player sits in the match's player list, and the lookups and roundings the steps have in common.
#include "replay/demo/demo.h"
#include "replay/enums.h"
#include "replay/match_header.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace replay::convert {

// The ticks of a round, start <= from <= live <= decided <= to <= end: its start, its first sample (5 seconds before
// it goes live), the end of the freeze time, the tick it was decided, the last tick kept (10 seconds later) and its
// end.
struct RoundSpan {
    std::uint32_t start = 0;
    std::uint32_t from = 0;
    std::uint32_t live = 0;
    std::uint32_t decided = 0;
    std::uint32_t to = 0;
    std::uint32_t end = 0;
    bool operator==(const RoundSpan&) const = default;
};

// Per demo player: its roster (0 or 1), or none.
using RosterMapping = std::vector<std::optional<std::uint64_t>>;
// Per demo player: its player index in the match, or none.
using PlayerTable = std::vector<std::optional<std::uint64_t>>;

struct ConversionContext {
    std::vector<RoundSpan> spans; // one per demo round
    RosterMapping roster_mapping;
    std::vector<RosterPair<Side>> sides; // one per span
    PlayerTable player_table;
    const cs2_demo::Demo* demo = nullptr;
    std::uint32_t stale_limit = 64; // ticks after which a sample no longer counts as current (one second)
};

// The player's latest sample at or before `tick`, found by bisection; none when every sample is later.
std::optional<cs2_demo::PlayerSample> sample_at(const cs2_demo::DemoPlayer& player, std::uint32_t tick);
// The same over the player's state entries.
const cs2_demo::PlayerState* state_at(const cs2_demo::DemoPlayer& player, std::uint32_t tick);
// A sample no older than the stale limit at `tick`.
bool is_fresh(const cs2_demo::PlayerSample& sample, std::uint32_t tick, std::uint32_t stale_limit);
// The fresh sample in force at `tick`, or none.
std::optional<cs2_demo::PlayerSample> fresh_sample_at(const cs2_demo::DemoPlayer& player, std::uint32_t tick,
    std::uint32_t stale_limit);

// The position of the round a tick lies in: the last round whose start is at or before it, when the tick is not past
// that round's end.
std::optional<std::size_t> round_of(const std::vector<RoundSpan>& spans, std::uint32_t tick);

// The player index of a demo player reference; none for no player, one beyond the table or one without a place.
std::optional<std::uint64_t> player_index(const PlayerTable& table, cs2_demo::PlayerRef player);
// The roster of a demo player reference, likewise.
std::optional<std::uint64_t> roster_of(const RosterMapping& mapping, cs2_demo::PlayerRef player);

// Rounded to the nearest whole number, halves away from zero. Signed: NaN gives 0, beyond the range its nearest end.
std::int32_t round_i32(double value);
// Unsigned: negative or NaN gives 0, beyond the range 4294967295.
std::uint32_t round_u32(double value);
// An angle in whole degrees: rounded as round_i32, 0 when that does not fit 16 bits.
std::int16_t round_angle(float value);

// A game item name without its leading "weapon_".
std::string_view strip_weapon_prefix(std::string_view name);

} // namespace replay::convert
