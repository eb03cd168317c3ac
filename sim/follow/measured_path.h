#pragma once
// A polyline of 3D points with the distance along it at every point, and the three operations through which the
// path follower steers along it and measures progress: its length, the point at a distance, and the projection of a
// position onto it near a hint.
#include "arena-format/values.h"

#include <span>
#include <vector>

namespace sim::follow {

struct MeasuredPath {
    std::vector<arena::V3> points;
    // Per point, the distance along the path from the first point; never decreasing.
    std::vector<double> distances;

    // The last distance; 0 for an empty path.
    double length() const;
    // The point at `distance`: the first point before the start, the last beyond the end, the origin for an empty
    // path.
    arena::V3 point_at(double distance) const;
    // The path distance of the path point nearest to `point`, searched from 24 units behind to 96 units ahead of
    // `hint`; height differences weigh a tenth as much as horizontal ones. 0 for fewer than two points.
    double project(const arena::V3& point, double hint) const;
};

// The path through `points` with the summed lengths of its straight 3D segments.
MeasuredPath measure(std::span<const arena::V3> points);

// The path through `points` with distances the caller computed; lists of different lengths are a programming error
// and stop the process.
MeasuredPath with_distances(std::vector<arena::V3> points, std::vector<double> distances);

} // namespace sim::follow
