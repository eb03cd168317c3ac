// The read views of walls, points and paths with their defaults, and the writes of the tools that place spawns,
// zones, walls, points and paths.
#include "tolvo-editor/document/objects/path.h"
#include "tolvo-editor/document/objects/point.h"
#include "tolvo-editor/document/objects/spawn.h"
#include "tolvo-editor/document/objects/wall.h"
#include "tolvo-editor/document/objects/zone.h"
#include "tolvo-editor/document/selection.h"
#include "tolvo-editor/document/tests/json_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

namespace doc = editor::arena;
using base::json::Value;
using editor::test::parse_value;
using editor::test::text_of;

TEST(WallRef, EndsHeightAndRole)
{
    // The second wall has a "From" without Y and Z, a height that is a text and a role in lower
    // case, so nothing in it reads and the defaults show.
    const Value arena = parse_value(R"({"Walls":[{"Id":"w1","From":{"X":1,"Y":2,"Z":3},"To":{"X":4,"Y":5,"Z":6},
        "Height":64,"Role":"Marker"},{"From":{"X":1},"Height":"tall","Role":"marker"},{"Role":"Fail"}]})");
    const auto walls = doc::walls_of(arena);
    ASSERT_EQ(walls.size(), 3u);
    EXPECT_EQ(walls[0].from().value().z, 3);
    EXPECT_EQ(walls[0].to().value().x, 4);
    EXPECT_EQ(walls[0].height(), 64);
    EXPECT_TRUE(walls[0].is_marker());
    // A point needs all of its coordinates: {"X":1} gives no end at all, not one filled up with
    // zeros.
    EXPECT_FALSE(walls[1].from());
    EXPECT_FALSE(walls[1].to());
    // 128 is the height of a wall whose own height does not read.
    EXPECT_EQ(walls[1].height(), 128);
    // Role names are compared with their case, so "marker" does not make a marker.
    EXPECT_FALSE(walls[1].is_marker());
    EXPECT_FALSE(walls[2].is_marker());
}

TEST(PointRef, PositionRadiusAndRole)
{
    // The second point has a position that is no object, a radius that is a text and a role in the
    // wrong case. It reads as no position, the default radius of 16 and a point that does not
    // wake.
    const Value arena = parse_value(R"({"Points":[{"Id":"p1","Pos":{"X":1,"Y":2,"Z":3},"Radius":4,"Role":"Wake"},
        {"Pos":5,"Radius":"big","Role":"wake"}]})");
    const auto points = doc::points_of(arena);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].position().value().y, 2);
    EXPECT_EQ(points[0].radius(), 4);
    EXPECT_TRUE(points[0].wakes());
    EXPECT_FALSE(points[1].position());
    EXPECT_EQ(points[1].radius(), 16);
    EXPECT_FALSE(points[1].wakes());
}

TEST(PathRef, PointsByPlaceAndTheReadableOnes)
{
    // Of the three elements in the first path just the middle one is a full point. The second path
    // has no "Points" at all.
    const Value arena = parse_value(R"({"Paths":[{"Id":"g1","Points":[{"X":"a"},{"X":1,"Y":2,"Z":3},5]},{}]})");
    const auto paths = doc::paths_of(arena);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0].point_count(), 3u);
    // points() drops what does not read, while point_count() and point() go by the place in the
    // JSON list. The same point is therefore points()[0] and point(1), and an index from one must
    // not be used with the other.
    ASSERT_EQ(paths[0].points().size(), 1u);
    EXPECT_EQ(paths[0].points()[0].z, 3);
    // The first element does not read: the path has no first point, whatever follows.
    EXPECT_FALSE(paths[0].first_point());
    EXPECT_FALSE(paths[0].point(0));
    EXPECT_EQ(paths[0].point(1).value().x, 1);
    EXPECT_FALSE(paths[0].point(3));
    EXPECT_EQ(paths[1].point_count(), 0u);
    EXPECT_TRUE(paths[1].points().empty());
    EXPECT_EQ(doc::path_count(arena), 2u);
}

