#include "sim/run/player_path.h"
#include "sim/run/run.h"

#include "arena-format/tests/json_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using sim::run::PathSample;
using sim::run::SampledPath;

SampledPath two_samples()
{
    return SampledPath{{{0, 0, 0, 350, 10, false}, {10, 20, 30, 10, 20, true}}, 2};
}

TEST(SamplePath, BetweenBeforeAndAfter)
{
    auto path = two_samples();
    auto s = sim::run::sample_path(path, 0.25);
    EXPECT_FLOAT_EQ(s.x, 5);
    EXPECT_FLOAT_EQ(s.y, 10);
    EXPECT_FLOAT_EQ(s.z, 15);
    // The yaw turns the short way (350 to 10 through 360) and is not wrapped back.
    EXPECT_FLOAT_EQ(s.yaw, 360);
    EXPECT_FLOAT_EQ(s.pitch, 15);
    // At exactly half way the later sample's crouch holds.
    EXPECT_TRUE(s.crouched);
    EXPECT_FALSE(sim::run::sample_path(path, 0.2).crouched);
    EXPECT_EQ(sim::run::sample_path(path, -3), path.samples[0]);
    EXPECT_EQ(sim::run::sample_path(path, std::nan("")), path.samples[0]);
    EXPECT_EQ(sim::run::sample_path(path, std::numeric_limits<double>::infinity()), path.samples[0]);
    EXPECT_EQ(sim::run::sample_path(path, 1e300), path.samples[1]);
}

TEST(PathFromRecording, FramesAndRates)
{
    arena::FramesJson recording;
    recording.rate = 32;
    EXPECT_EQ(sim::run::path_from_recording(recording).error(), "the recording has no frames");
    arena::Frame frame;
    frame.x = 1;
    frame.w = 90;
    frame.p = -5;
    frame.d = true;
    recording.frames = {frame, arena::Frame{}};
    auto path = sim::run::path_from_recording(recording);
    ASSERT_TRUE(path);
    EXPECT_EQ(path->samples[0], (PathSample{1, 0, 0, 90, -5, true}));
    EXPECT_FALSE(path->samples[1].crouched);
    for (double rate : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        recording.rate = rate;
        EXPECT_TRUE(sim::run::path_from_recording(recording).error().ends_with(" is not a rate"));
    }
    // The rate is written as plain decimals, as the clear's Seconds is beside it: never with an exponent.
    struct Case {
        double rate;
        const char* text;
    };
    for (const Case& c : {Case{-2.5, "-2.5"}, Case{-1e21, "-1000000000000000000000"}, Case{-1e-7, "-0.0000001"},
                          Case{0, "0"}, Case{-std::numeric_limits<double>::infinity(), "-inf"}}) {
        recording.rate = c.rate;
        EXPECT_EQ(sim::run::path_from_recording(recording).error(),
                  std::string("the recording's rate ") + c.text + " is not a rate");
    }
}

TEST(PlayerEye, TheCrouchHeightMovesOverATenthOfASecond)
{
    SampledPath path{{{0, 0, 0, 0, 0, false}, {0, 0, 0, 0, 0, false}, {0, 0, 0, 0, 0, true}, {0, 0, 0, 0, 0, true}}, 10};
    // Sample 2 stands for the times from 0.15 s on: at 0.2 s half of the last 0.1 s was crouched.
    EXPECT_NEAR(sim::run::player_eye(path, 0.2)[2], 55, 1e-3);
    EXPECT_NEAR(sim::run::player_eye(path, 0.05)[2], 64, 1e-3);
    EXPECT_NEAR(sim::run::player_eye(path, 1.0)[2], 46, 1e-3);
}

TEST(PlayerPath, ARunFollowsItAcrossAFailWall)
{
    std::string text = R"({"Id":"a","Map":"de_test","Name":"n","Format":2,"Rules":{"Win":{"When":"Survive","N":30}},)"
                       R"("Walls":[{"Id":"w","From":{"X":100,"Y":-50,"Z":0},"To":{"X":100,"Y":50,"Z":0}}]})";
    // Walking along +x at 64 units a second from x = 0: the wall at x = 100 is crossed 1.5625 s into the drill.
    SampledPath path{{{0, 0, 0, 0, 0, false}, {64, 0, 0, 0, 0, false}, {128, 0, 0, 0, 0, false}}, 1};
    auto run = sim::run::compile_run(arena_test::json(text), 1, sim::run::DifficultyChoice::Easy, 0, false, path);
    ASSERT_TRUE(run);
    EXPECT_EQ(sim::run::player_feet(*run, 0), (std::array<float, 3>{0, 0, 0}));
    run->target_time = 5;
    sim::run::step_run(*run);
    ASSERT_TRUE(run->state.world.end);
    EXPECT_EQ(run->state.world.end->cause, "FailWall");
    EXPECT_EQ(run->state.world.end->time, 1.578125);
}

} // namespace
