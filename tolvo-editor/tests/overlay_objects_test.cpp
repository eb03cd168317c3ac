// The overlay's shapes and drawers without a window: the point lists it builds from arena members, how a motion
// path is coloured, and which colours one frame of the overlay holds for spawns, zeduvas, routes, paths, points,
// the dragged-out wall, the training preview and a shown solution.
#include "tolvo-editor/tests/world_fixture.h"
#include "tolvo-editor/services/play/game.h"
#include "tolvo-editor/views/world/central_view.h"
#include "tolvo-editor/views/world/layout_tabs.h"
#include "tolvo-editor/views/world/map_load.h"
#include "tolvo-editor/views/world/overlay.h"
#include "tolvo-editor/views/world/overlay_paths.h"
#include "tolvo-editor/views/world/overlay_shapes.h"
#include "tolvo-editor/views/world/picking.h"
#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/tests/fake_host.h"
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/tests/overlay_frame.h"
#include "tolvo-editor/tests/drawn_glyphs.h"
#include "tolvo-editor/views/shared/overlay_boxes.h"
#include "tolvo-editor/views/ui/inspector.h"

#include "base/json/parse.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <array>
#include <cmath>
#include <set>

namespace editor {
namespace {

using base::json::Value;

Value parse_value(std::string_view text) { return testing::arena_value(text); }

// The span borrows the array inside the list, so the Value must be a named one that outlives it.
// The Value has to hold an array, because the result of get_if is dereferenced without a check.
std::span<const Value> elements(const Value& list) { return *list.get_if<base::json::Array>(); }

// Checks the point builders by count first, since the indexed checks after each count would
// otherwise read past the end of a short list.
TEST(OverlayShapes, PointListsOfArenaMembers)
{
    // The list starts with the apex already in it, and the arc's points follow. With yaw 0, a half
    // angle of 45 and 18 steps the arc has 19 points, so index 1 is at -45 degrees, index 19 at
    // +45, and index 10, halfway, lies straight ahead at x = 640.
    std::vector<overlay::Point3> wedge = {{0, 0, 1}};
    overlay::wedge_points(wedge, {0, 0, 1}, 0, 45, 18);
    ASSERT_EQ(wedge.size(), 20u) << "the apex and 19 arc points";
    EXPECT_NEAR(wedge[1][0], 640 * std::cos(-M_PI / 4), 1e-3);
    EXPECT_NEAR(wedge[1][1], -640 * std::sin(M_PI / 4), 1e-3);
    EXPECT_NEAR(wedge[19][1], 640 * std::sin(M_PI / 4), 1e-3);
    EXPECT_FLOAT_EQ(wedge[10][0], 640);
    EXPECT_FLOAT_EQ(wedge[10][2], 1);

    // 16 steps give 17 points from 90 - 60 = 30 degrees to 90 + 60 = 150. Index 8 is the yaw
    // itself, so it keeps the centre's x of 10 and lies 140 up y; index 16 is at 150 degrees,
    // where y is 140 * 0.5 = 70.
    const auto arc = overlay::arc_points({10, 0, 3}, 90, 60, 140, 0, 16);
    ASSERT_EQ(arc.size(), 17u);
    EXPECT_NEAR(arc[8][0], 10, 1e-3) << "the middle of the arc looks along the yaw";
    EXPECT_NEAR(arc[8][1], 140, 1e-3);
    EXPECT_NEAR(arc[16][1], 140 * std::sin(150 * M_PI / 180), 1e-3);

    // Six points climb from the given level direction, where y is 10, to straight over the centre,
    // where z is 100 + 10 = 110.
    const auto upright = overlay::upright_circle_points({0, 0, 100}, {0, 1, 0}, 10, 0, 5);
    ASSERT_EQ(upright.size(), 6u);
    EXPECT_NEAR(upright[0][1], 10, 1e-4);
    EXPECT_NEAR(upright[5][2], 110, 1e-4) << "a quarter turn is straight up";

    // Only the first and last entries make points. The second is one number short, the third has
    // text where x belongs and the fourth is no array; each is dropped without ending the list.
    // The last has a fifth number, which is ignored, and the leading time never reaches the point.
    const Value frames = parse_value(R"([[0,1,2,3],[0,1,2],[0,"x",2,3],{"x":1},[9,4,5,6,7]])");
    EXPECT_EQ(overlay::flight_points(elements(frames)),
              (std::vector<overlay::Point3>{{1, 2, 3}, {4, 5, 6}}));
    // Each point is lifted by 4 so the line clears the floor it was recorded on: z 3 becomes 7 and
    // z -4 becomes 0.
    const std::vector<::arena::V3> positions{{1, 2, 3}, {0, 0, -4}};
    EXPECT_EQ(overlay::raised_points(positions), (std::vector<overlay::Point3>{{1, 2, 7}, {0, 0, 0}}));
}

TEST(OverlayShapes, MotionPathColours)
{
    using overlay::PathSample;
    // Samples one unit apart at 32 a second are 32 units a second: walking.
    std::vector<PathSample> walk;
    for (int i = 0; i < 6; ++i)
        walk.push_back({double(i), 0, 0, 0, false, false});
    // The index names the sample a segment ends at, so 3 is the segment from sample 2 to sample 3.
    // The next argument is the sample rate that turns distance into speed, and the last is the
    // path's own colour, which comes back when no special state applies.
    EXPECT_EQ(overlay::segment_colour(walk, 3, 32, 0xD17BFF), 0x2ED3C6u);
    EXPECT_EQ(overlay::segment_colour(walk, 3, 1, 0xD17BFF), 0xD17BFFu) << "1 unit a second is standing";
    EXPECT_EQ(overlay::segment_colour(walk, 3, 200, 0xD17BFF), 0xD17BFFu) << "200 units a second is running";
    // The samples are changed in place from here on, so the order of the checks matters: sample 3
    // stays crouched for the rest of the test.
    walk[3].crouched = true;
    EXPECT_EQ(overlay::segment_colour(walk, 3, 32, 0xD17BFF), 0xFFA000u);
    EXPECT_EQ(overlay::segment_colour(walk, 4, 32, 0xD17BFF), 0x2ED3C6u) << "only the segment ending crouched";
    // Sample 3 is where segment 4 starts, and sample 4 itself is on the ground, so this shows that
    // an airborne start is enough. Crouching counts only at the end of a segment.
    walk[3].airborne = true;
    EXPECT_EQ(overlay::segment_colour(walk, 4, 32, 0xD17BFF), 0xF0C8FFu) << "in the air wins, at either end";
}

// Each test gets a fresh set of view parts with the camera already aimed. A test opens an arena,
// changes the tool, selection or settings, and then reads back what is drawn.
class OverlayObjects : public ::testing::Test {
protected:
    OverlayObjects() { testing::look_down(app_.camera); }
    void open(std::string_view text) { app_.open_value(parse_value(text)); }

