/*
 * Prepares an arena's recorded clear for replay and adds prop geometry to the simulation's world.
 * prepare_solution_run validates the recording, the clear's time and the kill times, sorts the
 * kills, compiles the run and works out the tick at which the replay ends. attach_prop_obstacles
 * works separately on two world hierarchies.
 */
#include "cs2-render/helper/process/solution_replay.h"

#include "arena-format/json/props.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// In seconds; at 64 ticks a second this caps a replay at 7936 ticks.
constexpr double longest_clip = 124;

} // namespace

void render::gameplay::attach_prop_obstacles(sim::bvh::Bvh& first, sim::bvh::Bvh& second, const base::json::Value& arena)
{
    std::vector<sim::bvh::Triangle> triangles;
    for (const auto& t : arena::json::prop_triangles(arena))
        triangles.push_back({t[0], t[1], t[2]});
    if (triangles.empty())
        return;
    // The second hierarchy is built from a copy first, because the next line moves the triangles
    // away.
    second.set_extra(sim::bvh::Bvh::build(triangles));
    first.set_extra(sim::bvh::Bvh::build(std::move(triangles)));
}

std::string render::gameplay::plain_number(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    // Large enough for any finite double in fixed notation, which stays below 350 characters even
    // for the smallest values.
    char buffer[400];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

base::Result<render::gameplay::SolutionReplay, std::string> render::gameplay::prepare_solution_run(
    const base::json::Value& arena, const arena::Solution& solution)
{
    auto path = sim::run::path_from_recording(solution.recording);
    if (!path)
        return base::unexpected(path.error());
    if (!std::isfinite(solution.seconds) || solution.seconds < 0)
        return base::unexpected("the clear's Seconds " + plain_number(solution.seconds) + " is not a time");
    std::vector<KillEntry> kills;
    for (const auto& kill : solution.kills) {
        if (!std::isfinite(kill.t))
            return base::unexpected("the kill of " + kill.bot + " has no time");
        kills.push_back({kill.bot, kill.t, kill.headshot.value_or(false), std::nullopt, false});
    }
    // Total order, so that -0 sorts before +0; stable, so that equal times keep their stored order.
    std::stable_sort(kills.begin(), kills.end(), [](const KillEntry& a, const KillEntry& b) {
        return std::signbit(a.t) != std::signbit(b.t) && a.t == b.t ? std::signbit(a.t) : a.t < b.t;
    });
    auto run = sim::run::compile_run(arena, solution.seed, static_cast<sim::run::DifficultyChoice>(solution.difficulty),
                                     solution.elo.value_or(1000.0), true, *path);
    if (!run)
        return base::unexpected(run.error());
    // The clip runs at least one second past the last kill, plus three more. A clear of 10 seconds
    // with its last kill at 12 gives 13 + 3 = 16 seconds, or 1024 ticks.
    const double last = kills.empty() ? 1 : kills.back().t + 1;
    const double span = std::max(solution.seconds, last) + 3;
    const auto ticks = static_cast<std::uint64_t>(std::ceil(std::min(span, longest_clip) * 64));
    SolutionReplay replay{std::move(*run), std::move(kills), std::move(*path), {}, {}, 0};
    // The local kills were moved into the replay, so the count comes from there. At the start
    // every kill is pending.
    for (std::size_t i = 0; i < replay.kills.size(); ++i)
        replay.pending.push_back(i);
    // Counted from the run's own starting tick, which need not be zero.
    replay.end_tick = replay.run.state.tick + ticks;
    return replay;
}
