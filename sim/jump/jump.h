#pragma once
// The jump planner: where a runner must take off so that a jump lands on a given point, and what that jump looks
// like tick by tick. It searches the take-off distance along the straight line from the start to the landing point
// by simulating whole run-ups on the movement model, running straight at the point, and says in words why a jump
// cannot be made.
#include "sim/jump/jump_error.h"
#include "arena-format/movement/parameters.h"
#include "arena-format/movement/step.h"
#include "arena-format/values.h"
#include "base/result.h"

#include <vector>

namespace sim::jump {

struct JumpPlan {
    // The runner's position after each tick from the take-off tick through the landing tick.
    std::vector<arena::V3> track;
    // Where the runner left the ground.
    arena::V3 take_off_position;
    // Along the line from the start.
    double take_off_distance = 0;
    // Horizontal speed at take-off.
    double take_off_speed = 0;
    // Seconds from take-off to landing.
    double air_time = 0;
    // The highest z reached.
    double apex = 0;
    // The floor point under the runner at landing.
    arena::V3 landing_position;
    // The aimed take-off point, at the start's height.
    arena::V3 take_off_mark;
    bool operator==(const JumpPlan&) const = default;
};

// The height a standing jump reaches on open flat ground, crouched from the take-off on when `crouch` is set.
double jump_apex(const arena::movement::MovementParameters& params, bool crouch);

// The jump from `start` onto `landing` with a straight run-up: forward key, view along the line, crouched from the
// take-off when `crouch` is set, walking when `walk` is. Fails with the reason when no try lands on the point.
base::Result<JumpPlan, JumpError> plan_jump(const arena::movement::MovementParameters& params, const arena::movement::World& world,
    const arena::movement::PlayerState& start, const arena::V3& landing, bool crouch, bool walk);

} // namespace sim::jump
