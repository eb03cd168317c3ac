/*
 * Compiles variants of a bot, from recipes, keys and recordings, into the tracks that are played,
 * and compares the ways to get there. The track can be compiled directly, or compile_variant can
 * produce motion and keys once and variant_track_of can derive the track from that; both must
 * agree. Randomised compiles take a seed, and some compiles take a world that the bot's movement
 * meets. A variant with nothing to play gives an empty optional rather than an empty track. The
 * last test runs a table of cases over one room with two collision sweeps and compares the results
 * bit by bit.
 */
#include "sim/compile/variant_track.h"
#include "sim/compile/compile_motion.h"
#include "sim/plan/recorded_inputs.h"
#include "sim/replay/replay.h"
#include "sim/timeline/schedule.h"
#include "sim/bvh/bvh.h"
#include "sim/bvh/movement_world.h"
#include "arena-format/json/access.h"
#include "arena-format/raw/record_codecs.h"
#include "arena-format/writer_value.h"
#include "base/json/writer.h"

#include "sim/tests/box_map.h"
#include "sim/tests/every_axis_sweep.h"

#include "arena-format/tests/box_world.h"
#include "arena-format/tests/json_value.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

using namespace sim::compile;
using arena_test::json;

// It gives no count, so a test that needs one writes its own recipe.
const char* recipe_variant = R"({"Id": "w", "Recipe": {"Kind": "Jiggle", "To": {"X": 150, "Y": 0, "Z": 0}}})";

// The bot carries randomness settings, but they act only when a compile asks for randomising.
// Tests that pass false can therefore use it as an ordinary bot at the origin.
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
    // The seed is the same, so only the id tells these two apart. The first frames already differ
    // because the start itself is displaced.
    EXPECT_NE(a->frames.front(), other->frames.front());
    // Without randomising the bot starts exactly at its stored position, despite the offset in its
    // settings.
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
    // A drawn count is cut to 50 peeks.
    auto huge = compile_variant_track(bot, variant_counted("[1e9, 1e9]"), nullptr, nullptr, true, 5);
    // Both calls share seed 5, so whatever else is drawn comes out alike and only the count could
    // make the frames differ.
    auto capped = compile_variant_track(bot, variant_counted("[50, 50]"), nullptr, nullptr, true, 5);
    ASSERT_TRUE(huge && capped);
    EXPECT_EQ(huge->frames, capped->frames);
    // Undrawn, the midpoint is played whole: a billion peeks unroll past what any motion may, so there is no track;
    // 60 peeks are more than a drawn count plays.
    EXPECT_FALSE(compile_variant_track(bot, variant_counted("[1e9, 1e9]"), nullptr, nullptr, false, 0));
    auto sixty = compile_variant_track(bot, variant_counted("[60, 60]"), nullptr, nullptr, false, 0);
    auto fifty = compile_variant_track(bot, variant_counted("[50, 50]"), nullptr, nullptr, false, 0);
    ASSERT_TRUE(sixty && fifty);
    EXPECT_GT(sixty->frames.size(), fifty->frames.size());
}

TEST(VariantTrack, KeysThatMakeAPathLongerThanAnyRunHaveNothingToPlay)
{
    auto bot = bot_named("b");
    arena::testing::BoxWorld floor { 0.0, {} };
    auto world = floor.world();
    // 1e300 lies beyond the range of a float, while 1e30 fits but makes an enormous path. 300000
    // is an ordinary number that is still too far: at 215 units per second it would take over
    // twenty minutes.
    for (const char* x : { "1e30", "-1e30", "1e300", "300000" }) {
        SCOPED_TRACE(x);
        auto keys = json(std::string(R"({"Timeline": {"Pos": [{"T": 1, "V": {"X": 100, "Y": 0, "Z": 0}},
            {"T": 3, "V": {"X": )") + x + R"(, "Y": 0, "Z": 0}}]}})");
        EXPECT_FALSE(compile_variant_track(bot, keys, nullptr, &world, false, 0));
        // The refusal must not depend on the world, since a path without one is followed as well.
        EXPECT_FALSE(compile_variant_track(bot, keys, nullptr, nullptr, false, 0));
    }
    // The counterpart that must still play: 2000 units take roughly ten seconds.
    auto near = json(R"({"Timeline": {"Pos": [{"T": 3, "V": {"X": 2000, "Y": 0, "Z": 0}}]}})");
    EXPECT_TRUE(compile_variant_track(bot, near, nullptr, &world, false, 0));
}

