#pragma once
// A grenade's flight for a zeduva, made from the positions a match demo recorded tick by tick and the place where the
// grenade went off: checked, cut at the detonation, thinned to at most 512 points where the corners allow, and
// timed in seconds.
#include "arena-format/places.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace sim::flight {

struct TrackSample {
    std::uint32_t tick = 0;
    double x = 0;
    double y = 0;
    double z = 0;
};

using Detonation = TrackSample;

struct TrackPoint {
    // Ticks since the first sample.
    std::uint32_t offset = 0;
    double x = 0;
    double y = 0;
    double z = 0;
    bool operator==(const TrackPoint&) const = default;
};

// None when the track cannot give a flight: no samples, a tick rate that is not a positive number, ticks that do not
// rise, a position that is not finite, a flight over 25 s, or no sample before the detonation.
std::optional<arena::Flight> from_track(std::span<const TrackSample> samples, const Detonation& detonation,
                                        double tick_rate);

// Keeps the first and last points, every point on a step of 4, 8, ... 64 ticks and the corners (turns over 15
// degrees), taking the first step that keeps at most 512 points; failing that, every 4th tick without corners.
std::vector<TrackPoint> thin_points(std::span<const TrackPoint> points);

} // namespace sim::flight
