#pragma once
// One move along a path as a single action: the form in which the jump planner and the motion plan drive the
// follower. An action is one leg without a wait; its result keeps the follower's ticks, and reports how the move
// ended when it did not reach its end: cut short by a time limit, or given up where the bot was held up.
#include "sim/follow/follow.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace sim::follow {

struct FollowAction {
    // Seconds the move may steer before it brakes to a stand wherever it is.
    std::optional<double> time_limit;
    // The path distance at which to jump.
    double jump_at = 0;
    LegJump jump = LegJump::none;
    // The path distance at which the action ends.
    double end = 0;
    // Come to rest at `end` instead of running on.
    bool stop = false;
};

// The end of an action that did not reach its end.
struct FollowEvent {
    // A time limit ended the action (its own or the follower's); otherwise the bot was held up and given up.
    bool timed_out = false;
    std::size_t action = 0;
    // Where the bot was when the action ended. A held-up bot is put on the action's end afterwards; this keeps the
    // place where it was held up.
    arena::V3 position;
    double time = 0;
    bool operator==(const FollowEvent&) const = default;
};

struct ActionResult {
    // The first tick holds the start state at the start time.
    std::vector<TickRecord> ticks;
    std::vector<FollowEvent> events;
};

// Runs `action` along `path` from `start` at `start_time` (seconds) with the crouch and walk keys, looking where `aim`
// says, continuing the caller's latency line. Never fails; the follower's own limits apply (see follow).
ActionResult follow_path(const MovementParameters& params, const arena::movement::World& world, const MeasuredPath& path,
    const FollowAction& action, const PlayerState& start, double start_time, bool crouch, bool walk,
    const AimProvider& aim, InputDelay& delay);

// follow_path with a fresh latency line of the parameters' latency, its keys looking where `aim` says for +x: a run
// that starts from rest with nothing pressed before it.
ActionResult run_follower(const MovementParameters& params, const arena::movement::World& world, const MeasuredPath& path,
    const FollowAction& action, const PlayerState& start, double start_time, bool crouch, bool walk,
    const AimProvider& aim);

} // namespace sim::follow
