/*
 * Turns the live targets of a run into spheres and finds the one a ray meets first, and passes on
 * the names of the places that release the arena's bots. The pick rebuilds the spheres on each
 * call, so it goes by the run's current tick.
 */
#include "sim/run/target_pick.h"

#include "sim/run/lookups.h"

#include <cmath>
#include <variant>

namespace sim::run {

std::vector<TargetBall> target_balls(const Run& run)
{
    std::vector<TargetBall> balls;
    const auto& targets = run.state.world.targets;
    if (!targets)
        return balls;
    for (std::size_t s = 0; s < targets->sets.size(); ++s) {
        const auto& set = targets->sets[s];
        // Stays 8 for a set the arena document has no entry or no size for.
        float radius = 8;
        if (run.arena.targets && s < run.arena.targets->size() && (*run.arena.targets)[s].size)
            radius = static_cast<float>(*(*run.arena.targets)[s].size);
        for (const auto& slot : set.slots) {
            const auto* live = std::get_if<arena::targets::LiveSlot>(&slot);
            if (!live)
                continue;
            arena::V3 at = targets->live_position(s, *live, run.state.world.tick);
            balls.push_back({s, {static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.z)}, radius});
        }
    }
    return balls;
}

std::optional<std::array<float, 3>> pick_target(const Run& run, const std::array<float, 3>& origin,
                                                const std::array<float, 3>& direction)
{
    std::optional<std::array<float, 3>> best;
    double best_distance = 0;
    for (const TargetBall& ball : target_balls(run)) {
        double v[3];
        double b = 0;
        double vv = 0;
        for (int k = 0; k < 3; ++k) {
            v[k] = static_cast<double>(ball.centre[k]) - origin[k];
            b += v[k] * direction[k];
            vv += v[k] * v[k];
        }
        double r = static_cast<double>(ball.radius) + 4;
        // Positive when the ray starts outside the grown sphere.
        double q = vv - r * r;
        if ((b < 0 && q > 0) || b * b - q < 0)
            continue;
        // A start inside counts as distance 0. For a ball 100 ahead with radius 8, r is 12, q is
        // 9856 and the distance 100 - 12 = 88.
        double distance = q <= 0 ? 0 : std::max(b - std::sqrt(b * b - q), 0.0);
        if (!best || distance < best_distance) {
            best = ball.centre;
            best_distance = distance;
        }
    }
    return best;
}

std::vector<std::string> release_names(const Run& run, arena::ReleaseWhen when)
{
    if (!run.arena.bots)
        return {};
    return release_places(*run.arena.bots, when);
}

} // namespace sim::run
