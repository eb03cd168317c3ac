#pragma once
// Keys from wanted motion: the one-tick speed along one axis, the counter-strafe that brakes hardest without
// reversing, and the key combination that best drives a player toward a direction at full speed.
#include "arena-format/movement/parameters.h"
#include "arena-format/movement/step.h"

#include <array>

namespace arena::movement {

// The speed along one axis after one tick on the ground from `speed` with the input `input` along that axis:
// friction, then acceleration toward the gait's wished speed; a result below 1 unit per second is 0.
double axis_speed_after_tick(const MovementParameters& params, double speed, double input, Gait gait);

struct CounterStep {
    // In [-1, 0]: the press against the motion.
    double input = 0;
    // Never negative.
    double speed_after = 0;
    bool operator==(const CounterStep&) const = default;
};

// The one-tick braking input along the axis of `speed`: none when friction alone leaves less than 1 unit per second;
// a full press when even that does not reverse the motion; otherwise the weakest press that stops the motion within
// the tick, as 40 halvings of [0, 1] find it (a multiple of 2^-40).
CounterStep counter_step(const MovementParameters& params, double speed, Gait gait);

// Where look-ahead simulations start: `state` moved to the origin, on the ground of a flat floor at height 0, with
// its horizontal velocity and its duck state; they step it in `look_ahead_world`, which has nothing but that floor.
PlayerState look_ahead_state(const PlayerState& state);
World look_ahead_world();

// Keys (forward and side from -1, 0 and 1, scaled by 1/sqrt 2 when both are pressed) that drive `state` toward the
// world direction of `ideal` at the gait's wished speed plus 25; yaw, walk, crouch and jump come from `ideal`.
// `ideal` comes back unchanged when the state is in the air or the input has no direction.
MoveInput full_speed_keys(const MovementParameters& params, const PlayerState& state, const MoveInput& ideal);

// 1/sqrt 2: the share of each of two pressed keys.
inline constexpr double diagonal_share = 0.7071067811865476;

struct KeyCombination {
    double forward = 0;
    double side = 0;
    // How many of the two axes are pressed.
    int pressed = 0;
};

// The nine combinations of the movement keys in the order the key choices try them: back, none, forward, each with
// left, none, right; two pressed keys each at diagonal_share. Of equal scores the first tried wins.
std::array<KeyCombination, 9> key_combinations();

} // namespace arena::movement