TEST(VariantTrack, TimedKeysIgnoreTheWorldAndUntimedOnesFollowItsGround)
{
    auto bot = bot_named("b");
    // A step 12 units high lies across the way from x = 100 to 400, so the key at x = 300 ends on
    // top of it.
    arena::testing::BoxWorld steps { 0.0, { { { 100, -100, 0 }, { 400, 100, 12 } } } };
    auto world = steps.world();
    auto timed = json(R"({"Timeline": {"Timed": true, "Pos": [{"T": 3, "V": {"X": 300, "Y": 0, "Z": 0}}]}})");
    auto flat = compile_variant_track(bot, timed, nullptr, nullptr, false, 0);
    auto in_world = compile_variant_track(bot, timed, nullptr, &world, false, 0);
    ASSERT_TRUE(flat && in_world);
    // Timed keys state where the bot is and when, so the step must not change a single frame, not
    // even the height.
    EXPECT_EQ(flat->frames, in_world->frames);

    auto untimed = json(R"({"Timeline": {"Pos": [{"T": 3, "V": {"X": 300, "Y": 0, "Z": 0}}]}})");
    auto climbed = compile_variant_track(bot, untimed, nullptr, &world, false, 0);
    ASSERT_TRUE(climbed);
    // The key says Z = 0, but the bot ends at the height of the step: an untimed track takes its
    // height from the ground it walks on, not from the key.
    EXPECT_NEAR(climbed->frames.back().z, 12, 0.5);
}

// One compile of a variant gives what the two compiles give, with and without a world: the motion or the refusal's
// text, the keys and the track. A keyed variant in a world is followed once for both, not once for each.
TEST(VariantTrack, OneCompileGivesTheMotionAndTheTrackOfTwo)
{
    auto bot = bot_named("b");
    arena::testing::BoxWorld steps { 0.0, { { { 100, -100, 0 }, { 400, 100, 12 } } } };
    auto stepped = steps.world();
    // The order matters: the entry at index 1 is used again below to count schedules and has to
    // stay a variant with untimed position keys. The list also holds variants that are refused or
    // have nothing to play, since both ways must agree on those too.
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
            // compile_variant takes no seed, so the direct compile is asked for the plain track; a
            // randomised one would not be comparable.
            const auto track = compile_variant_track(bot, variant, nullptr, world, false, 0);
            const VariantCompile once = compile_variant(bot, variant, world);
            // An assertion, because the branch below reads the motion of both results or the error
            // of both.
            ASSERT_EQ(once.motion.has_value(), motion.has_value());
            if (motion) {
                EXPECT_EQ(once.motion->motion, motion->motion);
                EXPECT_EQ(once.motion->issues, motion->issues);
            } else {
                EXPECT_EQ(once.motion.error(), motion.error());
            }
            // Keys are handed back only when the motion comes from a timeline. A recipe or a
            // recording must leave them empty, even if it compiles to a motion.
            const bool keyed = arena::json::motion_source(variant) == arena::json::MotionSource::Timeline;
            EXPECT_EQ(once.keys, keyed ? sim::timeline::bot_timeline_from_json(variant) : std::nullopt);
            // Works from the finished compile, so it needs the same bot, variant and world that
            // the compile was given.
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
    // The counts need a world: schedules without one may come from the cache, which would hide a
    // second computation. With one, each following of the keys raises the counter.
    std::size_t before = sim::timeline::model_schedules_computed();
    (void)compile_bot_motion(bot, keyed, &stepped);
    (void)compile_variant_track(bot, keyed, nullptr, &stepped, false, 0);
    EXPECT_EQ(sim::timeline::model_schedules_computed(), before + 2) << "each compile follows the keys";
    before = sim::timeline::model_schedules_computed();
    // The one computation expected here happens in this compile or in the track made from it, and
    // the other has to reuse its result.
    const VariantCompile once = compile_variant(bot, keyed, &stepped);
    (void)variant_track_of(once, bot, keyed, &stepped);
    EXPECT_EQ(sim::timeline::model_schedules_computed(), before + 1) << "one compile follows them once";
}

