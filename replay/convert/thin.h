#pragma once
// Thinning of grenade flights: a flight recorded at every tick is cut down to the points that redraw it within 4 world
// units, the distance of a point measured against where the chord between the kept points would be at that point's
// own tick.
#include "replay/demo/demo.h"
#include "replay/rows.h"

#include <cstddef>
#include <vector>

namespace replay::convert::thin {

// The kept points in their order, ticks unchanged and positions rounded to whole units. The first and the last point
// are always kept.
std::vector<PathPoint> thin_flight(const std::vector<cs2_demo::TrajectoryPoint>& flight);

struct Farthest {
    std::size_t index = 0;
    double distance = 0;
};
// Among the points after `first` and before `last`, the one farthest from the chord at its tick; on equal distances
// the later point. `candidate` is where the search starts (point first + 1 and its distance).
Farthest farthest_point(const std::vector<cs2_demo::TrajectoryPoint>& flight, std::size_t first, std::size_t last,
    Farthest candidate);

// A point's distance from where the chord from `a` to `b` is at the point's tick.
double chord_distance(const cs2_demo::TrajectoryPoint& point, const cs2_demo::TrajectoryPoint& a,
    const cs2_demo::TrajectoryPoint& b);

} // namespace replay::convert::thin
