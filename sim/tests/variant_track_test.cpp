#include "sim/compile/variant_track.h"
#include "sim/compile/compile_motion.h"
#include "sim/replay/replay.h"
#include "sim/timeline/schedule.h"
#include "arena-format/json/access.h"

#include "arena-format/tests/box_world.h"
#include "arena-format/tests/json_value.h"

#include <gtest/gtest.h>

namespace {

using namespace sim::compile;
using arena_test::json;

const char* recipe_variant = R"({"Id": "w", "Recipe": {"Kind": "Jiggle", "To": {"X": 150, "Y": 0, "Z": 0}}})";

base::json::Value bot_named(const std::string& id)
{
    return json(R"({"Id": ")" + id
        + R"(", "Pos": {"X": 0, "Y": 0, "Z": 0}, "Randomness": {"Offset": 32, "OffsetMax": 32, "Speed": 0.2},
        "Variants": [)" + recipe_variant + "]}");
}

TEST(VariantTrack, RandomisedRecipesRepeatPerSeedAndDifferPerBot)
{
    auto variant = json(recipe_variant);
    auto a = compile_variant_track(bot_named("b1"), variant, nullptr, nullptr, true, 42);
    auto again = compile_variant_track(bot_named("b1"), variant, nullptr, nullptr, true, 42);
    auto other = compile_variant_track(bot_named("b2"), variant, nullptr, nullptr, true, 42);
    auto plain = compile_variant_track(bot_named("b1"), variant, nullptr, nullptr, false, 42);
    ASSERT_TRUE(a && again && other && plain);
    EXPECT_EQ(a->frames, again->frames);
    EXPECT_NE(a->frames.front(), other->frames.front());
    EXPECT_EQ(plain->frames.front().x, 0);
    EXPECT_EQ(a->rate, 32);
}

TEST(VariantTrack, AHugeCountPlaysLikeTheCap)
{
    auto bot = json(R"({"Id": "b", "Pos": {"X": 0, "Y": 0, "Z": 0}})");
    auto variant_counted = [](const char* count) {
        return json(std::string(R"({"Id": "w", "Recipe": {"Kind": "Jiggle", "To": {"X": 150, "Y": 0, "Z": 0}, "Count": )")
            + count + "}}");
    };
    auto huge = compile_variant_track(bot, variant_counted("[1e9, 1e9]"), nullptr, nullptr, false, 0);
    auto capped = compile_variant_track(bot, variant_counted("[50, 50]"), nullptr, nullptr, false, 0);
    ASSERT_TRUE(huge && capped);
    EXPECT_EQ(huge->frames, capped->frames);
}

TEST(VariantTrack, KeysThatMakeAPathLongerThanAnyRunHaveNothingToPlay)
{
    auto bot = bot_named("b");
    arena::testing::BoxWorld floor { 0.0, {} };
    auto world = floor.world();
    for (const char* x : { "1e30", "-1e30", "1e300", "300000" }) {
        SCOPED_TRACE(x);
        auto keys = json(std::string(R"({"Timeline": {"Pos": [{"T": 1, "V": {"X": 100, "Y": 0, "Z": 0}},
            {"T": 3, "V": {"X": )") + x + R"(, "Y": 0, "Z": 0}}]}})");
        EXPECT_FALSE(compile_variant_track(bot, keys, nullptr, &world, false, 0));
        EXPECT_FALSE(compile_variant_track(bot, keys, nullptr, nullptr, false, 0));
    }
    auto near = json(R"({"Timeline": {"Pos": [{"T": 3, "V": {"X": 2000, "Y": 0, "Z": 0}}]}})");
    EXPECT_TRUE(compile_variant_track(bot, near, nullptr, &world, false, 0));
}

TEST(VariantTrack, TimedKeysIgnoreTheWorldAndUntimedOnesFollowItsGround)
{
    auto bot = bot_named("b");
    arena::testing::BoxWorld steps { 0.0, { { { 100, -100, 0 }, { 400, 100, 12 } } } };
    auto world = steps.world();
    auto timed = json(R"({"Timeline": {"Timed": true, "Pos": [{"T": 3, "V": {"X": 300, "Y": 0, "Z": 0}}]}})");
    auto flat = compile_variant_track(bot, timed, nullptr, nullptr, false, 0);
    auto in_world = compile_variant_track(bot, timed, nullptr, &world, false, 0);
    ASSERT_TRUE(flat && in_world);
    EXPECT_EQ(flat->frames, in_world->frames);

    auto untimed = json(R"({"Timeline": {"Pos": [{"T": 3, "V": {"X": 300, "Y": 0, "Z": 0}}]}})");
    auto climbed = compile_variant_track(bot, untimed, nullptr, &world, false, 0);
    ASSERT_TRUE(climbed);
    EXPECT_NEAR(climbed->frames.back().z, 12, 0.5);
}