    // Draws a whole new frame on every call, so a change made between two calls shows in the
    // second set. A set kept in a variable does not follow later changes.
    std::set<ImU32> colours() const { return testing::overlay_colours(app_.in()); }
    // Takes the channels already multiplied by alpha and converts them to the painter's straight
    // colour. For example 204, 204, 204, 204 is white at alpha 204, not a grey.
    static ImU32 table(int r, int g, int b, int a) { return overlay::straight({std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), std::uint8_t(a)}); }

    testing::WorldParts app_;
};

TEST_F(OverlayObjects, EachKindInItsColours)
{
    // One arena holds an object of each kind, spread out under the camera so that all are drawn in
    // the same frame. The second point has no Role, which gives it the colour of the other points.
    open(R"({"Player":{"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0}}]},
             "Zeduvas":[{"StandPos":{"X":100,"Y":0,"Z":0},"Target":{"X":300,"Y":0,"Z":0}}],
             "Routes":[{"Recording":{"Frames":[{"x":0,"y":50,"z":0},{"x":200,"y":50,"z":0}]}}],
             "Points":[{"Pos":{"X":0,"Y":-100,"Z":0},"Role":"Wake"},{"Pos":{"X":50,"Y":-100,"Z":0}}],
             "Paths":[{"Points":[{"X":-100,"Y":0,"Z":0},{"X":-100,"Y":100,"Z":0}]}]})");
    const auto drawn = colours();
    EXPECT_TRUE(drawn.contains(table(4, 15, 9, 17))) << "the spawn fan's fill";
    EXPECT_TRUE(drawn.contains(table(15, 54, 33, 63))) << "its dashed arc";
    EXPECT_TRUE(drawn.contains(IM_COL32(77, 208, 225, 255))) << "the zeduva's target sphere and eye line";
    EXPECT_TRUE(drawn.contains(overlay::opaque(0xD17BFF))) << "the route running (200 units in one frame)";
    EXPECT_TRUE(drawn.contains(overlay::opaque(0xFFD23D))) << "the wake-up point";
    EXPECT_TRUE(drawn.contains(overlay::opaque(0x9AA0A6))) << "the other point";
    EXPECT_TRUE(drawn.contains(table(204, 204, 204, 204))) << "the path and its point circles";
    EXPECT_FALSE(drawn.contains(table(178, 178, 178, 178))) << "no rubber band while not drawing the path";

    // The arena stays as it was, so the colours that vanish below do so because of the layer
    // setting alone.
    app_.settings.hidden_layers = {"spawn", "route", "point"};
    const auto hidden = colours();
    EXPECT_FALSE(hidden.contains(table(4, 15, 9, 17)));
    EXPECT_FALSE(hidden.contains(overlay::opaque(0xD17BFF)));
    EXPECT_FALSE(hidden.contains(overlay::opaque(0xFFD23D)));
}

