#pragma once
// Small sampling routines of the timeline compile: movement speeds between key times and times mapped through the
// time warp.
#include "sim/timeline/bot_timeline.h"
#include "sim/timeline/schedule.h"

#include <span>
#include <utility>
#include <vector>

namespace sim::timeline {

// One speed per neighbouring pair of times (at least two): 73 crouched, 112 walking, else 215 units a second, by the
// Crouch and Walk keys in force just after the pair's midpoint.
std::vector<double> interval_speeds(std::span<const double> times, const BotTimeline& timeline);
// Each pair's time through the warp, its value unchanged.
std::vector<std::pair<double, double>> warp_pairs(std::span<const std::pair<double, double>> pairs, const TimeWarp& warp);

} // namespace sim::timeline
