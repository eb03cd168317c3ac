/*
 * Feeds hand-written JSON and small built recordings through the motion compiler and checks the
 * steps, path and issues that come back, down to the exact wording of most messages. Two entry
 * points are used: compile_recording takes a finished recording and a start, while
 * compile_bot_motion picks the source out of a variant first. Most tests compare only the order of
 * step kinds, then open the one or two steps whose contents matter. Frames carry their own index
 * as x, so a span cut out of a recording can be recognised afterwards.
 */
#include "sim/compile/compile_motion.h"
#include "sim/compile/recorded.h"

#include "arena-format/bench/large_arena.h"
#include "arena-format/json/access.h"
#include "arena-format/tests/json_value.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using namespace sim::compile;
using arena_test::json;
using K = arena::StepKind;

// Reduces a motion to its step kinds in order, so a test can state the whole shape in one line;
// what the steps hold has to be checked separately.
std::vector<K> kinds(const arena::Motion& motion)
{
    std::vector<K> out;
    for (const auto& step : motion.steps)
        out.push_back(step.kind());
    return out;
}

// Reads the first and last frame index back out of x, which works only for frames made by
// recording_of. The step must hold frames, or std::get throws, and at least one of them, since
// front and back need a non-empty list.
std::pair<std::size_t, std::size_t> span_of(const arena::Step& step)
{
    const auto& frames = std::get<arena::FramesJson>(step.body).frames;
    return { static_cast<std::size_t>(frames.front().x), static_cast<std::size_t>(frames.back().x) };
}

// Frame i has x = i, and the rate is 32 per second, so a time turns into an index by multiplying:
// 1.25 s is frame 40.
arena::FramesJson recording_of(std::size_t count)
{
    arena::FramesJson recording;
    recording.rate = 32;
    for (std::size_t i = 0; i < count; ++i) {
        arena::Frame frame;
        frame.x = static_cast<double>(i);
        recording.frames.push_back(frame);
    }
    return recording;
}

// The Fight mode set here comes out as the OnSight step that opens the motions compiled from this
// start. The start weapon adds no step of its own.
BotStart start_here()
{
    BotStart start;
    start.weapon = "weapon_ak47";
    start.on_sight = arena::OnSightMode::Fight;
    return start;
}

// The yaw of 45 is what the opening look falls back on when a timeline has no yaw key at 0, and
// the origin is where its paths begin.
const base::json::Value bot = json(R"({"Id": "b", "Pos": {"X": 0, "Y": 0, "Z": 0}, "Yaw": 45})");

// No source and two sources give the same error; a source that is present but malformed gives its
// own.
TEST(CompileSource, ExactlyOneSource)
{
    const char* cases[][2] = {
        { R"({})", "it has to have exactly one of a recipe, keys or a recording" },
        { R"({"Recipe": {"Kind": "Hold"}, "Timeline": {}})", "it has to have exactly one of a recipe, keys or a recording" },
        { R"({"Timeline": {"Pos": [{"T": 1}]}})", "its keys don't read" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        auto out = compile_bot_motion(bot, json(c[0]), nullptr);
        ASSERT_FALSE(out);
        EXPECT_EQ(out.error(), c[1]);
    }
    auto no_spot = compile_bot_motion(json(R"({"Id": "b"})"), json(R"({"Recipe": {"Kind": "Hold"}})"), nullptr);
    EXPECT_EQ(no_spot.error(), "the bot has no spot");
    auto recipe = compile_bot_motion(bot, json(R"({"Recipe": {"Kind": "Nope"}})"), nullptr);
    ASSERT_FALSE(recipe);
    // Only the beginning is compared, because the rest of the message carries the reader's own
    // detail.
    EXPECT_TRUE(recipe.error().starts_with("its recipe doesn't read: ")) << recipe.error();
    auto frames = compile_bot_motion(bot, json(R"({"Frames": {"Rate": 32, "Frames": 3}})"), nullptr);
    ASSERT_FALSE(frames);
    EXPECT_TRUE(frames.error().starts_with("its recording doesn't read: ")) << frames.error();
    // A source that is null counts as absent, so this variant still has just its recipe.
    EXPECT_TRUE(compile_bot_motion(bot, json(R"({"Recipe": {"Kind": "Hold"}, "Frames": null})"), nullptr));
}

// The change at 1.25 s falls on frame 40 (1.25 * 32). That frame ends the first span and also
// begins the second, so the bot's place carries on unbroken across the weapon step.
TEST(CompileRecording, WeaponChangeCutsTheFrames)
{
    auto recording = recording_of(100);
    recording.weapon = json(R"([{"T": 1.25, "V": "weapon_deagle"}])");
    auto out = compile_recording(start_here(), recording, std::nullopt);
    ASSERT_EQ(kinds(out.motion), (std::vector<K> { K::OnSight, K::Frames, K::Weapon, K::Frames }));
    EXPECT_EQ(span_of(out.motion.steps[1]), (std::pair<std::size_t, std::size_t> { 0, 40 }));
    EXPECT_EQ(span_of(out.motion.steps[3]), (std::pair<std::size_t, std::size_t> { 40, 99 }));
    EXPECT_FALSE(out.motion.path);
}

// With nothing recorded before frame 0, no span is put ahead of the step, and the ten frames stay
// whole behind it.
TEST(CompileRecording, StepAtFrameZeroComesFirst)
{
    std::vector<TimedStep> timed { { 0, arena::Step { std::string("weapon_awp") } } };
    auto steps = recorded_steps(32, recording_of(10).frames, std::nullopt, timed);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].kind(), K::Weapon);
    EXPECT_EQ(span_of(steps[1]), (std::pair<std::size_t, std::size_t> { 0, 9 }));
    // A step at the last frame: no one-frame span after it.
    timed = { { 50, arena::Step { std::string("weapon_awp") } } };
    // The 50 lies well past the last index, 9, yet the step is kept and lands behind the only
    // span.
    steps = recorded_steps(32, recording_of(10).frames, std::nullopt, timed);
    EXPECT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1].kind(), K::Weapon);
}

