/*
 * Replays a recorded clear against the bot simulation and hands out the bots to draw.
 * ClearRun::start plays the countdown, after which figures_at and play_out both go through
 * advance, which for each tick first resolves the kills that are due and then steps the run. Each
 * step leaves a sample of where the bots stand, and the next kills are judged against those
 * samples and the recorded view. Accepted kills become falling figures, which fallen_pose tips
 * over as they age.
 */
#include "cs2-render/helper/process/clear_run.h"

#include "sim/compile/bot_attributes.h"
#include "arena-format/json/access.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// At 64 ticks a second this is a quarter of a second of positions.
constexpr std::size_t kept_samples = 16;
constexpr float landing_angle = 10.0f;
constexpr double fall_seconds = 1.85, tip_seconds = 0.35;

render::Vec3 to_vec(const std::array<float, 3>& a)
{
    return {a[0], a[1], a[2]};
}

} // namespace

// The aim point stays where the newest sample has the bot; older samples only supply times at
// which the recorded eye and view are looked up. A view that swept over that point a few ticks
// earlier therefore still gives a small angle.
std::optional<float> render::gameplay::kill_aim_error(std::span<const PositionSample> samples, const std::string& bot,
                                                      bool headshot, const sim::run::SampledPath& path)
{
    if (samples.empty())
        return std::nullopt;
    const auto& newest = samples.back().bots;
    const auto target = std::find_if(newest.begin(), newest.end(), [&](const BotSample& b) { return b.id == bot; });
    if (target == newest.end())
        return std::nullopt;
    const Vec3 aim = to_vec(target->position) + Vec3{0, 0, headshot ? 62.0f : 40.0f};
    float best = std::numeric_limits<float>::infinity();
    for (const PositionSample& sample : samples) {
        const bool same = std::any_of(sample.bots.begin(), sample.bots.end(), [&](const BotSample& b) {
            return b.id == bot && b.token == target->token;
        });
        if (!same)
            continue;
        const auto look = sim::run::sample_path(path, sample.time);
        const float yaw = look.yaw * float(std::numbers::pi / 180);
        const float pitch = look.pitch * float(std::numbers::pi / 180);
        // Positive pitch looks down, hence the minus: yaw 0 and pitch 90 give (0, 0, -1).
        const Vec3 view{std::cos(yaw) * std::cos(pitch), std::sin(yaw) * std::cos(pitch), -std::sin(pitch)};
        const Vec3 to = normalize(aim - to_vec(sim::run::player_eye(path, sample.time)));
        // Rounding can bring the dot product of two unit vectors just above 1, where acos would
        // give NaN.
        const float angle = std::acos(std::clamp(dot(view, to), -1.0f, 1.0f)) * float(180 / std::numbers::pi);
        if (angle < best)
            best = angle;
    }
    // The newest sample matches itself, so at least one angle was worked out; an infinite best
    // means that each one was NaN and failed the comparison.
    return std::isfinite(best) ? best : std::numeric_limits<float>::quiet_NaN();
}

render::gameplay::ClearRun::ClearRun(SolutionReplay replay) : replay_(std::move(replay))
{
    for (const KillEntry& kill : replay_.kills)
        kills_.push_back({kill.bot, kill.t, kill.headshot});
    // The recorded order is kept, and resolve_kills stops at the first kill still to come, so the
    // kills have to be in order of time.
    for (std::size_t i = 0; i < kills_.size(); ++i)
        pending_.push_back(i);
    // The recorded path starts with the drill, after the countdown.
    start_tick_ = replay_.run.countdown_ticks;
    end_tick_ = replay_.end_tick + start_tick_;
}

base::Result<render::gameplay::ClearRun, std::string> render::gameplay::ClearRun::start(
    const base::json::Value& arena, const arena::Solution& solution, const sim::bvh::Bvh* movement,
    const sim::bvh::Bvh* sight)
{
    auto replay = prepare_solution_run(arena, solution);
    if (!replay)
        return base::unexpected(replay.error());
    // Set before the countdown is played, since the steps below already move the bots.
    sim::run::set_hierarchies(replay->run, movement, sight);
    ClearRun run(std::move(*replay));
    if (const auto* skill = arena::json::field(arena, "Skill"))
        run.arena_skill_ = *skill;
    while (run.replay_.run.state.tick < run.start_tick_)
        run.step();
    return run;
}

