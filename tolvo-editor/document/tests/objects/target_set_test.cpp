// The read views of target sets, their grids and swings: each getter on a member that is present, missing and of
// another type, and the sets of arenas whose "Targets" is missing or not a list.
#include "tolvo-editor/document/objects/target_set.h"
#include "tolvo-editor/document/tests/json_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

namespace doc = editor::arena;
using base::json::Value;
using editor::test::parse_value;

// A set's JSON text and the expected result of each getter. has_name and has_color are kept apart
// from the texts, since an empty text alone does not say whether the member is there.
struct SetCase {
    std::string name;
    std::string set;
    std::string_view id;
    std::string_view set_name;
    bool has_name;
    bool enabled;
    bool grid;
    std::string_view zone;
    std::pair<double, double> height;
    double size;
    std::int64_t at_once;
    std::int64_t total;
    double respawn;
    double lifetime;
    bool move;
    std::string_view color;
    bool has_color;
};

TEST(TargetSetRef, MembersWithTheirDefaults)
{
    // In OfAnotherType the counts must be whole numbers as written: "AtOnce":2.0 falls back to 1
    // and "Total":-1.5 to 0. "Color":7 gives no text but still counts as a colour, unlike
    // "Name":2, which is no name. "Height":[30,"x"] keeps its first number and takes 64 for the
    // second.
    const std::vector<SetCase> cases = {
        {"Present",
         R"({"Id":"t1","Name":"Wall","Enabled":false,"Grid":{},"Zone":"z1","Height":[10,20.5],"Size":4,"AtOnce":3,
             "Total":12,"Respawn":1.5,"Lifetime":2,"Move":{},"Color":"#FF0000"})",
         "t1", "Wall", true, false, true, "z1", {10, 20.5}, 4, 3, 12, 1.5, 2, true, "#FF0000", true},
        {"Missing", R"({})", "", "", false, true, false, "", {64, 64}, 8, 1, 0, 0, 0, false, "", false},
        {"OfAnotherType",
         R"({"Id":1,"Name":2,"Enabled":0,"Grid":[],"Zone":{},"Height":"high","Size":"big","AtOnce":2.0,"Total":-1.5,
             "Respawn":true,"Lifetime":null,"Move":5,"Color":7})",
         "", "", false, true, false, "", {64, 64}, 8, 1, 0, 0, 0, false, "", true},
        {"AnEmptyNameIsAName", R"({"Name":""})", "", "", true, true, false, "", {64, 64}, 8, 1, 0, 0, 0, false, "",
         false},
        {"AShortHeightTakesTheDefaultForTheRest", R"({"Height":[30,"x"]})", "", "", false, true, false, "", {30, 64}, 8,
         1, 0, 0, 0, false, "", false},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Value value = parse_value(c.set);
        const doc::TargetSetRef set(value);
        EXPECT_EQ(set.id(), c.id);
        EXPECT_EQ(set.name(), c.set_name);
        EXPECT_EQ(set.has_name(), c.has_name);
        EXPECT_EQ(set.enabled(), c.enabled);
        // An empty object is enough for a grid, while the list in OfAnotherType is none.
        EXPECT_EQ(set.grid().has_value(), c.grid);
        EXPECT_EQ(set.zone(), c.zone);
        EXPECT_EQ(set.height(), c.height);
        EXPECT_EQ(set.size(), c.size);
        EXPECT_EQ(set.at_once(), c.at_once);
        EXPECT_EQ(set.total(), c.total);
        EXPECT_EQ(set.respawn(), c.respawn);
        EXPECT_EQ(set.lifetime(), c.lifetime);
        EXPECT_EQ(set.move().has_value(), c.move);
        EXPECT_EQ(set.color_text(), c.color);
        EXPECT_EQ(set.has_color(), c.has_color);
    }
}

TEST(TargetSetRef, GridAndSwing)
{
    const Value full = parse_value(R"({"Grid":{"Origin":{"X":1,"Y":2,"Z":3},"Yaw":45,"Rows":4,"Cols":5,"Spacing":16},
        "Move":{"Speed":20,"Span":30,"Yaw":10}})");
    const doc::TargetSetRef set(full);
    const auto grid = set.grid();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->origin().value().y, 2);
    EXPECT_EQ(grid->yaw(), 45);
    EXPECT_EQ(grid->rows(), 4);
    EXPECT_EQ(grid->cols(), 5);
    EXPECT_EQ(grid->row_number(), 4);
    EXPECT_EQ(grid->spacing(), 16);
    const auto move = set.move();
    ASSERT_TRUE(move);
    EXPECT_EQ(move->speed(), 20);
    EXPECT_EQ(move->span(), 30);
    EXPECT_TRUE(move->has_own_axis());
    EXPECT_EQ(move->axis(), 10);

    // Rows read two ways: the panel's whole number (1 unless whole) and the drawing's any number.
    const Value loose = parse_value(R"({"Grid":{"Origin":{"X":1},"Yaw":"x","Rows":2.5,"Cols":"3"},"Move":{"Yaw":null}})");
    // The second text is loose on purpose. "Rows":2.5 reads as 1 through rows() but as 2.5 through
    // row_number(). "Cols":"3" is a text and no number, so cols() gives 1 and col_number() gives
    // nothing.
    const auto other = doc::TargetSetRef(loose).grid();
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->origin());
    EXPECT_EQ(other->yaw(), 0);
    EXPECT_EQ(other->rows(), 1);
    EXPECT_EQ(other->row_number(), 2.5);
    EXPECT_EQ(other->cols(), 1);
    EXPECT_EQ(other->col_number(), std::nullopt);
    // The spacing when a grid does not name one.
    EXPECT_EQ(other->spacing(), 32);
    const auto swing = doc::TargetSetRef(loose).move();
    ASSERT_TRUE(swing);
    // The speed falls back to 80, but the span has no default and stays empty, so a caller has to
    // handle its absence.
    EXPECT_EQ(swing->speed(), 80);
    EXPECT_EQ(swing->span(), std::nullopt);
    // A null axis is an axis of its own that does not read.
    EXPECT_TRUE(swing->has_own_axis());
    EXPECT_EQ(swing->axis(), std::nullopt);
}

TEST(TargetSets, TheSetsOfAnArenaAndTheirPlaceById)
{
    // The 4 is no set but holds place 1. The Id "t2" appears twice, at places 2 and 3, and the
    // lookup by Id answers with the first.
    const Value arena = parse_value(R"({"Targets":[{"Id":"t1"},4,{"Id":"t2"},{"Id":"t2"}]})");
    EXPECT_EQ(doc::target_sets_of(arena).size(), 4u);
    EXPECT_EQ(doc::target_set_count(arena), 4u);
    EXPECT_EQ(doc::target_set_at(arena, 2)->id(), "t2");
    // Places start at 0, so with four elements 4 is the first one out of range.
    EXPECT_FALSE(doc::target_set_at(arena, 4));
    EXPECT_EQ(doc::target_set_index(arena, "t2"), 2u);
    EXPECT_EQ(doc::target_set_index(arena, "t3"), std::nullopt);
    // The second text holds a single set where the list belongs. Its Id matches the one asked for,
    // yet it is not found, because an object is not searched as if it were a list.
    for (const char* text : {R"({})", R"({"Targets":{"Id":"t1"}})"}) {
        SCOPED_TRACE(text);
        const Value other = parse_value(text);
        EXPECT_TRUE(doc::target_sets_of(other).empty());
        EXPECT_EQ(doc::target_set_count(other), 0u);
        EXPECT_EQ(doc::target_set_index(other, "t1"), std::nullopt);
    }
}

} // namespace
