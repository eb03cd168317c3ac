#include "sim/timeline/sampling.h"

#include <cstddef>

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

std::vector<std::pair<double, double>> warp_pairs(std::span<const std::pair<double, double>> pairs, const TimeWarp& warp)
{
    std::vector<std::pair<double, double>> out;
    out.reserve(pairs.size());
    for (const auto& [time, value] : pairs)
        out.emplace_back(warp.apply(time), value);
    return out;
}

} // namespace sim::timeline
