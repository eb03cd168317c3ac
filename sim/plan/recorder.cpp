/*
 * Advances the plan's movement state and clock tick by tick and records each result. Ticks made
 * here go through simulate_tick, which sends the keys through the latency line before the model
 * sees them; ticks made elsewhere come in through push_tick, with state and clock set by the
 * caller.
 */
#include "sim/plan/recorder.h"

#include "sim/follow/follow.h"
#include "arena-format/v3_ops.h"

// Every vector grows by one entry here, so the same index means the same tick in all of them.
void sim::plan::PlanRecorder::push_tick(const PlanTick& tick, double yaw, bool crouched)
{
    track.ticks.push_back(tick);
    track.yaws.push_back(yaw);
    track.crouched.push_back(crouched);
    track.ignoring.push_back(ignoring);
    track.pitches.push_back(pitch);
}

void sim::plan::PlanRecorder::simulate_tick(const arena::movement::MoveInput& input, double yaw, bool crouched)
{
    arena::movement::MoveInput acting = follow::push_input(delay, input);
    state = arena::movement::step(params, world, state, acting);
    time += params.tick;
    // Records the keys as pressed, not the delayed ones the model acted on.
    push_tick(PlanTick { time, 0, state, input }, yaw, crouched);
}

arena::movement::MoveInput sim::plan::PlanRecorder::brake(const arena::movement::MoveInput& input, bool walk) const
{
    if (!state.on_ground || state.velocity.x * state.velocity.x + state.velocity.y * state.velocity.y <= 0)
        return input;
    // Crouching wins over walking when both apply.
    arena::movement::Gait gait = crouch_key || state.ducked ? arena::movement::Gait::crouch
        : walk                                       ? arena::movement::Gait::walk
                                                     : arena::movement::Gait::run;
    return follow::keys_for_velocity(params, delay, state, input, gait);
}

void sim::plan::PlanRecorder::hold(double seconds)
{
    // The time is rounded up to whole ticks: with a tick of 1/64 s, holding 0.02 s takes two. The
    // small subtraction keeps a rounding error in the summed clock from adding one more.
    const double end = time + seconds - 1e-9;
    while (end > time) {
        arena::movement::MoveInput input;
        input.yaw = held_yaw;
        input.walk = walk_key;
        input.crouch = crouch_key;
        simulate_tick(brake(input, walk_key), held_yaw, crouch_key);
    }
}

void sim::plan::PlanRecorder::reset_delay(double yaw)
{
    delay = follow::fresh_delay(params.input_latency, yaw);
    for (auto& input : delay.queue)
        input.crouch = crouch_key;
}

double sim::plan::view_yaw(bool look_set, double held_yaw, const arena::V3& direction)
{
    return look_set ? held_yaw : follow::yaw_degrees(direction.x, direction.y);
}
