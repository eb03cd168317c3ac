// The zone's editing form and its writers, the values placed objects start with, and the Outline's rename commit.
#include "tolvo-editor/document/tests/json_text.h"
#include "tolvo-editor/document/rename.h"
#include "tolvo-editor/document/value_builders.h"
#include "tolvo-editor/document/zone_form.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using editor::test::parse_value;
using editor::test::text_of;

TEST(ZoneForm, BoxAndCylinderWrites)
{
    auto box = parse_value(R"({"Id":"z1","Min":{"X":0,"Y":0,"Z":0},"Max":{"X":1,"Y":1,"Z":1}})");
    // Small extents are raised to a minimum: the width 3 becomes 8 (X from -4 to 4) and the height
    // 5 becomes 16. The depth 20 stays (Y from -10 to 10). The box reaches 16 below the floor, so
    // floor 100 gives Z from 84 to 116.
    editor::zones::write_shape(box, {0, 0, 100, 3, 20, 5, 0});
    EXPECT_EQ(text_of(box), R"({"Id":"z1","Min":{"X":-4,"Y":-10,"Z":84},"Max":{"X":4,"Y":10,"Z":116}})");

    auto cylinder = parse_value(R"({"Shape":"Cylinder","Yaw":30,"Center":{"X":0,"Y":0,"Z":0}})");
    // The radius 25 is half of 50, the larger of the extents 30 and 50. The center's Z is the
    // floor itself, with no 16 taken off as for a box. The yaw 90 is not written, and the Yaw of
    // 30 already there stays.
    editor::zones::write_shape(cylinder, {10, 20, 5, 30, 50, 200, 90});
    EXPECT_EQ(text_of(cylinder),
              R"({"Shape":"Cylinder","Yaw":30,"Center":{"X":10,"Y":20,"Z":5},"Radius":25,"Height":200})");
    // Reading back, the width is twice the radius, and the yaw is 0 even though the cylinder
    // carries a Yaw of 30.
    const auto form = editor::zones::shape_form(cylinder);
    EXPECT_DOUBLE_EQ(form.floor, 5);
    EXPECT_DOUBLE_EQ(form.height, 200);
    EXPECT_DOUBLE_EQ(form.width, 50);
    EXPECT_DOUBLE_EQ(form.yaw, 0);
}

TEST(ZoneForm, ABoxReadAndWrittenBackKeepsItsCorners)
{
    const auto original = parse_value(
        R"({"Shape":"Box","Min":{"X":-12.5,"Y":3,"Z":-40},"Max":{"X":100,"Y":64.25,"Z":90},"Yaw":15,"Role":"Keep"})");
    auto copy = original;
    // The round trip holds because reading puts the floor 16 above the lowest corner and writing
    // takes the same 16 off again; changing one without the other would move the box at each edit.
    editor::zones::write_shape(copy, editor::zones::shape_form(copy));
    EXPECT_EQ(text_of(copy), text_of(original));
    const auto form = editor::zones::shape_form(original);
    EXPECT_DOUBLE_EQ(form.floor, -24); // 16 above the lowest corner
    // Counted from the floor, not from the lowest corner: 90 - (-24) = 114.
    EXPECT_DOUBLE_EQ(form.height, 114);
}

TEST(ZoneForm, YawWrapsRoundsAndLandsAfterMax)
{
    struct Case {
        double degrees;
        const char* written; // none: removed
    };
    // Angles wrap into -180 up to but not including 180: 190 - 360 = -170, and 180 becomes -180.
    // Rounding to three decimals follows, and a result of 0 removes the member: 359.9996 wraps to
    // -0.0004, which rounds to 0.
    const Case cases[] = {{190, "-170"}, {-190, "170"}, {180, "-180"}, {720, nullptr},
                          {359.9996, nullptr}, {45.12345, "45.123"}, {0, nullptr}, {90, "90"}};
    for (const Case& c : cases) {
        auto zone = parse_value(R"({"Id":"z1","Shape":"Box","Min":{"X":0,"Y":0,"Z":0},"Max":{"X":1,"Y":1,"Z":1},"Role":"Fail"})");
        editor::zones::write_yaw(zone, c.degrees);
        const std::string corners = R"("Min":{"X":0,"Y":0,"Z":0},"Max":{"X":1,"Y":1,"Z":1})";
        const std::string expected = c.written ? R"({"Id":"z1","Shape":"Box",)" + corners + R"(,"Yaw":)" + c.written + R"(,"Role":"Fail"})"
                                               : R"({"Id":"z1","Shape":"Box",)" + corners + R"(,"Role":"Fail"})";
        EXPECT_EQ(text_of(zone), expected) << c.degrees;
    }
    auto existing = parse_value(R"({"Yaw":10,"Role":"Fail","Max":{"X":1,"Y":1,"Z":1}})");
    editor::zones::write_yaw(existing, 20);
    EXPECT_EQ(text_of(existing), R"({"Yaw":20,"Role":"Fail","Max":{"X":1,"Y":1,"Z":1}})"); // replaced in place
    // With no Max to follow, the Yaw goes to the end.
    auto no_max = parse_value(R"({"Role":"Fail"})");
    editor::zones::write_yaw(no_max, 20);
    EXPECT_EQ(text_of(no_max), R"({"Role":"Fail","Yaw":20})");
    // A cylinder gets no Yaw, whatever the angle.
    auto cylinder = parse_value(R"({"Shape":"Cylinder"})");
    editor::zones::write_yaw(cylinder, 20);
    EXPECT_EQ(text_of(cylinder), R"({"Shape":"Cylinder"})");
}

