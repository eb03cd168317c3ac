#pragma once
// Moving a simulated player the way a person at the keyboard does: the input latency line, blends of consecutive
// inputs, the prediction of inputs already pressed, the braking that comes to rest after a given distance by
// counter-strafing, and the key combination that best reproduces a wanted motion.
#include "arena-format/movement/keys.h"
#include "arena-format/movement/parameters.h"
#include "arena-format/movement/step.h"
#include "arena-format/values.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <span>
#include <vector>

namespace sim::follow {

using arena::movement::Gait;
using arena::movement::MoveInput;
using arena::movement::MovementParameters;
using arena::movement::PlayerState;

// Where the player looks: a view yaw in degrees for the time (seconds) and the wanted direction.
using AimProvider = std::function<double(double time, const arena::V3& direction)>;

// The input latency of the game: a pressed input acts only after `whole` ticks and `fraction` of one, during which
// it is blended with the input before it. The caller owns the line and passes it from one call to the next.
struct InputDelay {
    // Oldest first; holds whole + 2 inputs once pushed to.
    std::deque<MoveInput> queue;
    std::size_t whole = 0;
    double fraction = 0;
};

// A line for `latency_ticks` (negative counts as 0) holding whole + 2 inputs without keys, looking at `yaw`.
InputDelay fresh_delay(double latency_ticks, double yaw);

// Keeps `input` and gives the input that acts on this tick. A line holding fewer than whole + 2 inputs after the
// push is a programming error and stops the process.
MoveInput push_input(InputDelay& delay, const MoveInput& input);

// The mix of two consecutive inputs in world space, `fraction` of it the older one, seen in the newer one's view;
// the walk, crouch and jump keys of the older one when fraction is at least 0.5.
MoveInput blend_inputs(const MoveInput& older, const MoveInput& newer, double fraction);

// The inputs already pressed that act, in this order, before an input pushed now does.
std::vector<MoveInput> pending_inputs(const InputDelay& delay);

// A state at the origin on the ground with `state`'s horizontal velocity, after the pending inputs have acted: its
// velocity is the one the player has when the next pressed input starts to act.
PlayerState predict_pending(const InputDelay& delay, const MovementParameters& params, const PlayerState& state);

// The speed along one axis after one tick on the ground with `input` along that axis.
double ground_step(const MovementParameters& params, double speed, double input, Gait gait);

// The distance covered from `speed` until the player stands, braking as hard as the keys allow (at most 256 ticks).
// `carry` is the share of the previous key that still acts; `fraction` and `scale` are the latency blend and the
// share of a key that acts along the axis.
double stop_distance(
    const MovementParameters& params, double speed, Gait gait, double carry, double fraction, double scale);

// The key value in [-1, 1] along the path that makes the player come to rest after exactly `distance`, with
// `committed` the along-path values of the pending inputs and `previous` that of the newest pressed one.
double brake_input(const MovementParameters& params, double speed, double distance, Gait gait,
    std::span<const double> committed, double previous, double fraction, double scale);

// The key combination whose next two ticks come closest to what `ideal` would do along `wanted` (with no sideways
// drift), fewer keys winning a near tie; `ideal` unchanged in the air.
MoveInput keys_for_input(const MovementParameters& params, const InputDelay& delay, const PlayerState& state,
    const MoveInput& ideal, const arena::V3& wanted);

// The keys that brake the predicted motion by counter-strafing, with the view and keys of `ideal`.
MoveInput keys_for_velocity(const MovementParameters& params, const InputDelay& delay, const PlayerState& state,
    const MoveInput& ideal, Gait gait);

// What the follower needs to stand still.
struct IdleContext {
    const MovementParameters& params;
    const InputDelay& delay;
    const PlayerState& state;
    const AimProvider& aim;
    double time = 0;
    arena::V3 last_direction;
    bool walk = false;
    bool crouch = false;
};

// On the ground and moving: the keys that brake the motion, looking along it. Otherwise no keys, looking along the
// last steering direction.
MoveInput idle_input(const IdleContext& context);

using arena::movement::world_vector;

// The world vector of an input's keys, no longer than 1; zero when shorter than 1e-9.
arena::V3 key_vector(const MoveInput& input);

// An input whose forward and side give `world` seen from `yaw`; no other keys.
MoveInput in_view_frame(const arena::V3& world, double yaw);

} // namespace sim::follow
