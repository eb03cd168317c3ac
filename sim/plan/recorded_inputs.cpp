/*
 * Steps the recorded keys through the movement model and compares each result with the recorded
 * frames, keeping the ticks up to the first one that strays too far. Three rates meet here: the
 * frames, the inputs and the model's tick each have their own, and the time since the start is
 * what lines them up. The model runs either in a real world or on a flat floor rebuilt for each
 * tick at the recorded height.
 */
#include "sim/plan/recorded_inputs.h"

#include "sim/follow/follow.h"
#include "arena-format/v3_ops.h"

#include <algorithm>
#include <cmath>

namespace {

using arena::Frame;
using arena::V3;
using arena::movement::PlayerState;

// How far a re-simulated tick may stray from the recording before the recording is trusted instead.
constexpr double drift_limit = 16;
// A floor this far below a frame in the air is never reached within a tick.
constexpr double airborne_floor_drop = 1000;

arena::V3 frame_position(const arena::Frame& frame)
{
    return { frame.x, frame.y, frame.z };
}

// The count must be at least 1, since count - 1 would wrap around at 0.
std::size_t clamped(std::size_t index, std::size_t count)
{
    return std::min(index, count - 1);
}

// Takes the speed from the first three frames: x at 0, 2 and 4 with a rate of 10 gives (0 + 8 - 4)
// * 5 = 20 units per second.
PlayerState first_frame_state(std::span<const arena::Frame> frames, double rate)
{
    std::size_t n = frames.size();
    arena::V3 p0 = frame_position(frames[0]);
    arena::V3 p1 = frame_position(frames[clamped(1, n)]);
    arena::V3 p2 = frame_position(frames[clamped(2, n)]);
    PlayerState state;
    state.position = p0;
    // The one-sided three-point derivative at the first frame.
    state.velocity = (p0 * -3 + p1 * 4 - p2) * (rate / 2);
    state.ducked = frames[0].d.value_or(false);
    state.duck_amount = state.ducked ? 1 : 0;
    state.on_ground = !frames[0].a.value_or(false);
    return state;
}

// Holds the state on the recorded height and ground flag.
void pin_to_recording(PlayerState& state, double height, bool airborne)
{
    state.position.z = height;
    state.on_ground = !airborne;
    if (state.on_ground)
        state.velocity.z = 0;
}

} // namespace

// A u of 2.25 lies a quarter of the way from frame 2 to frame 3. From the last frame on both ends
// are the same frame, so the position stays there. u must not be negative, because it is cast to
// an unsigned index.
arena::V3 sim::plan::recorded_position(std::span<const arena::Frame> frames, double u)
{
    auto i = static_cast<std::size_t>(std::floor(u));
    i = clamped(i, frames.size());
    std::size_t j = clamped(i + 1, frames.size());
    double f = u - static_cast<double>(i);
    arena::V3 a = frame_position(frames[i]);
    return a + (frame_position(frames[j]) - a) * f;
}

arena::movement::MoveInput sim::plan::recorded_input(const arena::InputTick& tick)
{
    auto held = [&](std::uint64_t bit) { return (tick.tick & bit) != 0; };
    arena::movement::MoveInput input;
    // Opposite keys cancel out: with both forward and back held the result is 0.
    input.forward = (held(buttons::forward) ? 1 : 0) - (held(buttons::back) ? 1 : 0);
    input.side = (held(buttons::right) ? 1 : 0) - (held(buttons::left) ? 1 : 0);
    input.yaw = tick.second;
    input.walk = held(buttons::walk);
    input.crouch = held(buttons::duck);
    input.jump = held(buttons::jump);
    return input;
}

std::optional<std::vector<sim::plan::RecordedTick>> sim::plan::simulate_recorded_inputs(
    const arena::FramesJson& recording, const arena::movement::MovementParameters& params, const arena::movement::World* world,
    const std::optional<arena::movement::PlayerState>& start)
{
    const auto& frames = recording.frames;
    const double rate = recording.rate;
    // The negated comparisons turn away NaN rates as well.
    if (!recording.inputs || recording.inputs->ticks.empty() || !(recording.inputs->rate > 0) || frames.size() < 2
        || !(rate > 0))
        return std::nullopt;
    const auto& inputs = recording.inputs->ticks;
    const double input_rate = recording.inputs->rate;
    const double dt = params.tick;
    const double last_frame = static_cast<double>(frames.size() - 1);

    PlayerState state = start ? *start : first_frame_state(frames, rate);
    std::vector<RecordedTick> out;
    out.push_back(RecordedTick { inputs[0].tick, inputs[0].first, inputs[0].second, state });

    // A tiny rate stretches a recording over ages; nothing is followed longer than a follow call may run.
    double ticks = std::round(last_frame / rate / dt);
    double longest = std::floor(follow::follow_time_limit / dt);
    // Written as a negation so that NaN and infinity also take the limit before the cast to an
    // integer.
    if (!(ticks <= longest))
        ticks = longest;
    const auto count = static_cast<std::int64_t>(ticks);
    for (std::int64_t k = 1; k <= count; ++k) {
        // Multiplied from the tick number instead of summed, so rounding errors do not build up
        // over a long recording.
        double elapsed = static_cast<double>(k) * dt;
        // The small addition lifts a product that falls just short of a whole number, so 2.9999999
        // still picks input 3.
        double index = std::floor(input_rate * elapsed + 1e-6);
        if (!(index < static_cast<double>(inputs.size())))
            break;
        const arena::InputTick& tick = inputs[static_cast<std::size_t>(index)];
        arena::movement::MoveInput input = recorded_input(tick);
        double u = std::clamp(elapsed * rate, 0.0, last_frame);
        arena::V3 recorded = recorded_position(frames, u);
        if (world != nullptr) {
            state = arena::movement::step(params, *world, state, input);
        } else {
            bool airborne = frames[static_cast<std::size_t>(std::floor(u))].a.value_or(false);
            // In the air the floor moves far down, from a recorded height of 200 to -800, so the
            // model cannot land the bot early.
            arena::movement::FlatFloor floor { airborne ? recorded.z - airborne_floor_drop : recorded.z };
            // Pinned before the step so that the model starts at the recorded height, and again
            // after it to drop the height the model made. The drift test below therefore sees only
            // horizontal distance in this mode.
            pin_to_recording(state, recorded.z, airborne);
            state = arena::movement::step(params, floor.world(), state, input);
            pin_to_recording(state, recorded.z, airborne);
        }
        // The straying tick itself is not kept; the ticks before it are still returned.
        if (length(state.position - recorded) > drift_limit)
            break;
        out.push_back(RecordedTick { tick.tick, tick.first, tick.second, state });
    }
    return out;
}
