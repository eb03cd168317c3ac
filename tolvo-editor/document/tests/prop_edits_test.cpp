// The props' edits without the GUI: kind changes, the yaw buttons, the number and colour rules, new props and
// their ids, where a moved prop stands, the member order of writes and the outline's summary.
#include "tolvo-editor/document/prop_edits.h"
#include "tolvo-editor/document/tests/json_text.h"

#include <gtest/gtest.h>

namespace {

using namespace editor::props_panel;
using editor::test::parse_value;
using editor::test::text_of;
using Kind = ::arena::PropKind;

// The edits as "member=value" or "member-" for a removal.
std::vector<std::string> texts(const std::vector<PropEdit>& edits)
{
    std::vector<std::string> out;
    for (const PropEdit& edit : edits) {
        // Expects edits that set or remove a member; std::get throws on another kind, such as a
        // Place. Values are printed as JSON, which is why a text keeps its quotes in Kind="Break".
        const auto& set = std::get<PropEdit::Set>(edit.what);
        out.push_back(std::string(set.member) + (set.value ? "=" + text_of(*set.value) : "-"));
    }
    return out;
}

TEST(PropKindList, ChoosingAKindWritesItAndDropsWhatItDoesNotUse)
{
    struct Case {
        const char* name;
        const char* prop;
        std::optional<Kind> current;
        Kind chosen;
        std::vector<std::string> edits;
    };
    // Normal is stored as the absence of Kind, so choosing it removes the member. T1 survives the
    // change from Bhop to Break, which both use it, but T2 goes. Launch can't do without a Force:
    // one that is there is kept, otherwise 300 and 400 are written. An unreadable kind is passed
    // as nullopt, so even choosing Normal counts as a change and clears the bad text.
    const Case cases[] = {
        {"LaunchToNormal", R"({"Kind":"Launch","Force":{"H":1,"V":2}})", Kind::Launch, Kind::Normal, {"Kind-", "Force-"}},
        {"BhopToBreakKeepsT1", R"({"Kind":"Bhop","T1":0.3,"T2":2})", Kind::Bhop, Kind::Break, {"Kind=\"Break\"", "T2-"}},
        {"NormalToLaunchKeepsAForce", R"({"Force":{"H":1,"V":2}})", Kind::Normal, Kind::Launch, {"Kind=\"Launch\""}},
        {"NormalToLaunchGivesTheFirstForce", R"({})", Kind::Normal, Kind::Launch,
         {"Kind=\"Launch\"", R"(Force={"H":300,"V":400})"}},
        {"TheCurrentKindQueuesNothing", R"({"Kind":"Bhop"})", Kind::Bhop, Kind::Bhop, {}},
        {"AnUnreadableKindIsReplaced", R"({"Kind":"bhop","T1":1})", std::nullopt, Kind::Normal, {"Kind-", "T1-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(texts(kind_change(0, parse_value(c.prop), c.current, c.chosen)), c.edits);
    }
}

TEST(PropRows, YawButtonsNumbersAndColours)
{
    // Shows a missing result as "-", so that it can be compared like the others.
    const auto yaw = [](double at, double delta) {
        auto v = turned_yaw(at, delta);
        return v ? text_of(*v) : std::string("-");
    };
    // The sum is brought back into the range around 0: 170 + 15 is 185, which becomes -175.
    EXPECT_EQ(yaw(170, 15), "-175");
    EXPECT_EQ(yaw(-175, -15), "170");
    EXPECT_EQ(yaw(180, 15), "-165");
    // A turn that ends on 0 gives no value instead of a written 0.
    EXPECT_EQ(yaw(15, -15), "-");
    EXPECT_EQ(yaw(-180, -15), "165");

    EXPECT_FALSE(number_change(1, 1.0));
    EXPECT_FALSE(number_change(1.0000000001, 1.0));
    // The comparison comes before the rounding: 1.00049 is far enough from 1.0 to count as a
    // change, yet it is written as 1. The difference of 0.0000000001 above is too small to count.
    EXPECT_EQ(text_of(*number_change(1.00049, 1.0)), "1");
    EXPECT_EQ(text_of(*number_change(0.1, std::nullopt)), "0.1");

    EXPECT_EQ(colour_text(255, 0, 0), "#FF0000");
    EXPECT_EQ(colour_digits("#3c78d8"), 0x3c78d8u);
    // Digits that can't be read give white, so a caller gets a usable colour in any case.
    EXPECT_EQ(colour_digits("#zzzzzz"), 0xffffffu);

    // The flag picks the part to change: false sets V, true sets H. Both parts are written either
    // way, because a Force needs both; the other one is rounded from 300.0004 to 300, or becomes 0
    // when it is missing.
    EXPECT_EQ(texts({force_change(0, parse_value(R"({"Force":{"H":300.0004,"V":400}})"), false, 12)}),
              (std::vector<std::string>{R"(Force={"H":300,"V":12})"}));
    EXPECT_EQ(texts({force_change(0, parse_value("{}"), true, 50)}), (std::vector<std::string>{R"(Force={"H":50,"V":0})"}));
}

TEST(PropWrites, MembersGoToTheirPlaceAndRemovalsKeepTheOrder)
{
    auto arena = parse_value(R"({"Props":[{"Id":"pr1","Model":"Crate","Pos":{"X":0,"Y":0,"Z":0},"Color":"#FFFFFF"}]})");
    EXPECT_TRUE(apply_set(arena, 0, "Scale", editor::arena::number_value(2)));
    // The number is deliberate input: apply_set places a value by its member's name and doesn't
    // check its type.
    EXPECT_TRUE(apply_set(arena, 0, "Name", editor::arena::number_value(1)));
    EXPECT_TRUE(apply_set(arena, 0, "Model", std::nullopt));
    // There is no second prop, so the write is refused, and the comparison below shows that the
    // arena was left as it was.
    EXPECT_FALSE(apply_set(arena, 1, "Scale", editor::arena::number_value(2)));
    EXPECT_EQ(text_of(arena),
              R"({"Props":[{"Id":"pr1","Name":1,"Pos":{"X":0,"Y":0,"Z":0},"Scale":2,"Color":"#FFFFFF"}]})");
}

TEST(PropWrites, NamedFieldsInTheirOrder)
{
    const std::string start =
        R"({"Props":[{"Id":"pr1","Model":"Cube","Pos":{"X":0,"Y":0,"Z":0},"Kind":"Bhop","Note":1}]})";
    struct Case {
        const char* name;
        PropField field;
        std::optional<editor::arena::Value> value;
        const char* result;
    };
    // A new member goes in front of the first member present that comes later in the fixed order,
    // so Color lands before Kind. Note has no place in that order and stays where it is.
    const std::vector<Case> cases = {
        {"EnabledAfterTheId", PropField::Enabled, editor::arena::Value(false),
         R"({"Props":[{"Id":"pr1","Enabled":false,"Model":"Cube","Pos":{"X":0,"Y":0,"Z":0},"Kind":"Bhop","Note":1}]})"},
        {"NameBeforeTheModel", PropField::Name, editor::arena::Value("Box"),
         R"({"Props":[{"Id":"pr1","Name":"Box","Model":"Cube","Pos":{"X":0,"Y":0,"Z":0},"Kind":"Bhop","Note":1}]})"},
        {"SizeBeforeThePosition", PropField::Size, editor::arena::xyz_value({32, 32, 32}),
         R"({"Props":[{"Id":"pr1","Model":"Cube","Size":{"X":32,"Y":32,"Z":32},"Pos":{"X":0,"Y":0,"Z":0},)"
         R"("Kind":"Bhop","Note":1}]})"},
        {"ColourBeforeTheKind", PropField::Color, editor::arena::Value("#3C78D8"),
         R"({"Props":[{"Id":"pr1","Model":"Cube","Pos":{"X":0,"Y":0,"Z":0},"Color":"#3C78D8","Kind":"Bhop",)"
         R"("Note":1}]})"},
        // Nothing that comes after the time in the order is present: it goes last, after the unknown member.
        {"TouchSecondsLast", PropField::TouchSeconds, editor::arena::Value(2),
         R"({"Props":[{"Id":"pr1","Model":"Cube","Pos":{"X":0,"Y":0,"Z":0},"Kind":"Bhop","Note":1,"T1":2}]})"},
        {"ReturnSecondsLast", PropField::ReturnSeconds, editor::arena::Value(3),
         R"({"Props":[{"Id":"pr1","Model":"Cube","Pos":{"X":0,"Y":0,"Z":0},"Kind":"Bhop","Note":1,"T2":3}]})"},
        {"NoValueRemoves", PropField::Model, std::nullopt,
         R"({"Props":[{"Id":"pr1","Pos":{"X":0,"Y":0,"Z":0},"Kind":"Bhop","Note":1}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Parsed afresh for every case, so that one case's write can't shift the members of the
        // next.
        auto arena = parse_value(start);
        // The field's name and the stored member can differ: TouchSeconds is written as T1 and
        // ReturnSeconds as T2.
        const PropEdit edit = prop_member_edit(0, c.field, c.value);
        const auto& set = std::get<PropEdit::Set>(edit.what);
        EXPECT_TRUE(apply_set(arena, edit.index, set.member, set.value));
        EXPECT_EQ(text_of(arena), c.result);
    }
    const auto pos = editor::arena::xyz_value({1, 2, 3});
    ASSERT_NE(written_position(prop_member_edit(0, PropField::Pos, pos)), nullptr);
    EXPECT_EQ(*written_position(prop_member_edit(0, PropField::Pos, pos)), pos);
    // Null covers three situations here: a position that is removed, another member even when its
    // value looks like a position, and an edit that isn't a member write.
    EXPECT_EQ(written_position(prop_member_edit(0, PropField::Pos, std::nullopt)), nullptr);
    EXPECT_EQ(written_position(prop_member_edit(0, PropField::Size, pos)), nullptr);
    EXPECT_EQ(written_position(PropEdit{0, PropEdit::Place{}}), nullptr);
}

TEST(PropWrites, AddedAndMovedProps)
{
    auto arena = parse_value(R"({"Id":"a","Targets":[],"Props":5})");
    // A "Props" of another kind is replaced where it stands.
    EXPECT_EQ(add_prop_object(arena, parse_value(R"({"Id":"pr1"})")), 0u);
    EXPECT_EQ(text_of(arena), R"({"Id":"a","Targets":[],"Props":[{"Id":"pr1"}]})");
    arena = parse_value(R"({"Id":"a","Targets":[],"Events":[]})");
    // With no Props yet, the list is created ahead of Targets. The result is the new prop's index,
    // 0 and then 1.
    EXPECT_EQ(add_prop_object(arena, parse_value(R"({"Id":"pr1"})")), 0u);
    EXPECT_EQ(add_prop_object(arena, parse_value(R"({"Id":"pr2"})")), 1u);
    EXPECT_EQ(text_of(arena), R"({"Id":"a","Props":[{"Id":"pr1"},{"Id":"pr2"}],"Targets":[],"Events":[]})");

    arena = parse_value(R"({"Props":[{"Id":"pr1","Model":"Cube","Pos":{"X":0,"Y":0,"Z":0},"Scale":2}]})");
    // The point is where the underside goes, not the origin. A Cube reaches 16 below its origin,
    // at Scale 2 it is 32, so 30 becomes 62.
    EXPECT_TRUE(move_prop_onto(arena, 0, {10, 20, 30}));
    EXPECT_EQ(text_of(arena), R"({"Props":[{"Id":"pr1","Model":"Cube","Pos":{"X":10,"Y":20,"Z":62},"Scale":2}]})");
    EXPECT_FALSE(move_prop_onto(arena, 1, {0, 0, 0}));
}

TEST(NewProps, IdsSkipEveryTakenIdAndTheModelStandsOnThePoint)
{
    // Ids are looked up across the arena's lists, not just the props: pr2 belongs to a zone, which
    // makes pr4 the next one free.
    EXPECT_EQ(new_prop_id(parse_value(R"({"Props":[{"Id":"pr1"},{"Id":"pr3"}],"Zones":[{"Id":"pr2"}]})")), "pr4");
    // A prop that is no object and an Id that is a number are passed over without taking a number.
    EXPECT_EQ(new_prop_id(parse_value(R"({"Props":[5,{"Id":7}],"Targets":[{"Id":"pr1"}],"Events":[{"Id":"pr2"}]})")),
              "pr3");
    EXPECT_EQ(text_of(new_prop_object("pr1", 0, {1, 2, 100})), R"({"Id":"pr1","Model":"Cube","Pos":{"X":1,"Y":2,"Z":116}})");
    EXPECT_EQ(text_of(new_prop_object("pr1", 7, {0, 0, 100})),
              R"({"Id":"pr1","Model":"Cinderblock","Pos":{"X":0,"Y":0,"Z":105}})");
    // This model's underside lies 0.4 above its origin, so the origin has to go below the surface:
    // 100 - 0.4 is 99.6.
    EXPECT_EQ(text_of(new_prop_object("pr1", 4, {0, 0, 100})),
              R"({"Id":"pr1","Model":"CrateTall","Pos":{"X":0,"Y":0,"Z":99.6}})");
}

TEST(MovedProps, TheBoxStandsOnTheClickedSurface)
{
    struct Case {
        const char* prop;
        double z;
    };
    // The height added depends on where the model's box begins relative to its origin. The Crate
    // adds nothing, and neither does a map model, with a Size or without. A Scale that is text
    // still gives a position, 24 up for the Cylinder.
    const Case cases[] = {
        {R"({"Model":"Cube","Scale":2})", 132},
        {R"({"Model":"Crate"})", 100},
        {R"({"Model":"models/a/barrel_01.vmdl"})", 100},
        {R"({"Model":"models/a/barrel_01.vmdl","Size":{"X":10,"Y":10,"Z":40}})", 100},
        {R"({"Model":"Cylinder","Scale":"big"})", 124},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prop);
        EXPECT_DOUBLE_EQ(standing_position(parse_value(c.prop), {5, 6, 100}).z, c.z);
    }
}

TEST(PropSummary, ModelNameOrThePathsLastPartAndTheScale)
{
    // A path is cut to what follows its last slash, and a missing Scale is shown as 1. The model's
    // name isn't checked: "crate" is shown as it is written, though the prop checks take only
    // listed names in their exact case.
    EXPECT_EQ(prop_summary(parse_value(R"({"Model":"models/props/barrel_01.vmdl","Scale":1.5})")), "barrel_01.vmdl ×1.5");
    EXPECT_EQ(prop_summary(parse_value(R"({"Model":"Crate"})")), "Crate ×1");
    EXPECT_EQ(prop_summary(parse_value(R"({"Model":"crate"})")), "crate ×1");
}

} // namespace
