#pragma once
// The state a motion plan carries from step to step (the bot's movement state, the clock, the held view and keys,
// the input latency line) and the operations every step records its ticks through.
#include "sim/follow/inputs.h"
#include "sim/plan/plan_track.h"
#include "arena-format/movement/parameters.h"
#include "arena-format/movement/step.h"

namespace sim::plan {

struct PlanRecorder {
    arena::movement::MovementParameters params;
    const arena::movement::World& world;
    arena::movement::PlayerState state {};
    // Seconds since the start of the motion.
    double time = 0;
    double held_yaw = 0;
    double pitch = 0;
    // A Look step set the view: moves keep it instead of looking where they go.
    bool look_set = false;
    bool crouch_key = false;
    bool walk_key = false;
    bool ignoring = false;
    follow::InputDelay delay {};
    PlanTrack track {};

    // Appends `tick` with its view yaw and crouch flag and the current pitch and ignore flag.
    void push_tick(const PlanTick& tick, double yaw, bool crouched);
    // Presses `input` through the latency line, steps the movement model one tick and records the tick.
    void simulate_tick(const arena::movement::MoveInput& input, double yaw, bool crouched);
    // Stands for `seconds`, braking any motion on the ground; nothing for no time.
    void hold(double seconds);
    // The keys that brake the bot's motion on the ground, with the view and keys of `input` and its walk key;
    // `input` unchanged when the bot is in the air or still.
    arena::movement::MoveInput brake(const arena::movement::MoveInput& input, bool walk) const;
    // A latency line full of keyless inputs looking at `yaw`, crouched by the crouch key.
    void reset_delay(double yaw);
};

// The yaw the bot looks at while following: the held yaw once a Look step has set it, else along `direction`.
double view_yaw(bool look_set, double held_yaw, const arena::V3& direction);

} // namespace sim::plan