// A zeduva's recorded flight is [t, x, y, z] frames: the overlay draws its line through them, not the eye line.
TEST_F(OverlayObjects, AZeduvasFlightIsDrawnThroughItsFrames)
{
    // The stand and the target both have y 0, while the middle frame is at y 120. A vertex near
    // that frame can therefore come only from the flight, not from a straight line between the
    // ends.
    open(R"({"Zeduvas":[{"StandPos":{"X":100,"Y":0,"Z":0},"Target":{"X":300,"Y":0,"Z":0},
             "Flight":{"Path":[[0,100,0,64],[0.5,200,120,50],[1,300,0,0]]}}]})");
    // Projected with the same camera the overlay draws with, so the result can be compared
    // directly with vertex positions.
    const auto at = app_.camera.world_to_screen({200, 120, 50});
    ASSERT_TRUE(at);
    // The frame is held here instead of calling colours(), because positions are needed as well.
    // It must stay alive while the list is read, as the list belongs to its GUI context.
    const testing::OneFrame frame;
    ImDrawList* list = ImGui::GetForegroundDrawList();
    overlay::draw_overlay(app_.in(), 0, 0, list);
    bool through_the_middle = false;
    // The corners of a stroked line lie to either side of its centre, so a vertex within 3 pixels
    // counts as being on the flight.
    for (const ImDrawVert& v : list->VtxBuffer)
        if (v.col == IM_COL32(77, 208, 225, 255) && std::hypot(v.pos.x - at->first, v.pos.y - at->second) < 3)
            through_the_middle = true;
    EXPECT_TRUE(through_the_middle) << "the flight's middle frame, off the straight eye line";
}

TEST_F(OverlayObjects, TheSelectedBotsViewCone)
{
    // The bot is open but not selected at first, so the first check shows that a bot's presence
    // alone draws no cone.
    open(R"({"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Yaw":90}]})");
    const ImU32 cone = table(140, 115, 67, 140);
    EXPECT_FALSE(colours().contains(cone)) << "no cone without a selected bot";
    select(app_.document, 0, ObjectKind::Bot);
    EXPECT_TRUE(colours().contains(cone));
    // The bot is still selected here; the hidden layer wins over the selection.
    app_.settings.hidden_layers = {"bot"};
    EXPECT_FALSE(colours().contains(cone)) << "the bot layer hidden";
}

TEST_F(OverlayObjects, ThePointersFloorPointShowsWhatTheNextClickMakes)
{
    open(R"({"Paths":[{"Points":[{"X":-100,"Y":0,"Z":0}]}]})");
    // A reference into the app's own view state, so what is set through it is seen by the next
    // colours() call.
    view::ViewState& view = (*app_.view_state);
    // The rubber band needs three things together: a floor point under the pointer, the index of
    // the path being extended, and the Path tool. Only the tool changes before the second check,
    // and that is enough to remove the band.
    view.pointer_floor = Double3{50, 50, 0};
    view.path = 0;
    app_.tool = BasicTool::Path;
    EXPECT_TRUE(colours().contains(table(178, 178, 178, 178))) << "the rubber band from the path's last point";
    app_.tool = BasicTool::Select;
    EXPECT_FALSE(colours().contains(table(178, 178, 178, 178)));

    // The Wall tool's first corner and the pointer make a white wall fence.
    app_.tool = BasicTool::Wall;
    // A ray straight down from 40 above the origin, at the middle of the 800 x 600 view, sets the
    // wall's first corner. Ending the gesture releases the click but keeps the corner pending,
    // which the assertion relies on.
    view::pick_in_view(app_.in(), {0, 0, 40}, {0, 0, -1}, 400, 300);
    view::end_gesture(*app_.view_state);
    ASSERT_TRUE(view.pending);
    // White at alpha 229, taken through the same multiply and divide steps as the drawn colour so
    // that rounding cannot make the two differ.
    const ImU32 fence_rail = overlay::straight(overlay::premultiply(0xFFFFFF, 229));
    EXPECT_TRUE(colours().contains(fence_rail));
    // The first corner is still pending; without a pointer there is no second end to draw the
    // fence to.
    view.pointer_floor.reset();
    EXPECT_FALSE(colours().contains(fence_rail)) << "no preview while the pointer is off the view";
}

