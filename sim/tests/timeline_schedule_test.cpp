/*
 * Follows a bot's position keys from path to schedule to a place at a given time. The keys and a
 * start position make a path, the path and a movement context make arrival and departure times,
 * and locate turns a time into waiting, moving or past the end. Index 0 of a path or schedule is
 * the start, so key k sits at index k + 1. Untimed keys are first run through a movement model and
 * then warped to their stored times, while timed keys use those times directly. The last tests put
 * boxes in the world to provoke incidents and failed jumps.
 */
#include "sim/timeline/path.h"
#include "sim/timeline/schedule.h"

#include "arena-format/tests/box_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace sim::timeline;

arena::PosKey pos_key(double t, double x, double y, double z = 0)
{
    arena::PosKey key;
    key.t = t;
    key.v = { x, y, z };
    return key;
}

// Untimed unless asked otherwise, so a test that leaves out the flag goes through the movement
// model.
BotTimeline with_keys(std::vector<arena::PosKey> keys, bool timed = false)
{
    BotTimeline timeline = new_timeline();
    timeline.pos = std::move(keys);
    timeline.timed = timed;
    return timeline;
}

void expect_point(const Point3& p, float x, float y, float z)
{
    EXPECT_NEAR(p[0], x, 1e-3);
    EXPECT_NEAR(p[1], y, 1e-3);
    EXPECT_NEAR(p[2], z, 1e-3);
}

TEST(BotPath, OneKeyIsOneStraightSegmentAndSmoothAtTheEndDoesNothing)
{
    auto timeline = with_keys({ pos_key(1, 100, 0) });
    // The only key is also the last one, with no following segment to round into, so the length
    // stays exactly that of the straight line.
    timeline.pos[0].smooth = true;
    BotPath path = build_path(timeline, { 0, 0, 0 });
    ASSERT_EQ(path.points.size(), 2u);
    ASSERT_EQ(path.arc_tables.size(), 1u);
    EXPECT_NEAR(path.distances[1], 100, 1e-3);
    expect_point(path.point_at_distance(25), 25, 0, 0);
    // Distances outside the path are held at its ends instead of being extrapolated.
    expect_point(path.point_at_distance(-5), 0, 0, 0);
    expect_point(path.point_at_distance(500), 100, 0, 0);
}

TEST(BotPath, SmoothKeyRoundsTheCornerAndLengthensNeitherEnd)
{
    auto sharp = with_keys({ pos_key(1, 100, 0), pos_key(2, 100, 100) });
    auto round = sharp;
    round.pos[0].smooth = true;
    BotPath a = build_path(sharp, { 0, 0, 0 });
    BotPath b = build_path(round, { 0, 0, 0 });
    EXPECT_NEAR(a.distances[2], 200, 1e-3);
    // Rounded through the key: the path still passes the key but bulges past the corner.
    expect_point(b.point_at_distance(b.distances[1]), 100, 0, 0);
    // The sharp path runs along y = 0 here, so any y at the middle of the first segment comes from
    // the rounding at its far end.
    Point3 mid = b.curve_point(0, 0.5f);
    EXPECT_GT(std::abs(mid[1]), 0.5f);
    EXPECT_NE(a.distances[2], b.distances[2]);
}

TEST(BotPath, ZeroLengthSegmentGivesTheLaterKey)
{
    auto timeline = with_keys({ pos_key(1, 50, 0), pos_key(2, 50, 0), pos_key(3, 50, 50) });
    BotPath path = build_path(timeline, { 0, 0, 0 });
    EXPECT_LT(path.arc_tables[1][24], 1e-4f);
    // Distance 50 is both the start and the end of the empty second segment. The lookup must give
    // a finite point there, although the segment has no length to divide by.
    expect_point(path.point_at_distance(50), 50, 0, 0);
}

TEST(BotPath, JumpOptions)
{
    auto timeline = with_keys({ pos_key(1, 50, 0), pos_key(2, 100, 0) });
    timeline.pos[0].jump = true;
    timeline.pos[1].jump = true;
    timeline.pos[1].crouch_jump = true;
    BotPath path = build_path(timeline, { 0, 0, 0 });
    // The first entry belongs to the start, which has no key and so no jump. When a key carries
    // both flags, the crouch jump wins.
    EXPECT_EQ(path.jump_options, (std::vector<JumpOption> { JumpOption::None, JumpOption::Jump, JumpOption::CrouchJump }));
    timeline.timed = true;
    // The options are fixed when the path is built, so changing the timed flag takes effect only
    // through a new build.
    path = build_path(timeline, { 0, 0, 0 });
    EXPECT_EQ(path.jump_options, (std::vector<JumpOption> { JumpOption::None, JumpOption::None, JumpOption::None }));
}

