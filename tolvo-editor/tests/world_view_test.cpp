// The 3D view without a window: the map questions over hierarchies made of boxes, the picking and placing of the
// tools (on the ground plane without a map, on the boxes with one), the drag of the Move tool with its undo step, and
// the overlay's colours and near-plane rule.
#include "tolvo-editor/tests/world_fixture.h"
#include "tolvo-editor/document/tests/step_names.h"
#include "tolvo-editor/views/bulk/bulk_edits.h"
#include "tolvo-editor/views/ui/bot_selection.h"
#include "tolvo-editor/views/world/bomb.h"
#include "tolvo-editor/views/world/handles.h"
#include "tolvo-editor/views/world/layers.h"
#include "tolvo-editor/views/world/map_world.h"
#include "tolvo-editor/views/world/overlay.h"
#include "tolvo-editor/views/world/picking.h"
#include "tolvo-editor/views/world/pick_mode.h"
#include "tolvo-editor/views/world/props_view.h"
#include "tolvo-editor/views/world/script_steps.h"
#include "tolvo-editor/views/world/target_sets.h"
#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/tests/box_map.h"
#include "tolvo-editor/tests/fake_host.h"
#include "tolvo-editor/tests/json_value.h"
#include "tolvo-editor/tests/overlay_frame.h"

#include "base/json/parse.h"
#include "base/json/writer.h"
#include "cs2-render/gpu/camera.h"
#include "arena-format/json/access.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <set>

namespace editor {
namespace {

using sim::bvh::Bvh;
using sim::bvh::Triangle;
using base::json::Value;

using testing::OneFrame;
using testing::overlay_colours;
using testing::add_box;

// A floor slab whose top is z = 0 from -1000 to 1000, a step of 10 units from x = 100 on, and a wall whose face
// is at x = -400.
MapHierarchies boxes_map()
{
    std::vector<Triangle> triangles;
    add_box(triangles, {-1000, -1000, -20}, {1000, 1000, 0});
    add_box(triangles, {100, -1000, 0}, {1000, 1000, 10});
    add_box(triangles, {-420, -1000, 0}, {-400, 1000, 300});
    auto bvh = std::make_shared<Bvh>(Bvh::build(triangles));
    return {bvh, bvh};
}

TEST(MapWorldQueries, FloorWallsSightAndFirstHit)
{
    const MapHierarchies map = boxes_map();
    const MapWorld world(*map.movement, *map.sight);
    // Rays from z = 18 down to -290 meet the floor at 0.
    EXPECT_FLOAT_EQ(world.ground_below({0, 0, 10}, 8).value(), 0);
    // The square straddles the step: its top wins though the point stands below it.
    EXPECT_FLOAT_EQ(world.ground_below({90, 0, 0}, 20).value(), 10);
    // The floor lies more than 300 below.
    EXPECT_FALSE(world.ground_below({0, 0, 400}, 8));
    // Open space: nothing within 512 except the far wall more than 512 away.
    EXPECT_FLOAT_EQ(world.wall_distance({600, 0, 10}), 512);
    EXPECT_NEAR(world.wall_distance({-300, 0, 0}), 100, 1e-3);
    EXPECT_TRUE(world.line_of_sight({5, 5, 50}, {5, 5, 50}));
    EXPECT_FALSE(world.line_of_sight({-500, 0, 50}, {0, 0, 50}));
    // A segment that ends on the wall's face is still clear (its last half unit is not tested).
    EXPECT_TRUE(world.line_of_sight({0, 0, 50}, {-400, 0, 50}));
    EXPECT_FALSE(world.first_hit({-410, 0, 50}, {-410.9f, 0, 50}));
    const auto hit = world.first_hit({0, 0, 50}, {-800, 0, 50});
    ASSERT_TRUE(hit);
    EXPECT_NEAR((*hit)[0], -400, 1e-3);

    // Without a map the view's probe finds nothing.
    EXPECT_FALSE(ground_below(MapHierarchies{}, {0, 0, 10}, 20));
    EXPECT_NEAR(ground_below(map, {0, 0, 5}, 20).value(), 0, 1e-9);
}

TEST(MapWorldQueries, RaysHitsAndTheClearanceReport)
{
    const picking::Ray zero = picking::ray_between({1, 2, 3}, {1, 2, 3});
    EXPECT_EQ(zero.direction, (Float3{0, 0, 0}));
    const picking::Ray unit = picking::ray_between({0, 0, 0}, {0, 3, 4});
    EXPECT_FLOAT_EQ(unit.direction[1], 0.6f);
    EXPECT_FLOAT_EQ(unit.direction[2], 0.8f);

    std::vector<Triangle> triangles;
    add_box(triangles, {-1000, -1000, -20}, {1000, 1000, 0});
    add_box(triangles, {-37.26f - 20, -1000, 0}, {-37.26f, 1000, 300});
    auto bvh = std::make_shared<Bvh>(Bvh::build(triangles));
    const MapHierarchies map{bvh, bvh};
    const std::vector<picking::NamedPoint> points = {{"near", {0, 0, 0.004}}, {"open", {600, 0, 0}}};
    const auto report = picking::clearance_report(points, map);
    ASSERT_EQ(report.size(), 2u);
    EXPECT_TRUE(report[0].floor_found);
    EXPECT_EQ(report[0].height, 0);
    EXPECT_TRUE(report[0].wall_found);
    EXPECT_DOUBLE_EQ(report[0].wall_distance, 37.3);
    EXPECT_EQ(report[0].name, "near");
    EXPECT_FALSE(report[1].wall_found);

    const auto none = picking::clearance_report(points, MapHierarchies{});
    EXPECT_FALSE(none[0].floor_found || none[0].wall_found);
    const std::vector<Double3> positions = {{0, 0, 5}, {0, 0, 5000}};
    const auto gaps = picking::floor_gaps(positions, map);
    EXPECT_NEAR(gaps[0], 5, 1e-9);
    EXPECT_TRUE(std::isinf(gaps[1]));
    EXPECT_TRUE(std::isinf(picking::floor_gaps(positions, MapHierarchies{})[0]));
}

TEST(MapWorldQueries, TheClearanceProbeFallsBackToTheSightSurfacesOfAMapWithoutCollision)
{
    std::vector<Triangle> triangles;
    add_box(triangles, {-1000, -1000, -20}, {1000, 1000, 0});
    add_box(triangles, {-60, -1000, 0}, {-40, 1000, 300});
    const MapHierarchies map{std::make_shared<Bvh>(Bvh::build(triangles)), std::make_shared<Bvh>(Bvh::build({}))};
    const std::vector<picking::NamedPoint> points = {{"p", {0, 0, 0}}};
    const auto report = picking::clearance_report(points, map);
    ASSERT_EQ(report.size(), 1u);
    EXPECT_TRUE(report[0].floor_found);
    ASSERT_TRUE(report[0].wall_found);
    EXPECT_DOUBLE_EQ(report[0].wall_distance, 40);
}

TEST(MapWorldQueries, TheValidationProbe)
{
    const MapProbeOverHierarchies probe(boxes_map());
    EXPECT_NEAR(probe.floor_below({0, 0, 5}, 32).value(), 0, 1e-4);
    EXPECT_FALSE(probe.floor_below({5000, 0, 5}, 32));
    EXPECT_TRUE(probe.sees({0, 0, 50}, {300, 0, 60}));
    EXPECT_TRUE(probe.blocked({-500, 0, 50}, {0, 0, 50}));
    EXPECT_FLOAT_EQ(probe.headroom({0, 0, 0}), 128);
}

// A spot the ring search cannot reach a floor from is answered without it, and one whose outermost ring only just
// reaches the floor's edge (the ring's 64 and the square's 15.9) still finds its spot.
TEST(MapWorldQueries, TheFreeSpotSearchFarFromTheFloor)
{
    const MapProbeOverHierarchies probe(boxes_map());
    struct Case {
        validate::Point3 point;
        bool found;
    };
    for (const Case& c : {Case{{5000, 0, 5}, false}, Case{{1079, 0, 5}, true}, Case{{1082, 0, 5}, false},
                          Case{{-1079, 0, -10}, true}, Case{{0, 0, 305}, false}, Case{{0, 1079, 5}, true}}) {
        const auto spot = validate::find_free_spot(probe, c.point);
        EXPECT_EQ(spot.has_value(), c.found) << c.point[0] << " " << c.point[1] << " " << c.point[2];
        if (c.found) {
            EXPECT_FALSE(probe.no_floor_near(c.point, 64, 40)) << c.point[0];
        }
    }
    EXPECT_TRUE(probe.no_floor_near({5000, 0, 5}, 64, 40));
    EXPECT_FALSE(probe.no_floor_near({0, 0, 295}, 64, 40));
    // Without a map no floor is anywhere.
    EXPECT_TRUE(MapProbeOverHierarchies(MapHierarchies{}).no_floor_near({0, 0, 0}, 64, 40));
}

class Picking : public ::testing::Test {
protected:
    Picking()
    {
        app_.open_value(base::json::Object {});
        // Looking straight down from 1000 over the origin.
        app_.camera.width = 800;
        app_.camera.height = 600;
        app_.camera.eye = {0, 0, 1000};
        app_.camera.yaw = 90;
        app_.camera.pitch = -1.5f;
    }

