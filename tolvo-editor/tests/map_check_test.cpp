// The check of an arena against the map, on a map of boxes: which points it probes and how it names them, the
// report's lines, the results grid and the Check tab's button, and the scripted step that prints the report.
#include "tolvo-editor/app/wire_panels.h"
#include "tolvo-editor/views/play/tabs.h"
#include "tolvo-editor/app/wire_world.h"
#include "tolvo-editor/tests/box_map.h"
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/views/world/map_check.h"
#include "tolvo-editor/views/world/script_steps.h"
#include "tolvo-editor/views/world/view_state.h"

#include "base/json/parse.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace editor {
namespace {

using sim::bvh::Bvh;
using sim::bvh::Triangle;

base::json::Value arena_of(std::string_view text)
{
    auto raw = base::json::parse(std::string(text)).value();
    return base::json::read_json_value(raw.root()).value();
}

// A floor whose top is z = 0 over x in -1000 … 1000 and y in -300 … 300 (so a point and its X/Y swap may differ),
// and a wall whose face is at x = -400.
std::shared_ptr<Bvh> narrow_floor()
{
    std::vector<Triangle> triangles;
    testing::add_box(triangles, {-1000, -300, -20}, {1000, 300, 0});
    testing::add_box(triangles, {-420, -300, 0}, {-400, 300, 300});
    return std::make_shared<Bvh>(Bvh::build(triangles));
}

// Two spawns (one floating) around one without a position, a bot on the floor with a recipe that ends by the wall
// and a variant without a recipe, a zeduva off the map, and a route whose frames include one in the air.
constexpr std::string_view checked_arena = R"({
    "Player": {"Spawns": [{"Pos": {"X": 0, "Y": 0, "Z": 0}}, {"Id": "s2"}, {"Pos": {"X": 0, "Y": 0, "Z": 50}}]},
    "Bots": [{"Pos": {"X": 500, "Y": 0, "Z": 0.5},
              "Variants": [{"Id": "v1", "Recipe": {"To": {"X": -390, "Y": 0, "Z": 0}}},
                           {"Id": "v2", "Frames": [{"x": 0, "y": 0, "z": 0}]}]}],
    "Zeduvas": [{"StandPos": {"X": 0, "Y": 2000, "Z": 0}}],
    "Routes": [{"Recording": {"Frames": [{"x": 0, "y": 0, "z": 0.25}, {"x": 10, "y": 0, "z": 40, "a": true},
                                         {"x": 20, "y": 0, "z": 3}]}}]})";

TEST(MapCheck, ThePointsTheReportAndTheResults)
{
    const auto floor = narrow_floor();
    const view::MapCheckOutcome outcome = view::check_arena_against_map(arena_of(checked_arena), {floor, floor});
    EXPECT_EQ(outcome.report, (std::vector<std::string>{
                                  "2 / 5 points OK against collision",
                                  "Recorded ground frames within 1 u of the floor: 2/3 (median 0.250 u)",
                                  "Same points with X/Y swapped: 1/5 rest on a floor.",
                              }));
    struct Row {
        std::string name;
        bool ok;
        bool floor;
        double height;
        bool wall;
        double room;
    };
    const std::vector<Row> rows = {
        {"spawn 1", true, true, 0, true, 400},
        {"spawn 3", false, true, 50, true, 400},
        {"bot 1", true, true, 0.5, false, 0},
        {"bot 1 v1 end", false, true, 0, true, 10}, // 10 units from the wall: too close
        {"zeduva 1 stand", false, false, 0, false, 0},
    };
    ASSERT_EQ(outcome.results.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        const picking::Clearance& result = outcome.results[i];
        EXPECT_EQ(result.name, rows[i].name);
        EXPECT_EQ(view::point_ok(result), rows[i].ok);
        EXPECT_EQ(result.floor_found, rows[i].floor);
        if (rows[i].floor) {
            EXPECT_DOUBLE_EQ(result.height, rows[i].height);
        }
        EXPECT_EQ(result.wall_found, rows[i].wall);
        if (rows[i].wall) {
            EXPECT_DOUBLE_EQ(result.wall_distance, rows[i].room);
        }
    }
}

