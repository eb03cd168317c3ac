/*
 * Plays motions into tracks of frames and checks how they start, how long they last and where they
 * end. Motions come from expanding a recipe or are put together step by step, then go through
 * motion_track with an optional world, random source, roll and throw filter. Several tests compare
 * against an idle track or a plain one, because the simulator adds settling frames of its own and
 * absolute counts would be brittle.
 */
#include "sim/recipes/motion_track.h"

#include "sim/recipes/recipes.h"
#include "arena-format/tests/box_world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace sim::recipes;
using sim::compile::BotStart;

// At the origin, so a recipe's target coordinates are also its offsets from the bot.
BotStart bot_at(double z = 0, double yaw = 30)
{
    BotStart start;
    start.weapon = "weapon_ak47";
    start.position = { 0, 0, z };
    start.yaw = yaw;
    return start;
}

// The expansion is dereferenced unchecked, so x must be a target the Wide recipe accepts.
arena::Motion wide_to(double x)
{
    arena::Recipe recipe;
    recipe.kind = RecipeKind::Wide;
    recipe.to = arena::V3 { x, 0, 0 };
    auto out = expand_recipe(bot_at(), recipe, nullptr);
    return out->motion;
}

TEST(MotionTrack, WackamoleSettlesBeforeStandingUp)
{
    arena::Recipe recipe;
    recipe.kind = RecipeKind::Wackamole;
    auto motion = expand_recipe(bot_at(), recipe, nullptr)->motion;
    EXPECT_TRUE(starts_settling(motion));
    auto track = motion_track(bot_at(), motion, nullptr, nullptr, nullptr, keep_all);
    ASSERT_TRUE(track);
    // Must stop the test on failure, since frame 15 is read below.
    ASSERT_GT(track->frames.size(), 17u);
    EXPECT_TRUE(track->frames[0].d);
    EXPECT_TRUE(track->frames[15].d);
    EXPECT_FALSE(track->frames.back().d);
}

TEST(MotionTrack, CrouchAfterAMoveIsNoCrouchedStart)
{
    auto motion = wide_to(100);
    arena::PoseStep crouch;
    crouch.crouch = true;
    motion.steps.push_back(arena::Step { crouch });
    // The crouch comes after the move's steps; only how the motion begins decides whether it
    // starts settling.
    EXPECT_FALSE(starts_settling(motion));
    auto track = motion_track(bot_at(), motion, nullptr, nullptr, nullptr, keep_all);
    ASSERT_TRUE(track);
    EXPECT_FALSE(track->frames[0].d);
}

TEST(MotionTrack, NoLookKeepsTheBotsYawAndTheTrackRunsOut)
{
    arena::Motion motion;
    arena::WaitStep wait;
    wait.s = { 1, 1 };
    motion.steps = { arena::Step { wait } };
    auto track = motion_track(bot_at(0, 30), motion, nullptr, nullptr, nullptr, keep_all);
    // An empty motion still yields frames, and this baseline takes them out of the count below.
    auto idle = motion_track(bot_at(0, 30), arena::Motion {}, nullptr, nullptr, nullptr, keep_all);
    ASSERT_TRUE(track);
    ASSERT_TRUE(idle);
    // The wait adds its 32 frames to whatever the simulator settles for.
    EXPECT_EQ(track->frames.size(), idle->frames.size() + 32);
    EXPECT_FLOAT_EQ(track->frames[0].yaw, 30);

    auto wide = motion_track(bot_at(), wide_to(300), nullptr, nullptr, nullptr, keep_all);
    ASSERT_TRUE(wide);
    EXPECT_NEAR(wide->frames.back().x, 300, 2);
}

TEST(MotionTrack, ARollIsNeverFaster)
{
    auto motion = wide_to(400);
    // Each call starts a new random source from the same seed, so the speed is the only difference
    // between the runs.
    auto time_to_end = [&](double speed) {
        BotRandom random { 1 };
        BotRoll roll;
        roll.speed = speed;
        auto track = motion_track(bot_at(), motion, nullptr, &random, &roll, keep_all);
        return track->frames.size();
    };
    auto plain = motion_track(bot_at(), motion, nullptr, nullptr, nullptr, keep_all)->frames.size();
    // A speed above 1 gives no shorter track: 1.2 takes exactly as many frames as no roll at all,
    // while 0.8 takes more.
    EXPECT_EQ(time_to_end(1.2), plain);
    EXPECT_GT(time_to_end(0.8), plain);
}

