#pragma once
// The seeded draws of a run's pacing and its plan: the one-off choice, made when a run starts, of the layout that
// plays, the bots that take part, their release order, a shared wait and the player's spawn. Every random decision
// comes from a stream derived from the run's seed, so one arena, seed and input list always give the same run.
#include "arena-format/bot.h"
#include "arena-format/settings.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace sim::pacing {

struct RunPlan {
    // Positions in the arena's Bots of the bots that take part, in arena order.
    std::vector<std::size_t> players;
    // The same bots in release order.
    std::vector<std::size_t> order;
    std::size_t spawn_index = 0;
    // Seconds; 0 unless the bots come out together.
    double shared_wait = 0;
    std::int32_t layout = 0;
    bool operator==(const RunPlan&) const = default;
};

// A SplitMix64 stream; all arithmetic wraps.
class Stream {
public:
    explicit Stream(std::uint64_t state) : state_(state) {}
    std::uint64_t next();
    // [0, 1) from the top 53 bits of a draw.
    double uniform();
    // 0 when n < 1, else min(n, floor((n + 1) u)).
    std::int64_t index_up_to(std::int64_t n);
    // Always takes a draw; lo and hi are rounded and saturated first, and lo comes back when lo >= hi.
    std::int64_t between(double lo, double hi);
    // lo + u (hi - lo).
    double in_range(double lo, double hi);
    std::uint64_t state() const { return state_; }

private:
    std::uint64_t state_;
};

// The stream for a key ("bot:" and an Id, "combat:" and an Id, "respawn", "event:" and a row's key) and a counter.
std::uint64_t keyed_stream(std::uint64_t seed, std::string_view key, std::uint64_t counter);
// The stream of the run plan.
std::uint64_t plan_stream(std::uint64_t seed);

// Pure: the same bots, pacing, spawn count and seed always give the same plan.
RunPlan plan_run(std::span<const arena::Bot> bots, const std::optional<arena::Pacing>& pacing, std::size_t spawns,
                 std::uint64_t seed);

} // namespace sim::pacing
