// Alt+click in the 3D view: with the timeline open the selected bot gets a look key toward the surface point at the
// playhead; otherwise a selected spawn, bot or zone turns to face the floor point; any other selection, or one whose
// object is gone, lets the click go on as a plain one.
#include "tolvo-editor/tests/world_fixture.h"
#include "tolvo-editor/views/world/aiming.h"
#include "tolvo-editor/views/world/picking.h"
#include "tolvo-editor/views/world/script_steps.h"
#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/tests/box_map.h"
#include "tolvo-editor/tests/fake_host.h"
#include "tolvo-editor/tests/overlay_frame.h"

#include "base/json/writer.h"
#include "arena-format/json/access.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace editor {
namespace {

using base::json::Value;

// A bot at the origin whose timeline only sets its start yaw, a spawn and a zone beside it, and a point.
constexpr std::string_view arena_text = R"({"Player":{"Spawns":[{"Pos":{"X":-100,"Y":0,"Z":0},"Yaw":0}]},
    "Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Yaw":0,
             "Variants":[{"Id":"v1","Timeline":{"Fps":30,"Yaw":[{"T":0,"V":0},{"T":0,"V":5,"At":{"X":1,"Y":2,"Z":3}}]}}]}],
    "Zones":[{"Shape":"Box","Role":"Fail","Min":{"X":300,"Y":300,"Z":-16},"Max":{"X":400,"Y":400,"Z":128}}],
    "Points":[{"Id":"p1","Pos":{"X":0,"Y":-300,"Z":0}}]})";

class Aiming : public ::testing::Test {
protected:
    Aiming()
    {
        testing::look_down(app_.camera);
        std::vector<sim::bvh::Triangle> triangles;
        // The floor's top at z = 0 and a crate 50 high north-east of the bot.
        testing::add_box(triangles, {-1000, -1000, -20}, {1000, 1000, 0});
        testing::add_box(triangles, {90, 90, 0}, {110, 110, 50});
        auto bvh = std::make_shared<sim::bvh::Bvh>(sim::bvh::Bvh::build(triangles));
        (*app_.view_state).map = {bvh, bvh};
        open(arena_text);
        app_.tool = BasicTool::Select;
    }
    void open(std::string_view text) { app_.open_value(testing::arena_value(text)); }
    // An Alt+click straight down onto (x, y), or at the sky.
    void alt_click(float x, float y, bool sky = false)
    {
        app_.pointer.modifiers.alt = true;
        view::pick_in_view(app_.in(), {x, y, 500}, {0, 0, sky ? 1.0f : -1.0f}, 400, 300);
        view::end_gesture(*app_.view_state);
        app_.pointer.modifiers.alt = false;
    }
    std::string text(std::string_view path) const { return testing::text_at(app_.document.arena, path); }
    testing::WorldParts app_;
};

