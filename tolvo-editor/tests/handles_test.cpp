// The selection's handles beyond a wall's and a path's: a zone's sides, centre and turn (placed in its own axes)
// and a bot's recipe end, and what dragging each of them writes.
#include "tolvo-editor/app/app.h"
#include "tolvo-editor/tests/world_fixture.h"
#include "tolvo-editor/app/keys/shortcuts.h"
#include "tolvo-editor/views/world/handles.h"
#include "tolvo-editor/views/world/part_popover.h"
#include "tolvo-editor/views/world/picking.h"
#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/tests/fake_host.h"
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/tests/overlay_frame.h"

#include "base/json/parse.h"
#include "base/json/writer.h"
#include "arena-format/json/access.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

namespace editor {
namespace {

using base::json::Value;
using view::Handle;

class Handles : public ::testing::Test {
protected:
    Handles() { testing::look_down(app_.camera); }
    void open(std::string_view text) { app_.open_value(testing::arena_value(text)); }
    std::map<std::string, Handle> handles() const
    {
        std::map<std::string, Handle> out;
        for (const Handle& h : view::selection_handles(app_.in()))
            out[h.name] = h;
        return out;
    }
    // Grabs the handle with a ray straight down onto its anchor and drags it to (x, y) on the floor z = 0.
    void drag(const std::string& name, float x, float y)
    {
        const Double3 a = handles().at(name).anchor;
        ASSERT_TRUE(view::grab_handle(app_.in(), name, {float(a[0]), float(a[1]), float(a[2]) + 40}, {0, 0, -1}));
        view::drag_handle(app_.in(), {x, y, float(a[2]) + 40}, {0, 0, -1});
        (*app_.view_state).handle.reset();
    }
    std::string zone(std::string_view member) const
    {
        const Value& z = ::arena::json::array_field(app_.document.arena, "Zones")[0];
        const Value* v = ::arena::json::field(z, member);
        return v ? base::json::to_text(*v).value_or("?") : "none";
    }
    testing::WorldParts app_;
};

TEST_F(Handles, AZoneInItsOwnAxes)
{
    // 100 wide along X, 40 deep along Y, centred on (0, 0), turned by 90°.
    open(R"({"Zones":[{"Shape":"Box","Min":{"X":-50,"Y":-20,"Z":-16},"Max":{"X":50,"Y":20,"Z":100},"Yaw":90}]})");
    select(app_.document, 0, ObjectKind::Zone);
    const auto h = handles();
    ASSERT_EQ(h.size(), 11u);
    struct Place {
        const char* name;
        double x, y, z;
        std::uint8_t look, constraint;
    };
    // Own X turns to world Y: the rotate handle stands 90 (50 + 40) along +Y.
    for (const Place& p : std::vector<Place>{{"rotate", 0, 90, 0, 3, 0}, {"move", 0, 0, 0, 4, 0},
                                             {"x1", 0, 50, 0, 1, 0}, {"y0", 20, 0, 0, 1, 0},
                                             {"x0y0", 20, -50, 0, 0, 0}, {"top", 0, 0, 100, 2, 2}}) {
        SCOPED_TRACE(p.name);
        const Handle& handle = h.at(p.name);
        EXPECT_NEAR(handle.anchor[0], p.x, 1e-9);
        EXPECT_NEAR(handle.anchor[1], p.y, 1e-9);
        EXPECT_NEAR(handle.anchor[2], p.z, 1e-9);
        EXPECT_EQ(handle.look, p.look);
        EXPECT_EQ(handle.constraint, p.constraint);
    }
    const auto guide = view::zone_guide(app_.in());
    ASSERT_TRUE(guide);
    EXPECT_DOUBLE_EQ(guide->reach, 90);
    EXPECT_DOUBLE_EQ(guide->top, 100);

    // A side moves only its own edge: x1 (world +Y here) out to 80, the opposite edge staying at world Y -50.
    drag("x1", 0, 80);
    EXPECT_EQ(zone("Min"), R"({"X":-65,"Y":-5,"Z":-16})");
    EXPECT_EQ(zone("Max"), R"({"X":65,"Y":35,"Z":100})");
    EXPECT_NEAR(handles().at("x0").anchor[1], -50, 1e-9);
    // The centre (now at world Y 15) moves the whole zone across, its heights kept.
    EXPECT_NEAR(handles().at("move").anchor[0], 0, 1e-9);
    EXPECT_NEAR(handles().at("move").anchor[1], 15, 1e-9);
    drag("move", 100, 10);
    EXPECT_EQ(zone("Min"), R"({"X":35,"Y":-10,"Z":-16})");
    EXPECT_EQ(zone("Max"), R"({"X":165,"Y":30,"Z":100})");
    // The turn faces the pointer from the centre, in whole degrees.
    const Double3 centre = view::zone_guide(app_.in())->centre;
    drag("rotate", float(centre[0]), float(centre[1]) - 50);
    EXPECT_EQ(zone("Yaw"), "-90");
}

// A cylinder is handled by the square that bounds it, as the view outlines it: its four corners and four sides stand
// on that square, and a side dragged out widens the cylinder, its radius half the larger extent.
TEST_F(Handles, ACylinderZoneByItsBoundingSquare)
{
    open(R"({"Zones":[{"Shape":"Cylinder","Center":{"X":0,"Y":0,"Z":0},"Radius":100,"Height":128}]})");
    select(app_.document, 0, ObjectKind::Zone);
    const auto h = handles();
    ASSERT_EQ(h.size(), 11u);
    struct Place {
        const char* name;
        double x, y;
    };
    for (const Place& p : std::vector<Place>{{"x0y0", -100, -100}, {"x1y0", 100, -100}, {"x1y1", 100, 100},
                                             {"x0y1", -100, 100}, {"x0", -100, 0}, {"x1", 100, 0}, {"y0", 0, -100},
                                             {"y1", 0, 100}, {"move", 0, 0}, {"rotate", 140, 0}}) {
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(h.contains(p.name));
        EXPECT_NEAR(h.at(p.name).anchor[0], p.x, 1e-9);
        EXPECT_NEAR(h.at(p.name).anchor[1], p.y, 1e-9);
        EXPECT_NEAR(h.at(p.name).anchor[2], 0, 1e-9) << "on the cylinder's floor";
    }
    // x1 out to 150: the square runs from -100 to 150 across, so the centre moves to 25 and the radius is 125.
    drag("x1", 150, 0);
    EXPECT_EQ(zone("Center"), R"({"X":25,"Y":0,"Z":0})");
    EXPECT_EQ(zone("Radius"), "125");
}

// What a handle writes: sides stop 8 short of the opposite edge, corners move two edges, Shift snaps a turn to 15
// degrees, heights stay at least 16, and points are written in whole units across.
TEST_F(Handles, DragsWriteRoundedBoundedValues)
{
    open(R"({"Zones":[{"Shape":"Box","Min":{"X":0,"Y":0,"Z":-16},"Max":{"X":100,"Y":50,"Z":64}}],
             "Walls":[{"From":{"X":0,"Y":0,"Z":0},"To":{"X":100,"Y":0,"Z":40}}]})");
    select(app_.document, 0, ObjectKind::Zone);
    drag("x0", 300, 25);
    EXPECT_EQ(zone("Min"), R"({"X":92,"Y":0,"Z":-16})") << "x0 past x1 stops 8 short";
    EXPECT_EQ(zone("Max"), R"({"X":100,"Y":50,"Z":64})");
    drag("x1y1", 150.4f, 80.6f);
    EXPECT_EQ(zone("Min"), R"({"X":92,"Y":0,"Z":-16})");
    EXPECT_EQ(zone("Max"), R"({"X":150,"Y":81,"Z":64})") << "the corner moves the right and the far edge";
    drag("move", 10.4f, 20.6f);
    EXPECT_EQ(zone("Min"), R"({"X":-19,"Y":-19.5,"Z":-16})") << "the centre goes to whole units";

