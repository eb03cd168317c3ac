#pragma once
// A round of a match demo turned into an arena whose bots replay it, and one thrown grenade turned into a zeduvas
// arena. Pure computations on a shared, read-only demo: nothing is read from disk and no editor state changes.
#include "replay/demo/demo.h"

#include "base/json/value.h"
#include "base/result.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace editor::demo_import {

struct DemoImportOptions {
    std::optional<std::size_t> you; // the player whose place the user takes; none: every player is a bot
    double keep_after = 3.0; // seconds the arena runs on after the round was decided
    bool include_freeze_time = false; // start when the round starts instead of a second before it goes live
};

// The ticks [start, end] of a round that an import covers.
struct RoundWindow {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
};

// The demo's tick rate, at least 1 (a rate that is not a number counts as 1).
double tick_rate(const cs2_demo::Demo& demo);
RoundWindow round_window(const cs2_demo::DemoRound& round, double rate, const DemoImportOptions& options);

// The weapon names and display names of the grenade kinds: "weapon_smokegrenade" and "smoke", ...
std::string_view grenade_weapon(cs2_demo::GrenadeKind kind);
std::string_view grenade_display(cs2_demo::GrenadeKind kind);

// The arena of one round; none for an index past the rounds or a round from which no bot came.
std::optional<base::json::Value> import_round(const cs2_demo::Demo& demo, std::size_t round,
                                              const DemoImportOptions& options);
// The arenas of the rounds that gave one, in the order of the indices.
std::vector<base::json::Value> import_rounds(const cs2_demo::Demo& demo, std::span<const std::size_t> rounds,
                                             const DemoImportOptions& options);

// A zeduvas arena holding the grenade of that index as its one zeduva, or the sentence that says why not.
base::Result<base::json::Value, std::string> import_grenade(const cs2_demo::Demo& demo, std::size_t grenade);

// Kept samples of a run of n points under the line simplification: the first and the last always, then the point
// farthest from the line between two kept ones while that distance exceeds `threshold` (the first on ties).
// `deviation(k, a, b)` is the distance of point k from the line through points a and b.
template <typename Deviation>
std::vector<bool> simplify(std::size_t n, double threshold, Deviation deviation);

} // namespace editor::demo_import

#include "tolvo-editor/imports/simplify.inc"
