// Which character each bot of the 3D view shows: from its compiled motion and keys at the playhead (dead bots left
// out, the weapon in hand, velocity over the motion's end, the crouch blend), standing at its spot without a motion,
// from the run while a preview is open; and the bot boxes giving way to the characters.
#include "tolvo-editor/views/world/character_poses.h"

#include "tolvo-editor/tests/world_fixture.h"
#include "tolvo-editor/tests/json_value.h"
#include "tolvo-editor/views/world/central_view.h"
#include "tolvo-editor/views/world/picking.h"
#include "tolvo-editor/views/botview/bot_view.h"
#include "tolvo-editor/document/derived_rebuild.h"
#include "tolvo-editor/document/edit.h"

#include "arena-format/validate/reach.h"
#include "sim/compile/bot_attributes.h"
#include "sim/run/run.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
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

bool same_character(const render::pose::BotPose& a, const render::pose::BotPose& b)
{
    return a.model == b.model && a.weapon == b.weapon && a.time == b.time && a.position.x == b.position.x &&
           a.position.y == b.position.y && a.position.z == b.position.z && a.yaw == b.yaw && a.pitch == b.pitch &&
           a.crouch == b.crouch && a.velocity.x == b.velocity.x && a.velocity.y == b.velocity.y &&
           a.velocity.z == b.velocity.z && a.distance == b.distance;
}