    const Double3 centre = view::zone_guide(app_.in())->centre;
    const auto toward = [&](double degrees) {
        return std::pair(float(centre[0] + 100 * std::cos(degrees * M_PI / 180)),
                         float(centre[1] + 100 * std::sin(degrees * M_PI / 180)));
    };
    auto [x, y] = toward(50);
    drag("rotate", x, y);
    EXPECT_EQ(zone("Yaw"), "50");
    app_.pointer.modifiers.shift = true;
    std::tie(x, y) = toward(50);
    drag("rotate", x, y);
    EXPECT_EQ(zone("Yaw"), "45") << "Shift turns in steps of 15";
    app_.pointer.modifiers.shift = false;

    select(app_.document, 0, ObjectKind::Wall);
    drag("to", 200.4f, 10.6f);
    const Value& wall = ::arena::json::array_field(app_.document.arena, "Walls")[0];
    EXPECT_EQ(base::json::to_text(*::arena::json::field(wall, "To")).value(), R"({"X":200,"Y":11,"Z":0})");
    EXPECT_EQ(::arena::json::field(wall, "Height"), nullptr);
}

// A path's points are handles p0, p1, ... by the shared list of 256 names: a point past it, or one that is not a
// position, gets none.
TEST_F(Handles, APathsPointsUpToTheNameList)
{
    std::string points;
    for (int i = 0; i < 300; ++i)
        points += (i ? "," : "") + (i == 2 ? std::string(R"({"X":2,"Y":0})") : R"({"X":)" + std::to_string(i) + R"(,"Y":0,"Z":0})");
    open(R"({"Paths":[{"Points":[)" + points + "]}]}");
    select(app_.document, 0, ObjectKind::Path);
    const auto h = handles();
    EXPECT_EQ(h.size(), 255u);
    EXPECT_TRUE(h.contains("p0"));
    EXPECT_FALSE(h.contains("p2")) << "the third point lacks Z";
    EXPECT_EQ(h.at("p255").anchor[0], 255);
    EXPECT_FALSE(h.contains("p256"));
}

TEST_F(Handles, ABotsRecipeEndSwings)
{
    open(R"({"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},
                      "Variants":[{"Id":"v1","Recipe":{"Kind":"Wide","To":{"X":10,"Y":20,"Z":0}}},
                                  {"Id":"v2","Recipe":{"Kind":"Wide","To":{"X":-30,"Y":0,"Z":0}}}]},
                     {"Id":"b2","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v","Frames":[]}]}]})");
    select(app_.document, 0, ObjectKind::Bot);
    auto h = handles();
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h.at("swing").anchor, (Double3{10, 20, 0}));
    // The handle follows the variant the bot view shows.
    app_.bot_view.chosen_variants["b1"] = "v2";
    EXPECT_EQ(handles().at("swing").anchor, (Double3{-30, 0, 0}));
    drag("swing", -60, 15);
    const Value& variant = ::arena::json::variants_of(::arena::json::array_field(app_.document.arena, "Bots")[0])[1];
    EXPECT_EQ(base::json::to_text(*::arena::json::field(*::arena::json::field(variant, "Recipe"), "To")).value(),
              R"({"X":-60,"Y":15,"Z":0})");
    select(app_.document, 1, ObjectKind::Bot);
    EXPECT_TRUE(handles().empty()) << "a recorded variant has no recipe end";
}

