/*
 * Runs one action as a plan of a single leg and turns the follower's problems into events that say
 * where and when the move ended. One entry point continues the caller's latency line; the other
 * builds a line that lasts for its own call.
 */
#include "sim/follow/follow_path.h"

#include "base/overloaded.h"

#include <utility>
#include <variant>

namespace {

using namespace sim::follow;

Plan plan_of(const FollowAction& action, bool crouch, bool walk)
{
    Leg leg;
    // Presence decides, not size: a limit of 0 still makes the leg timed.
    leg.timed = action.time_limit.has_value();
    leg.move_time = action.time_limit.value_or(0);
    leg.jump_at = action.jump_at;
    leg.jump = action.jump;
    leg.end = action.end;
    leg.stop = action.stop;
    Plan plan;
    plan.legs.push_back(leg);
    plan.crouch = crouch;
    plan.walk = walk;
    return plan;
}

// The position of the last tick at or before `time`.
arena::V3 position_at(const std::vector<TickRecord>& ticks, double time)
{
    // Ticks are in time order, so the first hit from the back is the latest: with ticks at 1.00,
    // 1.01 and 1.02, time 1.015 gives the one at 1.01.
    for (auto it = ticks.rbegin(); it != ticks.rend(); ++it) {
        if (it->time <= time)
            return it->state.position;
    }
    return ticks.front().state.position;
}

ActionResult action_result(FollowResult result, const FollowAction& action)
{
    ActionResult out;
    for (const auto& problem : result.problems) {
        // A time-up carries no position, so it is looked up in the ticks.
        out.events.push_back(std::visit(
            base::Overloaded {
                [](const Stuck& p) { return FollowEvent { false, p.leg, p.position, p.time }; },
                [&](const TimeUp& p) { return FollowEvent { true, p.leg, position_at(result.ticks, p.time), p.time }; },
            },
            problem));
    }
    // A timed move that braked before its end leaves its progress short of the end; one that arrived is set to it.
    if (action.time_limit && result.problems.empty() && result.ticks.back().progress < action.end - 1e-6) {
        double end_time = result.leg_ends.front();
        out.events.push_back(FollowEvent { true, 0, position_at(result.ticks, end_time), end_time });
    }
    // Moved last, because the position lookups above still read these ticks.
    out.ticks = std::move(result.ticks);
    return out;
}

} // namespace

ActionResult sim::follow::follow_path(const MovementParameters& params, const arena::movement::World& world,
    const MeasuredPath& path, const FollowAction& action, const PlayerState& start, double start_time, bool crouch,
    bool walk, const AimProvider& aim, InputDelay& delay)
{
    return action_result(
        follow(params, world, path, plan_of(action, crouch, walk), start, start_time, aim, delay), action);
}

ActionResult sim::follow::run_follower(const MovementParameters& params, const arena::movement::World& world,
    const MeasuredPath& path, const FollowAction& action, const PlayerState& start, double start_time, bool crouch,
    bool walk, const AimProvider& aim)
{
    // A latency of 2.5 ticks gives four keyless inputs, so the first pressed key acts at half
    // weight on the third push.
    InputDelay delay = fresh_delay(params.input_latency, aim(start_time, arena::V3 { 1, 0, 0 }));
    return follow_path(params, world, path, action, start, start_time, crouch, walk, aim, delay);
}
