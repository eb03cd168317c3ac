#pragma once
// The two geometric tests of the player's feet against the arena's places: inside a zone, and across a wall between
// two ticks. Both work in single precision on the arena's values.
#include "arena-format/places.h"

#include <array>

namespace sim::pacing {

using Feet = std::array<float, 3>;

// A cylinder needs its centre; a box (also a zone without a shape) needs both corners and may be turned by its yaw.
bool zone_contains(const arena::Zone& zone, const Feet& point);
// The move from previous to current crosses the wall's line between its ends, from 16 units below its lower end to
// its height above the higher one; a wall under one unit long is never crossed.
bool wall_crossed(const arena::Wall& wall, const Feet& previous, const Feet& current);

} // namespace sim::pacing