    void open(std::string_view text)
    {
        auto raw = base::json::parse(text);
        ASSERT_TRUE(raw) << text;
        auto value = base::json::read_json_value(raw->root());
        ASSERT_TRUE(value) << text;
        app_.open_value(std::move(*value));
    }
    // A click straight down onto (x, y), as the scripted world clicks make it.
    void click_at(float x, float y, float z = 0)
    {
        view::pick_in_view(app_.in(), {x, y, z + 40}, {0, 0, -1}, 400, 300);
        view::end_gesture(*app_.view_state);
    }
    // The member at a dotted path whose numbers index arrays ("Bots.0.Pos"), as JSON text; "none" when missing.
    std::string text(std::string_view path) { return testing::text_at(app_.document.arena, path); }

    testing::WorldParts app_;
};

TEST_F(Picking, WithoutAMapTheGroundPlaneIsTheFloor)
{
    EXPECT_FALSE(view::floor_point(app_.in(), {0, 0, 100}, {1, 0, 0})) << "parallel to the plane";
    EXPECT_FALSE(view::floor_point(app_.in(), {0, 0, 100}, {0, 0, 1})) << "away from the plane";
    const auto floor = view::floor_point(app_.in(), {10, 20, 100}, {0.6f, 0, -0.8f});
    ASSERT_TRUE(floor);
    EXPECT_NEAR((*floor)[0], 85, 1e-4);
    EXPECT_NEAR((*floor)[2], 0, 1e-4);

    app_.tool = BasicTool::Point;
    click_at(30, 40);
    EXPECT_EQ(text("Points.0.Pos"), R"({"X":30,"Y":40,"Z":0})");
    EXPECT_EQ(text("Points.0.Radius"), "16");
    EXPECT_EQ(text("Points.0.Role"), R"("Marker")");
    EXPECT_EQ(app_.document.selection.kind, ObjectKind::Point);
    // A click at the sky with Select clears the selection.
    app_.tool = BasicTool::Select;
    view::pick_in_view(app_.in(), {0, 0, 100}, {0, 0, 1}, 10, 10);
    EXPECT_EQ(app_.document.selection.kind, ObjectKind::None);
}

TEST_F(Picking, SpawnsMoveOrAddByTheSpawnPick)
{
    const std::string three = R"("Spawns":[{"Pos":{"X":0,"Y":0,"Z":0}},{"Pos":{"X":100,"Y":0,"Z":0}},{"Pos":{"X":200,"Y":0,"Z":0}}])";
    open(R"({"Player":{)" + three + "}}");
    app_.tool = BasicTool::Spawn;
    app_.camera.yaw = 270;
    click_at(50, 60);
    EXPECT_EQ(::arena::json::array_at_path(app_.document.arena, "Player.Spawns").size(), 3u);
    EXPECT_EQ(text("Player.Spawns.0.Pos"), R"({"X":50,"Y":60,"Z":0})");
    EXPECT_EQ(text("Player.Spawns.0.Yaw"), "-90");
    EXPECT_EQ(text("Player.Spawns.1.Pos"), R"({"X":100,"Y":0,"Z":0})");

    open(R"({"Player":{"SpawnPick":"Random",)" + three + "}}");
    click_at(50, 60);
    EXPECT_EQ(::arena::json::array_at_path(app_.document.arena, "Player.Spawns").size(), 4u);
    EXPECT_EQ(app_.document.selection.index, 3u);
}

TEST_F(Picking, BotsFaceTheSpawnOrTheCameraAndOnlyTheirLayoutIsPicked)
{
    open(R"({"Player":{"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0}}]}})");
    app_.tool = BasicTool::Bot;
    click_at(0, 100);
    EXPECT_EQ(text("Bots.0.Yaw"), "-90") << "facing the spawn";
    click_at(0.5f, 0.5f);
    EXPECT_EQ(text("Bots.1.Yaw"), "90") << "within 1 of the spawn: the camera's way";
    EXPECT_EQ(app_.document.selection.kind, ObjectKind::Bot);
    EXPECT_EQ(app_.document.selection.index, 1u);

    // A bot of another layout is not under the pointer.
    open(R"({"Bots":[{"Pos":{"X":300,"Y":0,"Z":0},"Layout":2}]})");
    app_.tool = BasicTool::Select;
    click_at(300, 0);
    EXPECT_EQ(app_.document.selection.kind, ObjectKind::None);
    app_.document.layout = 2;
    click_at(300, 0);
    EXPECT_EQ(app_.document.selection.kind, ObjectKind::Bot);
}

// Ctrl+click on bots in the view builds the multi-selection the Outline builds: the bot selected alone joins it,
// so that Del then deletes every bot clicked, and an id whose bot is gone does not count.
TEST_F(Picking, CtrlClickOnBotsAddsTheSelectedBotFirstAndDeleteTakesThemAll)
{
    open(R"({"Bots":[{"Pos":{"X":0,"Y":0,"Z":0}},{"Pos":{"X":300,"Y":0,"Z":0}},{"Pos":{"X":-300,"Y":0,"Z":0}}]})");
    const std::string id0 = text("Bots.0.Id"), id1 = text("Bots.1.Id"), id2 = text("Bots.2.Id");
    ASSERT_NE(id0, "none");
    const auto ids = [&] {
        std::vector<std::string> out;
        for (const std::string& id : app_.document.selection.bots)
            out.push_back('"' + id + '"');
        return out;
    };
    click_at(0, 0);
    ASSERT_EQ(app_.document.selection.kind, ObjectKind::Bot);
    ASSERT_EQ(app_.document.selection.index, 0u);
    app_.pointer.modifiers.command = true;
    click_at(300, 0);
    EXPECT_EQ(ids(), (std::vector<std::string>{id0, id1}));
    EXPECT_TRUE(ui::several_bots_selected(app_.document));

    // An id left over from a bot that is gone is dropped before the click counts.
    app_.document.selection.bots.insert(app_.document.selection.bots.begin(), "gone");
    click_at(-300, 0);
    EXPECT_EQ(ids(), (std::vector<std::string>{id0, id1, id2}));
    click_at(-300, 0);
    EXPECT_EQ(ids(), (std::vector<std::string>{id0, id1}));

    // Del, as the keys and the Edit menu take it.
    ASSERT_TRUE(ui::several_bots_selected(app_.document));
    bulk::delete_selected_bots(app_.document);
    EXPECT_EQ(text("Bots.0.Id"), id2);
    EXPECT_EQ(text("Bots.1"), "none");
}