// A flight needs two points to give a velocity. The smoke has one, so it becomes an issue and
// doesn't cut the frames either. The flashbang goes 100 units in 0.5 s, hence 200 units a second
// along x.
TEST(CompileRecording, ThrowWithoutFlightIsAnIssue)
{
    auto recording = recording_of(64);
    recording.throws = json(R"([{"T": 0.5, "Item": "weapon_smokegrenade", "Path": [[0.5, 1, 2, 3]]},
        {"T": 1, "Item": "weapon_flashbang", "Path": [[1, 0, 0, 64], [1.5, 100, 0, 64]]}])");
    auto out = compile_recording(start_here(), recording, std::nullopt);
    ASSERT_EQ(out.issues.size(), 1u);
    EXPECT_EQ(out.issues[0],
        (CompileIssue { "its Smoke at 0.50 s has no flight to throw it by", "throw_no_flight", IssueTime { 0.5 } }));
    ASSERT_EQ(kinds(out.motion), (std::vector<K> { K::OnSight, K::Frames, K::Throw, K::Frames }));
    const auto& thrown = std::get<arena::Throw>(out.motion.steps[2].body);
    EXPECT_EQ(thrown.release->velocity, (arena::V3 { 200, 0, 0 }));
    EXPECT_FALSE(thrown.aim);
}

// The issue names each grenade as the rest of the program shows it; an item the weapon table lacks by itself.
TEST(CompileRecording, AThrowWithoutFlightNamesItsGrenadeAsItIsShown)
{
    const std::pair<const char*, const char*> names[] = {
        { "weapon_smokegrenade", "Smoke" },
        { "weapon_hegrenade", "HE grenade" },
        { "weapon_incgrenade", "Incendiary" },
        { "weapon_decoy", "Decoy" },
        { "weapon_molotov", "Molotov" },
        { "weapon_flashbang", "Flashbang" },
        { "weapon_snowball", "weapon_snowball" },
    };
    // The path has a single point on purpose: that makes the throw fail and brings the name into
    // the message.
    for (const auto& [item, shown] : names) {
        SCOPED_TRACE(item);
        auto recording = recording_of(64);
        recording.throws = json(R"([{"T": 1, "Item": ")" + std::string(item) + R"(", "Path": [[1, 1, 2, 3]]}])");
        auto out = compile_recording(start_here(), recording, std::nullopt);
        ASSERT_EQ(out.issues.size(), 1u);
        EXPECT_EQ(out.issues[0].text, "its " + std::string(shown) + " at 1.00 s has no flight to throw it by");
    }
}

// The earlier spans 0 to 4 and 4 to 9 reach the last of the ten frames, so its weapon and on-sight
// steps survive behind the start's own OnSight. Once the second span is removed, frames 5 to 9 are
// uncovered, and the whole earlier motion is dropped for one fresh span.
TEST(CompileRecording, AnEarlierMotionIsReusedOnlyWhenItCoversTheRecording)
{
    auto recording = recording_of(10);
    arena::Motion earlier;
    earlier.steps = { arena::Step { std::string("weapon_awp") }, frames_step(recording, 0, 4),
        arena::Step { arena::OnSightMode::Ignore }, frames_step(recording, 4, 9) };
    auto out = compile_recording(start_here(), recording, earlier);
    EXPECT_EQ(kinds(out.motion), (std::vector<K> { K::OnSight, K::Weapon, K::Frames, K::OnSight, K::Frames }));
    earlier.steps.pop_back();
    out = compile_recording(start_here(), recording, earlier);
    EXPECT_EQ(kinds(out.motion), (std::vector<K> { K::OnSight, K::Frames }));
}

