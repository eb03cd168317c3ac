#pragma once
// The check of the arena's placed points against the loaded map: whether each spawn, bot, variant end and zeduva
// spot stands on a floor with room to the nearest wall, whether the recorded ground frames run on the floor, and
// whether the points with X and Y exchanged would stand on a floor too (a test of the coordinate convention).
#include "tolvo-editor/views/world/map_world.h"

#include "base/json/value.h"

#include <string>
#include <vector>

namespace editor::view {
struct ViewState;
}

namespace editor::view {

// The points the check probes, in its order: each spawn ("spawn <n>"), bot ("bot <n>") with its variants' recipe
// ends ("bot <n> <variant Id> end"), and each zeduva's stand and start ("zeduva <n> stand", "zeduva <n> start");
// n counts every element of its list from 1, readable or not.
std::vector<picking::NamedPoint> check_points(const base::json::Value& arena);

// Whether a point's result passes: on a floor within 1 unit, and no wall or one at least 15.9 away.
bool point_ok(const picking::Clearance& result);

// The report lines and the per-point results of a check of the arena against the map: the single line
// "Needs the map model loaded." without a map, "This arena has no points to check yet." without points.
struct MapCheckOutcome {
    std::vector<std::string> report;
    std::vector<picking::Clearance> results;
};
MapCheckOutcome check_arena_against_map(const base::json::Value& arena, const MapHierarchies& map);

// Runs the check on `arena` and the view's loaded map and keeps its report and results in the view state.
void check_against_map(ViewState& view, const base::json::Value& arena);

// A number as the results grid writes it: its shortest form that reads back the same ("12", "0.25").
std::string short_number(double value);

// The results grid of the last check (point, above floor, room), a row per point in green when it passes, else in
// red; draws into the current GUI window and nothing before the first check or without a view state.
void check_results_grid(const ViewState* view);

} // namespace editor::view