// Press, drag and release with the Bot tool: the new bot stays where the press was and swings out to where the
// pointer let go; a drag that stays within 24 units is a plain click. A template that drags a mix gives the three
// peeks of that swing; one that clicks a sidestep gives a plain click the Sidestep pair.
TEST_F(Picking, APressDragAndReleaseWithTheBotToolSwingsTheNewBotOut)
{
    app_.with_templates();
    const auto press_drag_release = [&](std::array<float, 2> from, std::array<float, 2> to) {
        view::pick_in_view(app_.in(), {from[0], from[1], 40}, {0, 0, -1}, 400, 300);
        for (int i = 1; i <= 4; ++i) {
            const float t = static_cast<float>(i) / 4;
            view::drag_to(app_.in(), {from[0] + t * (to[0] - from[0]), from[1] + t * (to[1] - from[1]), 40}, {0, 0, -1});
        }
        view::release_press(app_.in());
    };
    const std::string spawn = R"("Player":{"Spawns":[{"Pos":{"X":0,"Y":-600,"Z":0}}]})";
    open("{" + spawn + "}");
    app_.tool = BasicTool::Bot;
    press_drag_release({0, 0}, {150, 20});
    EXPECT_EQ(text("Bots.0.Pos"), R"({"X":0,"Y":0,"Z":0})") << "the bot hides where the press was";
    EXPECT_EQ(text("Bots.0.Variants.0.Name"), R"("Wide swing")");
    EXPECT_EQ(text("Bots.0.Variants.0.Weight"), "100");
    EXPECT_EQ(text("Bots.0.Variants.0.Recipe.Kind"), R"("Wide")");
    EXPECT_EQ(text("Bots.0.Variants.0.Recipe.To"), R"({"X":150,"Y":20,"Z":0})");
    EXPECT_EQ(text("Bots.0.Variants.1"), "none") << "one swing, its end moved along the drag";
    // Short of 24 units: a bot that holds its spot.
    press_drag_release({300, 0}, {320, 0});
    EXPECT_EQ(text("Bots.1.Variants"), "none");

    open(R"({"Template":"peek-duels",)" + spawn + "}");
    press_drag_release({0, 0}, {0, 200});
    EXPECT_EQ(text("Bots.0.Variants.0.Name"), R"("Wide swing")");
    EXPECT_EQ(text("Bots.0.Variants.0.Weight"), "65.0");
    EXPECT_EQ(text("Bots.0.Variants.1.Name"), R"("Jiggle")");
    EXPECT_EQ(text("Bots.0.Variants.2.Name"), R"("Jump peek")");
    EXPECT_EQ(text("Bots.0.Variants.2.Recipe.To"), R"({"X":0,"Y":200,"Z":0})");

    open(R"({"Template":"repeek",)" + spawn + "}");
    press_drag_release({0, 0}, {0, 0});
    EXPECT_EQ(text("Bots.0.Variants.0.Recipe.Kind"), R"("Sidestep")");
    EXPECT_EQ(text("Bots.0.Variants.1.Recipe.Kind"), R"("Sidestep")");
}

// An arena without a "Template" belongs to the template its tags name, the same one the tool bar shows: a bot placed
// there gets that template's bot, its layout, its drag and its click, and a picked bot's undo gives that template's
// release back.
TEST_F(Picking, AnArenaKnownByItsTagsPlacesTheBotsOfItsTemplate)
{
    app_.with_templates();
    const auto press_drag_release = [&](std::array<float, 2> from, std::array<float, 2> to) {
        view::pick_in_view(app_.in(), {from[0], from[1], 40}, {0, 0, -1}, 400, 300);
        for (int i = 1; i <= 4; ++i) {
            const float t = static_cast<float>(i) / 4;
            view::drag_to(app_.in(), {from[0] + t * (to[0] - from[0]), from[1] + t * (to[1] - from[1]), 40}, {0, 0, -1});
        }
        view::release_press(app_.in());
    };
    const std::string spawn = R"("Player":{"Spawns":[{"Pos":{"X":0,"Y":-600,"Z":0}}]})";
    app_.tool = BasicTool::Bot;

    open(R"({"Tags":["aim","peek"],)" + spawn + "}");
    press_drag_release({0, 0}, {0, 200});
    EXPECT_EQ(text("Bots.0.Randomness"), R"({"Speed":0.05,"Reach":0.15})");
    EXPECT_EQ(text("Bots.0.Variants.0.Name"), R"("Wide swing")");
    EXPECT_EQ(text("Bots.0.Variants.1.Name"), R"("Jiggle")");
    EXPECT_EQ(text("Bots.0.Variants.2.Name"), R"("Jump peek")");

    open(R"({"Tags":["repeek"],)" + spawn + "}");
    press_drag_release({0, 0}, {0, 0});
    press_drag_release({300, 0}, {300, 0});
    EXPECT_EQ(text("Bots.0.Release"), R"({"When":"Start"})");
    EXPECT_EQ(text("Bots.0.Variants.0.Recipe.Kind"), R"("Sidestep")");
    EXPECT_EQ(text("Bots.0.Variants.1.Recipe.Kind"), R"("Sidestep")");
    EXPECT_EQ(text("Bots.1.Layout"), "1") << "a layout per bot";

    // A bot that already comes out when z1 is entered, picked again: it gets the template's rule.
    open(R"({"Tags":["repeek"],"Zones":[{"Id":"z1","Shape":"Box","Min":{"X":400,"Y":400,"Z":-16},
             "Max":{"X":500,"Y":500,"Z":128}}],"Bots":[{"Id":"b1","Pos":{"X":100,"Y":0,"Z":0},
             "Release":{"When":"ZoneEntered","Zone":"z1"}}]})");
    app_.tool = BasicTool::Move;
    app_.pointer.picking_wake_bots = "z1";
    click_at(100, 0);
    EXPECT_EQ(text("Bots.0.Release"), R"({"When":"Start"})");
}

TEST_F(Picking, ZonesAndWallsTakeTwoClicks)
{
    app_.tool = BasicTool::Wall;
    click_at(0, 0);
    EXPECT_EQ(text("Walls"), "none");
    click_at(7.9f, 0);
    ASSERT_TRUE(app_.actions.last_toast);
    EXPECT_EQ(app_.actions.last_toast->text, "Too short: click further from the first point.");
    EXPECT_EQ(text("Walls"), "none");
    click_at(100, 0);
    EXPECT_EQ(text("Walls.0.From"), R"({"X":0,"Y":0,"Z":0})");
    EXPECT_EQ(text("Walls.0.To"), R"({"X":100,"Y":0,"Z":0})");
    EXPECT_EQ(text("Walls.0.Height"), "128");

    // Corners on two platforms, 100 and 96 high.
    std::vector<Triangle> triangles;
    add_box(triangles, {-30, -30, 0}, {20, 20, 100});
    add_box(triangles, {35, 25, 0}, {80, 80, 96});
    auto platforms = std::make_shared<Bvh>(Bvh::build(triangles));
    (*app_.view_state).map = {platforms, platforms};
    app_.tool = BasicTool::Zone;
    click_at(0, 0, 100);
    click_at(50, 40, 96);
    EXPECT_EQ(text("Zones.0.Min"), R"({"X":0,"Y":0,"Z":80})");
    EXPECT_EQ(text("Zones.0.Max"), R"({"X":50,"Y":40,"Z":228})");
    EXPECT_EQ(text("Zones.0.Role"), R"("Fail")");

    // A wall is as long as it runs across the floor: a click on the ground beside a pillar and one 4 units on, on
    // its top 100 up, make no wall.
    std::vector<Triangle> pillar;
    add_box(pillar, {-200, -200, -10}, {200, 200, 0});
    add_box(pillar, {2, -20, 0}, {30, 20, 100});
    auto beside_pillar = std::make_shared<Bvh>(Bvh::build(pillar));
    (*app_.view_state).map = {beside_pillar, beside_pillar};
    app_.actions.last_toast.reset();
    app_.tool = BasicTool::Wall;
    click_at(0, 0);
    click_at(4, 0, 100);
    ASSERT_TRUE(app_.actions.last_toast);
    EXPECT_EQ(app_.actions.last_toast->text, "Too short: click further from the first point.");
    EXPECT_EQ(text("Walls.1"), "none");
}

