/*
 * Turns times, waits and straight lines into the samples other timeline code works with, each
 * routine a pure function of its arguments.
 */
#include "sim/timeline/sampling.h"

#include "sim/timeline/path.h"

#include <algorithm>
#include <cmath>

namespace sim::timeline {
namespace {

// The value of the last key at or before m, false before the first one. The keys must be sorted by
// time; of several at the same time the last counts.
bool in_force(const std::vector<arena::BoolKey>& keys, double m)
{
    if (keys.empty() || keys.front().t > m)
        return false;
    std::size_t at = 0;
    while (at + 1 < keys.size() && keys[at + 1].t <= m)
        ++at;
    return keys[at].v;
}

} // namespace

std::vector<double> interval_speeds(std::span<const double> times, const BotTimeline& timeline)
{
    std::vector<double> speeds;
    // The size is unsigned, so an empty span would wrap to a huge number here.
    speeds.reserve(times.size() - 1);
    for (std::size_t k = 0; k + 1 < times.size(); ++k) {
        // One moment decides for the whole interval: between 1 s and 2 s, a crouch key at 1.6 s
        // has no effect.
        double m = (times[k] + times[k + 1]) * 0.5 + 0.000000001;
        // Crouching outranks walking when both are on.
        if (in_force(timeline.crouch, m))
            speeds.push_back(73.0);
        else if (in_force(timeline.walk, m))
            speeds.push_back(112.0);
        else
            speeds.push_back(215.0);
    }
    return speeds;
}

std::vector<double> snap_waits(std::span<const double> waits, double tick)
{
    std::vector<double> out;
    out.reserve(waits.size());
    for (double wait : waits)
        out.push_back(quantize_wait(wait, tick));
    return out;
}

std::vector<double> key_times(std::span<const KeyTimeSource> keys, std::span<const double> fixed_times, double base)
{
    std::vector<double> out;
    out.reserve(keys.size());
    for (const KeyTimeSource& key : keys) {
        // The index is used unchecked, so the caller must keep it within fixed_times.
        if (key.fixed) {
            out.push_back(round_micro(fixed_times[*key.fixed]));
            continue;
        }
        double extra = key.tag == 2 && key.number > 0 ? key.number : 0.0;
        out.push_back(base + extra);
    }
    return out;
}

std::vector<std::pair<double, double>> warp_pairs(std::span<const std::pair<double, double>> pairs, const TimeWarp& warp)
{
    std::vector<std::pair<double, double>> out;
    out.reserve(pairs.size());
    for (const auto& [time, value] : pairs)
        out.emplace_back(warp.apply(time), value);
    return out;
}

std::vector<WarpedKey> warp_keys(std::span<const MotionKey> keys, const TimeWarp& warp)
{
    std::vector<WarpedKey> out;
    out.reserve(keys.size());
    // Rounding comes first because the times in a followed schedule are rounded the same way, so
    // matching moments meet the same warp node.
    for (const MotionKey& key : keys)
        out.push_back(WarpedKey{warp.apply(round_micro(key.t)), static_cast<float>(key.position.x),
                                static_cast<float>(key.position.y), static_cast<float>(key.position.z),
                                static_cast<std::uint8_t>(key.flag == 0 ? 1 : 0)});
    return out;
}

} // namespace sim::timeline

namespace sim::compile {

// n divides the step number and must not be 0.
std::vector<arena::V3> line_points(const arena::V3& a, const arena::V3& b, std::uint32_t n, const FloorFinder& floor,
                                   std::uint32_t first, std::uint32_t last)
{
    std::vector<arena::V3> points;
    if (first > last)
        return points;
    points.reserve(static_cast<std::size_t>(last - first) + 1);
    for (std::uint32_t i = first; i <= last; ++i) {
        double f = static_cast<double>(i) / static_cast<double>(n);
        arena::V3 p{a.x * (1 - f) + b.x * f, a.y * (1 - f) + b.y * f, a.z * (1 - f) + b.z * f};
        // Both ends stay exactly where they were given, even if a floor lies near.
        if (i != 0 && i != n && floor) {
            if (auto height = floor(p); height && std::abs(*height - p.z) < 48.0)
                p.z = *height;
        }
        points.push_back(p);
        // Leaves before the increment, which would wrap to 0 and loop on if last were the largest
        // 32-bit number.
        if (i == last)
            break;
    }
    return points;
}

} // namespace sim::compile