TEST(BotPath, WaitsAsTheFollowerSeesThem)
{
    struct Case {
        // At 64 ticks per second 1.004 s is 64.256 ticks and becomes 64, which is 1.0 s. The half
        // second is already 32 whole ticks and passes unchanged.
        double wait;
        double quantized;
    } cases[] = { { 0.09, 0 }, { -1, 0 }, { 0.5, 0.5 }, { 0.11, 0.109375 }, { 61, 60 }, { 1.004, 1.0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wait);
        EXPECT_DOUBLE_EQ(quantize_wait(c.wait, 1.0 / 64), c.quantized);
    }
}

TEST(TrackPosition, HeldAtTheEndsAndBlendedWithTheEarlierFlag)
{
    std::vector<TrackSample> track { { 1, { 0, 0, 0 }, 1 }, { 2, { 10, 0, 0 }, 0 } };
    auto before = track_position_at(track, 0);
    EXPECT_EQ(before.flag, 1);
    expect_point(before.position, 0, 0, 0);
    // A quarter of the way from 1 to 2 gives x = 2.5. The flag can't be blended, so it stays that
    // of the earlier sample until the next one is reached.
    auto mid = track_position_at(track, 1.25);
    expect_point(mid.position, 2.5, 0, 0);
    EXPECT_EQ(mid.flag, 1);
    expect_point(track_position_at(track, 9).position, 10, 0, 0);
}

TEST(Schedule, NoKeysIsTheEmptySchedule)
{
    auto timeline = with_keys({});
    BotPath path = build_path(timeline, { 0, 0, 0 });
    MotionSchedule s = schedule(timeline, path, { 0, 0, 0 }, default_context());
    EXPECT_EQ(s, MotionSchedule {});
    for (double t : { -1.0, 0.0, 2.5 }) {
        auto anchor = locate(s, t);
        ASSERT_TRUE(std::holds_alternative<AfterEnd>(anchor));
        // An empty schedule ends at 0, so the seconds past the end are the time itself, with
        // negative times raised to 0.
        EXPECT_DOUBLE_EQ(std::get<AfterEnd>(anchor).seconds, std::max(t, 0.0));
    }
}

TEST(Schedule, TimedKeysKeepTheirTimesRaisedToThePreviousArrival)
{
    auto timeline = with_keys({ pos_key(2, 100, 0), pos_key(1, 200, 0), pos_key(5, 300, 0) }, true);
    timeline.pos[0].wait = 0.5;
    timeline.pos[2].cut = true;
    timeline.pos[2].wait = 1;
    BotPath path = build_path(timeline, { 0, 0, 0 });
    MotionSchedule s = schedule(timeline, path, { 0, 0, 0 }, default_context());
    // Key 1 is stored at 1, before key 0's arrival at 2, so it is raised to 2. This keeps the
    // arrivals from running backwards.
    EXPECT_EQ(s.arrivals, (std::vector<double> { 0, 2, 2, 5 }));
    // Key 0 waits 0.5 s at the start; key 1 is reached at key 0's arrival; the cut key has no travel time.
    EXPECT_EQ(s.departures, (std::vector<double> { 0.5, 2, 5 }));
    EXPECT_TRUE(std::holds_alternative<Waiting>(locate(s, -1)));
    // A time before the start counts as the beginning of the first wait.
    EXPECT_EQ(std::get<Waiting>(locate(s, -1)), (Waiting { 0, 0 }));
    auto moving = locate(s, 1.25);
    ASSERT_TRUE(std::holds_alternative<Moving>(moving));
    // The first move lasts from 0.5 to 2, so 1.25 is 0.75 / 1.5 = 0.5 of the way.
    EXPECT_NEAR(std::get<Moving>(moving).fraction, 0.5, 1e-9);
    EXPECT_EQ(std::get<AfterEnd>(locate(s, 7)).seconds, 2);
}

