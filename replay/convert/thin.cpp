/*
 * Simplifies a flight by repeatedly splitting it at the point that strays farthest from the
 * straight, evenly timed move between two kept points. A range whose farthest point is near enough
 * loses its inner points; otherwise that point is kept and both halves are examined in turn.
 * Points are only marked during the search and are copied out, rounded, at the end.
 */
#include "replay/convert/thin.h"

#include "replay/convert/context.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

namespace thin = replay::convert::thin;

namespace {

// The test is strict, so a farthest distance of exactly 4.0 does not split the range. It is made
// on unrounded positions.
constexpr double tolerance = 4.0;

// IEEE total order, so that a NaN distance still has a place and the search never depends on how NaN compares.
std::int64_t total_order_key(double value)
{
    // For negative values the bits below the sign are flipped, so that a larger magnitude sorts
    // lower; -0.0 becomes -1, just under the 0 of +0.0.
    auto bits = std::bit_cast<std::int64_t>(value);
    return bits < 0 ? bits ^ INT64_MAX : bits;
}

} // namespace

double thin::chord_distance(const cs2_demo::TrajectoryPoint& point, const cs2_demo::TrajectoryPoint& a,
    const cs2_demo::TrajectoryPoint& b)
{
    // When `b` is not later than `a` the share stays 0, so the distance is measured to `a` and
    // nothing is divided by zero. Example: from x 0 at tick 100 to x 100 at tick 200, the chord is
    // at x 50 at tick 150, so a point there with x 60 is 10 off.
    double share = 0;
    if (b.tick > a.tick) {
        double elapsed = point.tick < a.tick ? 0.0 : static_cast<double>(point.tick - a.tick);
        share = elapsed / static_cast<double>(b.tick - a.tick);
    }
    auto at = [&](float from, float to) {
        return static_cast<double>(from) + (static_cast<double>(to) - static_cast<double>(from)) * share;
    };
    double dx = static_cast<double>(point.position.x) - at(a.position.x, b.position.x);
    double dy = static_cast<double>(point.position.y) - at(a.position.y, b.position.y);
    double dz = static_cast<double>(point.position.z) - at(a.position.z, b.position.z);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

thin::Farthest thin::farthest_point(const std::vector<cs2_demo::TrajectoryPoint>& flight, std::size_t first,
    std::size_t last, Farthest candidate)
{
    for (std::size_t k = candidate.index + 1; k < last; ++k) {
        double distance = chord_distance(flight[k], flight[first], flight[last]);
        if (total_order_key(distance) >= total_order_key(candidate.distance))
            candidate = { k, distance };
    }
    return candidate;
}

std::vector<replay::PathPoint> thin::thin_flight(const std::vector<cs2_demo::TrajectoryPoint>& flight)
{
    if (flight.empty())
        return {};
    std::vector<std::uint8_t> keep(flight.size(), 0);
    keep.front() = 1;
    keep.back() = 1;
    // A stack of index ranges takes the place of recursion, so a long flight cannot exhaust the
    // call stack. The order in which ranges are handled does not affect the result, as each is
    // judged by its own two ends.
    std::vector<std::pair<std::size_t, std::size_t>> ranges { { 0, flight.size() - 1 } };
    while (!ranges.empty()) {
        auto [a, b] = ranges.back();
        ranges.pop_back();
        // Neighbours have nothing between them, and a single-point flight starts as 0 to 0 and
        // ends here as well. This check also makes `a + 1` below an inner point.
        if (a + 1 >= b)
            continue;
        Farthest start { a + 1, chord_distance(flight[a + 1], flight[a], flight[b]) };
        auto farthest = farthest_point(flight, a, b, start);
        if (farthest.distance > tolerance) {
            keep[farthest.index] = 1;
            ranges.push_back({ a, farthest.index });
            ranges.push_back({ farthest.index, b });
        }
    }
    std::vector<PathPoint> kept;
    for (std::size_t i = 0; i < flight.size(); ++i) {
        if (keep[i]) {
            const auto& p = flight[i].position;
            kept.push_back({ flight[i].tick, round_i32(p.x), round_i32(p.y), round_i32(p.z) });
        }
    }
    return kept;
}