TEST_F(OverlayObjects, TrainingZeduvasAndTheShownSolution)
{
    // The preview is drawn without any arena being opened. The second entry has no Focus member
    // and counts as not focused.
    app_.training_preview = {parse_value(R"({"StandPos":{"X":0,"Y":0,"Z":0},"ThrowYaw":0,"Focus":true})"),
                             parse_value(R"({"StandPos":{"X":200,"Y":0,"Z":0}})")};
    auto drawn = colours();
    EXPECT_TRUE(drawn.contains(overlay::opaque(0xFFE14D))) << "the focused zeduva";
    EXPECT_TRUE(drawn.contains(overlay::opaque(0x4DD0E1))) << "the other one";

    // Three frames at Rate 2 last one second, so a kill at T 9 would fall on frame 18. The last
    // index is 2, and the mark is held there.
    open(R"({"Solutions":[{"Id":"c1","Recording":{"Rate":2,"Frames":[{"x":0,"y":0,"z":0},{"x":100,"y":0,"z":0},
             {"x":200,"y":0,"z":0}]},"Kills":[{"Bot":"b1","T":9}]}]})");
    EXPECT_FALSE(colours().contains(overlay::opaque(0x4CD6E8))) << "nothing while no solution is shown";
    // A solution is drawn only when the game state names it, and the name set here matches the Id
    // in the arena.
    app_.game_link.game = std::make_shared<play::GameState>();
    app_.game_link.game->shown_solution = "c1";
    drawn = colours();
    EXPECT_TRUE(drawn.contains(overlay::opaque(0x4CD6E8))) << "the solution's line";
    EXPECT_TRUE(drawn.contains(overlay::opaque(0x2FB36B))) << "its end ring";
    EXPECT_TRUE(drawn.contains(overlay::opaque(0xEC5B62))) << "the kill, past the end, marked at the last frame";
}

TEST_F(OverlayObjects, ABotsKeyProblemDotStandsOverItsRecipesEnd)
{
    // The dot is placed at the recipe's To. Bot b1 has one; b2's variant has Frames but no Recipe,
    // so there is no place to put its dot.
    open(R"({"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},
                      "Variants":[{"Id":"v1","Recipe":{"Kind":"Wide","To":{"X":100,"Y":0,"Z":0}}}]},
                     {"Id":"b2","Pos":{"X":-100,"Y":0,"Z":0},"Variants":[{"Id":"v","Frames":[]}]}]})");
    const ImU32 red = table(236, 91, 98, 255);
    // The bot without a recipe is marked first. Marks add up, so in the other order the red of b1
    // would already be there and the check for none would fail.
    app_.problem_marks[{"b2", true}] = 2;
    EXPECT_FALSE(colours().contains(red)) << "no recipe end, no dot";
    app_.problem_marks[{"b1", true}] = 2;
    EXPECT_TRUE(colours().contains(red));
}