TEST_F(Picking, EachPlacingClickIsOneStepNamedForWhatItPlaced)
{
    struct Case {
        Tool tool;
        std::vector<std::array<float, 2>> clicks;
        std::string_view step;
    };
    const Case cases[] = {
        {BasicTool::Spawn, {{10, 10}}, "Place spawn"},
        {BasicTool::Bot, {{10, 10}}, "Place bot"},
        {BasicTool::Point, {{10, 10}}, "Place point"},
        {BasicTool::Wall, {{0, 0}, {100, 0}}, "Place wall"},
        {BasicTool::Zone, {{0, 0}, {100, 100}}, "Place zone"},
        {BasicTool::Path, {{0, 0}}, "Place path"},
        {PlaceTool{"Smoke"}, {{10, 10}}, "Place smoke"},
        {PlaceTool{"Bomb"}, {{10, 10}}, "Place bomb"},
    };
    for (const Case& c : cases) {
        open("{}");
        app_.tool = c.tool;
        const auto revision = app_.document.revision;
        for (const auto& [x, y] : c.clicks)
            click_at(x, y);
        EXPECT_EQ(app_.document.revision, revision + 1) << c.step << ": one edit";
        EXPECT_EQ(test::undo_name(app_.document), c.step);
        commit_edits(app_.document);
        EXPECT_EQ(test::undo_name(app_.document), c.step) << "the recorded step keeps the name";
    }
    // A second click of the Path tool extends the path drawn.
    open("{}");
    app_.tool = BasicTool::Path;
    click_at(0, 0);
    commit_edits(app_.document);
    app_.pointer.path_in_progress = 1;
    click_at(50, 0);
    EXPECT_EQ(test::undo_name(app_.document), "Add path point");
    EXPECT_EQ(text("Paths.0.Points.1"), R"({"X":50,"Y":0,"Z":0})");
}

TEST_F(Picking, ABoxHitWinsOverAPathAndEarlierKindsWinTies)
{
    open(R"({"Player":{"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0}}]},
             "Paths":[{"Points":[{"X":-200,"Y":0,"Z":0},{"X":200,"Y":0,"Z":0}]}],
             "Bots":[{"Pos":{"X":0,"Y":0,"Z":0}}]})");
    // Through the spawn's foot the spawn's box and the bot's are hit at the same distance; the path's line is under
    // the pointer.
    const auto [px, py] = app_.camera.world_to_screen({0, 0, 0}).value();
    const render::Ray ray = app_.camera.screen_ray(px, py);
    auto hit = view::object_under_pointer(app_.in(), {ray.origin.x, ray.origin.y, ray.origin.z},
                                          {ray.direction.x, ray.direction.y, ray.direction.z}, px, py);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->kind, ObjectKind::Spawn);
    app_.settings.hidden_layers = {"spawn"};
    hit = view::object_under_pointer(app_.in(), {ray.origin.x, ray.origin.y, ray.origin.z},
                                     {ray.direction.x, ray.direction.y, ray.direction.z}, px, py);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->kind, ObjectKind::Bot);
    app_.settings.hidden_layers = {"spawn", "bot"};
    hit = view::object_under_pointer(app_.in(), {ray.origin.x, ray.origin.y, ray.origin.z},
                                     {ray.direction.x, ray.direction.y, ray.direction.z}, px, py);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->kind, ObjectKind::Path);
}

// A prop is picked by its placed box, scaled and turned, and only without a model box by a small cube at its origin.
TEST_F(Picking, APropIsPickedByItsPlacedBox)
{
    struct Case {
        const char* prop;
        float x, y, z; // where the ray goes straight down
        bool hit;
    };
    const Case cases[] = {
        // A Crate spans X and Y within 41.3 of its origin and Z from 0 to 60.5.
        {R"({"Id":"p1","Model":"Crate","Pos":{"X":0,"Y":0,"Z":0}})", 35, 0, 0, true},
        {R"({"Id":"p1","Model":"Crate","Pos":{"X":0,"Y":0,"Z":0}})", 45, 0, 0, false},
        {R"({"Id":"p1","Model":"Crate","Pos":{"X":0,"Y":0,"Z":0},"Scale":2})", 80, 0, 0, true},
        // Turned by 90 degrees the Crate's long side (to Y 43.4) lies along -X.
        {R"({"Id":"p1","Model":"Crate","Pos":{"X":0,"Y":0,"Z":0},"Yaw":90})", -42.5, 0, 0, true},
        {R"({"Id":"p1","Model":"Crate","Pos":{"X":0,"Y":0,"Z":0},"Yaw":90})", 42.5, 0, 0, false},
        // A map model without a usable Size has no box: the cube of half size 10 stands in.
        {R"({"Id":"p1","Model":"models/odd.vmdl","Pos":{"X":0,"Y":0,"Z":0}})", 8, 0, 0, true},
        {R"({"Id":"p1","Model":"models/odd.vmdl","Pos":{"X":0,"Y":0,"Z":0}})", 12, 0, 0, false},
    };
    for (const Case& c : cases) {
        open(std::string(R"({"Props":[)") + c.prop + "]}");
        auto hit = view::object_under_pointer(app_.in(), {c.x, c.y, c.z + 1000}, {0, 0, -1}, 400, 300);
        EXPECT_EQ(hit.has_value() && hit->kind == ObjectKind::Prop, c.hit) << c.prop << " at X " << c.x;
    }
}

// A bot is picked by the body its character shows: within 18 units of its upright axis from 16 to 68 above its
// feet, not by a box around its spot.
TEST_F(Picking, ABotIsPickedByItsBody)
{
    struct Case {
        const char* name;
        std::array<float, 3> origin;
        std::array<float, 3> direction;
        bool hit;
    };
    const Case cases[] = {
        {"DownThroughTheHead", {0, 0, 1000}, {0, 0, -1}, true},
        {"DownSeventeenAside", {17, 0, 1000}, {0, 0, -1}, true},
        {"DownNineteenAside", {19, 0, 1000}, {0, 0, -1}, false},
        // Beside the spot, where a box around it has its corner, the body is 21 units away.
        {"DownBesideTheSpot", {15, 15, 1000}, {0, 0, -1}, false},
        {"AcrossTheChest", {-500, 0, 40}, {1, 0, 0}, true},
        {"AcrossJustOverTheHead", {-500, 0, 80}, {1, 0, 0}, true},
        {"AcrossHighOverTheHead", {-500, 0, 90}, {1, 0, 0}, false},
        {"AwayFromTheBot", {-500, 0, 40}, {-1, 0, 0}, false},
    };
    open(R"({"Bots":[{"Pos":{"X":0,"Y":0,"Z":0}}]})");
    for (const Case& c : cases) {
        auto hit = view::object_under_pointer(app_.in(), c.origin, c.direction, 400, 300);
        EXPECT_EQ(hit.has_value() && hit->kind == ObjectKind::Bot, c.hit) << c.name;
    }
}

