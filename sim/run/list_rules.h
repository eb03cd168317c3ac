#pragma once
// Small naming and conversion rules of a run: the label of each event row in traces, and the events raised for the
// player's zone and wall crossings.
#include "sim/events/occurrence.h"
#include "sim/pacing/zone_hit.h"
#include "arena-format/event_row.h"

#include <span>
#include <string>
#include <vector>

namespace sim::run {

// The row's Id (even an empty one), else "#" and its position from 0.
void row_labels(std::span<const arena::EventRow> rows, std::vector<std::string>& labels);
// ZoneEntered or ZoneLeft naming the zone, or WallCrossed naming the wall; nothing else is carried.
void crossing_events(std::span<const pacing::ZoneHit> hits, std::vector<events::Occurrence>& out);

} // namespace sim::run