TEST(PlacingTools, TheSpawnMovesOrIsAdded)
{
    // The place is what place_spawn() returns: the index of the spawn it made or moved.
    struct Case {
        const char* name;
        const char* arena;
        std::size_t place;
        const char* result;
    };
    // A yaw of 270 is stored as 270 - 360 = -90. Without "SpawnPick" the first spawn is moved,
    // keeping its Id and leaving "s2" alone; with "Random" a new spawn goes to the end, at place
    // 1.
    const Case cases[] = {
        {"TheFirstSpawnIsMade", R"({"Id":"a","Bots":[]})", 0,
         R"({"Id":"a","Bots":[],"Player":{"Spawns":[{"Pos":{"X":1,"Y":2,"Z":3},"Yaw":-90}]}})"},
        {"AFixedPickMovesTheFirst",
         R"({"Player":{"Spawns":[{"Id":"s1","Pos":{"X":0,"Y":0,"Z":0},"Yaw":5},{"Id":"s2"}]}})", 0,
         R"({"Player":{"Spawns":[{"Id":"s1","Pos":{"X":1,"Y":2,"Z":3},"Yaw":-90},{"Id":"s2"}]}})"},
        {"ARandomPickAddsOne", R"({"Player":{"SpawnPick":"Random","Spawns":[{"Id":"s1"}]}})", 1,
         R"({"Player":{"SpawnPick":"Random","Spawns":[{"Id":"s1"},{"Pos":{"X":1,"Y":2,"Z":3},"Yaw":-90}]}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Value arena = parse_value(c.arena);
        EXPECT_EQ(doc::place_spawn(arena, {1, 2, 3}, 270), c.place);
        // Comparing the whole text also checks the order of the members and that the rest of the
        // arena is unchanged.
        EXPECT_EQ(text_of(arena), c.result);
    }
}

TEST(PlacingTools, ZonesWallsPointsAndPaths)
{
    // The first path has an empty list to add to; the second holds a number where the list should
    // be.
    Value arena = parse_value(R"({"Id":"a","Zones":[{"Id":"z1"}],"Paths":[{"Points":[]},{"Points":3}]})");
    // The result is the place of the new zone, 1 after the existing "z1". The corners at Z 0 and
    // the height of 128 become a box from Z -16 to 128, as the text below shows.
    EXPECT_EQ(doc::add_zone(arena, doc::box_zone_value({0, 0, 0}, {10, 10, 0}, 128, doc::drawn_zone_role())), 1u);
    // The arena has no "Walls" yet, so the list is made and the wall takes place 0.
    EXPECT_EQ(doc::add_wall(arena, parse_value(R"({"Id":"w"})")), 0u);
    EXPECT_EQ(doc::add_point(arena, doc::new_marker_point({1, 2, 3})), 0u);
    // The 1 here is the number of points after the add, not a place: the list was empty and the
    // new point sits at index 0.
    EXPECT_EQ(doc::add_path_point(arena, 0, {4, 5, 6}), 1u);
    // A "Points" that is not a list is refused and left as it is, so the final text still has
    // "Points":3.
    EXPECT_EQ(doc::add_path_point(arena, 1, {4, 5, 6}), std::nullopt);
    // This has to run before add_path() below, which fills place 2; until then no path is there.
    EXPECT_EQ(doc::add_path_point(arena, 2, {4, 5, 6}), std::nullopt);
    EXPECT_EQ(doc::add_path(arena, doc::path_value({7, 8, 9})), 2u);
    // Lists that were missing appear at the end of the arena in the order of the calls, "Walls"
    // before "Points". Swapping those calls would change this text.
    EXPECT_EQ(text_of(arena),
              R"({"Id":"a","Zones":[{"Id":"z1"},{"Shape":"Box","Role":"Fail","Min":{"X":0,"Y":0,"Z":-16},)"
              R"("Max":{"X":10,"Y":10,"Z":128}}],"Paths":[{"Points":[{"X":4,"Y":5,"Z":6}]},{"Points":3},)"
              R"({"Points":[{"X":7,"Y":8,"Z":9}]}],"Walls":[{"Id":"w"}],)"
              R"("Points":[{"Pos":{"X":1,"Y":2,"Z":3},"Radius":16,"Role":"Marker"}]})");
}

TEST(ZoneRoles, TheRunsRoleAndWrites)
{
    // A missing role and one that is a number both run as "Fail", the role that fails() reports as
    // true.
    const Value arena = parse_value(R"({"Zones":[{},{"Role":"Fail"},{"Role":"Wake"},{"Role":7}]})");
    const auto zones = doc::zones_of(arena);
    const std::vector<std::string_view> roles = {"Fail", "Fail", "Wake", "Fail"};
    const std::vector<bool> fails = {true, true, false, true};
    for (std::size_t i = 0; i < zones.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(zones[i].run_role(), roles[i]);
        EXPECT_EQ(zones[i].fails(), fails[i]);
    }
    EXPECT_TRUE(doc::wakes_bots("Wake"));
    EXPECT_FALSE(doc::wakes_bots("wake"));
    EXPECT_FALSE(doc::wakes_bots("Marker"));
    Value zone = parse_value(R"({"Id":"z1","Role":"Fail","Min":{}})");
    // An existing role is replaced where it stands, between "Id" and "Min"; a missing one, as in
    // the point below, is added at the end.
    doc::write_role(zone, "Keep");
    EXPECT_EQ(text_of(zone), R"({"Id":"z1","Role":"Keep","Min":{}})");
    Value point = parse_value(R"({"Id":"p1"})");
    doc::write_role(point, "Wake");
    EXPECT_EQ(text_of(point), R"({"Id":"p1","Role":"Wake"})");
}

TEST(ObjectsOfAKind, TheObjectToEditByPlace)
{
    using editor::ObjectKind;
    Value arena = parse_value(R"({"Zones":[{"Id":"z1"},{"Id":"z2"}],"Bomb":5})");
    ASSERT_NE(editor::object_of_kind_mut(arena, ObjectKind::Zone, 1), nullptr);
    EXPECT_EQ(text_of(*editor::object_of_kind_mut(arena, ObjectKind::Zone, 1)), R"({"Id":"z2"})");
    // A place past the end and a list the arena does not have both give null.
    EXPECT_EQ(editor::object_of_kind_mut(arena, ObjectKind::Zone, 2), nullptr);
    EXPECT_EQ(editor::object_of_kind_mut(arena, ObjectKind::Wall, 0), nullptr);
    // The bomb is the member whatever it holds and whatever the place asked for.
    ASSERT_NE(editor::object_of_kind_mut(arena, ObjectKind::Bomb, 3), nullptr);
    EXPECT_EQ(text_of(*editor::object_of_kind_mut(arena, ObjectKind::Bomb, 3)), "5");
    EXPECT_EQ(editor::object_of_kind_mut(arena, ObjectKind::None, 0), nullptr);
}

TEST(InspectorWrites, WallsPointsAndPaths)
{
    Value wall = parse_value(R"({"Id":"w1","Role":"Marker"})");
    // Heights below 16 are raised to it, so 4 is stored as 16.
    doc::set_wall_height(wall, 4);
    // Clearing the marker writes the role "Fail" and does not remove the member.
    doc::set_wall_marker(wall, false);
    EXPECT_EQ(text_of(wall), R"({"Id":"w1","Role":"Fail","Height":16})");
    // The height is rounded when it is written: 100.0004 becomes a plain 100.
    doc::set_wall_height(wall, 100.0004);
    doc::set_wall_marker(wall, true);
    EXPECT_EQ(text_of(wall), R"({"Id":"w1","Role":"Marker","Height":100})");

    Value point = parse_value(R"({"Id":"p1"})");
    EXPECT_EQ(doc::PointRef(point).run_role(), "Marker");
    // The radius has a lower bound of 1, so 0.2 is stored as 1. It is written before the position,
    // which puts "Radius" ahead of "Pos" in the text.
    doc::set_point_radius(point, 0.2);
    doc::set_point_position(point, doc::xyz_value({1, 2, 3}));
    EXPECT_EQ(text_of(point), R"({"Id":"p1","Radius":1,"Pos":{"X":1,"Y":2,"Z":3}})");
    doc::write_role(point, "Wake");
    EXPECT_EQ(doc::PointRef(point).run_role(), "Wake");

    Value path = parse_value(R"({"Points":[{"X":1,"Y":1,"Z":1},{"X":2,"Y":2,"Z":2}]})");
    doc::remove_last_path_point(path);
    EXPECT_EQ(text_of(path), R"({"Points":[{"X":1,"Y":1,"Z":1}]})");
    doc::remove_last_path_point(path);
    // One removal more than there are points: the list stays, empty.
    doc::remove_last_path_point(path);
    EXPECT_EQ(text_of(path), R"({"Points":[]})");
    Value no_points = parse_value(R"({"Points":3})");
    doc::remove_last_path_point(no_points);
    EXPECT_EQ(text_of(no_points), R"({"Points":3})");

    Value spawn = parse_value(R"({"Pos":{"X":0,"Y":0,"Z":0}})");
    // 190 is past the half turn and is stored as 190 - 360 = -170.
    doc::set_yaw(spawn, 190);
    EXPECT_EQ(text_of(spawn), R"({"Pos":{"X":0,"Y":0,"Z":0},"Yaw":-170})");
    EXPECT_EQ(doc::point_member_name(doc::PointMember::Pos), "Pos");
    EXPECT_EQ(doc::point_member_name(doc::PointMember::From), "From");
    EXPECT_EQ(doc::point_member_name(doc::PointMember::To), "To");
}

} // namespace