// Selecting an object in the view opens its kind's group in the outline (the bomb's too), and "__none" goes.
TEST_F(Picking, SelectingOpensTheKindsOutlineGroup)
{
    open(R"({"Bomb":{"At":{"X":0,"Y":0,"Z":0}},
             "Zones":[{"Shape":"Box","Role":"Fail","Min":{"X":200,"Y":200,"Z":-16},"Max":{"X":300,"Y":300,"Z":128}}]})");
    app_.tool = BasicTool::Select;
    app_.settings.folded_layers = {"bomb", "zone", "__none", "Bomb", "bomb"};
    click_at(0, 0);
    EXPECT_EQ(app_.document.selection.kind, ObjectKind::Bomb);
    EXPECT_EQ(app_.settings.folded_layers, (std::vector<std::string>{"zone", "Bomb"}));
    click_at(250, 250);
    EXPECT_EQ(app_.document.selection.kind, ObjectKind::Zone);
    EXPECT_EQ(app_.settings.folded_layers, (std::vector<std::string>{"Bomb"}));
}

TEST_F(Picking, TheMoveToolDragsTheSelectionAndTheDragIsOneUndoStep)
{
    open(R"({"Bots":[{"Pos":{"X":0,"Y":0,"Z":0},"Yaw":0}],
             "Zones":[{"Shape":"Box","Role":"Fail","Min":{"X":200,"Y":200,"Z":-16},"Max":{"X":300,"Y":300,"Z":128}}]})");
    app_.tool = BasicTool::Move;
    view::pick_in_view(app_.in(), {0, 0, 40}, {0, 0, -1}, 400, 300);
    for (int i = 1; i <= 8; ++i) {
        view::drag_to(app_.in(), {12.5f * i, 25.0f * i, 40}, {0, 0, -1});
    }
    view::end_gesture(*app_.view_state);
    EXPECT_EQ(text("Bots.0.Pos"), R"({"X":100,"Y":200,"Z":0})");
    commit_edits(app_.document);
    EXPECT_EQ(test::undo_name(app_.document), "Move bot");

    // A zone keeps the point it was grabbed at under the pointer.
    view::pick_in_view(app_.in(), {210, 220, 40}, {0, 0, -1}, 400, 300);
    view::drag_to(app_.in(), {310, 220, 40}, {0, 0, -1});
    view::end_gesture(*app_.view_state);
    EXPECT_EQ(text("Zones.0.Min"), R"({"X":300,"Y":200,"Z":-16})");
    EXPECT_EQ(text("Zones.0.Max"), R"({"X":400,"Y":300,"Z":128})");
    commit_edits(app_.document);
    EXPECT_EQ(test::undo_name(app_.document), "Move zone");

    editor::undo(app_.document, app_.pointer.busy);
    EXPECT_EQ(text("Zones.0.Min"), R"({"X":200,"Y":200,"Z":-16})");
    EXPECT_EQ(text("Bots.0.Pos"), R"({"X":100,"Y":200,"Z":0})");
    editor::undo(app_.document, app_.pointer.busy);
    EXPECT_EQ(text("Bots.0.Pos"), R"({"X":0,"Y":0,"Z":0})") << "eight moves were one step";
    editor::redo(app_.document, app_.pointer.busy);
    EXPECT_EQ(text("Bots.0.Pos"), R"({"X":100,"Y":200,"Z":0})");

    // The Select tool selects but never drags.
    app_.tool = BasicTool::Select;
    view::pick_in_view(app_.in(), {100, 200, 40}, {0, 0, -1}, 400, 300);
    view::drag_to(app_.in(), {0, 0, 40}, {0, 0, -1});
    EXPECT_EQ(text("Bots.0.Pos"), R"({"X":100,"Y":200,"Z":0})");
}

TEST_F(Picking, WithAMapThePointsSettleOnItsSurfaces)
{
    (*app_.view_state).map = boxes_map();
    // The step's top, found by the nine rays under the hit.
    const auto floor = view::floor_point(app_.in(), {95, 0, 500}, {0, 0, -1});
    ASSERT_TRUE(floor);
    EXPECT_DOUBLE_EQ((*floor)[2], 10);
    // A click at the wall's face: the surface point is on the face, the floor point is the hit itself (no floor
    // within reach below a point 150 up the wall).
    const auto surface = view::surface_point(app_.in(), {0, 0, 150}, {-1, 0, 0});
    ASSERT_TRUE(surface);
    EXPECT_DOUBLE_EQ((*surface)[0], -400);
    EXPECT_FALSE(view::surface_point(app_.in(), {0, 0, 150}, {0, 0, 1})) << "nothing above";
    app_.tool = BasicTool::Spawn;
    click_at(300, 0, 10);
    EXPECT_EQ(text("Player.Spawns.0.Pos"), R"({"X":300,"Y":0,"Z":10})");
}

TEST_F(Picking, TheLayerToggleDropsAHiddenSelectionAndPlacingShowsTheLayer)
{
    open(R"({"Points":[{"Pos":{"X":0,"Y":0,"Z":0}}]})");
    select(app_.document, 0, ObjectKind::Point);
    const std::size_t undo_steps = app_.document.history.undo.size();
    outline::toggle_kind_layer(app_.in(), ObjectKind::Point);
    EXPECT_EQ(app_.settings.hidden_layers, std::vector<std::string>{"point"});
    EXPECT_EQ(app_.document.selection.kind, ObjectKind::None);
    commit_edits(app_.document);
    EXPECT_EQ(app_.document.history.undo.size(), undo_steps) << "the arena did not change";
    outline::toggle_kind_layer(app_.in(), ObjectKind::Point);
    EXPECT_TRUE(app_.settings.hidden_layers.empty());
    EXPECT_EQ(app_.document.selection.kind, ObjectKind::None) << "showing it does not bring the selection back";

    // A point placed while its layer is hidden shows the layer again; other hidden layers stay hidden.
    app_.settings.hidden_layers = {"bot", "point"};
    app_.tool = BasicTool::Point;
    click_at(10, 10);
    EXPECT_EQ(app_.settings.hidden_layers, std::vector<std::string>{"bot"});
    EXPECT_EQ(app_.document.selection.kind, ObjectKind::Point);
}