TEST(Schedule, ZeroLengthSegmentLocatesAsMovingAtTheEnd)
{
    MotionSchedule s;
    s.arrivals = { 0, 1, 2 };
    s.departures = { 0, 1 };
    s.key_distances = { 0, 100, 100 };
    // The distance stands still at 100 from second 1 to 2, so a fraction taken from distances
    // would be 0 / 0. The answer expected is segment 1 at its end.
    s.profile = { { 0, 0 }, { 1, 100 }, { 1, 100 }, { 2, 100 } };
    auto anchor = locate(s, 1.5);
    ASSERT_TRUE(std::holds_alternative<Moving>(anchor));
    EXPECT_EQ(std::get<Moving>(anchor), (Moving { 1, 1 }));
    // Within 1e-9 of a departure the bot counts as leaving, of an arrival as still moving.
    EXPECT_TRUE(std::holds_alternative<Moving>(locate(s, 1 - 1e-10)));
    EXPECT_TRUE(std::holds_alternative<Moving>(locate(s, 2 + 1e-10)));
    EXPECT_TRUE(std::holds_alternative<AfterEnd>(locate(s, 2.1)));
}

TEST(Schedule, ModelScheduleRunsTheBotAndTheWarpMeetsTheStoredTimes)
{
    auto timeline = with_keys({ pos_key(0, 250, 0), pos_key(0, 250, 250) });
    // A key's wait is spent before the bot sets off towards it, so this one shows up at index 1,
    // between arriving at key 0 and leaving for key 1.
    timeline.pos[1].wait = 1;
    BotPath path = build_path(timeline, { 0, 0, 0 });
    MotionSchedule model = compute_model_schedule(timeline, path, { 0, 0, 0 }, default_context());
    ASSERT_EQ(model.arrivals.size(), 3u);
    // 250 units at up to 215 units per second take more than a second and well under two.
    EXPECT_GT(model.arrivals[1], 250.0 / 215);
    EXPECT_LT(model.arrivals[1], 2);
    EXPECT_NEAR(model.departures[1] - model.arrivals[1], 1, 1.0 / 64 + 1e-9);
    EXPECT_TRUE(model.incidents.empty());

    // Only the stored times change, not the positions, so the path built above still fits.
    timeline.pos[0].t = 3;
    timeline.pos[1].t = 7;
    MotionSchedule warped = schedule(timeline, path, { 0, 0, 0 }, default_context());
    EXPECT_DOUBLE_EQ(warped.arrivals[1], 3);
    EXPECT_DOUBLE_EQ(warped.arrivals[2], 7);
    // The wait keeps its length of one second after the moved arrival, 3 + 1 = 4; only the travel
    // is stretched to meet the 7.
    EXPECT_NEAR(warped.departures[1], 4, 1.0 / 64 + 1e-9);
    EXPECT_NEAR(profile_distance(warped.profile, 3), model.key_distances[1], 1e-6);

    // Stored times equal to the model's arrivals warp nothing.
    timeline.pos[0].t = model.arrivals[1];
    timeline.pos[1].t = model.arrivals[2];
    MotionSchedule same = schedule(timeline, path, { 0, 0, 0 }, default_context());
    // Compared exactly, so a warp between equal times must return its input without rounding
    // drift.
    EXPECT_EQ(same.arrivals, model.arrivals);
    EXPECT_EQ(same.departures, model.departures);
}

TEST(Schedule, TheFollowerWaitsWholeTicksWithinBounds)
{
    auto model_with_wait = [](std::optional<double> wait) {
        auto timeline = with_keys({ pos_key(0, 250, 0), pos_key(0, 250, 250) });
        timeline.pos[1].wait = wait;
        BotPath path = build_path(timeline, { 0, 0, 0 });
        return compute_model_schedule(timeline, path, { 0, 0, 0 }, default_context());
    };
    const MotionSchedule none = model_with_wait(std::nullopt);
    // Under a tenth of a second a wait vanishes; over a minute it stops at a minute.
    EXPECT_EQ(model_with_wait(0.05).departures, none.departures);
    const MotionSchedule long_wait = model_with_wait(75);
    EXPECT_NEAR(long_wait.departures[1] - long_wait.arrivals[1], 60, 1.0 / 64 + 1e-9);
}

