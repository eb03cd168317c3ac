#pragma once
// The jump planner: where a runner must take off so that a jump lands on a given point, and what that jump looks
// like tick by tick. It searches the take-off distance along the straight line from the start to the landing point
// by simulating whole run-ups on the movement model, either running straight at the point or driven by the path
// follower with a fixed view as a bot's motion plays it, and says in words why a jump cannot be made.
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
    // Along the line for a straight run-up; the distance to the aimed take-off point for a followed one.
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

// The same jump with the run-up driven by the path follower, through the take-off point to the landing point, while
// the runner looks at `view_yaw` (degrees); the landing is then brought nearer to the point by moving the take-off
// point along the line and across it. Fails as plan_jump does.
base::Result<JumpPlan, JumpError> plan_jump_peek(const arena::movement::MovementParameters& params,
    const arena::movement::World& world, const arena::movement::PlayerState& start, const arena::V3& landing, bool crouch,
    bool walk, double view_yaw);

} // namespace sim::jump