TEST(OverlayColours, PremultipliedAndStraight)
{
    struct Case {
        std::uint32_t rgb;
        std::uint8_t alpha;
        overlay::Premultiplied expected;
    };
    const Case cases[] = {
        {0x3DDC84, 204, {49, 176, 106, 204}},
        {0xFF5A5A, 229, {229, 81, 81, 229}},
        {0xFFFFFF, 0, {0, 0, 0, 0}},
        {0x808080, 255, {128, 128, 128, 255}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(overlay::premultiply(c.rgb, c.alpha), c.expected) << std::hex << c.rgb;
    // Back to straight alpha for the painter: (21, 77, 46, 89) is about 0x3DDC84 at 89.
    EXPECT_EQ(overlay::straight({21, 77, 46, 89}), IM_COL32(60, 221, 132, 89));
    EXPECT_EQ(overlay::straight({255, 255, 255, 255}), IM_COL32(255, 255, 255, 255));
    EXPECT_EQ(overlay::straight({0, 0, 0, 0}), 0u);
    EXPECT_EQ(overlay::straight(overlay::premultiply(0x3DDC84, 204)), IM_COL32(61, 220, 133, 204));
}

TEST(OverlayProjection, TheNearLimitIsClipWTwo)
{
    render::Camera camera;
    camera.width = 800;
    camera.height = 600;
    camera.eye = {0, 0, 0};
    camera.yaw = 0;
    camera.pitch = 0;
    const overlay::ViewPainter view(camera, 10, 20, nullptr);
    // Clip w is the distance along the view: a point 2 ahead is not drawn, one 2.01 ahead is.
    EXPECT_FALSE(view.project({2, 0, 0}));
    const auto ahead = view.project({100, 0, 0});
    ASSERT_TRUE(ahead);
    EXPECT_NEAR((*ahead)[0], 410, 1e-3);
    EXPECT_NEAR((*ahead)[1], 320, 1e-3);
    EXPECT_TRUE(view.project({2.01f, 0, 0}));
    EXPECT_FALSE(view.project({-100, 0, 0}));

    // A segment with one end behind is cut and still drawn; with both behind it is dropped.
    const OneFrame frame;
    ImDrawList* list = ImGui::GetForegroundDrawList();
    const overlay::ViewPainter painter(camera, 0, 0, list);
    const int before = list->VtxBuffer.Size;
    painter.segment({-50, 0, -10}, {-10, 0, -10}, IM_COL32_WHITE, 1);
    EXPECT_EQ(list->VtxBuffer.Size, before);
    painter.segment({-50, 0, -10}, {100, 0, -10}, IM_COL32_WHITE, 1);
    EXPECT_GT(list->VtxBuffer.Size, before);

    // Dashes are 7 screen points with gaps of 5, whatever the distance: a line ten times as far and ten times as
    // long covers the same points of the screen in as many dashes.
    const auto shapes = [&](Float3 a, Float3 b) {
        const int start = list->VtxBuffer.Size;
        painter.dashed_segment(a, b, IM_COL32_WHITE, 1);
        return list->VtxBuffer.Size - start;
    };
    const int near_dashes = shapes({100, -50, 0}, {100, 50, 0});
    EXPECT_GT(near_dashes, 0);
    EXPECT_EQ(shapes({1000, -500, 0}, {1000, 500, 0}), near_dashes);
    // One dash per 12 points of the line's length on the screen.
    const int one_line = [&] {
        const int start = list->VtxBuffer.Size;
        painter.segment({100, 0, 0}, {100, 1, 0}, IM_COL32_WHITE, 1);
        return list->VtxBuffer.Size - start;
    }();
    const auto across = [&](float y) { return (*view.project({100, y, 0}))[0]; };
    const int dashes = static_cast<int>(std::ceil(std::abs(across(50) - across(-50)) / 12));
    EXPECT_EQ(near_dashes, dashes * one_line);
    // A line reaching far past the screen's edges is dashed only where it can be seen.
    EXPECT_LE(shapes({100, -1e6f, 0}, {100, 1e6f, 0}), ((800 + 2 * 16) / 12 + 2) * one_line);
    // Also when its ends lie so far out that a step of one dash is lost in a float's rounding there.
    for (const auto& [a, b] : {std::pair<Float3, Float3>{{100, -1e30f, 0}, {100, 1e30f, 0}},
                               {{100, -1e30f, 0}, {100, 50, 0}}, {{100, 3e8f, 0}, {100, -3e8f, 10}},
                               {{1e30f, -1e30f, 0}, {100, 1e30f, -1e30f}}})
        EXPECT_LE(shapes(a, b), ((800 + 2 * 16) / 12 + 2) * one_line);
}

} // namespace
} // namespace editor

namespace editor {
namespace {

// A missed pick of a bot target speaks of layouts when the arena has two: layout 0 always counts, so bots all in
// layout 1 make two.
TEST_F(Picking, AMissedBotPickSpeaksOfLayoutsWhenTheArenaHasTwo)
{
    const std::string plain = "That's not another bot: pick again (target button).";
    const std::string layouts = "That's not another bot of this layout: bots of other layouts can't be picked (the "
                                "Layout tabs switch), or pick from the list.";
    const struct {
        std::string_view layouts; // the two bots' "Layout" members
        std::string toast;
    } cases[] = {
        {R"({"Id":"b1"},{"Id":"b2"})", plain},
        {R"({"Id":"b1","Layout":0},{"Id":"b2","Layout":0})", plain},
        {R"({"Id":"b1","Layout":1},{"Id":"b2","Layout":1})", layouts},
        {R"({"Id":"b1"},{"Id":"b2","Layout":2})", layouts},
    };
    for (const auto& c : cases) {
        open(R"({"Bots":[)" + std::string(c.layouts) + "]}");
        view::start_pick(*app_.view_state, view::BotTargetPick{0, "Bot"});
        click_at(-300, -300);
        EXPECT_EQ(app_.toast(), c.toast) << c.layouts;
    }
}

TEST_F(Picking, ThePickModesAnswerTheNextClick)
{
    open(R"({"Zones":[{"Id":"z1","Shape":"Box","Min":{"X":400,"Y":400,"Z":-16},"Max":{"X":500,"Y":500,"Z":128}}],
             "Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0}},{"Id":"b2","Pos":{"X":100,"Y":0,"Z":0},"Release":{"When":"Seen","Delay":0.5}}],
             "Bomb":{"Site":"A"}})");
    // A bot's release target: a click beside every zone says why and ends the mode.
    view::start_pick(*app_.view_state, view::BotTargetPick{0, "Zone"});
    click_at(-300, -300);
    ASSERT_TRUE(app_.actions.last_toast);
    EXPECT_EQ(app_.actions.last_toast->text, "That's not a zone: pick again (target button).");
    EXPECT_FALSE(view::picking(app_.pointer, app_.view_state.get()));
    view::start_pick(*app_.view_state, view::BotTargetPick{0, "Zone"});
    click_at(450, 450);
    // A bot without a release gets one that waits for a bot's death, now tied to the zone.
    EXPECT_EQ(text("Bots.0.Release"), R"({"When":"BotDied","Zone":"z1"})");
    EXPECT_EQ(app_.document.selection.kind, ObjectKind::Bot);

    // The bots that come out when z1 is entered: picked, then a second click gives the old rule back.
    app_.pointer.picking_wake_bots = "z1";
    click_at(100, 0);
    EXPECT_EQ(text("Bots.1.Release"), R"({"When":"ZoneEntered","Zone":"z1","Delay":0.5})");
    EXPECT_TRUE(view::picking(app_.pointer, app_.view_state.get())) << "picking goes on";
    click_at(100, 0);
    EXPECT_EQ(text("Bots.1.Release"), R"({"When":"Seen","Delay":0.5})");
    click_at(-300, -300);
    EXPECT_FALSE(app_.pointer.picking_wake_bots);
    EXPECT_EQ(app_.actions.last_toast->text, "Done picking bots.");

    // The bomb's spot, and a panel's pick that goes on until its answer says no.
    view::start_pick(*app_.view_state, view::BombPlanterPick{});
    click_at(30, 40);
    EXPECT_EQ(text("Bomb.At"), R"({"X":30,"Y":40,"Z":0})");
    int answers = 0;
    view::start_pick(*app_.view_state, view::PanelPick{"props", [&](view::WorldInputs&, const view::WorldHit& hit) {
                                               EXPECT_TRUE(hit.floor);
                                               return ++answers < 2;
                                           }});
    app_.tool = BasicTool::Point;
    click_at(1, 1);
    click_at(2, 2);
    click_at(3, 3);
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(objects_of_kind(app_.document.arena, ObjectKind::Point).size(), 1u) << "only the third click placed";
}

} // namespace
} // namespace editor

namespace editor {
namespace {

TEST_F(Picking, TargetSetsInTheView)
{
    open(R"({"Zones":[{"Id":"z1","Shape":"Box","Min":{"X":0,"Y":0,"Z":0},"Max":{"X":100,"Y":50,"Z":128}}],
             "Targets":[{"Id":"t1","Size":10,"Color":"#102030","Grid":{"Origin":{"X":500,"Y":0,"Z":50},"Yaw":90,
                         "Rows":2,"Cols":3,"Spacing":40}},
                        {"Id":"t2","Zone":"z1","Enabled":false},
                        {"Id":"t3","Grid":{"Rows":5000,"Cols":5000}}]})");
    const auto sets = ::arena::json::array_field(app_.document.arena, "Targets");
    // Columns spread along (-sin 90, cos 90) = (-1, 0) centred on the origin; rows go up by the spacing.
    const auto cells = targets_panel::cell_centres(sets[0]);
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_NEAR(cells[0][0], 540, 1e-3);
    EXPECT_NEAR(cells[1][0], 500, 1e-3);
    EXPECT_NEAR(cells[2][0], 460, 1e-3);
    EXPECT_NEAR(cells[3][2], 90, 1e-3);
    EXPECT_EQ(targets_panel::cell_spheres(sets[0])[0][3], 10);
    EXPECT_EQ(targets_panel::cell_centres(sets[2]).size(), 1024u) << "capped";
    EXPECT_TRUE(targets_panel::cell_centres(sets[1]).empty());