TEST_F(OverlayObjects, TheSceneShowsTheShapeBeingDrawn)
{
    // With an empty arena, every vertex in the scene belongs to the shape being drawn, so the
    // counts below are exact.
    open(R"({})");
    app_.tool = BasicTool::Wall;
    view::pick_in_view(app_.in(), {0, 0, 40}, {0, 0, -1}, 400, 300);
    view::end_gesture(*app_.view_state);
    EXPECT_TRUE(view::marker_vertices(app_.in()).empty()) << "no pointer over the view, no shape";
    (*app_.view_state).pointer_floor = Double3{100, 0, 0};
    // The wall runs from the corner picked at the origin to the pointer, as one quad of two
    // triangles, which makes 6 vertices.
    const auto wall = view::marker_vertices(app_.in());
    ASSERT_EQ(wall.size(), 6u) << "one upright quad";
    EXPECT_FLOAT_EQ(wall[0].color[3], 0.15f);
    // Starts far below any vertex so that the first one replaces it. The highest vertex is then
    // the wall's height over the floor at 0.
    float top = -1e9f;
    for (const auto& v : wall)
        top = std::max(top, v.pos[2]);
    EXPECT_FLOAT_EQ(top, 128);

    // The wall's pick and its pending corner are cleared before the tool changes, so that the zone
    // starts from its own first corner and not from the wall's.
    view::end_pick(*app_.view_state, app_.scene_dirty);
    (*app_.view_state).pending.reset();
    app_.tool = BasicTool::Zone;
    (*app_.view_state).pointer_floor.reset();
    view::pick_in_view(app_.in(), {0, 0, 40}, {0, 0, -1}, 400, 300);
    view::end_gesture(*app_.view_state);
    (*app_.view_state).pointer_floor = Double3{100, 50, 0};
    const auto zone = view::marker_vertices(app_.in());
    // Six faces of two triangles with three vertices each make 36. The pointer differs from the
    // first corner in both x and y, so the box has an area on the floor.
    ASSERT_EQ(zone.size(), 36u) << "the six faces of the box";
    EXPECT_FLOAT_EQ(zone[0].color[3], 0.1f);
}

// The zeduvas of a training map being read and the take the game sent stand in the scene as boxes: cyan for a
// pending zeduva (not the one in focus), yellow for the shown take's stand or the two ends of its path.
TEST_F(OverlayObjects, TheSceneShowsPendingZeduvasAndTheShownTake)
{
    open(R"({})");
    // Reads the scene as a run of boxes of 36 vertices and keeps one entry for each. This works
    // only while nothing but boxes is in the scene, which the empty arena ensures; a wall's 6
    // vertices would shift every later entry.
    const auto boxes = [&] {
        std::vector<std::array<float, 5>> out; // x, y, z of the box's first corner, then red and alpha
        const auto vertices = view::marker_vertices(app_.in());
        for (std::size_t i = 0; i < vertices.size(); i += 36)
            out.push_back({vertices[i].pos[0], vertices[i].pos[1], vertices[i].pos[2], vertices[i].color[0],
                           vertices[i].color[3]});
        return out;
    };
    app_.training_preview = {parse_value(R"({"StandPos":{"X":100,"Y":0,"Z":8}})"),
                             parse_value(R"({"StandPos":{"X":300,"Y":0,"Z":0},"Focus":true})"),
                             parse_value(R"({"Name":"no stand"})")};
    auto found = boxes();
    ASSERT_EQ(found.size(), 1u) << "the focused one and the one without a stand have none";
    // The box reaches 16 to each side of the stand and starts at its height: x is 100 - 16 = 84
    // and z stays 8.
    EXPECT_FLOAT_EQ(found[0][0], 84);
    EXPECT_FLOAT_EQ(found[0][2], 8);
    EXPECT_FLOAT_EQ(found[0][3], 77 / 255.0f);
    EXPECT_FLOAT_EQ(found[0][4], 0.2f);

    // The pending zeduvas are removed so that the one box left must be the take's. The zeduva
    // layer is hidden as well, to show that the take ignores it.
    app_.training_preview.clear();
    app_.settings.hidden_layers = {"zeduva"};
    app_.game_link.shown_take = play::ShownTake{"zeduva", parse_value(R"({"StandPos":{"X":0,"Y":50,"Z":0}})")};
    found = boxes();
    ASSERT_EQ(found.size(), 1u) << "the take is in no layer";
    // The stand's y of 50 less the half width of 16. The alpha of 0.35 sets the take apart from a
    // pending zeduva's 0.2.
    EXPECT_FLOAT_EQ(found[0][1], 34);
    EXPECT_FLOAT_EQ(found[0][3], 1.0f);
    EXPECT_FLOAT_EQ(found[0][4], 0.35f);

    // Only the first and last frames get a box, at 0 - 16 = -16 and 400 - 16 = 384; the one at 50
    // gets none. The start is fainter than the end, at 0.2 against 0.35.
    app_.game_link.shown_take = play::ShownTake{
        "route", parse_value(R"({"Frames":[{"x":0,"y":0,"z":0},{"x":50,"y":0,"z":0},{"x":400,"y":0,"z":0}]})")};
    found = boxes();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_FLOAT_EQ(found[0][0], -16);
    EXPECT_FLOAT_EQ(found[0][4], 0.2f);
    EXPECT_FLOAT_EQ(found[1][0], 384);
    EXPECT_FLOAT_EQ(found[1][4], 0.35f);
    app_.game_link.shown_take = play::ShownTake{"route", parse_value(R"({"Frames":[{"x":0,"y":0,"z":0}]})")};
    EXPECT_TRUE(boxes().empty()) << "one point is no path";
}

