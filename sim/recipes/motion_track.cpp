/*
 * Turns an authored motion into a 32 fps recording. motion_track resolves ranges and repeats into
 * fixed steps, applies the bot's roll if there is one, adds a settling wait, has simulate_motion
 * play the result and passes its ticks through resample_frames to build_recording. The order
 * matters: the size check comes before the unrolling, the roll before throws are filtered out, and
 * the ground height before the flat floor is laid.
 */
#include "sim/recipes/motion_track.h"

#include "sim/plan/simulate_motion.h"
#include "sim/recipes/recipes.h"
#include "sim/timeline/frames.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace sim::recipes;

// The first Move or crouching pose in the list decides. A pose that stands or leaves crouch unset
// does not end the search, so stand, look, crouch still counts as a crouched start.
bool starts_crouched(const std::vector<arena::Step>& steps)
{
    for (const auto& step : steps) {
        if (step.kind() == arena::StepKind::Move)
            return false;
        if (const auto* pose = std::get_if<arena::PoseStep>(&step.body); pose && pose->crouch.value_or(false))
            return true;
    }
    return false;
}

} // namespace

bool sim::recipes::keep_all(const arena::Throw&)
{
    return true;
}

bool sim::recipes::starts_settling(const arena::Motion& motion)
{
    return motion.start_extra.has_value() || starts_crouched(motion.steps);
}

std::vector<sim::timeline::RecordedFrame> sim::recipes::resample_frames(
    const sim::plan::PlanTrack& track, std::size_t first, std::size_t last)
{
    std::vector<timeline::RecordedFrame> out;
    if (track.ticks.empty())
        return out;
    // With `last` below `first` the unsigned subtraction would wrap to a huge reserve; the loop
    // then runs zero times and the result is empty.
    if (last >= first)
        out.reserve(last - first + 1);
    // `k` only moves forward, so the ticks must be in time order. Frames past the final tick
    // repeat it.
    std::size_t k = 0;
    for (std::size_t i = first; i <= last; ++i) {
        // The small slack lets a tick that rounding left just short of the frame time count: frame
        // 3 asks for 0.09375 s and still takes a tick stored at 0.0937499999.
        double t = static_cast<double>(i) * 0.03125 + 0.000000001;
        while (k + 1 < track.ticks.size() && track.ticks[k + 1].time <= t)
            ++k;
        const auto& tick = track.ticks[k];
        timeline::RecordedFrame frame;
        frame.x = static_cast<float>(tick.state.position.x);
        frame.y = static_cast<float>(tick.state.position.y);
        frame.z = static_cast<float>(tick.state.position.z);
        frame.pitch = static_cast<float>(k < track.pitches.size() ? track.pitches[k] : 0.0);
        frame.yaw = static_cast<float>(timeline::wrap_degrees(k < track.yaws.size() ? track.yaws[k] : 0.0));
        frame.d = k < track.crouched.size() && track.crouched[k];
        frame.a = !tick.state.on_ground;
        frame.i = k < track.ignoring.size() && track.ignoring[k];
        frame.walk = tick.input.walk;
        out.push_back(frame);
    }
    return out;
}

std::optional<sim::timeline::Recording> sim::recipes::motion_track(const compile::BotStart& start,
    const arena::Motion& motion, const compile::HullWorld* world, BotRandom* random, const BotRoll* roll,
    const ThrowFilter& keep_throw)
{
    // Repeats inside repeats could ask for more steps than memory holds; such a motion cannot be played.
    if (unrolled_size(motion.steps, roll && random ? Counts::drawn : Counts::midpoints) > resolved_steps_limit)
        return std::nullopt;
    auto params = weapon_profile(start.weapon);
    arena::V3 origin = start.position;
    arena::Motion played = motion;
    sim::plan::PlanOptions options;
    options.frames_mode = world ? sim::plan::FramesMode::SimulateInWorld
                                : sim::plan::FramesMode::SimulateOnRecording;
    if (roll) {
        auto marked = resolve_steps_marking_last_move(motion.steps, random, roll->waits);
        played.steps = std::move(marked.steps);
        apply_roll(played, *roll, marked.last_move);
        origin.x += roll->offset.x;
        origin.y += roll->offset.y;
        origin.z += roll->offset.z;
        // A roll can slow the bot but not speed it up: 0.9 scales the weapon speed by 0.9, 1.1
        // leaves it as it is.
        double factor = std::min(roll->speed, 1.0);
        params.weapon_speed *= factor;
        options.offset = roll->offset;
        options.speed_scale = factor;
    } else {
        played.steps = resolve_steps(motion.steps, nullptr, 0);
    }
    // Filtered after apply_roll, because erasing an earlier throw would make `last_move` point at
    // another step. The draws are done by now too, so the filter can't change them.
    std::erase_if(played.steps, [&](const arena::Step& step) {
        const auto* thrown = std::get_if<arena::Throw>(&step.body);
        return thrown && !keep_throw(*thrown);
    });
    bool crouched = starts_crouched(played.steps);
    if (motion.start_extra || crouched) {
        // The settling wait goes right after the first OnSight step, or to the front without one.
        // Its ends are equal because the planner refuses a range with two different ends.
        auto it = std::find_if(played.steps.begin(), played.steps.end(),
            [](const arena::Step& step) { return step.kind() == arena::StepKind::OnSight; });
        auto at = it == played.steps.end() ? played.steps.begin() : it + 1;
        arena::WaitStep settle;
        settle.s = { 0.5, 0.5 };
        played.steps.insert(at, arena::Step { settle });
    }
    if (auto ground = compile::ground_below(world, origin); ground && std::abs(*ground - origin.z) < 48)
        origin.z = *ground;
    double yaw = start.yaw;
    for (const auto& step : played.steps) {
        if (const auto* look = std::get_if<arena::LookStep>(&step.body)) {
            yaw = look->yaw;
            break;
        }
    }
    arena::movement::FlatFloor floor { origin.z };
    arena::movement::World flat = floor.world();
    auto track = sim::plan::simulate_motion(
        params, world ? *world : flat, origin, yaw, crouched, arena::V3 {}, played, options);
    if (!track)
        return std::nullopt;
    double last = track->ticks.empty() ? 0.0 : track->ticks.back().time;
    // A track ending at 1.01 s gives floor(32.32) = 32, so frames 0 to 32. A zero or non-finite
    // time leaves frame 0 alone.
    double count = std::floor(last * 32);
    std::size_t frames = count > 0 && std::isfinite(count) ? static_cast<std::size_t>(count) : 0;
    auto resampled = resample_frames(*track, 0, frames);
    if (resampled.empty())
        return std::nullopt;
    return timeline::build_recording(std::move(resampled), 32);
}
