#pragma once
// The safe random start offset of the bots that ask for one: the largest share of a bot's "Randomness"."Offset" at
// which it still stands on walkable ground at every point it passes, written as "Randomness"."OffsetMax". It needs
// the loaded map's collision, and is worked out again only when the bot's points, its offset or the map changed.
#include "arena-format/movement/step.h"
#include "base/json/value.h"

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace editor::arena {

// By bot "Id": (offset fingerprint, OffsetMax). Entries are added or replaced, never removed.
using OffsetMaxCache = std::map<std::string, std::pair<std::uint64_t, double>>;

// Appends one point per element that is an array whose first three items are numbers (whole numbers become
// floating point); other elements are skipped. Used on the items of a "Motion"."Path".
void collect_path_points(std::span<const base::json::Value> values, std::vector<std::array<double, 3>>& points);

// The points a bot passes: its "Pos", the points of each variant's "Motion"."Path", and every eighth frame of its
// recordings (the variant's "Frames" and those of its motion's steps) that is not an air frame.
std::vector<std::array<double, 3>> offset_points(const base::json::Value& bot);

// SipHash-1-3 (keys 0) over the offset, the scene identity and the points' coordinates.
std::uint64_t offset_fingerprint(double offset, std::uint64_t scene_identity,
                                 const std::vector<std::array<double, 3>>& points);

// The radius of the last of the rings at 0.25, 0.5, 0.75 and 1 of `offset` around every point on which the standing
// hull finds standable ground within a step in all 16 directions, rounded to 0.01; 0 without points.
double offset_max(const ::arena::movement::World& world, const std::vector<std::array<double, 3>>& points,
                  double offset);

// Writes the OffsetMax of every bot whose "Randomness"."Offset" is above 0 and differs from the one it holds.
// Returns how many bots were written; `written_bots` gets their indices, in order.
std::size_t rebuild_offsets(OffsetMaxCache& cache, base::json::Value& arena, const ::arena::movement::World& world,
                            std::uint64_t scene_identity, std::vector<std::size_t>* written_bots = nullptr);

} // namespace editor::arena