TEST(VariantTrack, RecordingsAndWhatHasNothingToPlay)
{
    auto bot = bot_named("b");
    // Three ways to have nothing to play: a recording without frames, a variant with no motion at
    // all, and a recipe for a bot that has no position to start from.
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
    // The recorded w comes out as the yaw of the frame with the same index.
    EXPECT_EQ(track->frames[1].yaw, 20);

    // Replayed inputs walk from the tick whose buttons hold the walk button.
    std::string frames;
    // Nine frames at 32 per second and seventeen ticks at 64 per second both span a quarter of a
    // second, so frame k falls on tick 2k. The walk button is held from tick 8, which is frame 4.
    for (int k = 0; k <= 8; ++k)
        frames += std::string(k ? "," : "") + R"({"x": 0, "y": 0, "z": 0, "p": 0, "w": 0})";
    std::string ticks;
    for (int g = 0; g <= 16; ++g)
        ticks += std::string(g ? "," : "") + "[" + std::to_string(g < 8 ? 0 : sim::plan::buttons::walk) + ", 0, 0]";
    auto replayed = sim::replay::replay_recording(
        bot, json(R"({"Frames": {"Rate": 32, "Frames": [)" + frames + R"(], "Inputs": {"Rate": 64, "Ticks": [)" + ticks +
                  "]}}}"),
        nullptr);
    ASSERT_TRUE(replayed);
    ASSERT_EQ(replayed->frames.size(), 9u);
    // Frame 2 is tick 4, before the button, and frame 6 is tick 12, after it. Both keep clear of
    // the change itself, so the test doesn't fix on which frame it first shows.
    EXPECT_FALSE(replayed->frames[2].walk);
    EXPECT_TRUE(replayed->frames[6].walk);
}