TEST(ArenaValues, PointsPosesIdsAndLayouts)
{
    // Coordinates are rounded to three decimals, and -0.0001 must come out as 0, not as -0.
    EXPECT_EQ(text_of(editor::arena::point_value({1.23456, -0.0001, 3}, "Wake")),
              R"({"Pos":{"X":1.235,"Y":0,"Z":3},"Radius":16,"Role":"Wake"})");
    struct Yaw {
        double in;
        const char* out;
    };
    // Unlike a zone's, a pose's yaw is written even when it is 0. Wrapping comes before rounding,
    // so 180 becomes -180 while 179.9996, already in range, rounds up to 180. Not-a-number is
    // written as null.
    for (const Yaw& y : {Yaw{180, "-180"}, Yaw{540, "-180"}, Yaw{-180, "-180"}, Yaw{45, "45"}, Yaw{90.25, "90.25"},
                         Yaw{179.9996, "180"}, Yaw{-0.0001, "0"}, Yaw{std::numeric_limits<double>::quiet_NaN(), "null"}})
        EXPECT_EQ(text_of(editor::arena::pose_value({0, 0, 0}, y.in)),
                  std::string(R"({"Pos":{"X":0,"Y":0,"Z":0},"Yaw":)") + y.out + "}")
            << y.in;

    // The second bot has no Id and counts as the empty text; the id of the target is not
    // collected. Layouts come sorted and once each, and 0 is listed even for an arena without
    // bots.
    const auto arena = parse_value(R"({"Bots":[{"Id":"b1","Layout":2},{"Layout":"x"},{"Id":"b3","Layout":2}],
        "Zones":[{"Id":"z1"}],"Targets":[{"Id":"t1"}]})");
    EXPECT_EQ(editor::arena::used_object_ids(arena), (std::set<std::string>{"", "b1", "b3", "z1"}));
    EXPECT_EQ(editor::arena::bot_layouts(arena), (std::vector<std::int64_t>{0, 2}));
    EXPECT_EQ(editor::arena::bot_layouts(parse_value("{}")), (std::vector<std::int64_t>{0}));
}

class Rename : public ::testing::Test {
protected:
    editor::OpenDocument document;
    void SetUp() override
    {
        editor::install(document, parse_value(R"({"Zones":[{"Id":"z1","Role":"Keep"}],"Walls":[{"Id":"w1","Name":"x"}],
            "Zeduvas":[{"Id":"l1"}],"Routes":[{"Id":"r1","Name":"old"}],"Bomb":{"Site":"A"}})"));
    }
    // Runs one rename to its end and gives the arena's text after it. On every path the pending
    // rename must be used up, and the revision must rise by one exactly when finish_rename reports
    // a commit.
    std::string rename(std::string kind, std::size_t index, std::string text, bool commit = true)
    {
        std::optional<editor::PendingRename> pending = editor::PendingRename{std::move(kind), index, std::move(text)};
        const auto revision = document.revision;
        const bool committed = editor::finish_rename(document, pending, commit);
        EXPECT_FALSE(pending);
        EXPECT_EQ(document.revision, revision + (committed ? 1 : 0));
        return text_of(document.arena);
    }
};

TEST_F(Rename, WritesClearsOrDrops)
{
    EXPECT_NE(rename("zone", 0, "  Gate  ").find(R"({"Id":"z1","Role":"Keep","Name":"Gate"})"), std::string::npos);
    // This is the zone's default label, so the Name written by the line above is removed again.
    // The order of these two lines matters.
    EXPECT_NE(rename("zone", 0, "Keep-inside zone 1").find(R"({"Id":"z1","Role":"Keep"})"), std::string::npos);
    // For a zeduva or a route, the default label or an empty text is stored as an empty Name,
    // whereas a zone or a wall loses the member.
    EXPECT_NE(rename("zeduva", 0, "Zeduva 1").find(R"({"Id":"l1","Name":""})"), std::string::npos);
    EXPECT_NE(rename("route", 0, "").find(R"({"Id":"r1","Name":""})"), std::string::npos);
    EXPECT_NE(rename("wall", 0, "").find(R"({"Id":"w1"})"), std::string::npos);
    EXPECT_NE(rename("bomb", 0, "C4").find(R"("Bomb":{"Site":"A","Name":"C4"})"), std::string::npos);
    // Taken after the renames above, so the three dropped ones below are compared with the arena
    // as it now stands.
    const std::string before = text_of(document.arena);
    EXPECT_EQ(rename("wall", 3, "gone"), before); // deleted meanwhile: dropped without a commit
    EXPECT_EQ(rename("lamp", 0, "x"), before);
    EXPECT_EQ(rename("zone", 0, "Other", false), before);
}

} // namespace