// One compile of a variant gives what the two compiles give, with and without a world: the motion or the refusal's
// text, the keys and the track. A keyed variant in a world is followed once for both, not once for each.
TEST(VariantTrack, OneCompileGivesTheMotionAndTheTrackOfTwo)
{
    auto bot = bot_named("b");
    arena::testing::BoxWorld steps { 0.0, { { { 100, -100, 0 }, { 400, 100, 12 } } } };
    auto stepped = steps.world();
    const char* variants[] = {
        recipe_variant,
        R"({"Id": "v", "Timeline": {"Pos": [{"T": 2, "V": {"X": 300, "Y": 0, "Z": 0}, "Wait": 0.5},
            {"T": 4, "V": {"X": 300, "Y": 200, "Z": 0}}], "Crouch": [{"T": 1, "V": true}],
            "Yaw": [{"T": 3, "V": 45}], "Pitch": [{"T": 3.5, "V": 10}]}})",
        R"({"Id": "v", "Timeline": {"Yaw": [{"T": 1, "V": 90}]}})",
        R"({"Id": "v", "Timeline": {"Timed": true, "Pos": [{"T": 3, "V": {"X": 300, "Y": 0, "Z": 0}}]}})",
        R"({"Id": "v", "Timeline": {"Pos": [{"T": 3, "V": {"X": 1e30, "Y": 0, "Z": 0}}]}})",
        R"({"Id": "v", "Timeline": {"Pos": "none"}})",
        R"({"Id": "v", "Frames": {"Rate": 32, "Frames": [{"x": 0, "y": 0, "z": 0, "w": 10},
            {"x": 4, "y": 0, "z": 0, "w": 20}]}})",
        R"({"Id": "v"})",
    };
    const sim::timeline::HullWorld* worlds[] = { nullptr, &stepped };
    for (const sim::timeline::HullWorld* world : worlds) {
        for (const char* text : variants) {
            SCOPED_TRACE(std::string(world ? "world " : "flat ") + text);
            const auto variant = json(text);
            const auto motion = compile_bot_motion(bot, variant, world);
            const auto track = compile_variant_track(bot, variant, nullptr, world, false, 0);
            const VariantCompile once = compile_variant(bot, variant, world);
            ASSERT_EQ(once.motion.has_value(), motion.has_value());
            if (motion) {
                EXPECT_EQ(once.motion->motion, motion->motion);
                EXPECT_EQ(once.motion->issues, motion->issues);
            } else {
                EXPECT_EQ(once.motion.error(), motion.error());
            }
            const bool keyed = arena::json::motion_source(variant) == arena::json::MotionSource::Timeline;
            EXPECT_EQ(once.keys, keyed ? sim::timeline::bot_timeline_from_json(variant) : std::nullopt);
            const auto again = variant_track_of(once, bot, variant, world);
            ASSERT_EQ(again.has_value(), track.has_value());
            if (track) {
                EXPECT_EQ(again->frames, track->frames);
                EXPECT_EQ(again->distance, track->distance);
                EXPECT_EQ(again->rate, track->rate);
            }
        }
    }

    const auto keyed = json(variants[1]);
    std::size_t before = sim::timeline::model_schedules_computed();
    (void)compile_bot_motion(bot, keyed, &stepped);
    (void)compile_variant_track(bot, keyed, nullptr, &stepped, false, 0);
    EXPECT_EQ(sim::timeline::model_schedules_computed(), before + 2) << "each compile follows the keys";
    before = sim::timeline::model_schedules_computed();
    const VariantCompile once = compile_variant(bot, keyed, &stepped);
    (void)variant_track_of(once, bot, keyed, &stepped);
    EXPECT_EQ(sim::timeline::model_schedules_computed(), before + 1) << "one compile follows them once";
}

TEST(VariantTrack, RecordingsAndWhatHasNothingToPlay)
{
    auto bot = bot_named("b");
    EXPECT_FALSE(compile_variant_track(bot, json(R"({"Frames": {"Rate": 32, "Frames": []}})"), nullptr, nullptr, false, 0));
    EXPECT_FALSE(compile_variant_track(bot, json(R"({})"), nullptr, nullptr, false, 0));
    EXPECT_FALSE(compile_variant_track(json(R"({"Id": "b"})"), json(recipe_variant), nullptr, nullptr, false, 0));

    auto recorded = json(R"({"Frames": {"Rate": 32, "Frames": [{"x": 0, "y": 0, "z": 0, "w": 10},
        {"x": 4, "y": 0, "z": 0, "w": 20}, {"x": 8, "y": 0, "z": 0, "w": 30}]}})");
    // Without recorded inputs there is nothing to replay: the recording itself plays.
    EXPECT_FALSE(sim::replay::replay_recording(bot, recorded, nullptr));
    auto track = compile_variant_track(bot, recorded, nullptr, nullptr, false, 0);
    ASSERT_TRUE(track);
    ASSERT_EQ(track->frames.size(), 3u);
    EXPECT_EQ(track->frames[2].x, 8);
    EXPECT_EQ(track->frames[1].yaw, 20);
}

} // namespace
