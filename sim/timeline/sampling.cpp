#include "sim/timeline/sampling.h"

#include "sim/timeline/path.h"

#include <algorithm>
#include <cmath>

namespace sim::timeline {
namespace {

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
    speeds.reserve(times.size() - 1);
    for (std::size_t k = 0; k + 1 < times.size(); ++k) {
        double m = (times[k] + times[k + 1]) * 0.5 + 0.000000001;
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
    for (const MotionKey& key : keys)
        out.push_back(WarpedKey{warp.apply(round_micro(key.t)), static_cast<float>(key.position.x),
                                static_cast<float>(key.position.y), static_cast<float>(key.position.z),
                                static_cast<std::uint8_t>(key.flag == 0 ? 1 : 0)});
    return out;
}

} // namespace sim::timeline

namespace sim::recipes {

std::vector<RecipeSample> sample_keys(std::size_t first, std::size_t last, std::span<const timeline::MotionKey> keys,
                                      const RecipeKeyLists& lists)
{
    std::vector<RecipeSample> out;
    out.reserve(last > first ? last - first : 0);
    for (std::size_t i = first; i < last; ++i) {
        double t = static_cast<double>(i) * 0.03125 + 0.000000001;
        auto after = std::upper_bound(keys.begin(), keys.end(), t,
                                      [](double time, const timeline::MotionKey& key) { return time < key.t; });
        std::size_t pos = after == keys.begin() ? 0 : static_cast<std::size_t>(after - keys.begin()) - 1;
        const auto& key = keys[pos];
        double g = std::fmod(lists.yaw[pos] + 180.0, 360.0);
        if (g < 0)
            g += 360.0;
        RecipeSample sample;
        sample.x = static_cast<float>(key.position.x);
        sample.y = static_cast<float>(key.position.y);
        sample.z = static_cast<float>(key.position.z);
        sample.extra = pos < lists.extra.size() ? static_cast<float>(lists.extra[pos]) : 0.0f;
        sample.yaw = static_cast<float>(g - 180.0);
        sample.first = lists.first[pos];
        sample.flag = key.flag == 0 ? 1 : 0;
        sample.second = lists.second[pos];
        out.push_back(sample);
    }
    return out;
}

} // namespace sim::recipes

namespace sim::compile {
namespace {

double round_f32(float value, float scale)
{
    return static_cast<double>(std::round(value * scale) / scale);
}

} // namespace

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
        if (i != 0 && i != n && floor) {
            if (auto height = floor(p); height && std::abs(*height - p.z) < 48.0)
                p.z = *height;
        }
        points.push_back(p);
        if (i == last)
            break;
    }
    return points;
}

std::vector<arena::Frame> compact_frames(std::span<const ThrowCheckSample> samples)
{
    std::vector<arena::Frame> out;
    out.reserve(samples.size());
    for (const auto& sample : samples) {
        arena::Frame frame;
        frame.x = round_f32(sample.x, 100.0f);
        frame.y = round_f32(sample.y, 100.0f);
        frame.z = round_f32(sample.z, 100.0f);
        frame.p = round_f32(sample.pitch, 10.0f);
        frame.w = round_f32(sample.yaw, 10.0f);
        if (sample.ducked == 1)
            frame.d = true;
        if (sample.airborne == 1)
            frame.a = true;
        out.push_back(std::move(frame));
    }
    return out;
}

} // namespace sim::compile