bool render::gameplay::ClearRun::ended() const
{
    return replay_.run.state.world.end.has_value();
}

double render::gameplay::ClearRun::now() const
{
    // Each tick is converted before subtracting, because the unsigned difference would wrap during
    // the countdown: tick 64 with a start at 192 gives -2 s.
    return (double(replay_.run.state.tick) - double(start_tick_)) / 64;
}

std::optional<double> render::gameplay::ClearRun::end_time() const
{
    if (!ended())
        return std::nullopt;
    return replay_.run.state.world.end->time;
}

// Gives the indices of the kills the run accepted in this call, whether they landed or not.
std::vector<std::size_t> render::gameplay::ClearRun::resolve_kills()
{
    std::vector<std::size_t> resolved;
    const double t = now();
    for (auto it = pending_.begin(); it != pending_.end();) {
        KillCheck& kill = kills_[*it];
        // A kill at 1.01 s waits for tick 65 of the clip, at 1.015625 s; the small margin lets a
        // time that equals a tick but for rounding count as due.
        if (kill.time > t + 1e-9)
            break;
        if (!sim::run::kill_bot(replay_.run, kill.bot, kill.headshot)) {
            // A kill the run keeps refusing is given up a second after its time; it never lands.
            it = t - kill.time > 1.0 ? pending_.erase(it) : it + 1;
            continue;
        }
        kill.found = false;
        kill.aim_error = 0;
        // Only step() writes the samples, so accepting the kill has not changed the positions it
        // is judged by.
        if (const auto error = kill_aim_error(samples_, kill.bot, kill.headshot, replay_.path)) {
            kill.found = true;
            kill.aim_error = *error;
        }
        kill.resolved = true;
        kill.resolved_at = t;
        // A NaN error fails this comparison, so such a kill is found but does not land.
        kill.landed = kill.found && kill.aim_error <= landing_angle;
        resolved.push_back(*it);
        it = pending_.erase(it);
    }
    return resolved;
}

void render::gameplay::ClearRun::step()
{
    auto& run = replay_.run;
    // Half a tick past the present one: at tick 128 the target is 128.5 / 64 s, between ticks 128
    // and 129.
    run.target_time = (double(run.state.tick) + 0.5) / 64;
    sim::run::step_run(run);
    PositionSample sample;
    sample.time = now();
    for (const auto& view : run.views)
        if (view.phase != std::uint8_t(sim::pacing::Phase::Out))
            sample.bots.push_back({view.name, view.variant, view.position});
    // The oldest goes first, which keeps the newest at the back, where kill_aim_error looks for
    // it.
    if (samples_.size() == kept_samples)
        samples_.erase(samples_.begin());
    samples_.push_back(std::move(sample));
}

std::optional<render::scene::Figure> render::gameplay::ClearRun::figure_of(const sim::run::BotView& view) const
{
    const auto& bots = replay_.run.bots_json;
    if (view.arena_index >= bots.size() || view.phase == std::uint8_t(sim::pacing::Phase::Out))
        return std::nullopt;
    const base::json::Value& bot = bots[view.arena_index];
    scene::Figure figure;
    figure.agent = sim::compile::bot_agent_model(bot);
    figure.weapon = scene::bot_weapon(arena_skill_ ? &*arena_skill_ : nullptr, bot);
    figure.position = to_vec(view.position);
    figure.yaw = view.aim_yaw;
    figure.aim_pitch = view.aim_pitch;
    figure.velocity = to_vec(view.velocity);
    figure.distance = view.distance;
    figure.crouch = view.crouched ? 1.0f : 0.0f;
    // The tick last played, counted from the start of the countdown and not in clip time; the test
    // keeps tick 0 from wrapping.
    figure.time = double(replay_.run.state.tick > 0 ? replay_.run.state.tick - 1 : 0) / 64;
    return figure;
}