// Death at 2 s leaves 65 frames: 64 steps of 1/32 s plus the frame at 0. The throw at 2.5 s has
// only one path point but raises no issue, because it is discarded along with everything after the
// death.
TEST(CompileTimed, DeathCutsFramesAndLaterKeys)
{
    auto variant = json(R"({"Timeline": {"Timed": true, "Pos": [{"T": 3, "V": {"X": 100, "Y": 0, "Z": 0}}],
        "Alive": [{"T": 2, "V": false}],
        "Throws": [{"T": 2.5, "Item": "weapon_hegrenade", "Path": [[2.5, 0, 0, 0]]}]}})");
    auto out = compile_bot_motion(bot, variant, nullptr);
    ASSERT_TRUE(out);
    EXPECT_TRUE(out->issues.empty());
    ASSERT_EQ(kinds(out->motion), (std::vector<K> { K::OnSight, K::Frames }));
    EXPECT_EQ(std::get<arena::FramesJson>(out->motion.steps[1].body).frames.size(), 65u);

    // Dead before its variant starts: the bot keeps its start frame and goes nowhere.
    auto dead = json(R"({"Timeline": {"Timed": true, "Pos": [{"T": 3, "V": {"X": 100, "Y": 0, "Z": 0}}],
        "Alive": [{"T": -1, "V": false}]}})");
    out = compile_bot_motion(bot, dead, nullptr);
    ASSERT_TRUE(out);
    ASSERT_EQ(kinds(out->motion), (std::vector<K> { K::OnSight, K::Frames }));
    EXPECT_EQ(std::get<arena::FramesJson>(out->motion.steps[1].body).frames.size(), 1u);
}

// The weapon keys are listed out of order and still come out by time: the rifle at 0 before the
// wait, the other at 1 s after it. The opening look joins the bot's yaw with the pitch key at 0.
TEST(CompileTimeline, NoPositionKeysGivesWaitsAndNoPath)
{
    auto variant = json(R"({"Timeline": {"Pitch": [{"T": 0, "V": 10}],
        "Yaw": [{"T": 1, "V": 90}], "Weapon": [{"T": 1, "V": "weapon_awp"}, {"T": 0, "V": "weapon_ak47"}]}})");
    auto out = compile_bot_motion(bot, variant, nullptr);
    ASSERT_TRUE(out);
    EXPECT_EQ(kinds(out->motion), (std::vector<K> { K::Look, K::OnSight, K::Weapon, K::Wait, K::Look, K::Weapon }));
    EXPECT_FALSE(out->motion.path);
    const auto& look = std::get<arena::LookStep>(out->motion.steps[0].body);
    EXPECT_EQ(look.yaw, 45);
    EXPECT_EQ(look.pitch, 10);
    EXPECT_TRUE(out->issues.empty());
}

