// Which character each bot of the 3D view shows: from its compiled motion and keys at the playhead (dead bots left
// out, the weapon in hand, velocity over the motion's end, the crouch blend), standing at its spot without a motion,
// from the run while a preview is open; and the bot boxes giving way to the characters.
#include "tolvo-editor/views/world/character_poses.h"

#include "tolvo-editor/tests/world_fixture.h"
#include "tolvo-editor/tests/json_value.h"
#include "tolvo-editor/views/world/central_view.h"

#include "sim/compile/bot_attributes.h"
#include "sim/run/run.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace editor {
namespace {

namespace ch = characters;
using sim::timeline::RecordedFrame;

// 100 frames at 32 a second, one unit along +x each, turning 1 degree a frame; crouched from frame 16 to 39.
sim::timeline::Recording walking_track()
{
    std::vector<RecordedFrame> frames;
    for (int i = 0; i < 100; ++i) {
        RecordedFrame frame;
        frame.x = static_cast<float>(i);
        frame.y = 5;
        frame.yaw = static_cast<float>(i);
        frame.d = i >= 16 && i < 40;
        frames.push_back(frame);
    }
    return sim::timeline::build_recording(std::move(frames), 32);
}

// Dead from 2.5 s; a knife in hand from 1 s, an empty weapon key (back to the bot's own) from 2 s.
sim::timeline::BotTimeline keyed_timeline()
{
    sim::timeline::BotTimeline timeline = sim::timeline::new_timeline();
    timeline.alive.push_back({2.5, false, {}});
    timeline.weapon.push_back({1.0, "weapon_knife", {}});
    timeline.weapon.push_back({2.0, "", {}});
    return timeline;
}

TEST(CharacterPoses, ArenaBotAtThePlayhead)
{
    const base::json::Value bot = testing::arena_value(
        R"({"Pos":{"X":-40,"Y":60,"Z":8},"Yaw":135,"Weapon":"weapon_deagle","Agent":"agents/models/ctm_sas/ctm_sas.vmdl"})");
    const base::json::Value no_pos = testing::arena_value(R"({"Yaw":10,"Weapon":"weapon_deagle"})");
    const sim::timeline::Recording track = walking_track();
    const sim::timeline::BotTimeline timeline = keyed_timeline();
    const double end = 99.0 / 32;
    struct Case {
        const char* name;
        const base::json::Value* bot;
        bool with_track, with_timeline;
        double t;
        std::optional<float> x, yaw, velocity_x, crouch; // x none: no character
        const char* weapon;
    };
    const std::vector<Case> cases = {
        {"no motion: the bot's spot and yaw", &bot, false, false, 1.0, -40, 135, 0, 0, "weapon_deagle"},
        {"keys without a track stand too", &bot, false, true, 1.5, -40, 135, 0, 0, "weapon_knife"},
        {"standing from the start", &bot, true, true, 0.25, 8, 8, 32, 0, "weapon_deagle"},
        {"halfway down 0.1 s after crouching at 0.5 s", &bot, true, true, 0.6, 19.2f, 19.2f, 32, 0.5f, "weapon_deagle"},
        {"fully down after 0.2 s, knife in hand", &bot, true, true, 1.0, 32, 32, 32, 1, "weapon_knife"},
        {"a quarter up 0.05 s after standing at 1.25 s", &bot, true, true, 1.3, 41.6f, 41.6f, 32, 0.75f,
         "weapon_knife"},
        {"an empty weapon key gives the bot's own", &bot, true, true, 2.2, 70.4f, 70.4f, 32, 0, "weapon_deagle"},
        {"dead from its alive key", &bot, true, true, 2.6, std::nullopt, {}, {}, {}, ""},
        {"alive again before the key", &bot, true, true, 2.4, 76.8f, 76.8f, 32, 0, "weapon_deagle"},
        {"the velocity span is cut at the motion's end", &bot, true, false, end, 99, 99, 32, 0, "weapon_deagle"},
        {"no Pos, no character", &no_pos, true, true, 1.0, std::nullopt, {}, {}, {}, ""},
    };
    for (const Case& c : cases) {
        const auto pose = ch::timeline_character(*c.bot, c.with_track ? &track : nullptr,
                                                 c.with_timeline ? &timeline : nullptr, c.t);
        if (!c.x) {
            EXPECT_FALSE(pose) << c.name;
            continue;
        }
        ASSERT_TRUE(pose) << c.name;
        EXPECT_NEAR(pose->position.x, *c.x, 1e-3) << c.name;
        EXPECT_NEAR(pose->position.y, c.with_track ? 5 : 60, 1e-3) << c.name;
        EXPECT_NEAR(pose->yaw, *c.yaw, 1e-3) << c.name;
        EXPECT_NEAR(pose->velocity.x, *c.velocity_x, 1e-2) << c.name;
        EXPECT_NEAR(pose->velocity.y, 0, 1e-3) << c.name;
        EXPECT_NEAR(pose->crouch, *c.crouch, 1e-3) << c.name;
        EXPECT_EQ(pose->weapon.value_or(""), c.weapon) << c.name;
        EXPECT_EQ(pose->model, "agents/models/ctm_sas/ctm_sas.vmdl") << c.name;
        EXPECT_DOUBLE_EQ(pose->time, c.t) << c.name;
    }
}

TEST(CharacterPoses, CrouchFractionBeforeAnyChangeIsTheStateItself)
{
    std::vector<RecordedFrame> frames(10);
    for (RecordedFrame& frame : frames)
        frame.d = true;
    const auto crouched = sim::timeline::build_recording(frames, 32);
    EXPECT_FLOAT_EQ(ch::crouch_fraction(crouched, 0), 1) << "crouched from the first frame: fully down at once";
    EXPECT_FLOAT_EQ(ch::crouch_fraction(crouched, 5), 1) << "past the end the last frame holds";
    EXPECT_FLOAT_EQ(ch::crouch_fraction(sim::timeline::Recording{}, 1), 0) << "no frames";
}

TEST(CharacterPoses, PreviewBotsFromTheRun)
{
    const base::json::Value arena = testing::arena_value(
        R"([{"Pos":{"X":0,"Y":0,"Z":0},"Weapon":"weapon_awp"},{"Pos":{"X":9,"Y":9,"Z":0}}])");
    const auto bots = *arena.get_if<base::json::Array>();
    auto view = [](std::size_t index, std::uint8_t phase, bool crouched) {
        sim::run::BotView v;
        v.arena_index = index;
        v.phase = phase;
        v.crouched = crouched;
        v.position = {float(index) * 100, 20, 4};
        v.aim_yaw = 30.0f + float(index);
        v.velocity = {250, 0, 0};
        return v;
    };
    const std::vector<sim::run::BotView> views = {
        view(1, 3, true),   // playing a variant, crouched
        view(0, 8, false),  // out of the run
        view(7, 4, false),  // no such arena bot
        view(0, 6, false),  // fighting, standing
    };
    const auto poses = ch::preview_characters(bots, views, 3.25);
    ASSERT_EQ(poses.size(), 2u) << "the dead bot and the one outside the arena are left out";
    EXPECT_FLOAT_EQ(poses[0].position.x, 100);
    EXPECT_FLOAT_EQ(poses[0].yaw, 31);
    EXPECT_FLOAT_EQ(poses[0].crouch, 1);
    EXPECT_EQ(poses[0].weapon.value_or(""), "weapon_ak47") << "the arena bot's own weapon";
    EXPECT_FLOAT_EQ(poses[0].velocity.x, 250);
    EXPECT_DOUBLE_EQ(poses[0].time, 3.25);
    EXPECT_FLOAT_EQ(poses[1].position.x, 0);
    EXPECT_FLOAT_EQ(poses[1].crouch, 0);
    EXPECT_EQ(poses[1].weapon.value_or(""), "weapon_awp");
    for (const auto& pose : poses)
        EXPECT_EQ(pose.model, sim::compile::bot_agent_model(bots[0])) << "the default agent";
}

// Characters on: bot models switched on and both parts of the pose data there; only then the bot boxes go, and the
// hidden bot layer keeps them from being drawn.
TEST(CharacterPoses, TheBotBoxesGiveWayOnlyToCompletePoses)
{
    testing::WorldParts app;
    app.open_value(testing::arena_value(R"({"Bots":[{"Pos":{"X":0,"Y":0,"Z":0}}]})"));
    const auto boxes = [&] { return view::marker_vertices(app.in()).size(); };
    ASSERT_EQ(boxes(), 36u) << "no pose data: the box";
    ch::CharacterPoses& poses = ch::poses(app.in());
    poses = ch::build_pose_timelines(nullptr, {});
    EXPECT_FALSE(ch::characters_on(app.in())) << "the clip list alone poses nothing";
    EXPECT_EQ(boxes(), 36u);
    poses.agents.emplace();
    EXPECT_TRUE(ch::characters_on(app.in()));
    EXPECT_TRUE(ch::characters_drawn(app.in()));
    EXPECT_EQ(boxes(), 0u) << "the character stands in for the box";
    app.timeline.playing = true;
    EXPECT_TRUE(ch::characters_animated(app.in()));
    app.settings.hidden_layers = {"bot"};
    EXPECT_FALSE(ch::characters_drawn(app.in()));
    EXPECT_FALSE(ch::characters_animated(app.in()));
    app.settings.hidden_layers.clear();
    app.settings.bot_models = false;
    EXPECT_FALSE(ch::characters_on(app.in()));
    EXPECT_EQ(boxes(), 36u) << "bot models off: the box again";
}

TEST(CharacterPoses, RenderPacingWhileAnimated)
{
    testing::WorldParts app;
    app.open_value(testing::arena_value(R"({"Bots":[{"Pos":{"X":0,"Y":0,"Z":0}}]})"));
    ch::CharacterPoses& poses = ch::poses(app.in());
    poses = ch::build_pose_timelines(nullptr, {});
    poses.agents.emplace();
    const auto start = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    struct Step {
        const char* name;
        bool playing;
        std::chrono::milliseconds at;
        bool dirty;
    };
    const std::vector<Step> steps = {
        {"paused: nothing forced", false, std::chrono::milliseconds(0), false},
        {"playing: the first render", true, std::chrono::milliseconds(1), true},
        {"10 ms later: too soon", true, std::chrono::milliseconds(11), false},
        {"16 ms after the last", true, std::chrono::milliseconds(17), true},
        {"paused again", false, std::chrono::milliseconds(60), false},
    };
    for (const Step& step : steps) {
        app.view_dirty = false;
        app.timeline.playing = step.playing;
        ch::pace_render(app.in(), start + step.at);
        EXPECT_EQ(app.view_dirty, step.dirty) << step.name;
    }
}

} // namespace
} // namespace editor