TEST(MapCheck, OneLineReportsAndTheRenderMesh)
{
    const auto floor = narrow_floor();
    const auto arena = arena_of(checked_arena);
    const auto no_map = view::check_arena_against_map(arena, MapHierarchies{});
    EXPECT_EQ(no_map.report, std::vector<std::string>{"Needs the map model loaded."});
    EXPECT_TRUE(no_map.results.empty());

    const auto no_points = view::check_arena_against_map(arena_of(R"({"Bots": [{"Id": "b1"}], "Routes": []})"),
                                                          {floor, floor});
    EXPECT_EQ(no_points.report, std::vector<std::string>{"This arena has no points to check yet."});

    // A variant's end is only probed for a bot that has a position itself; no ground frames leave out their line.
    const auto sight_only = view::check_arena_against_map(
        arena_of(R"({"Bots": [{"Variants": [{"Id": "v", "Recipe": {"To": {"X": 0, "Y": 0, "Z": 0}}}]},
                               {"Pos": {"X": 0, "Y": 0, "Z": 0}}]})"),
        {floor, std::make_shared<Bvh>(Bvh::build({}))});
    EXPECT_EQ(sight_only.report, (std::vector<std::string>{"1 / 1 points OK against render mesh",
                                                           "Same points with X/Y swapped: 1/1 rest on a floor."}));
    ASSERT_EQ(sight_only.results.size(), 1u);
    EXPECT_EQ(sight_only.results[0].name, "bot 2");
}

TEST(MapCheck, GridNumbersAreShortest)
{
    EXPECT_EQ(view::short_number(12), "12");
    EXPECT_EQ(view::short_number(0.25), "0.25");
    EXPECT_EQ(view::short_number(-3.5), "-3.5");
    EXPECT_EQ(view::short_number(37.3), "37.3");
}

class CheckTab : public testing::HeadlessGui {};

TEST_F(CheckTab, TheButtonRunsTheCheckAndTheGridShowsItsRows)
{
    auto app = testing::make_app();
    app::replace_document(app, arena_of(checked_arena));
    const std::string before = drawn_text([&] { editor::app::draw_check_tab(app); });
    EXPECT_NE(before.find("Casts down from every point"), std::string::npos) << before;

    // Without a map the step prints the one-line report and the tab shows it.
    std::ostringstream out;
    view::step_check(app::WorldWire(app).in(), "", out);
    EXPECT_EQ(out.str(), "Needs the map model loaded.\n");

    const auto floor = narrow_floor();
    view::state(app.view_state).map = {floor, floor};
    out.str("");
    view::step_check(app::WorldWire(app).in(), "", out);
    EXPECT_EQ(out.str().substr(0, out.str().find('\n')), "2 / 5 points OK against collision");
    const std::string after = drawn_text([&] { editor::app::draw_check_tab(app); });
    for (const char* part : {"2 / 5 points OK against collision", "point", "above floor", "room", "spawn 3", "50",
                             "bot 1 v1 end", "10", "zeduva 1 stand", "none", "-"})
        EXPECT_NE(after.find(part), std::string::npos) << part << " in " << after;
    // The report's further lines follow the grid, in order.
    const auto grid_row = after.find("zeduva 1 stand");
    const auto swapped = after.find("Same points with X/Y swapped: ");
    EXPECT_NE(swapped, std::string::npos) << after;
    EXPECT_LT(grid_row, swapped) << after;
    const auto revision = app.document.revision;
    view::check_against_map(view::state(app.view_state), app.document.arena);
    EXPECT_EQ(app.document.revision, revision) << "the check changes nothing in the arena";
}

} // namespace
} // namespace editor