// Esc, the shell's shortcut, lets the popover go before it clears the selection.
TEST(PlacedRole, EscLetsThePopoverGoBeforeTheSelection)
{
    auto app = testing::make_app();
    app::replace_document(app, testing::arena_value(R"({"Zones":[{"Id":"z1","Shape":"Box","Role":"Fail",
        "Min":{"X":0,"Y":0,"Z":-16},"Max":{"X":100,"Y":100,"Z":128}}]})"));
    view::state(app.view_state).placement = view::PlacementRequest{"z1", 300, 200, ObjectKind::Zone};
    select(app.document, 0, ObjectKind::Zone);
    app.dock_state.frame_keys = {keys::KeyEvent{keys::escape}};
    keys::handle_shortcuts(app, false);
    EXPECT_FALSE(view::state(app.view_state).placement);
    EXPECT_EQ(app.document.selection.kind, ObjectKind::Zone);
}

class ViewHover : public testing::HeadlessGui {};

TEST_F(ViewHover, TheSelectToolNotesTheObjectUnderThePointer)
{
    auto app = testing::make_app();
    app::replace_document(app, testing::arena_value(R"({"Player":{"Spawns":[{"Id":"s1","Pos":{"X":0,"Y":0,"Z":0}}]}})"));
    app.game_files.cs2_notice.reset(); // the prompt for a CS2 folder would cover the window
    frame(app);
    app.camera.eye = {0, -300, 200};
    app.camera.look_at({0, 0, 36});
    frame(app);
    const auto at = app.camera.world_to_screen({0, 0, 36});
    ASSERT_TRUE(at);
    const auto& origin = view::state(app.view_state).origin;
    ImGui::GetIO().MousePos = ImVec2(origin[0] + at->first, origin[1] + at->second);
    app.tool = BasicTool::Select;
    frame(app);
    frame(app);
    const auto& hovered = view::state(app.view_state).hovered_object;
    ASSERT_TRUE(hovered);
    EXPECT_EQ(hovered->kind, ObjectKind::Spawn);
    EXPECT_TRUE(view::state(app.view_state).pointer_floor);

    // Other tools place rather than take: nothing is hovered.
    app.tool = BasicTool::Bot;
    frame(app);
    EXPECT_FALSE(view::state(app.view_state).hovered_object);
}

TEST_F(Handles, APlacedZoneAsksForItsRole)
{
    open(R"({"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0}}]})");
    app_.tool = BasicTool::Zone;
    for (float x : {0.0f, 100.0f}) {
        view::pick_in_view(app_.in(), {x, x, 40}, {0, 0, -1}, 300, 200);
        view::end_gesture(*app_.view_state);
    }
    ASSERT_TRUE((*app_.view_state).placement);
    const std::string id = (*app_.view_state).placement->id;
    EXPECT_FALSE(id.empty());

    // "Done" without a choice closes the popover and leaves the zone as placed.
    const auto revision = app_.document.revision;
    view::choose_placed_role(app_.in(), "");
    EXPECT_FALSE((*app_.view_state).placement);
    EXPECT_EQ(app_.document.revision, revision);

    // A wake-up role goes on to the bots that come out there.
    (*app_.view_state).placement = view::PlacementRequest{id, 300, 200, ObjectKind::Zone};
    view::choose_placed_role(app_.in(), "Wake");
    EXPECT_EQ(zone("Role"), R"("Wake")");
    EXPECT_EQ(app_.pointer.picking_wake_bots, id);
    EXPECT_EQ(app_.tool, Tool(BasicTool::Select));
    ASSERT_TRUE(app_.actions.last_toast);
    EXPECT_EQ(app_.actions.last_toast->text, "Now click the bots that come out then (click again to undo). Esc ends.");

    // A placed zone that was removed meanwhile takes no role.
    (*app_.view_state).placement = view::PlacementRequest{"gone", 300, 200, ObjectKind::Zone};
    view::choose_placed_role(app_.in(), "Keep");
    EXPECT_EQ(zone("Role"), R"("Wake")");
}

} // namespace
} // namespace editor
