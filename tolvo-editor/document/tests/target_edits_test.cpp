// The target sets' edits without the GUI: new sets and placed ones, the edit records applied to the document, the
// two picks' writes, the number rules of the rows, and the colour, summary and zone uses.
#include "tolvo-editor/document/target_edits.h"
#include "tolvo-editor/document/tests/json_text.h"

#include "arena-format/json/access.h"

#include <gtest/gtest.h>

namespace {

using namespace editor::targets_panel;
using editor::test::parse_value;
using editor::test::text_of;

// Drives the target set edits on parsed arena values and compares the written JSON text, so member
// order and the spelling of numbers (-180 against -180.0) are part of what is checked. Edit
// records go through apply_to_document, which changes the arena in place and reports whether
// anything changed, how many sets were added and which pick was asked for. The picks are tested on
// a set given by its index and directly on a set's value. An index past the last set must leave
// the document as it was.
TEST(NewTargetSets, InFrontOfTheFirstSpawnFacingBack)
{
    // Without a spawn the result is that of a spawn at the origin with yaw 0: 256 units ahead
    // along X, 64 up, and turned by half a circle to look back.
    EXPECT_EQ(text_of(new_set(parse_value("{}"))),
              R"({"Id":"t1","Grid":{"Origin":{"X":256,"Y":0,"Z":64},"Yaw":-180.0,"Rows":2,"Cols":3},"AtOnce":2})");
    // A yaw of 90 points along Y, so Y becomes 0 + 256 and X stays 100. Z is 10 + 64 = 74, and the
    // yaw 90 + 180 = 270 wraps to -90.
    EXPECT_EQ(text_of(new_set(parse_value(R"({"Player":{"Spawns":[{"Pos":{"X":100,"Y":0,"Z":10},"Yaw":90}]}})"))),
              R"({"Id":"t1","Grid":{"Origin":{"X":100,"Y":256,"Z":74},"Yaw":-90.0,"Rows":2,"Cols":3},"AtOnce":2})");
    // Ids are shared between the lists: t1 on a zone, a prop, an event or another set pushes the
    // new set on to t2.
    for (const char* taken : {R"({"Zones":[{"Id":"t1"}]})", R"({"Props":[{"Id":"t1"}]})", R"({"Events":[{"Id":"t1"}]})",
                              R"({"Targets":[{"Id":"t1"}]})"}) {
        SCOPED_TRACE(taken);
        EXPECT_EQ(::arena::json::id_of(new_set(parse_value(taken))), "t2");
    }
}

// The picked point is on the floor, so 64 is added to its height: 0 gives 64, and 10 gives 74.
TEST(PlacedTargetSets, EyeHeightAboveTheFloorFacingTheSpawn)
{
    // Seen from the picked point the spawn lies along negative X, half a turn away. That angle is
    // written as -180, not 180.
    const auto arena = parse_value(R"({"Player":{"Spawns":[{"Pos":{"X":-100,"Y":0,"Z":0}}]}})");
    EXPECT_EQ(text_of(*::arena::json::field(placed_set(arena, {0, 0, 0}), "Grid")),
              R"({"Origin":{"X":0,"Y":0,"Z":64},"Yaw":-180,"Rows":2,"Cols":3})");
    // Without a spawn the new set's own yaw stays.
    EXPECT_EQ(text_of(*::arena::json::field(placed_set(parse_value("{}"), {5, 5, 10}), "Grid")),
              R"({"Origin":{"X":5,"Y":5,"Z":74},"Yaw":-180.0,"Rows":2,"Cols":3})");
}

TEST(TargetEditsApplied, NamedMembersInTheirOrders)
{
    // Grid and Move each hold just one known member, and Note is unknown to the order, so the
    // results show exactly where an inserted member lands.
    const char* start = R"({"Targets":[{"Id":"t1","Grid":{"Rows":1},"Move":{"Span":4},"Note":1}]})";
    struct Case {
        const char* name;
        TargetEdit edit;
        const char* result;
    };
    // A new member goes in front of the first present one that the order puts after it. Removing
    // the last member of Move leaves an empty object instead of dropping Move, and setting Move on
    // a set that has one replaces the value where it stands.
    const std::vector<Case> cases = {
        {"NameAfterTheId", set_member(0, SetField::Name, Value("Front")),
         R"({"Targets":[{"Id":"t1","Name":"Front","Grid":{"Rows":1},"Move":{"Span":4},"Note":1}]})"},
        // Nothing that the order puts after the colour is present: it goes last, after the unknown member too.
        {"ColourLast", set_member(0, SetField::Color, Value("#FFFFFF")),
         R"({"Targets":[{"Id":"t1","Grid":{"Rows":1},"Move":{"Span":4},"Note":1,"Color":"#FFFFFF"}]})"},
        {"ZoneBeforeTheGrid", set_member(0, SetField::Zone, Value("z1")),
         R"({"Targets":[{"Id":"t1","Zone":"z1","Grid":{"Rows":1},"Move":{"Span":4},"Note":1}]})"},
        {"OriginFirstInTheGrid", grid_member(0, GridField::Origin, editor::arena::xyz_value({1, 2, 3})),
         R"({"Targets":[{"Id":"t1","Grid":{"Origin":{"X":1,"Y":2,"Z":3},"Rows":1},"Move":{"Span":4},"Note":1}]})"},
        {"SpacingLastInTheGrid", grid_member(0, GridField::Spacing, Value(16)),
         R"({"Targets":[{"Id":"t1","Grid":{"Rows":1,"Spacing":16},"Move":{"Span":4},"Note":1}]})"},
        {"SpeedBeforeTheSpan", move_member(0, MoveField::Speed, Value(20)),
         R"({"Targets":[{"Id":"t1","Grid":{"Rows":1},"Move":{"Speed":20,"Span":4},"Note":1}]})"},
        {"NoValueRemoves", move_member(0, MoveField::Span, std::nullopt),
         R"({"Targets":[{"Id":"t1","Grid":{"Rows":1},"Move":{},"Note":1}]})"},
        {"ANewSwing", set_member(0, SetField::Move, new_swing()),
         R"({"Targets":[{"Id":"t1","Grid":{"Rows":1},"Move":{"Speed":80,"Span":64},"Note":1}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Parsed anew for each case because applying the edits changes the arena itself.
        Value arena = parse_value(start);
        std::vector<TargetEdit> edits;
        edits.push_back(c.edit);
        EXPECT_TRUE(apply_to_document(arena, std::move(edits)).changed);
        EXPECT_EQ(text_of(arena), c.result);
    }
    // The edit passed to written_origin is a temporary, so the pointer it returns is read only
    // within the same expression.
    const Value origin = editor::arena::xyz_value({1, 2, 3});
    ASSERT_NE(written_origin(grid_member(0, GridField::Origin, origin)), nullptr);
    EXPECT_EQ(*written_origin(grid_member(0, GridField::Origin, origin)), origin);
    // Null stands for "no origin written": an edit that removes the origin, one on another grid
    // member and one on the set itself all give it.
    EXPECT_EQ(written_origin(grid_member(0, GridField::Origin, std::nullopt)), nullptr);
    EXPECT_EQ(written_origin(grid_member(0, GridField::Yaw, Value(3))), nullptr);
    EXPECT_EQ(written_origin(set_member(0, SetField::Zone, Value("z1"))), nullptr);
}

TEST(TargetPicks, OnTheSetAtItsPlace)
{
    // The second set has both a zone and a grid, which shows that a zone pick also drops the grid.
    Value arena = parse_value(R"({"Player":{"Spawns":[{"Pos":{"X":-100,"Y":0,"Z":0}}]},
        "Targets":[{"Id":"t1","Grid":{}},{"Id":"t2","Zone":"z1","Grid":{}}]})");
    EXPECT_TRUE(pick_grid_origin(arena, 0, {0, 0, 0}));
    EXPECT_TRUE(pick_zone(arena, 1, "z2"));
    // There are two sets, so index 2 is one past the end. Both picks return false, and the text
    // compared below shows that neither left a trace.
    EXPECT_FALSE(pick_grid_origin(arena, 2, {0, 0, 0}));
    EXPECT_FALSE(pick_zone(arena, 2, "z2"));
    EXPECT_EQ(text_of(*::arena::json::field(arena, "Targets")),
              R"([{"Id":"t1","Grid":{"Origin":{"X":0,"Y":0,"Z":64},"Yaw":-180}},{"Id":"t2","Zone":"z2"}])");
}

TEST(TargetEditsApplied, EachKindOnTheDocument)
{
    struct Case {
        const char* name;
        const char* arena;
        std::vector<TargetEdit> edits;
        const char* result;
        // The expected value of Applied::changed, which is false when the edits find nothing to
        // act on.
        bool changed;
    };
    // A grid or move edit never creates its parent object: in GridAndMoveOnlyWhenPresent the
    // origin is written and the speed is dropped, yet changed is true because of the first edit.
    // UseGrid keeps the set's Id and its other members and writes the same grid as a new set would
    // get. UseZone takes the first zone, or writes an empty text when the arena has none.
    const std::vector<Case> cases = {
        {"SetInItsPlace", R"({"Targets":[{"Id":"t1","Grid":{},"Color":"#FFFFFF"}]})",
         {SetMember{0, "AtOnce", editor::arena::number_value(3)}, SetMember{0, "Name", std::nullopt}},
         R"({"Targets":[{"Id":"t1","Grid":{},"AtOnce":3,"Color":"#FFFFFF"}]})", true},
        {"GridAndMoveOnlyWhenPresent", R"({"Targets":[{"Id":"t1","Grid":{"Rows":1}}]})",
         {SetGridMember{0, "Origin", editor::arena::xyz_value({1, 2, 3})}, SetMoveMember{0, "Speed", editor::arena::number_value(4)}},
         R"({"Targets":[{"Id":"t1","Grid":{"Origin":{"X":1,"Y":2,"Z":3},"Rows":1}}]})", true},
        {"MoveWithoutAMoveChangesNothing", R"({"Targets":[{"Id":"t1"}]})",
         {SetMoveMember{0, "Speed", editor::arena::number_value(4)}}, R"({"Targets":[{"Id":"t1"}]})", false},
        {"AMissingSetDoesNothing", R"({"Targets":[]})", {SetMember{2, "Size", editor::arena::number_value(4)}},
         R"({"Targets":[]})", false},
        {"UseGridDropsZoneAndHeight", R"({"Targets":[{"Id":"t5","Zone":"z1","Height":[1,2],"Size":4}]})", {UseGrid{0}},
         R"({"Targets":[{"Id":"t5","Grid":{"Origin":{"X":256,"Y":0,"Z":64},"Yaw":-180.0,"Rows":2,"Cols":3},"Size":4}]})",
         true},
        {"UseZoneTakesTheFirstZone", R"({"Zones":[{"Id":"z7"}],"Targets":[{"Id":"t1","Grid":{}}]})", {UseZone{0}},
         R"({"Zones":[{"Id":"z7"}],"Targets":[{"Id":"t1","Zone":"z7"}]})", true},
        {"UseZoneWithoutZones", R"({"Targets":[{"Id":"t1","Grid":{}}]})", {UseZone{0}},
         R"({"Targets":[{"Id":"t1","Zone":""}]})", true},
        {"AddSetGoesBetweenPropsAndBomb", R"({"Props":[],"Bomb":{},"Events":[]})", {AddSet{parse_value(R"({"Id":"t1"})")}},
         R"({"Props":[],"Targets":[{"Id":"t1"}],"Bomb":{},"Events":[]})", true},
        {"StartPickChangesNothing", R"({"Targets":[{"Id":"t1"}]})", {StartPick{true, "t1"}}, R"({"Targets":[{"Id":"t1"}]})",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto arena = parse_value(c.arena);
        const Applied applied = apply_to_document(arena, c.edits);
        EXPECT_EQ(text_of(arena), c.result);
        EXPECT_EQ(applied.changed, c.changed);
    }
    auto arena = parse_value(R"({"Targets":[{"Id":"t1"}]})");
    // Starting a pick is only passed back to the caller in the result, next to the count of added
    // sets; it doesn't touch the document.
    const Applied applied = apply_to_document(arena, {AddSet{parse_value("{}")}, StartPick{false, "t1"}});
    EXPECT_EQ(applied.added, 1u);
    // Stops the test here when there is no pick, since the next line reads through it.
    ASSERT_TRUE(applied.pick);
    EXPECT_FALSE(applied.pick->grid);
}

TEST(TargetPicks, GridAndZoneWrites)
{
    const auto arena = parse_value(R"({"Player":{"Spawns":[{"Pos":{"X":0,"Y":100,"Z":0}}]}})");
    auto grid_set = parse_value(R"({"Id":"t1","Grid":{"Origin":{"X":0,"Y":0,"Z":0},"Rows":2}})");
    // 10.00049 + 64 is written as 74, so tiny fractions from a picked point don't end up in the
    // document. The spawn lies along Y from there, which gives the yaw 90, placed between Origin
    // and Rows.
    write_grid_pick(grid_set, arena, {0, 0, 10.00049});
    EXPECT_EQ(text_of(grid_set), R"({"Id":"t1","Grid":{"Origin":{"X":0,"Y":0,"Z":74},"Yaw":90,"Rows":2}})");
    auto zone_set = parse_value(R"({"Id":"t1","Zone":"z1"})");
    // A grid pick on a set without a grid must not add one, so the zone set comes out unchanged.
    write_grid_pick(zone_set, arena, {0, 0, 0});
    EXPECT_EQ(text_of(zone_set), R"({"Id":"t1","Zone":"z1"})");
    // The zone takes the grid's place; a set is left with one of the two.
    write_zone_pick(grid_set, "z2");
    EXPECT_EQ(text_of(grid_set), R"({"Id":"t1","Zone":"z2"})");
}

TEST(TargetRows, NumberRules)
{
    // The flag tells which end is being set. The low end goes to 100, above the high end of 80, so
    // the high end is pulled up with it.
    EXPECT_EQ(text_of(height_value(64, 80, true, 100)), "[100,100]");
    // The other way round: the high end goes down to 10 and takes the low end of 100 along, so the
    // pair never ends up reversed.
    EXPECT_EQ(text_of(height_value(100, 100, false, 10)), "[10,10]");
    // Values outside the limits are moved to the nearest one, here 0 to 1 and below 200 to 64.
    EXPECT_EQ(text_of(whole_value(0, 1, 64)), "1");
    EXPECT_EQ(text_of(whole_value(200, 1, 64)), "64");
    // Rounded to the nearest whole number, with the half going up: 2.5 gives 3, while 4.4 gives 4.
    EXPECT_EQ(text_of(whole_value(2.5, 1, 64)), "3");
    EXPECT_EQ(text_of(whole_value(4.4, 0, INT64_MAX)), "4");
    // Zero gives no value, which as an edit means that the member is removed.
    EXPECT_FALSE(positive_or_removed(0));
    EXPECT_EQ(text_of(*positive_or_removed(0.25)), "0.25");
    EXPECT_EQ(text_of(*positive_or_removed(1.00049)), "1");
    // Angles are wrapped into the range from -180 up to but not including 180: 190 - 360 = -170,
    // and 180 itself becomes -180.
    EXPECT_EQ(text_of(angle_value(190)), "-170");
    EXPECT_EQ(text_of(angle_value(-180)), "-180");
    EXPECT_EQ(text_of(angle_value(180)), "-180");
}

TEST(TargetReaders, ColourSummaryAndZoneUses)
{
    EXPECT_EQ(set_color(parse_value(R"({"Color":"#00ff00"})")), 0x00ff00u);
    // A colour without its "#", or with five digits as in the next line, falls back to the default
    // 0xff8c00.
    EXPECT_EQ(set_color(parse_value(R"({"Color":"00ff00"})")), 0xff8c00u);
    EXPECT_EQ(set_color(parse_value(R"({"Color":"#00ff0"})")), 0xff8c00u);
    // A set without AtOnce is summed up as 1 at a time.
    EXPECT_EQ(set_summary(parse_value(R"({"Grid":{"Rows":2,"Cols":3}})")), "grid 2×3 · 1 up");
    EXPECT_EQ(set_summary(parse_value(R"({"Zone":"z1","AtOnce":4})")), "zone z1 · 4 up");
    std::vector<std::string> uses;
    // A use is listed by the set's name, or by its id when it has no name. t3 sits in another zone
    // and is left out.
    sets_using_zone(parse_value(R"({"Targets":[{"Id":"t1","Name":"Left","Zone":"z1"},{"Id":"t2","Zone":"z1"},
                                              {"Id":"t3","Zone":"z2"}]})"),
                    "z1", uses);
    EXPECT_EQ(uses, (std::vector<std::string>{"target set Left", "target set t2"}));
}

} // namespace