// At a fixed time, an edit or an undo reads again only the characters of the bots it touched, once the motions are
// rebuilt at its revision (as every frame does before the view is drawn); the others are kept. What is read is what
// reading every bot afresh gives. Moving the playhead reads every bot.
TEST(CharacterPoses, AnEditAtAFixedTimeReadsOnlyTheBotsItTouched)
{
    const auto bot = [](int k) {
        const std::string x = std::to_string(k * 150);
        return R"({"Id":"b)" + std::to_string(k) + R"(","Name":"Bot","Pos":{"X":)" + x + R"(,"Y":0,"Z":0},"Variants":[)" +
               R"({"Id":"v1","Timeline":{"Pos":[{"T":1,"V":{"X":)" + x + R"(,"Y":100,"Z":0}}]}}]})";
    };
    testing::WorldParts app;
    app.open(R"({"Name":"n","Bots":[)" + bot(0) + "," + bot(1) + "," + bot(2) + "," + bot(3) + "]}");
    app.settings.timeline_open = true;
    app.timeline.playhead = 0.5;
    app.run_preview.derived_motions = std::make_shared<arena::DerivedMotions>();
    ch::CharacterPoses kept;
    struct Read {
        std::size_t read = 0;
        std::vector<render::pose::BotPose> kept, fresh;
    };
    const auto frame = [&] {
        commit_edits(app.document);
        arena::rebuild_document_motions(*app.run_preview.derived_motions, botview::compiled_motions(app.bot_view),
                                        app.document, app.loaded_map.world_key, nullptr, 0, false, 0);
        Read out;
        out.kept = ch::timeline_characters(kept, app.in());
        out.read = kept.bots_read;
        ch::CharacterPoses fresh;
        out.fresh = ch::timeline_characters(fresh, app.in());
        return out;
    };
    const auto same = [](const Read& r) {
        return r.kept.size() == r.fresh.size() &&
               std::equal(r.kept.begin(), r.kept.end(), r.fresh.begin(), same_character);
    };
    EXPECT_EQ(frame().read, 4u);
    // The motions written back are recorded in the next frame, and the bots told apart by what was recorded.
    frame();
    EXPECT_EQ(frame().read, 0u);
    const auto bot_at = [](base::json::Value& arena, std::size_t b) -> base::json::Object& {
        return *(*arena.get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>())[b]
                    .get_if<base::json::Object>();
    };
    const auto edit = [&](std::function<void(base::json::Value&)> change) {
        return [&app, change] {
            auto e = begin_edit(app.document, "Change");
            change(e.arena());
        };
    };
    const auto undo = [&] { editor::undo(app.document, false); };
    struct Case {
        const char* name;
        std::function<void()> change;
        std::size_t read;
    };
    const std::vector<Case> cases = {
        {"a bot renamed", edit([&](base::json::Value& a) { bot_at(a, 1).insert_or_assign("Name", base::json::Value(std::string("Middle"))); }), 1},
        {"its undo", undo, 1},
        {"the arena renamed", edit([](base::json::Value& a) { a.get_if<base::json::Object>()->insert_or_assign("Name", base::json::Value(std::string("m"))); }), 0},
        {"a bot's key moved", edit([&](base::json::Value& a) {
             bot_at(a, 2).insert_or_assign("Variants", testing::arena_value(
                 R"([{"Id":"v1","Timeline":{"Pos":[{"T":1,"V":{"X":300,"Y":-80,"Z":0}}]}}])"));
         }), 1},
        {"its undo", undo, 1},
        {"the first bot removed: the others move up", edit([](base::json::Value& a) {
             auto& bots = *a.get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>();
             bots.erase(bots.begin());
         }), 0},
        {"its undo", undo, 1},
        {"the playhead moved", [&] { app.timeline.playhead = 0.75; }, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        const Read after = frame();
        EXPECT_EQ(after.read, c.read);
        EXPECT_TRUE(same(after)) << "as reading every bot afresh";
        // A motion compiled again is written back and recorded in the frame after: its bot may be read once more.
        const Read recorded = frame();
        EXPECT_LE(recorded.read, c.read);
        EXPECT_TRUE(same(recorded));
        EXPECT_EQ(frame().read, 0u) << "and then no more";
    }
}

// Compiles coming back read each bot's shown variant, its keys and its track once: a batch of thousands of bots is
// looked up by their ids in the frame it comes in, and each search of the lot costs that frame milliseconds.
TEST(CharacterPoses, ABotsMotionIsLookedUpOnceWhenItsEntriesCameIn)
{
    testing::WorldParts app;
    std::string bots;
    constexpr std::size_t count = 4;
    for (std::size_t k = 0; k < count; ++k) {
        const std::string x = std::to_string(k * 150);
        bots += std::string(k ? "," : "") + R"({"Id":"b)" + std::to_string(k) + R"(","Pos":{"X":)" + x +
                R"(,"Y":0,"Z":0},"Variants":[{"Id":"v1","Timeline":{"Pos":[{"T":1,"V":{"X":)" + x +
                R"(,"Y":100,"Z":0}}]}}]})";
    }
    app.open(R"({"Bots":[)" + bots + "]}");
    app.timeline.playhead = 0.5;
    ch::CharacterPoses kept;
    ASSERT_EQ(ch::timeline_characters(kept, app.in()).size(), count);
    // Every entry made anew, as a batch of compiles taken leaves them.
    arena::CompiledMotions& cache = botview::compiled_motions(app.bot_view);
    for (auto& [key, entry] : cache)
        entry.made = ++cache.generation;
    const std::uint64_t before = app.bot_view.timeline_cache->lookups;
    const std::vector<render::pose::BotPose> read = ch::timeline_characters(kept, app.in());
    EXPECT_LE(app.bot_view.timeline_cache->lookups - before, 3 * count)
        << "the shown variant, its keys and its track of each bot, once";
    ch::CharacterPoses fresh;
    const std::vector<render::pose::BotPose> afresh = ch::timeline_characters(fresh, app.in());
    ASSERT_EQ(read.size(), afresh.size());
    EXPECT_TRUE(std::equal(read.begin(), read.end(), afresh.begin(), same_character));
}

// An edit that compiles one bot's motion again moves the entries' generation: every other bot, whose item and choice of
// variants stayed, looks up only its shown variant's entry (its keys and track), not which variant it shows.
TEST(CharacterPoses, AnEditOfOneMotionLooksUpOnlyTheOtherBotsEntries)
{
    testing::WorldParts app;
    std::string bots;
    constexpr std::size_t count = 4;
    const auto bot = [](std::size_t k, int y) {
        const std::string x = std::to_string(k * 150);
        return R"({"Id":"b)" + std::to_string(k) + R"(","Pos":{"X":)" + x + R"(,"Y":0,"Z":0},"Variants":[{"Id":"v1"},)" +
               R"({"Id":"v2","Timeline":{"Pos":[{"T":1,"V":{"X":)" + x + R"(,"Y":)" + std::to_string(y) +
               R"(,"Z":0}}]}}]})";
    };
    for (std::size_t k = 0; k < count; ++k)
        bots += std::string(k ? "," : "") + bot(k, 100);
    app.open(R"({"Bots":[)" + bots + "]}");
    for (std::size_t k = 0; k < count; ++k)
        app.bot_view.chosen_variants["b" + std::to_string(k)] = "v2";
    app.timeline.playhead = 0.5;
    app.run_preview.derived_motions = std::make_shared<arena::DerivedMotions>();
    const auto rebuild = [&] {
        commit_edits(app.document);
        arena::rebuild_document_motions(*app.run_preview.derived_motions, botview::compiled_motions(app.bot_view),
                                        app.document, app.loaded_map.world_key, nullptr, 0, false, 0);
    };
    ch::CharacterPoses kept;
    for (int i = 0; i < 3; ++i) {
        rebuild();
        ch::timeline_characters(kept, app.in());
    }
    {
        auto e = begin_edit(app.document, "Move key");
        auto& list = *e.arena().get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>();
        list[2] = testing::arena_value(bot(2, -80));
    }
    rebuild();
    const std::uint64_t before = app.bot_view.timeline_cache->lookups;
    const std::vector<render::pose::BotPose> read = ch::timeline_characters(kept, app.in());
    EXPECT_EQ(kept.bots_read, 1u);
    EXPECT_LE(app.bot_view.timeline_cache->lookups - before, 2 * count + 1)
        << "the edited bot's shown variant, and each bot's keys and track";
    ch::CharacterPoses fresh;
    const std::vector<render::pose::BotPose> afresh = ch::timeline_characters(fresh, app.in());
    ASSERT_EQ(read.size(), afresh.size());
    EXPECT_TRUE(std::equal(read.begin(), read.end(), afresh.begin(), same_character));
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

// An arena of more bots than an arena holds is refused; the view hands on no bot past the limit: no character, no box,
// none to pick.
TEST(CharacterPoses, PastTheBotsAnArenaHoldsNoBotPastTheLimitIsHandedToTheView)
{
    constexpr std::size_t count = 20'000;
    const std::size_t most = ::arena::validate::most_bots;
    // A hundred to a row, 100 u apart: the bots past the limit stand in rows of their own.
    auto arena_of = [](std::size_t bots) {
        std::string text;
        for (std::size_t k = 0; k < bots; ++k)
            text += std::string(k ? "," : "") + R"({"Id":"b)" + std::to_string(k) + R"(","Pos":{"X":)"
                + std::to_string(k % 100 * 100) + R"(,"Y":)" + std::to_string(k / 100 * 100) + R"(,"Z":0}})";
        return R"({"Bots":[)" + text + "]}";
    };
    testing::WorldParts app;
    app.open(arena_of(count));
    ASSERT_EQ(arena::bots_of(app.document.arena).size(), count) << "the document keeps every bot";
    testing::WorldParts within;
    within.open(arena_of(most));

    ch::CharacterPoses kept;
    EXPECT_EQ(ch::timeline_characters(kept, app.in()).size(), most);
    const auto boxes = view::marker_vertices(app.in());
    EXPECT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.size(), view::marker_vertices(within.in()).size()) << "the boxes of the bots within the limit";
    // Straight down onto a bot within the limit, and onto one past it.
    const auto down_onto = [&](std::size_t k) {
        const Float3 from { static_cast<float>(k % 100 * 100), static_cast<float>(k / 100 * 100), 500 };
        return view::object_under_pointer(app.in(), from, Float3 { 0, 0, -1 }, 0, 0);
    };
    const auto inside = down_onto(most - 1);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->index, most - 1);
    EXPECT_FALSE(down_onto(count - 1)) << "bot " << down_onto(count - 1)->index;
}

} // namespace
} // namespace editor