// Without any yaw key, even the pitch key at 0 is dropped. In the second case the key at 1 has its
// yaw and the one at 0 goes unreported, which leaves those at 2, 3 and 4: three, and the plural
// wording.
TEST(CompileTimeline, DroppedPitchKeys)
{
    struct Case {
        const char* timeline;
        const char* text;
    } cases[] = {
        { R"({"Pitch": [{"T": 0, "V": 10}]})",
            "1 look pitch key without a look yaw key at the same time is left out of its plan (key the yaw there too)" },
        { R"({"Yaw": [{"T": 1, "V": 0}], "Pitch": [{"T": 0, "V": 1}, {"T": 2, "V": 1}, {"T": 3, "V": 1}, {"T": 4, "V": 1}, {"T": 1, "V": 5}]})",
            "3 look pitch keys without a look yaw key at the same time are left out of its plan (key the yaw there too)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeline);
        auto out = compile_bot_motion(bot, json(std::string(R"({"Timeline": )") + c.timeline + "}"), nullptr);
        ASSERT_TRUE(out);
        ASSERT_EQ(out->issues.size(), 1u);
        EXPECT_EQ(out->issues[0], (CompileIssue { c.text, "pitch_dropped", Nowhere {} }));
    }
}

// The limit is on the whole path, not on one segment: in the third case each leg is 200000 units,
// under the limit, but together they make 400000. The second case shows that height counts too.
// Both the timed and the untimed way must refuse.
TEST(CompileTimeline, APathLongerThanAnyRunIsRefused)
{
    // Segments are sampled every 8 units: a key 1e12 units away would ask for 1.25e11 path points.
    for (const char* keys : { R"([{"T": 0, "V": {"X": 1e12, "Y": 0, "Z": 0}}])",
             R"([{"T": 0, "V": {"X": 0, "Y": 0, "Z": 1e12}}])",
             R"([{"T": 0, "V": {"X": 200000, "Y": 0, "Z": 0}}, {"T": 0, "V": {"X": 0, "Y": 0, "Z": 0}}])" }) {
        SCOPED_TRACE(keys);
        for (const char* timed : { "false", "true" }) {
            auto out = compile_bot_motion(bot,
                json(std::string(R"({"Timeline": {"Timed": )") + timed + R"(, "Pos": )" + keys + "}}"), nullptr);
            ASSERT_FALSE(out);
            EXPECT_EQ(out.error(), "its keys make a path of more than 262144 u");
        }
    }
    auto near = json(R"({"Timeline": {"Pos": [{"T": 0, "V": {"X": 100000, "Y": 0, "Z": 0}}]}})");
    EXPECT_TRUE(compile_bot_motion(bot, near, nullptr));
}

// A segment is cut into equal parts of at most 8 units: 20 units give 3 parts, so the first sample
// is at 6.67, rounded to two decimals; 200 units give 25.
TEST(CompileTimeline, SegmentsAreSampledEveryEightUnitsAndStepsPlacedAlongThem)
{
    auto variant = json(R"({"Timeline": {"Pos": [{"T": 0, "V": {"X": 20, "Y": 0, "Z": 0}},
        {"T": 0, "V": {"X": 28, "Y": 0, "Z": 0}}, {"T": 0, "V": {"X": 28, "Y": 0, "Z": 0}},
        {"T": 0, "V": {"X": 228, "Y": 0, "Z": 0}, "Wait": 1}],
        "Weapon": [{"T": 0.9, "V": "weapon_awp"}]}})");
    auto out = compile_bot_motion(bot, variant, nullptr);
    ASSERT_TRUE(out);
    ASSERT_TRUE(out->motion.path);
    const auto& path = *out->motion.path;
    // Start, 3 samples to 20, 1 to 28, the zero-length segment adds nothing, 25 to 228.
    EXPECT_EQ(path.size(), 1u + 3 + 1 + 25);
    EXPECT_EQ(path[1], (std::array<double, 3> { 6.67, 0, 0 }));
    // The weapon change falls into the wait before the last segment, which it splits.
    std::vector<K> expected { K::Look, K::OnSight, K::Move, K::Move, K::Wait, K::Weapon, K::Wait, K::Move };
    EXPECT_EQ(kinds(out->motion), expected);
    const auto& first = std::get<arena::MoveStep>(out->motion.steps[2].body);
    EXPECT_EQ(first.path, (arena::PathSpan { 0, 3 }));
    EXPECT_EQ(first.gait, arena::Gait::Run);
    EXPECT_FALSE(first.until);
    // The 30 points have indices 0 to 29. The last move starts at 4, the point where the move
    // before it ended, so neighbouring spans share a point.
    EXPECT_EQ(std::get<arena::MoveStep>(out->motion.steps.back().body).path, (arena::PathSpan { 4, 29 }));
}

TEST(CompileArena, TheGeneratedBenchmarkArena)
{
    // The local name arena doesn't hide the namespace, because a name in front of :: is looked up
    // only among namespaces, types and templates.
    auto arena = json(arena_bench::large_arena());
    auto bots = arena::json::array_field(arena, "Bots");
    ASSERT_EQ(bots.size(), 200u);
    // Outcomes are counted by variant id and message, so an unexpected error shows up as a key of
    // its own when the maps are compared.
    std::map<std::string, int> outcomes;
    std::size_t frames_steps = 0;
    for (const auto& bot_value : bots) {
        for (const auto& variant : arena::json::variants_of(bot_value)) {
            auto out = compile_bot_motion(bot_value, variant, nullptr);
            if (!out) {
                ++outcomes[std::string(arena::json::id_of(variant)) + ": " + out.error()];
                continue;
            }
            ++outcomes[std::string(arena::json::id_of(variant)) + ": compiled"];
            EXPECT_TRUE(out->issues.empty());
            for (const auto& step : out->motion.steps)
                frames_steps += step.kind() == K::Frames;
        }
    }
    // The recipes name no end point; the recordings compile into one span of their 64 frames each.
    std::map<std::string, int> expected { { "recorded: compiled", 200 }, { "wide: its swing has no end (To)", 200 } };
    EXPECT_EQ(outcomes, expected);
    EXPECT_EQ(frames_steps, 200u);
}

} // namespace
