/*
 * Turns a polyline into a lookup between distance and position, in both directions. Both builders
 * fill one distance per point, and the queries index the two lists in parallel. Position and
 * projection lookups first pick segments by binary search over the distances, then interpolate
 * within them.
 */
#include "sim/follow/measured_path.h"

#include "arena-format/v3_ops.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// The segment that holds distance `x`: the one ending at the first point beyond it, clipped to the path.
std::size_t segment_of(const std::vector<double>& distances, double x)
{
    // Counts the distances not beyond `x`, so a shared boundary belongs to the later segment: with
    // 0, 10, 10, 30 and x = 10 the count is 3 and the result 2, skipping the zero-length segment.
    auto count = static_cast<std::size_t>(std::upper_bound(distances.begin(), distances.end(), x) - distances.begin());
    if (count == 0)
        return 0;
    // Needs at least two points, since with one the subtraction would wrap around; callers return
    // early for shorter paths.
    return std::min(count, distances.size() - 1) - 1;
}

} // namespace

double sim::follow::MeasuredPath::length() const
{
    return distances.empty() ? 0.0 : distances.back();
}

arena::V3 sim::follow::MeasuredPath::point_at(double x) const
{
    if (points.empty())
        return {};
    if (points.size() == 1)
        return points[0];
    std::size_t i = segment_of(distances, x);
    double span = distances[i + 1] - distances[i];
    // A zero-length segment takes its end point instead of dividing by zero.
    double t = span > 0 ? std::clamp((x - distances[i]) / span, 0.0, 1.0) : 1.0;
    return points[i] + (points[i + 1] - points[i]) * t;
}

double sim::follow::MeasuredPath::project(const arena::V3& p, double hint) const
{
    if (points.size() < 2)
        return 0;
    std::size_t first = segment_of(distances, hint - 24);
    std::size_t last = segment_of(distances, hint + 96);
    if (last < first)
        return hint;
    double best_error = std::numeric_limits<double>::infinity();
    double best = hint;
    for (std::size_t i = first; i <= last; ++i) {
        const arena::V3& a = points[i];
        arena::V3 ab = points[i + 1] - a;
        double flat = ab.x * ab.x + ab.y * ab.y;
        double t = 0;
        // The foot is found horizontally only, so a vertical segment keeps t = 0 and yields its
        // start distance.
        if (flat > 1e-12)
            t = std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / flat, 0.0, 1.0);
        arena::V3 on = a + ab * t;
        double dz = p.z - on.z;
        double dx = p.x - on.x;
        double dy = p.y - on.y;
        // A height difference of 10 units weighs as much as 1 unit across.
        double error = 0.01 * dz * dz + dx * dx + dy * dy;
        // Strictly less, so the earlier segment wins a tie.
        if (error < best_error) {
            best_error = error;
            best = distances[i] + t * (distances[i + 1] - distances[i]);
        }
    }
    return best;
}

sim::follow::MeasuredPath sim::follow::measure(std::span<const arena::V3> points)
{
    MeasuredPath path;
    path.points.assign(points.begin(), points.end());
    path.distances.reserve(points.size());
    double total = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0)
            total += length(points[i] - points[i - 1]);
        path.distances.push_back(total);
    }
    return path;
}

sim::follow::MeasuredPath sim::follow::with_distances(std::vector<arena::V3> points, std::vector<double> distances)
{
    // Only the counts are checked; the caller must supply ascending distances for the binary
    // search.
    if (points.size() != distances.size()) {
        std::fprintf(stderr, "a measured path needs one distance per point: %zu points, %zu distances\n",
            points.size(), distances.size());
        std::abort();
    }
    return MeasuredPath { std::move(points), std::move(distances) };
}
