// The editor's edits of the arena document and the text they write: the number rule, the yaw rule, new objects'
// members and their order, member writes in the canonical order, and the lookups.
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/members.h"

#include "tolvo-editor/document/tests/json_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using base::json::Array;
using base::json::Object;
using base::json::Value;
using editor::arena::Vec3;

using editor::test::parse_value;
using editor::test::text_of;

TEST(ArenaNumbers, WrittenText)
{
    struct Case {
        double in;
        const char* text;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // -0.0004 rounds to negative zero, which must not be written as -0. The largest double has to
    // come back unchanged: multiplying it by 1000 to round it would overflow to infinity.
    const Case cases[] = {
        { 100.0, "100" },
        { 12.3456, "12.346" },
        { -0.0004, "0" },
        { -0.0, "0" },
        { 2.0005, "2.001" },
        { -2.0005, "-2.001" },
        { 7.0, "7" },
        { -3.0, "-3" },
        { 1.23456, "1.235" },
        { 1e15 - 1, "999999999999999" },
        { 1e15, "1e+15" },
        { 2e15, "2e+15" },
        { -1e306, "-1e+306" },
        { std::numeric_limits<double>::max(), "1.7976931348623157e+308" },
        { nan, "null" },
        { std::numeric_limits<double>::infinity(), "null" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(text_of(editor::arena::number_value(c.in)), c.text);
    }
    // The text alone doesn't prove the stored kind, so it is checked as well. The kind matters to
    // readers such as layout_of, which takes integers only.
    EXPECT_TRUE(editor::arena::number_value(-3.0).is<std::int64_t>());
    EXPECT_TRUE(editor::arena::number_value(1e15).is<double>());
}

// yaw_value brings the angle into the range from -180 up to but not including 180, then rounds it.
// So 540 less 720 is -180, and 180 itself becomes -180, while 179.9996 is already in range and
// rounds up to 180, which isn't wrapped again.
TEST(ArenaNumbers, YawRule)
{
    struct Case {
        double in;
        const char* text;
    };
    const Case cases[] = {
        { 180, "-180" }, { 540, "-180" }, { -190, "170" }, { 359.5, "-0.5" }, { 179.9996, "180" }, { -180, "-180" },
        { 90.00049, "90" }, { 0, "0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(text_of(editor::arena::yaw_value(c.in)), c.text);
    }
}

TEST(ArenaEdits, NewObjectsAndTheirText)
{
    using namespace editor::arena;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(text_of(xyz_value({ 100.0, 12.3456, -0.0004 })), R"({"X":100,"Y":12.346,"Z":0})");
    // A coordinate that isn't a number spoils only itself: X and Z are written as usual.
    EXPECT_EQ(text_of(xyz_value({ 2.0005, nan, 0.5 })), R"({"X":2.001,"Y":null,"Z":0.5})");
    EXPECT_EQ(text_of(pose_value({ 1, 2, 3 }, 540)), R"({"Pos":{"X":1,"Y":2,"Z":3},"Yaw":-180})");
    // A new path holds just its first point, one short of the two that the validation pass asks
    // for.
    EXPECT_EQ(text_of(path_value({ 0.1234, 5, -6 })), R"({"Points":[{"X":0.123,"Y":5,"Z":-6}]})");
    EXPECT_EQ(text_of(wall_value({ 0, 0, 0 }, { 10, 0, 0 })),
        R"({"From":{"X":0,"Y":0,"Z":0},"To":{"X":10,"Y":0,"Z":0},"Height":128,"Role":"Fail"})");
    // The corners may come in any order, as each axis takes its own smaller and larger value: x 10
    // and 0 become 0 to 10. The box reaches 16 below the lower corner and the given height above
    // the upper one: 5 - 16 = -11 and 9 + 100 = 109.
    EXPECT_EQ(text_of(box_zone_value({ 10, 20, 5 }, { 0, 50, 9 }, 100, "Checkpoint")),
        R"({"Shape":"Box","Role":"Checkpoint","Min":{"X":0,"Y":20,"Z":-11},"Max":{"X":10,"Y":50,"Z":109}})");
    // With x unusable in one corner, both sides take the other corner's 4, which gives a box
    // without width rather than a null in the document.
    EXPECT_EQ(text_of(box_zone_value({ nan, 20, 5 }, { 4, 50, 9 }, 0, "Fail")),
        R"({"Shape":"Box","Role":"Fail","Min":{"X":4,"Y":20,"Z":-11},"Max":{"X":4,"Y":50,"Z":9}})");
}

TEST(ArenaEdits, AddObjectMakesThePath)
{
    using editor::arena::add_object;
    Value doc = parse_value(R"({"Id":"a","Player":5,"Bots":[]})");
    // Player holds a number, so an object replaces it in the same place, between Id and Bots. The
    // call returns the array itself, so the new spawn can be pushed straight onto it.
    add_object(doc, "Player.Spawns").push_back(Value(Object {}));
    EXPECT_EQ(text_of(doc), R"({"Id":"a","Player":{"Spawns":[{}]},"Bots":[]})");
    add_object(doc, "Bots").push_back(1);
    add_object(doc, "Zones");
    EXPECT_EQ(text_of(doc), R"({"Id":"a","Player":{"Spawns":[{}]},"Bots":[1],"Zones":[]})");
    // A root that isn't an object is replaced as well, unlike in set_field, which leaves an array
    // as it is.
    Value not_object = Array {};
    add_object(not_object, "Bots");
    EXPECT_EQ(text_of(not_object), R"({"Bots":[]})");
}

TEST(ArenaEdits, Lookups)
{
    using namespace editor::arena;
    // The id x stands in both Bots and Props to show that the bot is found first, and t1 stands in
    // Targets, which the lookup doesn't search.
    Value doc = parse_value(R"({"Player":{"Spawns":[{"Id":"s1"}]},"Bots":[{"Id":"x"},{"Id":"b2","Layout":2.0}],
        "Props":[{"Id":"x"}],"Targets":[{"Id":"t1"}],"Zones":[{"Shape":"Cylinder","Yaw":45},{"Yaw":30}]})");
    auto found = find_by_id(doc, "x");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->collection, "Bots");
    EXPECT_EQ(found->index, 0u);
    EXPECT_EQ(find_by_id(doc, "s1")->collection, "Player.Spawns");
    EXPECT_FALSE(find_by_id(doc, "t1"));
    EXPECT_FALSE(find_by_id(doc, ""));

    const auto& zones = *doc.get_if<Object>()->find("Zones")->get_if<Array>();
    // Turning a cylinder about its axis changes nothing, so its stored yaw of 45 is ignored. A
    // zone without a Shape keeps its yaw.
    EXPECT_EQ(zone_yaw(zones[0]), 0);
    EXPECT_EQ(zone_yaw(zones[1]), 30);

    EXPECT_EQ(layout_of(parse_value(R"({"Layout":2})")), 2);
    // Written with a decimal point, the number is read as floating point and doesn't count as a
    // layout, so the bot falls back to layout 0.
    EXPECT_EQ(layout_of(parse_value(R"({"Layout":2.0})")), 0);
    EXPECT_EQ(layout_of(parse_value(R"({"Layout":-3})")), -3);
    // This is 2 to the power 63, one more than a signed 64-bit integer can hold, so it gives 0
    // instead of wrapping to a negative layout.
    EXPECT_EQ(layout_of(parse_value(R"({"Layout":9223372036854775808})")), 0);
    EXPECT_EQ(layout_of(parse_value(R"({"Layout":"2"})")), 0);
}

TEST(ArenaMembers, CanonicalOrder)
{
    using namespace editor::arena;
    EXPECT_EQ(known_members("Rules.Win").size(), 2u);
    EXPECT_EQ(known_members("").size(), 26u);
    EXPECT_TRUE(known_members("Bots").empty());

    Value bot = parse_value(R"({"Id":"b1","Name":"n","Variants":[],"Team":"T"})");
    // Weapon goes in ahead of Team instead of at the end, and the members already there keep their
    // order.
    set_field_in_order(bot, "Weapon", "weapon_ak47", bot_members());
    EXPECT_EQ(text_of(bot), R"({"Id":"b1","Name":"n","Variants":[],"Weapon":"weapon_ak47","Team":"T"})");
    Value custom = parse_value(R"({"Id":"b1","Custom":1,"Pos":2})");
    set_field_in_order(custom, "Layout", 1, bot_members());
    EXPECT_EQ(text_of(custom), R"({"Id":"b1","Custom":1,"Pos":2,"Layout":1})");
    // A member that the order doesn't know goes last, while an existing one, such as Id below, is
    // overwritten where it stands.
    set_field_in_order(custom, "Other", 1, bot_members());
    set_field_in_order(custom, "Id", "b9", bot_members());
    EXPECT_EQ(text_of(custom), R"({"Id":"b9","Custom":1,"Pos":2,"Layout":1,"Other":1})");

    Value plain = parse_value(R"({"A":1,"B":2})");
    set_field(plain, "A", 5);
    set_field(plain, "C", 5);
    EXPECT_EQ(text_of(plain), R"({"A":5,"B":2,"C":5})");
    Value array = Array {};
    set_field(array, "A", 1);
    EXPECT_EQ(text_of(array), "[]");
}

// Missing objects along the path are made when a value is written, but not when one is removed. An
// object that loses its last member goes too, as Pacing does, while the Rules that was empty
// before stays.
TEST(ArenaMembers, WritesAtPaths)
{
    using editor::arena::set_member_at_path;
    struct Case {
        const char* name;
        const char* before;
        const char* path;
        const char* member;
        // No value means that the member is to be removed.
        std::optional<Value> value;
        const char* after;
    };
    const Case cases[] = {
        { "loadout made before Bots", R"({"Id":"a","Bots":[]})", "Player.Loadout", "Primary", Value("weapon_ak47"),
            R"({"Id":"a","Player":{"Loadout":{"Primary":"weapon_ak47"}},"Bots":[]})" },
        { "last member removed prunes", R"({"Id":"a","Pacing":{"Together":true},"Rules":{}})", "Pacing", "Together",
            std::nullopt, R"({"Id":"a","Rules":{}})" },
        { "removal under a missing path", R"({"Id":"a"})", "Rules.Win", "N", std::nullopt, R"({"Id":"a"})" },
        { "number replaced in place", R"({"Id":"a","Player":3,"Bots":[]})", "Player", "Health", Value(100),
            R"({"Id":"a","Player":{"Health":100},"Bots":[]})" },
        { "N after When", R"({"Rules":{"Win":{"When":"Kills"}}})", "Rules.Win", "N", Value(20),
            R"({"Rules":{"Win":{"When":"Kills","N":20}}})" },
        { "When keeps its place", R"({"Rules":{"Win":{"N":1,"When":"Kills"}}})", "Rules.Win", "When",
            Value("TimeUp"), R"({"Rules":{"Win":{"N":1,"When":"TimeUp"}}})" },
        { "unknown root member last", R"({"Id":"a","Events":[]})", "", "Extra", Value(1),
            R"({"Id":"a","Events":[],"Extra":1})" },
        { "root member in order", R"({"Id":"a","Rules":{},"Events":[]})", "", "Tags", Value(Array {}),
            R"({"Id":"a","Tags":[],"Rules":{},"Events":[]})" },
        { "skill before rules", R"({"Id":"a","Rules":{}})", "Skill", "Weapon", Value("weapon_awp"),
            R"({"Id":"a","Skill":{"Weapon":"weapon_awp"},"Rules":{}})" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Value doc = parse_value(c.before);
        set_member_at_path(doc, c.path, c.member, c.value);
        EXPECT_EQ(text_of(doc), c.after);
    }
}

TEST(ArenaMembers, ArrayAtPathAndVariantIds)
{
    using namespace editor::arena;
    Value doc = parse_value(R"({"Player":{"Spawns":[1]},"":[2],"Other":{"Spawns":{}}})");
    // Asserted because the next line dereferences the pointer.
    ASSERT_NE(array_at_path_mut(doc, "Player.Spawns"), nullptr);
    EXPECT_EQ(array_at_path_mut(doc, "Player.Spawns")->size(), 1u);
    EXPECT_EQ(array_at_path_mut(doc, "Other.Spawns"), nullptr);
    EXPECT_EQ(array_at_path_mut(doc, "Bots"), nullptr);
    EXPECT_NE(array_at_path_mut(doc, ""), nullptr);
    Value array = Array {};
    EXPECT_EQ(array_at_path_mut(array, "Bots"), nullptr);

    // The next id is the highest number plus one: v007 counts as 7, and vx and the bare 3 are
    // passed over.
    EXPECT_EQ(next_variant_id(parse_value(R"({"Variants":[{"Id":"v007"},{"Id":"vx"},3,{"Id":"v2"}]})")), "v8");
    EXPECT_EQ(next_variant_id(parse_value(R"({"Variants":[]})")), "v1");
    // The highest number here is the largest unsigned 64-bit value, so adding one must not wrap
    // round to v0.
    EXPECT_EQ(next_variant_id(parse_value(R"({"Variants":[{"Id":"v18446744073709551615"}]})")),
        "v18446744073709551616");
    // A number too large for 64 bits is ignored, which leaves v3 as the highest.
    EXPECT_EQ(next_variant_id(parse_value(R"({"Variants":[{"Id":"v18446744073709551616"},{"Id":"v3"}]})")), "v4");
}

TEST(ArenaMotion, JumpsAndRecordedSeconds)
{
    using editor::arena::MotionSample;
    // Three stretches off the ground, rising 20, 15.9 and 30. The middle one is too low to count
    // as a jump.
    std::vector<MotionSample> samples = {
        { 0, 0, 0, false, 0 },
        { 0, 0, 10, true, 1 },
        { 0, 0, 20, true, 2 },
        { 0, 0, 0, false, 0 },
        { 0, 0, 15.9, true, 4 },
        { 0, 0, 0, false, 0 },
        { 0, 0, 30, true, 8 },
    };
    auto jumps = editor::arena::jump_spans(samples);
    ASSERT_EQ(jumps.size(), 2u);
    EXPECT_EQ(jumps[0], (editor::arena::JumpSpan { 0, 3, 3 }));
    // The samples end in the air, so the span closes on the last one, 6. The third member matches
    // the sum of the samples' last numbers over the span: 0 + 8 here, 0 + 1 + 2 + 0 in the first
    // jump.
    EXPECT_EQ(jumps[1], (editor::arena::JumpSpan { 5, 6, 8 }));

    ::arena::FramesJson frames;
    frames.rate = 64;
    // 65 frames have 64 gaps between them, which at 64 a second last exactly 1 second.
    frames.frames.resize(65);
    std::vector<::arena::Step> steps { ::arena::Step { frames } };
    EXPECT_DOUBLE_EQ(editor::arena::recorded_seconds(steps), 1.0);
    ::arena::RepeatStep repeat;
    // With a range of repeats the longest run counts: 3 times 1 second. The weapon step after it
    // adds no time.
    repeat.count = ::arena::NumRange { 2, 3 };
    repeat.steps = steps;
    std::vector<::arena::Step> repeated { ::arena::Step { repeat }, ::arena::Step { std::string("weapon_ak47") } };
    EXPECT_DOUBLE_EQ(editor::arena::recorded_seconds(repeated), 3.0);
    EXPECT_DOUBLE_EQ(editor::arena::recorded_seconds({}), 0.0);
}

} // namespace
