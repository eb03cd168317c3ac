#pragma once
// Small sampling routines of the timeline compile: movement speeds between key times, waits snapped to whole ticks,
// the times of keys, a straight line laid over the floor, and times mapped through the time warp.
#include "arena-format/values.h"
#include "sim/timeline/bot_timeline.h"
#include "sim/timeline/schedule.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace sim::timeline {

// One speed per neighbouring pair of times (at least two): 73 crouched, 112 walking, else 215 units a second, by the
// Crouch and Walk keys in force just after the pair's midpoint.
std::vector<double> interval_speeds(std::span<const double> times, const BotTimeline& timeline);
// Each wait rounded to whole ticks of `tick` seconds; under 0.1 s becomes 0, over 60 s becomes 60.
std::vector<double> snap_waits(std::span<const double> waits, double tick);

// A key's time: a fixed time (rounded to 6 decimals), else the base time plus its number when tagged 2 and positive.
struct KeyTimeSource {
    std::optional<std::size_t> fixed;
    std::uint8_t tag = 0;
    double number = 0;
};
std::vector<double> key_times(std::span<const KeyTimeSource> keys, std::span<const double> fixed_times, double base);

// Each pair's time through the warp, its value unchanged.
std::vector<std::pair<double, double>> warp_pairs(std::span<const std::pair<double, double>> pairs, const TimeWarp& warp);

// A key of a recipe's or a timeline's motion as the samplers read it.
struct MotionKey {
    double t = 0;
    arena::V3 position;
    std::uint8_t flag = 0;
};

struct WarpedKey {
    double t = 0;
    float x = 0;
    float y = 0;
    float z = 0;
    // The key's flag inverted.
    std::uint8_t flag = 0;
    bool operator==(const WarpedKey&) const = default;
};

// Each key's time rounded to a millionth and then warped; its position narrowed to 32-bit floats.
std::vector<WarpedKey> warp_keys(std::span<const MotionKey> keys, const TimeWarp& warp);

} // namespace sim::timeline

namespace sim::compile {

// The floor height under a point, when a standable floor lies there.
using FloorFinder = std::function<std::optional<double>(const arena::V3&)>;
// The points of steps first..last (inclusive) of the line from a to b in n steps; inner points move onto a floor
// within 48 units.
std::vector<arena::V3> line_points(const arena::V3& a, const arena::V3& b, std::uint32_t n, const FloorFinder& floor,
                                   std::uint32_t first, std::uint32_t last);

} // namespace sim::compile