TEST(Schedule, WarpAppliesLinearlyAndShiftsPastTheEnd)
{
    MotionSchedule m;
    m.arrivals = { 0, 2 };
    m.departures = { 0.5 };
    TimeWarp warp = TimeWarp::to_key_times(m, { 4 });
    // The departure at 0.5 follows an arrival that did not move, so it stays put and the whole
    // stretch falls on the travel from 0.5 to 2, which becomes 0.5 to 4.
    EXPECT_EQ(warp.model, (std::vector<double> { 0, 0.5, 2 }));
    EXPECT_EQ(warp.warped, (std::vector<double> { 0, 0.5, 4 }));
    EXPECT_DOUBLE_EQ(warp.apply(-1), -1);
    // Halfway through the travel: 0.5 + 0.5 * 3.5 = 2.25. Past the last pair the offset 4 - 2 is
    // kept, so 3 becomes 5.
    EXPECT_DOUBLE_EQ(warp.apply(1.25), 2.25);
    EXPECT_DOUBLE_EQ(warp.apply(3), 5);
}

TEST(Schedule, CacheAnswersEqualRequestsAndDropsTheOldest)
{
    auto timeline = with_keys({ pos_key(0, 80, 0) });
    BotPath path = build_path(timeline, { 0, 0, 0 });
    auto context = default_context();
    auto first = model_schedule(timeline, path, { 0, 0, 0 }, context);
    // The counter covers the whole process and other tests raise it too, so only differences from
    // a reading taken just before mean anything.
    std::size_t before = model_schedules_computed();
    EXPECT_EQ(model_schedule(timeline, path, { 0, 0, 0 }, context), first);
    EXPECT_EQ(model_schedules_computed(), before);
    // Sixteen different requests, with keys at 81 to 96, are enough to push out the first one,
    // which then has to be computed again.
    for (int i = 1; i <= 16; ++i) {
        auto other = with_keys({ pos_key(0, 80 + i, 0) });
        model_schedule(other, build_path(other, { 0, 0, 0 }), { 0, 0, 0 }, context);
    }
    before = model_schedules_computed();
    EXPECT_EQ(model_schedule(timeline, path, { 0, 0, 0 }, context), first);
    EXPECT_EQ(model_schedules_computed(), before + 1);

    arena::testing::BoxWorld floor { 0.0, {} };
    auto world = floor.world();
    MovementContext in_world { &world, default_profile() };
    model_schedule(timeline, path, { 0, 0, 0 }, in_world);
    before = model_schedules_computed();
    model_schedule(timeline, path, { 0, 0, 0 }, in_world);
    // A request with a world is computed anew even when it repeats the one before; only those
    // without a world are answered from the cache.
    EXPECT_EQ(model_schedules_computed(), before + 1);
}

TEST(Schedule, AWallOnTheWayIsReportedAsStuck)
{
    // The wall stands from x = 100 to 120 across the straight way to 250 and is 200 high, so the
    // bot can neither pass nor step over it.
    arena::testing::BoxWorld world_boxes { 0.0, { { { 100, -200, 0 }, { 120, 200, 200 } } } };
    auto world = world_boxes.world();
    MovementContext context { &world, default_profile() };
    auto timeline = with_keys({ pos_key(0, 250, 0) });
    BotPath path = build_path(timeline, { 0, 0, 0 });
    MotionSchedule s = compute_model_schedule(timeline, path, { 0, 0, 0 }, context);
    ASSERT_EQ(s.incidents.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<StuckIncident>(s.incidents[0]));
    EXPECT_EQ(std::get<StuckIncident>(s.incidents[0]).key, 0u);
}

TEST(Jumps, AJumpOntoABoxWorksAndOneTooHighFails)
{
    arena::testing::BoxWorld low { 0.0, { { { 150, -100, 0 }, { 300, 100, 30 } } } };
    auto world = low.world();
    MovementContext context { &world, default_profile() };
    auto timeline = with_keys({ pos_key(0, 200, 0, 30) });
    timeline.pos[0].jump = true;
    auto results = jumps(timeline, { 0, 0, 0 }, context);
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<JumpWorks>(results[0]));
    EXPECT_GT(std::get<JumpWorks>(results[0]).run_up, 0);

    arena::testing::BoxWorld high { 0.0, { { { 150, -100, 0 }, { 300, 100, 120 } } } };
    // The context holds a pointer to this variable, so assigning to it swaps the box under the
    // same context.
    world = high.world();
    timeline.pos[0].v.z = 120;
    results = jumps(timeline, { 0, 0, 0 }, context);
    EXPECT_TRUE(std::holds_alternative<sim::jump::JumpError>(results[0]));
}

} // namespace
