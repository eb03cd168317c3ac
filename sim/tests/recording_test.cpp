/*
 * Checks how a recording is read from JSON, built from a list of frames, and sampled at a time in
 * seconds. Sampling blends the two frames around that time. Results are compared exactly, so a new
 * case needs values that a float holds without rounding.
 */
#include "sim/timeline/recording.h"

#include "arena-format/tests/json_value.h"

#include <gtest/gtest.h>

namespace {

using namespace sim::timeline;
using arena_test::json;

TEST(Recording, RateDefaultsToThirtyTwoAndIsAtLeastOne)
{
    struct Case {
        const char* text;
        double rate;
    };
    // A string is not taken as a number, so "64" leaves the default of 32.
    const Case cases[] = {
        { R"({"Frames": []})", 32 },
        { R"({"Rate": 0.5, "Frames": []})", 1 },
        { R"({"Rate": "64", "Frames": []})", 32 },
        { R"({"Rate": 64})", 64 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(recording_from_json(json(c.text)).rate, c.rate);
    }
    // At the raised rate, 0.5 s is frame 0.5, half way from 0 to 10. A rate left at 0.5 would make
    // it frame 0.25 and give 2.5.
    auto half = recording_from_json(json(R"({"Rate": 0.5, "Frames": [{"x": 0}, {"x": 10}]})"));
    EXPECT_EQ(sample_recording(half, 0.5)->x, 5.0f) << "sampled at one frame per second";
}

TEST(Recording, FramesReadNumbersAndStrictFlags)
{
    auto recording = recording_from_json(json(R"({"Frames": [
        {"x": "1", "d": 1, "a": "yes"},
        {"x": 1, "y": 2, "z": 3, "p": -4, "w": 90, "d": false, "a": true, "i": 0.5},
        7
    ]})"));
    ASSERT_EQ(recording.frames.size(), 3u);
    EXPECT_EQ(recording.frames[0], (RecordedFrame { .d = true }));
    EXPECT_EQ(recording.frames[1], (RecordedFrame { 1, 2, 3, -4, 90, false, true, true }));
    EXPECT_EQ(recording.frames[2], RecordedFrame {});
    EXPECT_TRUE(recording_from_json(json(R"({"Frames": {}})")).frames.empty());
    EXPECT_FALSE(sample_recording(recording_from_json(json("{}")), 0).has_value());
}

TEST(Recording, DistancesAreHorizontal)
{
    auto recording = build_recording({ { 0, 0, 0 }, { 3, 4, 0 }, { 3, 4, 50 }, { 3, 10, 50 } }, 32);
    // A running total: 5 for the 3-4-5 step, nothing for the climb of 50, then 6 along y makes 11.
    EXPECT_EQ(recording.distance, (std::vector<float> { 0, 5, 5, 11 }));
}

TEST(Recording, SamplesHoldAtBothEndsAndTurnTheShortWay)
{
    struct Case {
        const char* name;
        float yaw0;
        float yaw1;
        double seconds;
        // Yaw comes before pitch here, the reverse of the frames built below.
        RecordingSample expected;
    };
    // Two frames one second apart, from (0, 0, 0) pitch 0 to (10, 0, 20) pitch 10.
    const Case cases[] = {
        { "BeforeTheStart", 0, 90, -1, { 0, 0, 0, 0, 0, 0 } },
        { "PastTheEnd", 0, 90, 5, { 10, 0, 20, 90, 10, 10 } },
        { "HalfWay", 0, 90, 0.5, { 5, 0, 10, 45, 5, 5 } },
        { "AcrossZeroUpwards", 350, 10, 0.5, { 5, 0, 10, 360, 5, 5 } },
        { "AcrossZeroDownwards", 10, 350, 0.5, { 5, 0, 10, 0, 5, 5 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto recording = build_recording({ { 0, 0, 0, 0, c.yaw0 }, { 10, 0, 20, 10, c.yaw1 } }, 1);
        // Yaw is not wrapped: 350 to 10 turns by +20 and reads 360 half way, 10 to 350 turns by
        // -20 and reads 0.
        EXPECT_EQ(sample_recording(recording, c.seconds), c.expected);
    }
}

TEST(Recording, OneFrameIsHeldAtEveryTime)
{
    auto recording = build_recording({ { 1, 2, 3, 4, 5 } }, 32);
    for (double t : { -1.0, 0.0, 0.7, 100.0 }) {
        SCOPED_TRACE(t);
        EXPECT_EQ(sample_recording(recording, t), (RecordingSample { 1, 2, 3, 5, 4, 0 }));
    }
}

} // namespace