TEST_F(Aiming, WhatAnAltClickDoesBySelectionAndTimeline)
{
    struct Case {
        const char* name;
        ObjectKind kind;
        std::size_t index;
        bool timeline;
        float x, y;
        bool sky;
        std::vector<std::pair<const char*, const char*>> members;
        ObjectKind selected_after;
    };
    const Case cases[] = {
        {"timeline open and a bot: a look key at the crate's top",
         ObjectKind::Bot, 0, true, 100, 100, false,
         {{"Bots.0.Yaw", "0"},
          {"Bots.0.Variants.0.Timeline.Yaw.2", R"({"T":1.2333333333333334,"V":45.0,"At":{"X":100.0,"Y":100.0,"Z":50.0}})"}},
         ObjectKind::Bot},
        {"timeline open and a bot, no surface: nothing", ObjectKind::Bot, 0, true, 0, 0, true,
         {{"Bots.0.Yaw", "0"}, {"Bots.0.Variants.0.Timeline.Yaw.2", "none"}}, ObjectKind::Bot},
        {"timeline closed and a bot: it turns, and so do its first-frame keys without a point",
         ObjectKind::Bot, 0, false, 0, 100, false,
         {{"Bots.0.Yaw", "90"}, {"Bots.0.Variants.0.Timeline.Yaw.0.V", "90"},
          {"Bots.0.Variants.0.Timeline.Yaw.1.V", "5"}},
         ObjectKind::Bot},
        {"a spawn turns to the floor point", ObjectKind::Spawn, 0, true, -100, -100, false,
         {{"Player.Spawns.0.Yaw", "-90"}}, ObjectKind::Spawn},
        {"a zone turns to whole degrees", ObjectKind::Zone, 0, false, 350 + 100, 350 + 57.7f, false,
         {{"Zones.0.Yaw", "30"}}, ObjectKind::Zone},
        {"a point: a plain click selects the bot under it", ObjectKind::Point, 0, false, 0, 0, false,
         {{"Points.0.Yaw", "none"}, {"Bots.0.Yaw", "0"}}, ObjectKind::Bot},
        {"a bot that is gone: a plain click on empty floor clears the selection", ObjectKind::Bot, 7, true, -500, -500,
         false, {{"Bots.0.Yaw", "0"}}, ObjectKind::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(arena_text);
        app_.timeline.playhead = 1.234;
        app_.settings.timeline_open = c.timeline;
        select(app_.document, c.index, c.kind);
        alt_click(c.x, c.y, c.sky);
        for (const auto& [path, expected] : c.members)
            EXPECT_EQ(text(path), expected) << path;
        EXPECT_EQ(app_.document.selection.kind, c.selected_after);
    }
}

TEST_F(Aiming, TheLookKeyIsSelectedTurnsAKeyWithinHalfAFrameAndIsOneUndoStep)
{
    app_.settings.timeline_open = true;
    select(app_.document, 0, ObjectKind::Bot);
    commit_edits(app_.document);
    const std::size_t steps = app_.document.history.undo.size();
    app_.timeline.playhead = 1.234;
    alt_click(100, 100);
    EXPECT_EQ(app_.timeline.selected_key, (timeline_ui::KeyRef{0, 2, 1}));
    // 1.24 s is within half a frame of 37/30 s: the same key turns toward the new point.
    app_.timeline.playhead = 1.24;
    alt_click(0, 200);
    EXPECT_EQ(text("Bots.0.Variants.0.Timeline.Yaw.2"),
              R"({"T":1.2333333333333334,"V":90.0,"At":{"X":0.0,"Y":200.0,"Z":0.0}})");
    EXPECT_EQ(text("Bots.0.Variants.0.Timeline.Yaw.3"), "none");
    commit_edits(app_.document);
    EXPECT_EQ(app_.document.history.undo.size(), steps + 1) << "both clicks in one frame are one step";
    editor::undo(app_.document, app_.pointer.busy);
    EXPECT_EQ(text("Bots.0.Variants.0.Timeline.Yaw.2"), "none");

    // A point where the bot stands is refused with a toast and changes nothing.
    const auto revision = app_.document.revision;
    alt_click(0.5f, 0.5f);
    ASSERT_TRUE(app_.actions.last_toast);
    EXPECT_EQ(app_.actions.last_toast->text, "That's where the bot stands then: click further away to aim it.");
    EXPECT_EQ(app_.document.revision, revision);
}

TEST_F(Aiming, RecipeAndRecordedVariants)
{
    app_.settings.timeline_open = true;
    // A recipe with a kind takes the point as its aim, at its place before "Count".
    open(R"({"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},
        "Variants":[{"Id":"v1","Recipe":{"Kind":"Wide","To":{"X":0,"Y":300,"Z":0},"Count":[1,2]}}]}]})");
    select(app_.document, 0, ObjectKind::Bot);
    alt_click(100, 100);
    EXPECT_EQ(text("Bots.0.Variants.0.Recipe"),
              R"({"Kind":"Wide","To":{"X":0,"Y":300,"Z":0},"Aim":{"X":100,"Y":100,"Z":50},"Count":[1,2]})");
    EXPECT_EQ(text("Bots.0.Variants.0.Timeline"), "none");

    const struct {
        const char* variant;
        const char* toast;
    } refused[] = {
        {R"({"Id":"v1","Recipe":{"To":{"X":0,"Y":300,"Z":0}}})",
         "This variant is made by a recipe: Edit anyway (timeline) turns it into keys first."},
        {R"({"Id":"v1","Frames":[]})", "This variant is a recording: Make editable (timeline) turns it into keys first."},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.variant);
        open(std::string(R"({"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[)") + r.variant + "]}]}");
        select(app_.document, 0, ObjectKind::Bot);
        const auto revision = app_.document.revision;
        alt_click(100, 100);
        ASSERT_TRUE(app_.actions.last_toast);
        EXPECT_EQ(app_.actions.last_toast->text, r.toast);
        EXPECT_EQ(app_.document.revision, revision);
    }

    // A bot without variants gets a keyed variant holding the look key.
    open(R"({"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0}}]})");
    select(app_.document, 0, ObjectKind::Bot);
    app_.timeline.playhead = 0.5;
    alt_click(-100, 0);
    EXPECT_EQ(text("Bots.0.Variants.0.Timeline.Yaw.0"), R"({"T":0.5,"V":180.0,"At":{"X":-100.0,"Y":0.0,"Z":0.0}})");
}

// The scripted Alt+click presses through the camera: with the timeline open it keys the look at the playhead.
TEST_F(Aiming, TheScriptedAltClickKeysTheLook)
{
    app_.settings.timeline_open = true;
    select(app_.document, 0, ObjectKind::Bot);
    app_.timeline.playhead = 2;
    const auto [px, py] = app_.camera.world_to_screen({0, 200, 0}).value();
    testing::FakeHost host;
    std::ostringstream out;
    view::step_altclick(app_.in(), std::to_string(px / 800) + "," + std::to_string(py / 600), out);
    EXPECT_EQ(out.str(), "");
    EXPECT_FALSE(app_.pointer.modifiers.alt) << "the key is let go after the press";
    const auto keys = ::arena::json::array_at_path(
        ::arena::json::array_field(::arena::json::array_at_path(app_.document.arena, "Bots")[0], "Variants")[0],
        "Timeline.Yaw");
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(::arena::json::number_field(keys[2], "T"), 2.0);
    EXPECT_NEAR(::arena::json::number_field(keys[2], "V").value_or(0), 90, 0.2);
    EXPECT_EQ(app_.timeline.selected_key, (timeline_ui::KeyRef{0, 2, 1}));
}

} // namespace
} // namespace editor
