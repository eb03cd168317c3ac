/*
 * Turns recorded positions into a flight path that ends at the detonation. from_track rejects
 * unusable input, counts ticks from the first sample, drops samples at or after the detonation and
 * adds the detonation as the last point. thin_points then shortens the list, and after that ticks
 * become seconds and values are rounded. Thinning has to come first, because it works on whole
 * tick offsets.
 */
#include "sim/flight/from_track.h"

#include <cmath>

namespace sim::flight {
namespace {

constexpr double longest_flight = 25.0;
constexpr std::size_t most_points = 512;
// The cosine of 15 degrees: sharper turns are corners.
constexpr double corner_cosine = 0.9659258262890683;

bool finite(double x, double y, double z) { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

double round_to(double value, double scale) { return std::round(value * scale) / scale; }

std::vector<std::uint8_t> corner_marks(std::span<const TrackPoint> points)
{
    std::vector<std::uint8_t> marks(points.size(), 0);
    // Written as i + 1 < size so that an empty list skips the loop instead of wrapping below zero.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        const TrackPoint& a = points[i - 1];
        const TrackPoint& b = points[i];
        const TrackPoint& c = points[i + 1];
        double d1[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
        double d2[3] = {c.x - b.x, c.y - b.y, c.z - b.z};
        double l1 = std::sqrt(d1[0] * d1[0] + d1[1] * d1[1] + d1[2] * d1[2]);
        double l2 = std::sqrt(d2[0] * d2[0] + d2[1] * d2[1] + d2[2] * d2[2]);
        // Steps this short give no dependable direction, and coinciding points would divide by
        // zero below.
        if (l1 < 0.5 || l2 < 0.5)
            continue;
        double cosine = (d1[0] * d2[0] + d1[1] * d2[1] + d1[2] * d2[2]) / (l1 * l2);
        // A right angle has cosine 0 and is marked. The point after the turn is marked as well, so
        // the new direction survives thinning.
        if (cosine < corner_cosine) {
            marks[i] = 1;
            marks[i + 1] = 1;
        }
    }
    return marks;
}

std::vector<TrackPoint> keep(std::span<const TrackPoint> points, std::uint32_t step, const std::vector<std::uint8_t>* marks)
{
    std::vector<TrackPoint> kept;
    kept.reserve(4);
    for (std::size_t j = 0; j < points.size(); ++j) {
        // The step applies to tick offsets, not list positions: offsets 0, 3, 5, 8, 9 with step 4
        // keep 0, 8 and the last, 9.
        bool keep_it = j == 0 || j + 1 == points.size() || points[j].offset % step == 0 || (marks && (*marks)[j] == 1);
        if (keep_it)
            kept.push_back(points[j]);
    }
    return kept;
}

} // namespace

std::vector<TrackPoint> thin_points(std::span<const TrackPoint> points)
{
    auto marks = corner_marks(points);
    // At 64 ticks a second, 25 s covers offsets 0 to 1600, of which step 4 keeps 401 plus corners.
    // Wider steps are for tracks with many corners or a higher tick rate.
    for (std::uint32_t step : {4u, 8u, 16u, 32u, 64u}) {
        auto kept = keep(points, step, &marks);
        if (kept.size() <= most_points)
            return kept;
    }
    return keep(points, 4, nullptr);
}

std::optional<arena::Flight> from_track(std::span<const TrackSample> samples, const Detonation& detonation,
                                        double tick_rate)
{
    if (samples.empty())
        return std::nullopt;
    if (!(std::isfinite(tick_rate) && tick_rate > 0))
        return std::nullopt;
    std::uint32_t first = samples.front().tick;
    if (detonation.tick < first)
        return std::nullopt;
    if (!finite(detonation.x, detonation.y, detonation.z))
        return std::nullopt;
    // Together with the detonation check above, rising ticks keep the unsigned subtractions below
    // from wrapping.
    for (std::size_t i = 1; i < samples.size(); ++i)
        if (samples[i].tick <= samples[i - 1].tick)
            return std::nullopt;
    for (const TrackSample& s : samples)
        if (!finite(s.x, s.y, s.z))
            return std::nullopt;

    double flight_time = static_cast<double>(detonation.tick - first) / tick_rate;
    if (flight_time > longest_flight)
        return std::nullopt;

    std::vector<TrackPoint> points;
    points.reserve(4);
    for (const TrackSample& s : samples)
        if (s.tick < detonation.tick)
            points.push_back({s.tick - first, s.x, s.y, s.z});
    // Happens when the detonation falls on the first sample's tick.
    if (points.empty())
        return std::nullopt;
    points.push_back({detonation.tick - first, detonation.x, detonation.y, detonation.z});

    arena::Flight flight;
    for (const TrackPoint& p : thin_points(points)) {
        double t = static_cast<double>(p.offset) / tick_rate;
        // Seconds keep four decimals and positions two: offset 5 at 64 ticks a second is 0.078125,
        // stored as 0.0781.
        flight.path.push_back({round_to(t, 10000.0), round_to(p.x, 100.0), round_to(p.y, 100.0), round_to(p.z, 100.0)});
    }
    flight.det = round_to(flight_time, 10000.0);
    return flight;
}

} // namespace sim::flight