    EXPECT_EQ(targets_panel::set_style(sets[0], true).colour, IM_COL32(0x10, 0x20, 0x30, 255));
    EXPECT_EQ(targets_panel::set_style(sets[0], true).width, 2);
    EXPECT_EQ(targets_panel::set_style(sets[1], false).colour, overlay::straight(overlay::premultiply(0xFF8C00, 76)));

    const auto grid_anchor = targets_panel::anchor_point(app_.document.arena, sets[0]);
    EXPECT_EQ(grid_anchor, (std::array<double, 3>{500, 0, 50}));
    const auto zone_anchor = targets_panel::anchor_point(app_.document.arena, sets[1]);
    EXPECT_EQ(zone_anchor, (std::array<double, 3>{50, 25, 128}));

    // A click on a cell selects its set.
    app_.tool = BasicTool::Select;
    view::pick_in_view(app_.in(), {460, 0, 200}, {0, 0, -1}, 400, 300);
    EXPECT_EQ(app_.document.selection.kind, ObjectKind::Target);
    EXPECT_EQ(app_.document.selection.index, 0u);
}

// A target set on a grid stands at its grid's origin: the selection rings go round it, and the Move tool carries the
// grid along the floor at its own height, as one undo step.
TEST_F(Picking, ATargetGridIsRingedAtItsOriginAndTheMoveToolCarriesIt)
{
    open(R"({"Targets":[{"Id":"t1","Size":10,"Grid":{"Origin":{"X":200,"Y":0,"Z":50},"Yaw":90,"Rows":2,"Cols":3,
             "Spacing":40}}]})");
    // The points one frame of the overlay draws in the selection rings' colour, and where `at` is on the screen.
    const auto ring_points = [&] {
        const OneFrame frame;
        ImDrawList* list = ImGui::GetForegroundDrawList();
        overlay::draw_overlay(app_.in(), 0, 0, list);
        std::vector<ImVec2> out;
        for (const ImDrawVert& v : list->VtxBuffer)
            if (v.col == IM_COL32(55, 142, 240, 255))
                out.push_back(v.pos);
        return out;
    };
    const auto centre_of = [](const std::vector<ImVec2>& points) {
        ImVec2 sum(0, 0);
        for (const ImVec2& p : points)
            sum = ImVec2(sum.x + p.x, sum.y + p.y);
        return ImVec2(sum.x / points.size(), sum.y / points.size());
    };
    const auto expect_rings_at = [&](std::array<float, 3> at) {
        const auto points = ring_points();
        ASSERT_GE(points.size(), 3u * 32) << "three rings of 32 segments";
        const auto screen = app_.camera.world_to_screen({at[0], at[1], at[2] + 1});
        ASSERT_TRUE(screen);
        const ImVec2 centre = centre_of(points);
        EXPECT_NEAR(centre.x, screen->first, 1.5);
        EXPECT_NEAR(centre.y, screen->second, 1.5);
    };

    app_.tool = BasicTool::Move;
    EXPECT_TRUE(ring_points().empty()) << "nothing selected yet";
    // A press on a cell (the middle column stands over the origin) selects the set.
    view::pick_in_view(app_.in(), {200, 0, 200}, {0, 0, -1}, 400, 300);
    ASSERT_EQ(app_.document.selection.kind, ObjectKind::Target);
    expect_rings_at({200, 0, 50});
    for (int i = 1; i <= 4; ++i)
        view::drag_to(app_.in(), {200 + 25.0f * i, 50.0f * i, 40}, {0, 0, -1});
    view::end_gesture(*app_.view_state);
    EXPECT_EQ(text("Targets.0.Grid.Origin"), R"({"X":300,"Y":200,"Z":50})");
    commit_edits(app_.document);
    EXPECT_EQ(test::undo_name(app_.document), "Move targets");
    expect_rings_at({300, 200, 50});
    editor::undo(app_.document, app_.pointer.busy);
    EXPECT_EQ(text("Targets.0.Grid.Origin"), R"({"X":200,"Y":0,"Z":50})");
}

} // namespace
} // namespace editor

namespace editor {
namespace {

// A zone set's band stands at the heights its Height gives, whole numbers as much as decimals.
TEST_F(Picking, AZoneSetsBandStandsAtItsHeights)
{
    // The vertices the overlay draws for the arena's sets, seen from above.
    const auto drawn = [&](std::string_view height) {
        open(R"({"Zones":[{"Id":"z1","Shape":"Cylinder","Center":{"X":0,"Y":0,"Z":0},"Radius":100}],
                 "Targets":[{"Id":"t1","Zone":"z1")" + std::string(height) + "}]}");
        const OneFrame frame;
        ImDrawList* list = ImGui::GetForegroundDrawList();
        const overlay::ViewPainter painter(app_.camera, 0, 0, list);
        targets_panel::draw_sets(app_.in(), painter);
        std::vector<std::pair<float, float>> points;
        for (const ImDrawVert& vertex : list->VtxBuffer)
            points.emplace_back(vertex.pos.x, vertex.pos.y);
        return points;
    };
    const auto whole = drawn(R"(,"Height":[10,300])");
    ASSERT_FALSE(whole.empty());
    EXPECT_EQ(whole, drawn(R"(,"Height":[10.0,300.0])"));
    EXPECT_NE(whole, drawn("")) << "not the default heights of 64";
}

TEST(PropsInTheView, ColoursLabelsAndOpacity)
{
    struct Case {
        const char* prop;
        std::uint32_t colour;
        const char* label;
    };
    const Case cases[] = {
        {R"({"Id":"p1","Kind":"Break"})", 0x625BEC, "Break p1"},
        {R"({"Id":"p2","Kind":"Bhop","Name":"Steps"})", 0xF59C4B, "Steps"},
        {R"({"Id":"p3","Kind":"Wobble"})", 0x8A8A8A, "? p3"},
        {R"({"Id":"p4","Kind":"Launch","Name":""})", 0x3891E6, "Launch p4"},
    };
    for (const Case& c : cases) {
        auto raw = base::json::parse(c.prop);
        ASSERT_TRUE(raw);
        const Value prop = base::json::read_json_value(raw->root()).value();
        EXPECT_EQ(props_panel::kind_colour(prop), c.colour) << c.prop;
        EXPECT_EQ(props_panel::prop_label(prop), c.label) << c.prop;
    }
    EXPECT_EQ(props_panel::opacity_alpha(0.75f), 191);
    EXPECT_EQ(props_panel::opacity_alpha(0.3f), 76);
    EXPECT_EQ(props_panel::opacity_alpha(0.3f * 0.3f), 22);
    EXPECT_EQ(props_panel::opacity_alpha(2.0f), 255);
}

} // namespace
} // namespace editor

namespace editor {
namespace {

TEST_F(Picking, TheBombToolMakesADefuseArenaThenMovesTheBomb)
{
    open(R"({"Player":{"Spawns":[]},"Bots":[]})");
    app_.settings.hidden_layers = {"bomb"};
    app_.tool = PlaceTool{"Bomb"};
    click_at(10, 20);
    EXPECT_EQ(text("Bomb"), R"({"Site":"A","At":{"X":10,"Y":20,"Z":0}})");
    EXPECT_EQ(text("Rules.Win.When"), R"("Defused")");
    EXPECT_EQ(text("Player.Team"), R"("CT")");
    EXPECT_EQ(app_.document.selection.kind, ObjectKind::Bomb);

    EXPECT_TRUE(app_.settings.hidden_layers.empty()) << "the placed bomb is shown";
    ASSERT_TRUE(app_.actions.last_toast);
    EXPECT_TRUE(app_.actions.last_toast->text.starts_with("Bomb placed: the win is now"));

    app_.actions.last_toast.reset();
    click_at(30, 40);
    EXPECT_EQ(text("Bomb"), R"({"Site":"A","At":{"X":30,"Y":40,"Z":0}})");
    EXPECT_FALSE(app_.actions.last_toast) << "only the first placement says what changed";

    // The win rule is written as the settings window writes it: a count the old rule had goes with it.
    open(R"({"Rules":{"Win":{"When":"Kills","N":5}}})");
    app_.tool = PlaceTool{"Bomb"};
    click_at(0, 0);
    EXPECT_EQ(text("Rules.Win"), R"({"When":"Defused"})");
}

} // namespace
} // namespace editor

