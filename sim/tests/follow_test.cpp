/*
 * Runs whole plans through the follower on a small made-up world and checks the recorded ticks,
 * leg times and problems. Each test builds a path and a plan of legs, lets the follower steer the
 * player tick by tick, and reads the outcome back from the result. Straight paths start at the
 * origin and run along x, so progress along the path and the player's x can be compared directly.
 * Most runs start with a fresh latency line; the chained test hands one line through two calls.
 */
#include "sim/follow/follow.h"

#include "arena-format/tests/movement_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <variant>
#include <vector>

namespace {

using arena::V3;
using arena::movement::HullBox;
using arena::movement::PlayerState;
using arena::movement::TraceHit;
using namespace sim::follow;

using arena::testing::ak47;

// A floor at height 0 and, when `wall` is set, solid ground beyond x = wall.
struct TestWorld {
    // Left empty, the world is the floor alone.
    std::optional<double> wall;

    // Static, because the world takes a plain function and a data pointer; the pointer must lead
    // to a live TestWorld.
    static TraceHit trace(const void* data, const HullBox& box, const V3& start, const V3& end)
    {
        const auto& world = *static_cast<const TestWorld*>(data);
        TraceHit hit = arena::movement::flat_floor_trace(0, box, start, end);
        if (!world.wall)
            return hit;
        double front = start.x + box.maxs.x;
        // A hull already past the wall starts in solid and can't move. The 1e-9 keeps a hull
        // stopped exactly at the wall from counting as inside it through rounding.
        if (front > *world.wall + 1e-9)
            return TraceHit { 0, start, { -1, 0, 0 }, true };
        double end_front = end.x + box.maxs.x;
        // Reaching the wall exactly is no hit, so the floor's answer stands.
        if (end_front <= *world.wall)
            return hit;
        // The fraction is the gap to the wall over the distance moved. With the wall at 100 and a
        // front 16 ahead of the centre, a move from 80 to 90 has a gap of 4 and stops at 0.4.
        auto wall_hit = arena::movement::plane_hit(
            start, end, (*world.wall - front) / (end.x - start.x), { -1, 0, 0 }, false);
        // The nearer of wall and floor stops the hull, and the floor wins a tie.
        return wall_hit.fraction < hit.fraction ? wall_hit : hit;
    }