TEST_F(OverlayObjects, TheMapChipsStatusText)
{
    // A case without text expects the chip to show no status at all, and its colour is then not
    // compared.
    struct Case {
        const char* name;
        services::MapStatus status;
        bool install, collision;
        std::optional<std::string> text;
        std::uint32_t colour;
    };
    // The numbers are chosen to show the rounding: 1234567 triangles read 1.23 M and 50000 read
    // 0.05 M, while 412.4 and 12.6 MB become 412 and 13. With no model, the text depends on
    // whether a CS2 folder is set.
    const std::vector<Case> cases = {
        {"Idle", services::MapIdle{}, true, false, std::nullopt, 0},
        {"Loading", services::MapLoading{"reading", 0.5f}, true, false, "loading\u2026", 0xB4B4B4},
        {"Loaded", services::MapLoaded{1234567, 0, 412.4f, 2}, true, false, "1.23 M tris \u00b7 412 MB pack", 0xB4B4B4},
        {"WithCollision", services::MapLoaded{50000, 0, 12.6f, 2}, true, true,
         "0.05 M tris \u00b7 13 MB pack \u00b7 collision", 0xB4B4B4},
        {"NoInstall", services::MapNoModel{}, false, false, "no CS2 folder set: markers only", 0xEC5B62},
        {"NotInstalled", services::MapNoModel{}, true, false, "not in your CS2 install: markers only", 0xEC5B62},
        {"Failed", services::MapFailed{"bad"}, true, false, "failed to load", 0xEC5B62},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app_.loaded_map.map_status = c.status;
        // All cases share one app, so the folder is cleared first; otherwise a case without an
        // install would keep the one set by the case before it.
        app_.game_files.cs2_install.reset();
        if (c.install)
            app_.game_files.cs2_install = services::Cs2Install{"/games/cs2", 0};
        // A single triangle is enough for a hierarchy with something in it. The cases without
        // collision get one built from no triangles, and the text then leaves the collision part
        // out.
        std::vector<sim::bvh::Triangle> floor = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}};
        auto sight = std::make_shared<sim::bvh::Bvh>(sim::bvh::Bvh::build(floor));
        (*app_.view_state).map = {sight, c.collision ? sight : std::make_shared<sim::bvh::Bvh>(sim::bvh::Bvh::build({}))};
        const auto text = view::map_status_text(app_.in());
        // Stops here on a mismatch, so the expected text is read below only when there is one.
        ASSERT_EQ(text.has_value(), c.text.has_value());
        if (text) {
            EXPECT_EQ(text->text, *c.text);
            EXPECT_EQ(text->colour, c.colour);
        }
    }
}

TEST(LayoutTabs, NamesAndTheLayoutsListed)
{
    struct Name {
        std::int64_t layout;
        const char* name;
    };
    // Layouts 0 to 25 take the letters A to Z, later ones are L and the number, and a negative one
    // falls back to A.
    for (const Name& c : std::vector<Name>{{0, "A"}, {1, "B"}, {25, "Z"}, {26, "L26"}, {30, "L30"}, {-4, "A"}})
        EXPECT_EQ(view::layout_name(c.layout), c.name) << c.layout;
    OpenDocument document;
    // The bot without a Layout counts as layout 0, and the repeated 2 is listed once. The fraction
    // and the text add no layout of their own.
    editor::install(document, parse_value(R"({"Bots":[{"Layout":2},{},{"Layout":2},{"Layout":1.5},{"Layout":"3"}]})"));
    EXPECT_EQ(layouts_with(document, 0), (std::vector<std::int64_t>{0, 2}));
    EXPECT_EQ(layouts_with(document, 5), (std::vector<std::int64_t>{0, 2, 5})) << "the shown layout is listed too";
    // Writes straight into the arena's JSON in place of the first bot. The third bot still has
    // layout 2, so 2 stays in the list beside the new 7.
    document.arena.get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>()->front() =
        parse_value(R"({"Layout":7})");
    // The write above goes round the document's own edit calls, so the document has to be told
    // before its layouts are read again.
    mark_changed(document);
    EXPECT_EQ(layouts_with(document, 0), (std::vector<std::int64_t>{0, 2, 7})) << "an edit's layout is listed";
}

