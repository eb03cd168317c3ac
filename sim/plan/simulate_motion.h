#pragma once
// The motion plan: a bot's authored motion (weapon changes, waits, moves along its path and back, jumps, poses,
// looks, throws, recorded runs) turned into its movement state, keys and view for every tick, on the movement model
// with the game's input latency, moves driven by the path follower.
#include "sim/plan/plan_error.h"
#include "sim/plan/plan_track.h"
#include "arena-format/motion.h"
#include "arena-format/movement/parameters.h"
#include "arena-format/movement/step.h"
#include "base/result.h"

namespace sim::plan {

// The track of `motion` for a bot standing at `start` (put on the floor below it), looking at `start_yaw`, crouched
// when `crouch` is set, moving at `start_velocity`. `params` are those of its weapon, already scaled by the caller.
// Fails on a Repeat step, a Back without a Move before it, a Move span outside the path, a range with two different
// ends, or a step that would carry the motion past 300 s; the first error ends the call.
base::Result<PlanTrack, PlanError> simulate_motion(const arena::movement::MovementParameters& params,
    const arena::movement::World& world, const arena::V3& start, double start_yaw, bool crouch, const arena::V3& start_velocity,
    const arena::Motion& motion, const PlanOptions& options);

} // namespace sim::plan