    // The result points back at this object, which must therefore outlive every trace made through
    // it.
    arena::movement::World world() const { return { this, trace }; }
};

PlayerState on_floor()
{
    return arena::testing::on_ground();
}

// Looks wherever the follower asks, whatever the time, so forward is the direction it asks about.
const AimProvider look_ahead = [](double, const V3& direction) { return yaw_degrees(direction.x, direction.y); };

MeasuredPath straight(double length)
{
    return measure(std::vector<V3> { { 0, 0, 0 }, { length, 0, 0 } });
}

Leg stop_at(double end, double wait = 0)
{
    Leg leg;
    leg.end = end;
    leg.stop = true;
    leg.wait = wait;
    return leg;
}

double horizontal_speed(const PlayerState& state)
{
    return std::hypot(state.velocity.x, state.velocity.y);
}

// The last tick record of leg `leg`.
const TickRecord& leg_end_tick(const FollowResult& result, std::size_t leg)
{
    for (auto it = result.ticks.rbegin(); it != result.ticks.rend(); ++it) {
        if (it->time <= result.leg_ends[leg])
            return *it;
    }
    return result.ticks.front();
}

TEST(Follow, ComesToRestAtTheEndOfAStoppingLeg)
{
    auto p = ak47();
    TestWorld world;
    Plan plan;
    plan.legs = { stop_at(300), stop_at(420, 0.25) };
    auto result = follow_fresh(p, world.world(), straight(500), plan, on_floor(), 0, look_ahead);
    EXPECT_TRUE(result.problems.empty());
    double top = 0;
    for (const auto& tick : result.ticks)
        top = std::max(top, horizontal_speed(tick.state));
    EXPECT_NEAR(top, 215, 1);

    for (std::size_t leg = 0; leg < 2; ++leg) {
        SCOPED_TRACE(leg);
        const TickRecord& last = leg_end_tick(result, leg);
        // Progress is exactly the leg's end even if the player stands a little off it, so the next
        // leg starts from a clean value.
        EXPECT_EQ(last.progress, plan.legs[leg].end);
        EXPECT_TRUE(last.state.on_ground);
        double off = std::abs(last.state.position.x - plan.legs[leg].end);
        double speed = horizontal_speed(last.state);
        // Two kinds of rest count: close to the end and so slow that one tick of friction stops
        // the player, or up to 4 units away but standing still.
        EXPECT_TRUE((off <= 0.5 && speed <= p.stop_speed * p.friction * p.tick) || (off <= 4 && speed == 0))
            << off << " " << speed;
        EXPECT_LT(result.move_starts[leg], result.leg_ends[leg]);
    }
    // The second leg waits a quarter second from the end of the first.
    EXPECT_NEAR(result.move_starts[1] - result.leg_ends[0], 0.25, p.tick);
    EXPECT_LT(std::abs(result.ticks.back().state.position.x - 420), 4);
}

TEST(Follow, WaitsBeforeMoving)
{
    auto p = ak47();
    TestWorld world;
    Plan plan;
    plan.legs = { stop_at(100, 0.5) };
    plan.final_wait = 0.25;
    auto result = follow_fresh(p, world.world(), straight(100), plan, on_floor(), 10, look_ahead);
    ASSERT_TRUE(result.problems.empty());
    // The run starts at time 10, so the half second of waiting ends at 10.5. Both values are exact
    // in binary, which allows the equality.
    EXPECT_EQ(result.move_starts[0], 10.5);
    for (const auto& tick : result.ticks) {
        if (tick.time <= 10.5) {
            EXPECT_EQ(tick.state.position.x, 0) << tick.time;
            EXPECT_EQ(tick.progress, 0);
        }
    }
    EXPECT_GE(result.ticks.back().time, result.leg_ends[0] + 0.25 - 1e-9);
}

TEST(Follow, JumpsWhereThePlanSays)
{
    auto p = ak47();
    TestWorld world;
    Plan plan;
    Leg leg = stop_at(450);
    leg.jump = LegJump::crouch_jump;
    leg.jump_at = 100;
    plan.legs = { leg };
    auto result = follow_fresh(p, world.world(), straight(450), plan, on_floor(), 0, look_ahead);
    EXPECT_TRUE(result.problems.empty());
    const TickRecord* take_off = nullptr;
    bool pressed_jump = false;
    for (const auto& tick : result.ticks) {
        // Stays set once the jump key has been seen, so that the crouch key is checked on every
        // later tick of the leg and not just on the one with the jump.
        pressed_jump = pressed_jump || tick.input.jump;
        if (pressed_jump && tick.time <= result.leg_ends[0]) {
            EXPECT_TRUE(tick.input.crouch); // held from the jump to the end of the leg
        }
        if (!tick.state.on_ground && take_off == nullptr)
            take_off = &tick;
    }
    ASSERT_NE(take_off, nullptr);
    // The take-off can't hit 100 exactly: the player moves several units between ticks, and the
    // key acts only after the latency.
    EXPECT_NEAR(take_off->state.position.x, 100, 8);
    EXPECT_EQ(result.ticks.back().progress, 450);
    EXPECT_TRUE(result.ticks.back().state.on_ground);
}

TEST(Follow, ATimedMoveBrakesWhereverItIs)
{
    auto p = ak47();
    TestWorld world;
    Plan plan;
    Leg leg;
    leg.timed = true;
    leg.move_time = 0.5;
    // The end lies far out of reach, so it must be the time and not the distance that stops the
    // bot.
    leg.end = 1000;
    plan.legs = { leg };
    auto result = follow_fresh(p, world.world(), straight(1000), plan, on_floor(), 0, look_ahead);
    EXPECT_TRUE(result.problems.empty());
    const TickRecord& last = leg_end_tick(result, 0);
    EXPECT_EQ(horizontal_speed(last.state), 0);
    // Half a second at the full 215 would cover 107.5 units; speeding up from rest costs some of
    // that and braking adds a little. Progress stays where the player stopped and doesn't jump to
    // the leg's 1000.
    EXPECT_GT(last.progress, 40);
    EXPECT_LT(last.progress, 120);
    EXPECT_NEAR(last.state.position.x, last.progress, 0.5);
}

TEST(Follow, GivesUpALegBlockedByAWall)
{
    auto p = ak47();
    TestWorld world { 100 };
    Plan plan;
    plan.legs = { stop_at(300) };
    auto result = follow_fresh(p, world.world(), straight(300), plan, on_floor(), 0, look_ahead);
    ASSERT_EQ(result.problems.size(), 1u);
    const auto* stuck = std::get_if<Stuck>(&result.problems[0]);
    ASSERT_NE(stuck, nullptr);
    EXPECT_EQ(stuck->leg, 0u);
    // The hull's front is 16 ahead of its centre, so the player is held at x = 84.
    EXPECT_NEAR(stuck->position.x, 100 - 16, 0.1);
    // Half a second against the wall after the last gain, well before the leg's deadline.
    EXPECT_LT(stuck->time, 3);
    const TickRecord& last = leg_end_tick(result, 0);
    // After giving up, the follower puts the player at the leg's end, one unit above the floor and
    // at rest, so a following leg would start where the plan expects it.
    EXPECT_EQ(last.state.position, (V3 { 300, 0, 1 }));
    EXPECT_EQ(last.state.velocity, (V3 {}));
    EXPECT_EQ(last.progress, 300);
}

TEST(Follow, TheTimeLimitEndsThePlan)
{
    auto p = ak47();
    TestWorld world;
    Plan plan;
    // Waits are capped at 60 s: the sixth leg starts at the limit of 300 s.
    for (int k = 0; k < 7; ++k)
        plan.legs.push_back(stop_at(0, 100));
    plan.final_wait = 30;
    auto result = follow_fresh(p, world.world(), straight(100), plan, on_floor(), 0, look_ahead);
    ASSERT_EQ(result.problems.size(), 1u);
    const auto& up = std::get<TimeUp>(result.problems[0]);
    // The first five waits of 60 s end at 60, 120, 180, 240 and 300. The leg with index 5 is then
    // the first to find no time left.
    EXPECT_EQ(up.leg, 5u);
    EXPECT_NEAR(up.time, 300, 1e-6);
    // The final wait of 30 s isn't added once the limit has been reached.
    EXPECT_NEAR(result.ticks.back().time, 300, 1e-6);
    EXPECT_NEAR(result.move_starts[1], 120, 1e-6);
    // Legs that were never begun still get times, both set to the limit, so the lists can be
    // indexed by any leg.
    EXPECT_EQ(result.move_starts[6], up.time);
    EXPECT_EQ(result.leg_ends[6], up.time);

    // A bot still running when the limit comes is stopped there too.
    Plan long_run;
    // The waits add up to 299.5 s, so the run of 2000 units has half a second before the limit
    // cuts it off.
    long_run.legs = { stop_at(0, 60), stop_at(0, 60), stop_at(0, 60), stop_at(0, 60), stop_at(0, 59.5), stop_at(2000) };
    result = follow_fresh(p, world.world(), straight(2000), long_run, on_floor(), 0, look_ahead);
    ASSERT_EQ(result.problems.size(), 1u);
    EXPECT_EQ(std::get<TimeUp>(result.problems[0]).leg, 5u);
    // The two seconds beyond 300 leave room to brake from a run.
    EXPECT_LE(result.ticks.back().time, 302);
}

TEST(Follow, BeyondThePathsEndItSteersAlongTheLastUnit)
{
    // Near the end of a leg that runs on, the bot looks ahead past the last point: it steers as it would on a path
    // that went straight on along its last unit, not toward the last point.
    auto p = ak47();
    TestWorld world;
    Plan plan;
    Leg leg;
    // The path is 200 units along x and then 10 along y, so the leg ends exactly at the shorter
    // path's last point, without stopping there.
    leg.end = 210;
    plan.legs = { leg };
    auto ending = follow_fresh(p, world.world(),
        measure(std::vector<V3> { { 0, 0, 0 }, { 200, 0, 0 }, { 200, 10, 0 } }), plan, on_floor(), 0, look_ahead);
    auto going_on = follow_fresh(p, world.world(),
        measure(std::vector<V3> { { 0, 0, 0 }, { 200, 0, 0 }, { 200, 10, 0 }, { 200, 100, 0 } }), plan, on_floor(), 0,
        look_ahead);
    EXPECT_TRUE(ending.problems.empty());
    // The loop below indexes both lists with one counter, so differing lengths must end the test
    // here.
    ASSERT_EQ(ending.ticks.size(), going_on.ticks.size());
    for (std::size_t k = 0; k < ending.ticks.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(ending.ticks[k].input.yaw, going_on.ticks[k].input.yaw);
        EXPECT_EQ(ending.ticks[k].state.position, going_on.ticks[k].state.position);
    }
}

TEST(Follow, NothingToMove)
{
    auto p = ak47();
    TestWorld world;
    Plan plan;
    // A leg of 0.0000005 units is too short to count as a move. Both legs end at the start time,
    // and the one recorded tick is the start itself.
    plan.legs = { stop_at(0), stop_at(0.0000005) };
    auto result = follow_fresh(p, world.world(), straight(100), plan, on_floor(), 0, look_ahead);
    EXPECT_EQ(result.ticks.size(), 1u);
    EXPECT_TRUE(result.problems.empty());
    EXPECT_EQ(result.leg_ends, (std::vector<double> { 0, 0 }));
}

TEST(Follow, SwitchesTakeEffectWhenDue)
{
    auto p = ak47();
    TestWorld world;
    Plan plan;
    Leg leg = stop_at(200, 0.5);
    plan.legs = { leg };
    // The last two fields are the crouch and the walk toggle, in that order. The first entry turns
    // walking on a quarter second into the wait, and the second turns crouching on at 50 units.
    // The `off` at 1000 s never comes due, so walking stays on to the end.
    plan.switches = {
        { SwitchKind::wait_delay, 0, 0.25, Toggle::unchanged, Toggle::on },
        { SwitchKind::distance, 0, 50, Toggle::on, Toggle::unchanged },
        { SwitchKind::time, 0, 0.125, Toggle::unchanged, Toggle::unchanged },
        { SwitchKind::time, 0, 1000, Toggle::unchanged, Toggle::off },
        { SwitchKind::wait_delay, 0, 5, Toggle::unchanged, Toggle::unchanged },
    };
    auto result = follow_fresh(p, world.world(), straight(200), plan, on_floor(), 0, look_ahead);
    ASSERT_EQ(result.switch_times.size(), 5u);
    EXPECT_EQ(result.switch_times[0], 0.25);
    EXPECT_EQ(result.switch_times[2], 0.125);
    EXPECT_EQ(result.switch_times[3], result.ticks.back().time); // never due: the final time
    EXPECT_EQ(result.switch_times[4], 0.5); // capped at the end of the wait
    // The distance switch falls between the two ticks whose progress passes 50.
    double crossing = result.switch_times[1];
    // Progress is recorded once per tick, so the crossing of 50 can only be placed between two
    // neighbouring records.
    for (std::size_t k = 1; k < result.ticks.size(); ++k) {
        if (result.ticks[k - 1].progress < 50 && result.ticks[k].progress >= 50) {
            EXPECT_GE(crossing, result.ticks[k - 1].time);
            EXPECT_LE(crossing, result.ticks[k].time);
        }
    }
    for (const auto& tick : result.ticks) {
        SCOPED_TRACE(tick.time);
        // The tick right after each switch is left unchecked, since the key may show up there or
        // one tick later.
        if (tick.time > 0.25 + p.tick) {
            EXPECT_TRUE(tick.input.walk);
        } else if (tick.time < 0.25) {
            EXPECT_FALSE(tick.input.walk);
        }
        if (tick.time > crossing + p.tick) {
            EXPECT_TRUE(tick.input.crouch);
        }
    }
}

TEST(Follow, ChainedCallsKeepTheLatencyLine)
{
    auto p = ak47();
    TestWorld world;
    auto path = straight(400);
    Plan first;
    first.legs = { stop_at(200) };
    // The delay is shared by both calls and changed by them. A fresh one for the second call would
    // forget the keys still on their way.
    auto delay = fresh_delay(p.input_latency, 0);
    auto one = follow(p, world.world(), path, first, on_floor(), 0, look_ahead, delay);
    EXPECT_EQ(delay.queue.size(), 3u);
    // The line ends with the last input pressed, and that is what the next call starts from.
    EXPECT_EQ(delay.queue.back(), one.ticks.back().input);

    Plan second;
    // Distances count from the start of the path given, and the second path starts at x = 200, so
    // 200 here means x = 400.
    second.legs = { stop_at(200) };
    auto two = follow(p, world.world(), measure(std::vector<V3> { { 200, 0, 0 }, { 400, 0, 0 } }), second,
        one.ticks.back().state, one.ticks.back().time, look_ahead, delay);
    EXPECT_EQ(two.ticks.front().input, one.ticks.back().input);
    EXPECT_TRUE(two.problems.empty());
    EXPECT_LT(std::abs(two.ticks.back().state.position.x - 400), 4);
}

TEST(FollowDeathTest, AnEmptyLatencyLineIsAProgrammingError)
{
    auto p = ak47();
    TestWorld world;
    // A line made by default has no entries, unlike one from `fresh_delay`, which is filled with
    // neutral inputs.
    InputDelay empty;
    // The call runs in a child process, which must die with a message containing these words.
    EXPECT_DEATH(follow(p, world.world(), straight(10), Plan {}, on_floor(), 0, look_ahead, empty), "latency line");
}

TEST(Follow, YawDegrees)
{
    EXPECT_EQ(yaw_degrees(1, 0), 0);
    EXPECT_DOUBLE_EQ(yaw_degrees(0, 1), 90);
    // Angles past half a turn come out negative: -135 and not 225.
    EXPECT_DOUBLE_EQ(yaw_degrees(-1, -1), -135);
}

} // namespace