class LayoutTabRow : public testing::HeadlessGui {};

TEST_F(LayoutTabRow, TabsAndTheNewLayout)
{
    // The new layout's tab is one past the highest listed, 25 + 1 = 26, and not the first gap,
    // which would be layout 1. Its name is therefore L26.
    const std::string text = drawn_text([] { view::layout_tabs_row({0, 2, 25}, 2); });
    for (const char* part : {"Layout A", "Layout C", "Layout Z", "New layout L26"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
}

// One palette for the zone roles: the scene's box, the overlay's edges, the inspector's swatch and the pop-over's
// role label of one zone all take its role's colour, and a fail wall the same red as a fail zone.
TEST_F(OverlayObjects, AZoneRoleHasOneColourEverywhere)
{
    // The role is given twice: as JSON text pasted into the zone, where an empty text leaves the
    // member out, and as the plain name the role label takes.
    struct Case {
        const char* name;
        const char* role_member;
        std::string_view role;
        std::uint32_t rgb;
    };
    const Case cases[] = {
        {"no role is a fail zone", "", "", 0xFF3D5A},
        {"Fail", R"(,"Role":"Fail")", "Fail", 0xFF3D5A},
        {"Keep", R"(,"Role":"Keep")", "Keep", 0x2EF2C0},
        {"Checkpoint", R"(,"Role":"Checkpoint")", "Checkpoint", 0x4D8DFF},
        {"Wake", R"(,"Role":"Wake")", "Wake", 0xFFD23D},
        {"an unknown role", R"(,"Role":"Lobby")", "Lobby", 0x9AA0A6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(std::string(R"({"Zones":[{"Id":"z1","Shape":"Box","Min":{"X":-100,"Y":-100,"Z":0},)"
                         R"("Max":{"X":100,"Y":100,"Z":128})") +
             c.role_member + "}]}");
        // The zone is the only object in the arena, so the first vertex is one of its own.
        const auto box = view::marker_vertices(app_.in());
        ASSERT_FALSE(box.empty());
        // The scene stores channels from 0 to 1, so each byte of the colour is picked out and
        // divided by 255: 0xFF3D5A gives 255, 61 and 90 over 255.
        EXPECT_FLOAT_EQ(box[0].color[0], ((c.rgb >> 16) & 0xff) / 255.0f);
        EXPECT_FLOAT_EQ(box[0].color[1], ((c.rgb >> 8) & 0xff) / 255.0f);
        EXPECT_FLOAT_EQ(box[0].color[2], (c.rgb & 0xff) / 255.0f);
        EXPECT_TRUE(colours().contains(overlay::straight(overlay::premultiply(c.rgb, 229)))) << "the box's edges";
        const auto zone = objects_of_kind(app_.document.arena, ObjectKind::Zone);
        EXPECT_EQ(ui::header_colour(ObjectKind::Zone, *zone.at(0)), c.rgb);
        // The label needs a GUI frame of its own, as the one inside colours() ended with that
        // call.
        const testing::OneFrame frame;
        // The label's text is the same in every case, so its colour can come only from the role
        // passed with it.
        for (const ImDrawVert& v : testing::drawn_vertices([&] { zones::role_label("Fail zone", c.role); }))
            ASSERT_EQ(v.col, overlay::opaque(c.rgb)) << "the role label";
    }
    open(R"({"Walls":[{"Id":"w1","From":{"X":0,"Y":0,"Z":0},"To":{"X":100,"Y":0,"Z":0}}]})");
    const auto wall = objects_of_kind(app_.document.arena, ObjectKind::Wall);
    EXPECT_EQ(ui::header_colour(ObjectKind::Wall, *wall.at(0)), 0xFF3D5Au) << "a fail wall is a fail zone's red";
}

} // namespace
} // namespace editor