TEST(MotionTrack, StartHeightOnTheGroundOnlyWhenNear)
{
    arena::testing::BoxWorld floor { 0.0, {} };
    auto world = floor.world();
    arena::Motion motion;
    motion.steps = { arena::Step { arena::OnSightMode::Fight } };
    // A start 60 above the floor is too far to be snapped down and the first frame stays above 50.
    // From 40 the bot begins on the floor itself.
    auto high = motion_track(bot_at(60), motion, &world, nullptr, nullptr, keep_all);
    ASSERT_TRUE(high);
    EXPECT_GT(high->frames[0].z, 50);
    auto low = motion_track(bot_at(40), motion, &world, nullptr, nullptr, keep_all);
    ASSERT_TRUE(low);
    EXPECT_NEAR(low->frames[0].z, 0, 0.1);
}

TEST(MotionTrack, SameSeedSameTrack)
{
    arena::Recipe recipe;
    recipe.kind = RecipeKind::Jiggle;
    recipe.to = arena::V3 { 120, 40, 0 };
    auto motion = expand_recipe(bot_at(), recipe, nullptr)->motion;
    // The random source and the roll are rebuilt inside each run. Sharing one source would let the
    // first run advance it and the second draw other numbers.
    auto run = [&] {
        BotRandom random { 99 };
        BotRoll roll;
        roll.offset = { 3, -4, 0 };
        roll.speed = 0.9;
        return motion_track(bot_at(), motion, nullptr, &random, &roll, keep_all);
    };
    auto a = run();
    auto b = run();
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_EQ(a->frames, b->frames);
}

TEST(MotionTrack, ThrowFilterDropsThrows)
{
    arena::Motion motion;
    arena::Throw thrown;
    thrown.item = "weapon_flashbang";
    arena::ThrowRelease release;
    release.velocity = { 100, 0, 100 };
    thrown.release = release;
    arena::ThrowAim aim;
    aim.yaw = 120;
    aim.pitch = -20;
    thrown.aim = aim;
    motion.steps = { arena::Step { thrown } };
    auto kept = motion_track(bot_at(), motion, nullptr, nullptr, nullptr, keep_all);
    // The filter refuses every throw, and the track then equals the idle one: a dropped throw
    // leaves neither time nor view changes behind.
    auto dropped = motion_track(bot_at(), motion, nullptr, nullptr, nullptr, [](const arena::Throw&) { return false; });
    auto idle = motion_track(bot_at(), arena::Motion {}, nullptr, nullptr, nullptr, keep_all);
    ASSERT_TRUE(dropped);
    ASSERT_TRUE(kept);
    EXPECT_EQ(dropped->frames, idle->frames);
    // Guards the comparison above, which would also pass if a throw never changed any frame.
    EXPECT_NE(kept->frames, dropped->frames);
}

TEST(MotionTrack, AMotionThatUnrollsPastTheLimitIsRefusedUnbuilt)
{
    // 50 x 50 x 50 turns in place: no time passes, so only the count can stop it.
    arena::Step step { arena::LookStep {} };
    // Each pass wraps the previous step in another repeat of 50, so the turns grow from 50 to
    // 2,500 to 125,000.
    for (int i = 0; i < 3; ++i) {
        arena::RepeatStep repeat;
        repeat.count = arena::NumRange { 50, 50 };
        repeat.steps = { step };
        step = arena::Step { repeat };
    }
    arena::Motion motion;
    motion.steps = { step };
    // Refused both without a random source, where counts take their midpoint, and with one below.
    // A range of 50 to 50 gives 50 either way.
    EXPECT_FALSE(motion_track(bot_at(), motion, nullptr, nullptr, nullptr, keep_all));
    BotRandom random { 7 };
    BotRoll roll;
    EXPECT_FALSE(motion_track(bot_at(), motion, nullptr, &random, &roll, keep_all));
    // One level less fits.
    motion.steps = std::get<arena::RepeatStep>(step.body).steps;
    // Taking off the outer repeat leaves 50 x 50 = 2,500 turns, so the limit lies between that and
    // 125,000.
    EXPECT_TRUE(motion_track(bot_at(), motion, nullptr, nullptr, nullptr, keep_all));

    // A Count of a billion: drawn it plays 50 times; its midpoint asks for a billion, past the limit.
    arena::RepeatStep billion;
    billion.count = arena::NumRange { 1e9, 1e9 };
    billion.steps = { arena::Step { arena::LookStep {} } };
    motion.steps = { arena::Step { billion } };
    EXPECT_TRUE(motion_track(bot_at(), motion, nullptr, &random, &roll, keep_all));
    EXPECT_FALSE(motion_track(bot_at(), motion, nullptr, nullptr, nullptr, keep_all));
}

} // namespace