namespace editor {
namespace {

// The colours of the vertices the overlay adds in one frame.
TEST_F(Picking, TheOverlayDrawsEachKindInItsColourAndMarksProblems)
{
    open(R"({"Player":{"Spawns":[{"Id":"s1","Pos":{"X":0,"Y":0,"Z":0},"Yaw":0}]},
             "Bots":[{"Id":"b1","Pos":{"X":100,"Y":0,"Z":0}}],
             "Walls":[{"Id":"w1","From":{"X":-200,"Y":0,"Z":0},"To":{"X":-200,"Y":100,"Z":0}}]})");
    const auto plain = overlay_colours(app_.in());
    EXPECT_TRUE(plain.contains(IM_COL32(0x3D, 0xDC, 0x84, 255))) << "the spawn's arrow";
    EXPECT_TRUE(plain.contains(IM_COL32(0xFF, 0x5A, 0x5A, 255))) << "the bot's arrow";
    EXPECT_TRUE(plain.contains(IM_COL32(0xFF, 0x3D, 0x5A, 255))) << "the wall's outline";
    EXPECT_TRUE(plain.contains(IM_COL32(38, 38, 38, 255))) << "the ground grid without a map";
    EXPECT_FALSE(plain.contains(IM_COL32(236, 91, 98, 255)));
    EXPECT_FALSE(plain.contains(IM_COL32(55, 142, 240, 255)));

    app_.problem_marks[{"b1", false}] = 2;
    app_.problem_marks[{"w1", false}] = 1;
    select(app_.document, 0, ObjectKind::Spawn);
    app_.settings.hidden_layers = {"wall"};
    const auto marked = overlay_colours(app_.in());
    EXPECT_TRUE(marked.contains(IM_COL32(236, 91, 98, 255))) << "the bot's error dot";
    EXPECT_FALSE(marked.contains(IM_COL32(232, 163, 61, 255))) << "the hidden wall has no dot";
    EXPECT_FALSE(marked.contains(IM_COL32(0xFF, 0x3D, 0x5A, 255))) << "nor its outline";
    EXPECT_TRUE(marked.contains(IM_COL32(55, 142, 240, 255))) << "the selection's rings";
    (*app_.view_state).map = boxes_map();
    EXPECT_FALSE(overlay_colours(app_.in()).contains(IM_COL32(38, 38, 38, 255))) << "no grid over a loaded map";
}

} // namespace
} // namespace editor

namespace editor {
namespace {

TEST_F(Picking, HandlesMoveAWallsEndAndAZonesCorner)
{
    open(R"({"Walls":[{"From":{"X":0,"Y":0,"Z":0},"To":{"X":100,"Y":0,"Z":0},"Height":64}],
             "Zones":[{"Shape":"Box","Min":{"X":200,"Y":200,"Z":-16},"Max":{"X":300,"Y":300,"Z":128}}]})");
    select(app_.document, 0, ObjectKind::Wall);
    const auto handles = view::selection_handles(app_.in());
    ASSERT_EQ(handles.size(), 3u);
    EXPECT_EQ(handles[2].name, "top");
    EXPECT_EQ(handles[2].anchor, (Double3{50, 0, 64}));

    // A press on the "to" handle grabs it; the drag takes the end along the floor.
    app_.tool = BasicTool::Select;
    const auto [tx, ty] = app_.camera.world_to_screen({100, 0, 0}).value();
    view::pick_in_view(app_.in(), {100, 0, 40}, {0, 0, -1}, tx, ty);
    view::drag_to(app_.in(), {150, 50, 40}, {0, 0, -1});
    view::end_gesture(*app_.view_state);
    EXPECT_EQ(text("Walls.0.To"), R"({"X":150,"Y":50,"Z":0})");
    EXPECT_EQ(text("Walls.0.From"), R"({"X":0,"Y":0,"Z":0})");
    EXPECT_EQ(app_.document.selection.kind, ObjectKind::Wall) << "grabbing keeps the selection";

    // A zone's corner moves in the floor's plane; the opposite corner stays.
    select(app_.document, 0, ObjectKind::Zone);
    const auto [cx, cy] = app_.camera.world_to_screen({300, 300, 0}).value();
    view::pick_in_view(app_.in(), {300, 300, 40}, {0, 0, -1}, cx, cy);
    view::drag_to(app_.in(), {350, 320, 40}, {0, 0, -1});
    view::end_gesture(*app_.view_state);
    EXPECT_EQ(text("Zones.0.Min"), R"({"X":200,"Y":200,"Z":-16})");
    EXPECT_EQ(text("Zones.0.Max"), R"({"X":350,"Y":320,"Z":128})");

    // Without a handle under the pointer a drag does nothing with the Select tool.
    view::pick_in_view(app_.in(), {250, 250, 40}, {0, 0, -1}, 0, 0);
    view::drag_to(app_.in(), {0, 0, 40}, {0, 0, -1});
    EXPECT_EQ(text("Zones.0.Max"), R"({"X":350,"Y":320,"Z":128})");
}

} // namespace
} // namespace editor

namespace editor {
namespace {

// The scripted pointer steps press through the camera at fractions of the view: a click where the view shows a
// ground point places there; a drag of the Move tool carries the selection; fewer numbers say what they need.
TEST_F(Picking, ScriptedPointerStepsPressThroughTheCamera)
{
    open(R"({"Bots":[{"Pos":{"X":0,"Y":0,"Z":0},"Yaw":0}]})");
    testing::FakeHost host;
    std::ostringstream out;
    const auto fraction = [&](float x, float y) {
        const auto [px, py] = app_.camera.world_to_screen({x, y, 0}).value();
        return std::to_string(px / 800) + "," + std::to_string(py / 600);
    };
    app_.tool = BasicTool::Point;
    view::step_click(app_.in(), fraction(30, 40), out);
    ASSERT_EQ(::arena::json::array_field(app_.document.arena, "Points").size(), 1u);
    const Value* pos = ::arena::json::field(::arena::json::array_field(app_.document.arena, "Points")[0], "Pos");
    ASSERT_TRUE(pos);
    EXPECT_NEAR(::arena::json::number_field(*pos, "X").value_or(-1), 30, 0.5);
    EXPECT_NEAR(::arena::json::number_field(*pos, "Y").value_or(-1), 40, 0.5);

    select(app_.document, 0, ObjectKind::Bot);
    app_.tool = BasicTool::Move;
    view::step_slide(app_.in(), fraction(0, 0) + "," + fraction(100, 0) + ",4", out);
    const Value* bot = ::arena::json::field(::arena::json::array_field(app_.document.arena, "Bots")[0], "Pos");
    ASSERT_TRUE(bot);
    EXPECT_NEAR(::arena::json::number_field(*bot, "X").value_or(-1), 100, 0.5);

    view::step_click(app_.in(), "0.5", out);
    view::step_altclick(app_.in(), "", out);
    EXPECT_EQ(out.str(), "script: click needs x,y (fractions of the viewport)\n"
                         "script: altclick needs x,y (fractions of the viewport)\n");
}

} // namespace
} // namespace editor
