/*
 * Checks how a timeline is turned into recorded frames, 32 a second with one at time 0, so frame j
 * shows time j / 32. Most tests pass a ground lookup and take the path's own heights, while the
 * world tests let a simulated bot walk over boxes. Together they fix the length of the result and
 * its upper limit, the turning rules with and without yaw keys, and when flag keys take effect.
 * The final tests cover sampling between timed points and building a text key.
 */
#include "sim/timeline/frames.h"

#include "arena-format/tests/box_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>

namespace {

using namespace sim::timeline;

arena::PosKey pos_key(double t, double x, double y, double z = 0)
{
    arena::PosKey key;
    key.t = t;
    key.v = { x, y, z };
    return key;
}

arena::YawKey yaw_key(double t, double v)
{
    arena::YawKey key;
    key.t = t;
    key.v = v;
    return key;
}

// Finds no floor at any point, so these tests need no world.
const GroundFunction no_ground = [](const Point3&) { return std::optional<float> {}; };

TEST(TimelineFrames, LengthIsTheLastKeyPlusAPositiveHold)
{
    BotTimeline timeline = new_timeline();
    timeline.pos = { pos_key(0, 0, 0) };
    EXPECT_EQ(timeline_frames(timeline, { 0, 0, 0 }, 0, no_ground).size(), 1u);
    timeline.hold = -3;
    EXPECT_EQ(timeline_frames(timeline, { 0, 0, 0 }, 0, no_ground).size(), 1u);
    timeline.hold = 1;
    // One second of hold adds 32 frames to the one at 0. The negative hold above counts as none
    // and does not shorten the result.
    EXPECT_EQ(timeline_frames(timeline, { 0, 0, 0 }, 0, no_ground).size(), 33u);
    timeline.hold = 0;
    timeline.fire.push_back(arena::EvKey { 60, {} });
    // Keys on any track can set the length, not just position keys: a fire key at 60 gives 60 * 32
    // + 1 frames.
    EXPECT_EQ(timeline_frames(timeline, { 0, 0, 0 }, 0, no_ground).size(), 1921u);
}

TEST(TimelineFrames, NoMoreFramesThanThePlannersLimit)
{
    BotTimeline timeline = new_timeline();
    timeline.pos = { pos_key(0, 0, 0) };
    // 300 s at 32 frames a second, and the frame at 0.
    timeline.hold = 1e9;
    EXPECT_EQ(timeline_frames(timeline, { 0, 0, 0 }, 0, no_ground).size(), 9601u);
    timeline.hold = 0;
    timeline.timed = true;
    // The limit must hold for a late key as well as for a long hold.
    timeline.yaw = { yaw_key(1e12, 90) };
    EXPECT_EQ(timeline_frames(timeline, { 0, 0, 0 }, 0, no_ground).size(), 9601u);
}

TEST(TimelineFrames, WithoutYawKeysTheBotTurnsTowardsItsTravel)
{
    BotTimeline timeline = new_timeline();
    timeline.timed = true;
    timeline.pos = { pos_key(1, 0, 0), pos_key(3, 0, 400) };
    auto frames = timeline_frames(timeline, { 0, 0, 0 }, 0, no_ground);
    // Standing until 1 s: the start yaw.
    EXPECT_EQ(frames[16].yaw, 0);
    for (std::size_t j = 1; j < frames.size(); ++j)
        EXPECT_LE(std::abs(short_way(frames[j - 1].yaw, frames[j].yaw)), 22.5 + 1e-4);
    // Frame 64 is at 2 s, halfway through the move, when the turn has long been finished.
    EXPECT_NEAR(frames[64].yaw, 90, 1e-4);
}

TEST(TimelineFrames, UntimedYawKeysTurnAtElevenDegreesAFrame)
{
    BotTimeline timeline = new_timeline();
    timeline.yaw = { yaw_key(1, 180) };
    timeline.hold = 1;
    auto frames = timeline_frames(timeline, { 0, 0, 0 }, 0, no_ground);
    // Untimed, a yaw key marks when the turn begins: nothing moves until frame 32. Frame 46 is the
    // fifteenth step, at 168.75 degrees, and 180 comes out as -180, so the turn runs through
    // negative angles.
    EXPECT_EQ(frames[31].yaw, 0);
    EXPECT_FLOAT_EQ(frames[32].yaw, -11.25f);
    EXPECT_FLOAT_EQ(std::abs(frames[46].yaw), 180.0f - 11.25f);
    // Sixteen frames of turning reach it.
    EXPECT_FLOAT_EQ(frames[47].yaw, -180.0f);
    EXPECT_FLOAT_EQ(frames[60].yaw, -180.0f);

    // Timed, the same key marks when the turn ends: the yaw blends from the start yaw at 0, is
    // halfway at frame 16 and arrives at frame 32.
    timeline.timed = true;
    frames = timeline_frames(timeline, { 0, 0, 0 }, 0, no_ground);
    EXPECT_FLOAT_EQ(frames[16].yaw, -90.0f);
    EXPECT_FLOAT_EQ(frames[32].yaw, -180.0f);
}

TEST(TimelineFrames, FlagsAndPitchAtTheirKeys)
{
    BotTimeline timeline = new_timeline();
    timeline.crouch = { arena::BoolKey { 0.5, true, {} } };
    timeline.air = { arena::BoolKey { 0.25, true, {} }, arena::BoolKey { 0.75, false, {} } };
    timeline.on_sight = { arena::OnSightKey { 1, arena::OnSightMode::Ignore, {} } };
    timeline.pitch = { arena::NumKey { 1, 20, {} } };
    timeline.walk = { arena::BoolKey { 0.25, true, {} }, arena::BoolKey { 0.75, false, {} } };
    auto frames = timeline_frames(timeline, { 0, 0, 0 }, 0, no_ground);
    // The latest keys are at 1 s, hence 33 frames. Keys at 0.25, 0.5 and 0.75 fall exactly on
    // frames 8, 16 and 24, so each check can compare a frame with its neighbour.
    ASSERT_EQ(frames.size(), 33u);
    EXPECT_FALSE(frames[15].d);
    // A key exactly at the frame's time is in force.
    EXPECT_TRUE(frames[16].d);
    EXPECT_TRUE(frames[8].a);
    EXPECT_FALSE(frames[24].a);
    EXPECT_FALSE(frames[7].walk);
    EXPECT_TRUE(frames[8].walk);
    EXPECT_TRUE(frames[23].walk);
    EXPECT_FALSE(frames[24].walk);
    EXPECT_FALSE(frames[31].i);
    EXPECT_TRUE(frames[32].i);
    // Pitch blends instead of switching: halfway to the key at 1 s it is half of 20.
    EXPECT_FLOAT_EQ(frames[16].pitch, 10);
}

TEST(TimelineFrames, InAWorldAKeyFarOutIsFollowedOnlyAsFarAsARunReaches)
{
    arena::testing::BoxWorld floor { 0.0, {} };
    auto world = floor.world();
    // The context is given the address of world, so world has to stay alive for as long as the
    // context is used.
    MovementContext context { &world, default_profile() };
    BotTimeline timeline = new_timeline();
    // The path the follower walks has a point every 4 units; out to 1e12 that would be 2.5e11 of them.
    timeline.pos = { pos_key(3, 1e12, 0, 0) };
    auto frames = timeline_frames_in_world(timeline, { 0, 0, 0 }, 0, context);
    ASSERT_FALSE(frames.empty());
    EXPECT_LE(frames.size(), 9601u);
    // The limit alone would also pass for a bot that never set off, so real travel is required
    // too.
    EXPECT_GT(frames.back().x, 1000);
    // Running on a level floor the bot never leaves the ground.
    EXPECT_EQ(std::count_if(frames.begin(), frames.end(), [](const RecordedFrame& f) { return f.a; }), 0);
}

TEST(TimelineFrames, InAWorldAKeyPastTheFloatRangeEndsTheWalkThere)
{
    arena::testing::BoxWorld floor { 0.0, {} };
    auto world = floor.world();
    MovementContext context { &world, default_profile() };
    // The path's points are floats: out there a segment's length is infinite and its sampled distances NaN, which
    // no reach ever stopped.
    for (double x : { 1e30, -1e30, 1e39, 1e300 }) {
        SCOPED_TRACE(x);
        BotTimeline timeline = new_timeline();
        // An ordinary first leg comes before the extreme one, so the walk is already under way
        // when it gets there.
        timeline.pos = { pos_key(1, 100, 0, 0), pos_key(3, x, 0, 0) };
        auto frames = timeline_frames_in_world(timeline, { 0, 0, 0 }, 0, context);
        EXPECT_LE(frames.size(), 9601u);
    }
}

TEST(TimelineFrames, InAWorldTheBotClimbsAStepAndStillMeetsItsKeyTimes)
{
    // A box 12 units high starts at x = 100, across the straight line to the key at x = 300.
    arena::testing::BoxWorld steps { 0.0, { { { 100, -100, 0 }, { 400, 100, 12 } } } };
    auto world = steps.world();
    MovementContext context { &world, default_profile() };
    BotTimeline timeline = new_timeline();
    timeline.pos = { pos_key(3, 300, 0, 12) };
    auto frames = timeline_frames_in_world(timeline, { 0, 0, 0 }, 0, context);
    // Climbing must not delay the arrival: 3 * 32 + 1 frames, with the last one at the key.
    ASSERT_EQ(frames.size(), 97u);
    EXPECT_NEAR(frames.back().x, 300, 2);
    EXPECT_NEAR(frames.back().z, 12, 0.5);
    EXPECT_NEAR(frames[0].z, 0, 0.5);
    // Without a world the path's own heights are taken.
    auto flat = timeline_frames_in_world(timeline, { 0, 0, 0 }, 0, default_context());
    // Frame 48 is halfway in time, so the height is about half of 12. The simulated bot would have
    // to be either on the floor or up on the box.
    EXPECT_NEAR(flat[48].z, 6, 3);
}

TEST(TimelineFrames, SameFramesOnTwoRuns)
{
    BotTimeline timeline = new_timeline();
    timeline.pos = { pos_key(2, 200, 0), pos_key(4, 200, 200), pos_key(5, 0, 250) };
    // Smoothing, a wait, gait changes and turns are all mixed in, so that a difference in any of
    // them would show up.
    timeline.pos[0].smooth = true;
    timeline.pos[1].wait = 0.5;
    timeline.walk = { arena::BoolKey { 3, true, {} } };
    timeline.crouch = { arena::BoolKey { 4.5, true, {} } };
    timeline.yaw = { yaw_key(1, 90), yaw_key(3, -45) };
    // Separate threads keep separate schedule caches, so both runs simulate.
    std::vector<RecordedFrame> a;
    std::vector<RecordedFrame> b;
    // Each thread is joined before the next one starts, so the runs never overlap and both vectors
    // are complete when compared.
    std::thread([&] { a = timeline_frames(timeline, { 0, 0, 0 }, 0, no_ground); }).join();
    std::thread([&] { b = timeline_frames(timeline, { 0, 0, 0 }, 0, no_ground); }).join();
    ASSERT_EQ(a.size(), 161u);
    EXPECT_EQ(a, b);
}

TEST(TimedPoints, SampledBetweenAndHeldAtTheEnds)
{
    // No points at all gives the default sample.
    EXPECT_EQ(sample_timed_points({}, 1), TimedPointSample {});
    std::vector<TimedPoint> points { { 1, 0, 0, 10 }, { 3, 10, 20, 30 } };
    // A point is a time followed by three coordinates. Time 2 is halfway between 1 and 3, so each
    // coordinate is halfway too.
    EXPECT_EQ(sample_timed_points(points, 0), (TimedPointSample { 0, 0, 10 }));
    EXPECT_EQ(sample_timed_points(points, 2), (TimedPointSample { 5, 10, 20 }));
    EXPECT_EQ(sample_timed_points(points, 5), (TimedPointSample { 10, 20, 30 }));
    std::vector<TimedPoint> same_time { { 1, 0, 0, 0 }, { 1, 4, 4, 4 } };
    // With two points at the same time the later one in the list wins, and the zero gap between
    // them must not spoil the result.
    EXPECT_EQ(sample_timed_points(same_time, 1), (TimedPointSample { 4, 4, 4 }));
}

TEST(StrKeys, TimeAndTextOnly)
{
    auto key = str_key(2, "weapon_awp");
    EXPECT_EQ(key.t, 2);
    EXPECT_EQ(key.v, "weapon_awp");
}

} // namespace