void render::gameplay::ClearRun::advance(std::uint64_t target)
{
    // The target tick itself is played too, so the run ends up one past it, which figure_of allows
    // for.
    while (replay_.run.state.tick <= target && replay_.run.state.tick < end_tick_ && !ended()) {
        for (std::size_t index : resolve_kills()) {
            const KillCheck& kill = kills_[index];
            for (const auto& view : replay_.run.views) {
                if (view.name != kill.bot)
                    continue;
                // Taken before step(), so the bot falls from the state the run holds at the kill.
                if (auto figure = figure_of(view)) {
                    const auto eye = sim::run::player_eye(replay_.path, kill.resolved_at);
                    Vec3 away{figure->position.x - eye[0], figure->position.y - eye[1], 0};
                    away = normalize(away);
                    fallen_.push_back({std::move(*figure), kill.resolved_at, away});
                }
                break;
            }
        }
        step();
    }
}

// Neither argument may go back between calls: ticks are not undone, and a fallen bot whose time is
// over is dropped for good.
std::vector<render::scene::Figure> render::gameplay::ClearRun::figures_at(std::uint64_t tick_offset, double t)
{
    advance(start_tick_ + tick_offset);
    std::vector<scene::Figure> figures;
    for (const auto& view : replay_.run.views)
        if (auto figure = figure_of(view)) {
            figure->time = double(start_tick_ + tick_offset) / 64;
            // The run may end before the tick asked for; the bots then stand still while their
            // time goes on.
            if (ended()) {
                figure->velocity = {};
                figure->distance = 0;
            }
            figures.push_back(std::move(*figure));
        }
    std::erase_if(fallen_, [&](const FallenBot& f) { return t - f.killed_at >= fall_seconds; });
    for (const FallenBot& f : fallen_)
        if (auto posed = fallen_pose(f, t - f.killed_at))
            figures.push_back(std::move(*posed));
    return figures;
}

void render::gameplay::ClearRun::play_out()
{
    // A target out of reach leaves the stopping to the end tick or the run's own end.
    advance(std::numeric_limits<std::uint64_t>::max() - 1);
}

std::optional<render::scene::Figure> render::gameplay::fallen_pose(const FallenBot& bot, double age)
{
    // Written as a negation so that a NaN age is turned away as well.
    if (!(age >= 0 && age < fall_seconds))
        return std::nullopt;
    scene::Figure figure = bot.figure;
    const Vec3 d{bot.away.x, bot.away.y, 0};
    const float l = std::hypot(d.y, d.x);
    // With no direction to fall in, the figure stays upright and the division by zero below is
    // avoided.
    if (l == 0)
        return figure;
    // The horizontal axis square to the fall: falling along +x turns about +y, which carries the
    // upright z axis onto +x.
    const Vec3 k{-d.y / l, d.x / l, 0};
    // The angle grows evenly and then holds: 45 degrees at 0.175 s, 90 from 0.35 s on.
    const float phi = float(std::min(age / tip_seconds, 1.0) * std::numbers::pi / 2);
    const float c = std::cos(phi), s = std::sin(phi), v = 1 - c;
    // Rotation by phi about k in axis-angle form, which needs k to be of unit length.
    Mat4 r = Mat4::identity();
    r.at(0, 0) = c + k.x * k.x * v;
    r.at(0, 1) = k.x * k.y * v - k.z * s;
    r.at(0, 2) = k.x * k.z * v + k.y * s;
    r.at(1, 0) = k.y * k.x * v + k.z * s;
    r.at(1, 1) = c + k.y * k.y * v;
    r.at(1, 2) = k.y * k.z * v - k.x * s;
    r.at(2, 0) = k.z * k.x * v - k.y * s;
    r.at(2, 1) = k.z * k.y * v + k.x * s;
    r.at(2, 2) = c + k.z * k.z * v;
    figure.extra = r;
    return figure;
}