// Every kind of variant compiled over a room's hierarchy answers as over the same room searched with the sweep as
// first written: the motion's text, its issues, the keys and the track, to the bit.
TEST(VariantTrack, CompilesOverARoomAsWithTheSweepFirstWritten)
{
    // One room serves all the cases, and their coordinates are chosen to fit it: moving a box or
    // wall here can turn a case into something other than its name says.
    std::vector<sim::bvh::Triangle> room;
    sim_test::add_box(room, sim_test::floor_box);
    sim_test::add_wall(room, 400, -300, 400, 300, 200);
    sim_test::add_box(room, { { 150, 100, 0 }, { 230, 180, 40 } });
    sim_test::add_box(room, { { -200, -100, 0 }, { -100, 100, 16 } });
    sim_test::add_box(room, { { -300, -300, 0 }, { -260, -260, 60 } });
    // A wall across the axes and a ramp up to 40 units, where a box meets the triangles' edges and slopes.
    sim_test::add_wall(room, -450, 150, -150, 450, 200);
    // Two triangles make one slope that rises 40 units over 200, so its height is x / 5. The ramp
    // case aims at x = 180 and Z = 36, right on the surface.
    room.push_back({ { 0, 250, 0 }, { 200, 250, 40 }, { 200, 400, 40 } });
    room.push_back({ { 0, 250, 0 }, { 200, 400, 40 }, { 0, 400, 0 } });
    // A rock: a leaning pyramid whose faces and edges lie along none of the axes.
    const sim::bvh::Vec3 tip { 175, -215, 70 }, base[] = { { 100, -260, 0 }, { 210, -250, 0 }, { 190, -140, 0 }, { 95, -160, 0 } };
    // Four sides without a bottom; the remainder joins the last base corner back to the first.
    for (int i = 0; i < 4; ++i)
        room.push_back({ base[i], base[(i + 1) % 4], tip });
    const auto hierarchy = sim::bvh::Bvh::build(room);
    const auto own = sim::bvh::movement_world(hierarchy);
    // Both worlds are made from the same hierarchy, so a difference in the results can only come
    // from the way it is searched.
    const auto first_written = sim_test::every_axis_world(hierarchy);

    struct Case {
        const char* name;
        const char* bot;
        const char* variant;
    };
    // Shared by most cases; those that begin elsewhere, such as inside the crate or beside the
    // ramp, bring their own bot.
    const char* at_origin = R"({"Id": "b", "Pos": {"X": 0, "Y": 0, "Z": 0}, "Yaw": 90})";
    // The table mixes walks that succeed with ones that are blocked, out of reach or unreadable,
    // because a refusal or an issue has to match as well. The name is what a failure message
    // shows, so it should tell the cases apart.
    const Case cases[] = {
        { "a short walk", at_origin, R"({"Id": "v", "Timeline": {"Pos": [{"T": 1, "V": {"X": 10, "Y": 0, "Z": 0}}]}})" },
        { "keys with a wait, a crouch, a turn and a lone pitch", at_origin,
            R"({"Id": "v", "Timeline": {"Pos": [{"T": 2, "V": {"X": 300, "Y": 0, "Z": 0}, "Wait": 0.5},
            {"T": 4, "V": {"X": 300, "Y": -200, "Z": 0}}], "Crouch": [{"T": 1, "V": true}],
            "Yaw": [{"T": 3, "V": 45}], "Pitch": [{"T": 3.5, "V": 10}]}})" },
        { "up a step and back", at_origin,
            R"({"Id": "v", "Timeline": {"Pos": [{"T": 2, "V": {"X": -150, "Y": 0, "Z": 16}},
            {"T": 4, "V": {"X": 0, "Y": 50, "Z": 0}}], "Walk": [{"T": 3, "V": true}]}})" },
        { "into a wall", at_origin, R"({"Id": "v", "Timeline": {"Pos": [{"T": 2, "V": {"X": 600, "Y": 0, "Z": 0}}]}})" },
        { "onto a crate", at_origin, R"({"Id": "v", "Timeline": {"Pos": [{"T": 2, "V": {"X": 190, "Y": 140, "Z": 40}}]}})" },
        { "onto a pillar out of reach", at_origin,
            R"({"Id": "v", "Timeline": {"Pos": [{"T": 2, "V": {"X": -280, "Y": -280, "Z": 60}}]}})" },
        { "off the floor's edge", R"({"Id": "b", "Pos": {"X": 1950, "Y": 0, "Z": 0}})",
            R"({"Id": "v", "Timeline": {"Pos": [{"T": 2, "V": {"X": 2100, "Y": 0, "Z": 0}}]}})" },
        { "from inside a crate", R"({"Id": "b", "Pos": {"X": 190, "Y": 140, "Z": 10}})",
            R"({"Id": "v", "Timeline": {"Pos": [{"T": 2, "V": {"X": 0, "Y": 0, "Z": 0}}]}})" },
        { "into the slanted wall", at_origin,
            R"({"Id": "v", "Timeline": {"Pos": [{"T": 2, "V": {"X": -400, "Y": 400, "Z": 0}}]}})" },
        { "along the slanted wall", R"({"Id": "b", "Pos": {"X": -330, "Y": 250, "Z": 0}})",
            R"({"Id": "v", "Timeline": {"Pos": [{"T": 2, "V": {"X": -200, "Y": 420, "Z": 0}}]}})" },
        { "up the ramp", R"({"Id": "b", "Pos": {"X": -50, "Y": 320, "Z": 0}})",
            R"({"Id": "v", "Timeline": {"Pos": [{"T": 2, "V": {"X": 180, "Y": 330, "Z": 36}},
            {"T": 3, "V": {"X": 250, "Y": 330, "Z": 0}}]}})" },
        { "against the rock", at_origin,
            R"({"Id": "v", "Timeline": {"Pos": [{"T": 2, "V": {"X": 160, "Y": -200, "Z": 0}},
            {"T": 3, "V": {"X": 260, "Y": -300, "Z": 0}}]}})" },
        { "past the rock's corner", R"({"Id": "b", "Pos": {"X": 60, "Y": -120, "Z": 0}})",
            R"({"Id": "v", "Timeline": {"Pos": [{"T": 2, "V": {"X": 240, "Y": -110, "Z": 0}},
            {"T": 3, "V": {"X": 250, "Y": -290, "Z": 0}}]}})" },
        { "timed keys", at_origin,
            R"({"Id": "v", "Timeline": {"Timed": true, "Pos": [{"T": 3, "V": {"X": 300, "Y": 0, "Z": 0}}]}})" },
        { "a turn alone", at_origin, R"({"Id": "v", "Timeline": {"Yaw": [{"T": 1, "V": 180}]}})" },
        { "a wide peek", at_origin, R"({"Id": "v", "Recipe": {"Kind": "Wide", "To": {"X": 150, "Y": 60, "Z": 0}}})" },
        { "a jiggle past a crate", at_origin,
            R"({"Id": "v", "Recipe": {"Kind": "Jiggle", "To": {"X": 200, "Y": 60, "Z": 0}}})" },
        { "a jump peek", at_origin, R"({"Id": "v", "Recipe": {"Kind": "JumpPeek", "To": {"X": 120, "Y": 0, "Z": 0}}})" },
        { "a recording", at_origin, R"({"Id": "v", "Frames": {"Rate": 32, "Frames": [{"x": 0, "y": 0, "z": 0, "w": 10},
            {"x": 4, "y": 0, "z": 0, "w": 20}, {"x": 8, "y": 0, "z": 0, "w": 30}]}})" },
        { "keys that do not read", at_origin, R"({"Id": "v", "Timeline": {"Pos": "none"}})" },
    };
    // Turns a result into text that can be compared whether it succeeded or not. The prefix keeps
    // a refusal from looking like a motion, and the error behind it makes two different refusals
    // differ.
    const auto motion_text = [](const VariantCompile& compiled) {
        if (!compiled.motion)
            return "refused: " + compiled.motion.error();
        return *base::json::to_text(arena::to_general_json(arena::raw::Codec<arena::Motion>::write(compiled.motion->motion)));
    };
    // Compares floats by their bits, which is stricter than ==: 0 and -0 count as different, while
    // a NaN equals another with the same bits.
    const auto frame_bits = [](const std::optional<sim::timeline::Recording>& track) {
        std::vector<std::uint32_t> bits;
        if (!track)
            return bits;
        for (const auto& f : track->frames) {
            for (float v : { f.x, f.y, f.z, f.pitch, f.yaw })
                bits.push_back(std::bit_cast<std::uint32_t>(v));
            // Packs three fields into one number. As long as each is 0 or 1, every combination
            // gives its own sum; 1, 0 and 1 give 5.
            bits.push_back(static_cast<std::uint32_t>(f.d * 4 + f.a * 2 + f.i));
        }
        return bits;
    };
    int walked = 0;
    int with_issues = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bot = json(c.bot);
        const auto variant = json(c.variant);
        const VariantCompile got = compile_variant(bot, variant, &own);
        // The compile and the track below have to use the same world on each side; mixing them
        // would hide a difference between the sweeps.
        const VariantCompile want = compile_variant(bot, variant, &first_written);
        EXPECT_EQ(motion_text(got), motion_text(want));
        if (got.motion && want.motion) {
            EXPECT_EQ(got.motion->issues, want.motion->issues);
            // Adds 1 when there are issues. A refused variant has none to look at, so it is not
            // counted.
            with_issues += !got.motion->issues.empty();
        }
        EXPECT_EQ(got.keys, want.keys);
        const auto got_track = variant_track_of(got, bot, variant, &own);
        const auto want_track = variant_track_of(want, bot, variant, &first_written);
        // frame_bits gives an empty list both for no track and for one without frames, so this
        // check is what tells the two apart. Being an assertion, it also ends the remaining cases.
        ASSERT_EQ(got_track.has_value(), want_track.has_value());
        EXPECT_EQ(frame_bits(got_track), frame_bits(want_track));
        if (got_track && !got_track->frames.empty()) {
            const auto& first = got_track->frames.front();
            const auto& last = got_track->frames.back();
            // Only the distance on the ground between the first and last frame counts, and it must
            // exceed one unit. A bot that goes out and returns to its start is not counted,
            // however far it went.
            walked += std::hypot(last.x - first.x, last.y - first.y) > 1;
        }
    }
    // The table moves bots over the room, not only in place, and meets what the compile's checks report.
    EXPECT_GE(walked, 8);
    EXPECT_GE(with_issues, 3);
}

} // namespace
