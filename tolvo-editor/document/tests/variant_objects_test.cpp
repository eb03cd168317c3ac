// A variant's read view, its recipe and the variants the editor makes: a member that is missing or of another kind
// reads as its default, the made variants and recipes have their members in the variant's order, and an edit keeps
// the members the editor does not know.
#include "tolvo-editor/document/objects/mirror.h"
#include "tolvo-editor/document/objects/variant.h"

#include "tolvo-editor/document/tests/json_text.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace {

using base::json::Value;
using editor::test::parse_value;
using editor::test::text_of;
namespace arena = editor::arena;

// Reads the same members from well-formed variants, from ones with members of the wrong kind and
// from a plain number. None of these may fail; each falls back to its default.
TEST(VariantObjects, MembersReadWithTheirDefaults)
{
    struct Case {
        const char* name;
        const char* variant;
        std::string id, label;
        // The two weights part only below zero: -3 is given back as it stands by weight_or_one but
        // counts as 0 in the share. A missing weight, or one that is text, reads as 1 in both.
        double weight_or_one, share;
        std::string kind;
        bool has_to, timed, recording, swing_from_from;
    };
    // Timed must be a real true, so the 1 in the recording does not make it timed. A recipe kept
    // under From gives the swing but is not the variant's own recipe, hence the empty kind and no
    // end point in the second case.
    const Case cases[] = {
        {"a recipe", R"({"Id":"v1","Name":"Peek","Weight":-3,"Recipe":{"Kind":"Wide","To":{"X":1,"Y":2,"Z":3}}})", "v1",
         "Peek", -3, 0, "Wide", true, false, false, false},
        {"timed keys made from a recipe", R"({"Weight":"x","Timeline":{"Timed":true},"From":{"Kind":"Jiggle","To":{"X":1,"Y":2,"Z":3}}})",
         "", "", 1, 1, "", false, true, false, true},
        {"a recording", R"({"Frames":{"Rate":32},"Timeline":{"Timed":1}})", "", "", 1, 1, "", false, false, true, false},
        {"members of other kinds", R"({"Id":1,"Name":2,"Recipe":"Wide","From":[]})", "", "", 1, 1, "", false, false,
         false, false},
        {"not an object", "7", "", "", 1, 1, "", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Value value = parse_value(c.variant);
        // The view reads from the value it was given, which is why that value is a named local
        // that lasts for the whole round.
        const arena::VariantRef variant(value);
        EXPECT_EQ(variant.id(), c.id);
        EXPECT_EQ(variant.weight_or_one(), c.weight_or_one);
        EXPECT_EQ(variant.share_weight(), c.share);
        EXPECT_EQ(variant.recipe().kind_text(), c.kind);
        EXPECT_EQ(variant.recipe().has_to(), c.has_to);
        EXPECT_EQ(variant.timed(), c.timed);
        EXPECT_EQ(variant.recording() != nullptr, c.recording);
        // With a swing source present and no recipe of its own, the swing can only have come from
        // From.
        EXPECT_EQ(variant.swing_source().present() && !variant.recipe().present(), c.swing_from_from);
    }
}

// Compares the made objects as text, so the order of the members and the spelling of the numbers
// are part of what is checked.
TEST(VariantObjects, MadeVariantsAndRecipes)
{
    // The small remainder checks the rounding of coordinates: 1.00049 is written as 1, without a
    // decimal point.
    const std::optional<::arena::V3> to = ::arena::V3{1.00049, -2, 0};
    const std::optional<::arena::V3> aim = ::arena::V3{0, 0, 64};
    EXPECT_EQ(text_of(arena::recipe_object("Wide", to, aim)),
              R"({"Kind":"Wide","To":{"X":1,"Y":-2,"Z":0},"Aim":{"X":0,"Y":0,"Z":64}})");
    // Points that are not given are left out altogether and not written as null.
    EXPECT_EQ(text_of(arena::recipe_object("Hold", std::nullopt, std::nullopt)), R"({"Kind":"Hold"})");
    // With the last argument false the range lies on the negative side: 16 to 48 becomes -48 to
    // -16, swapped as well as negated so that the lower end still comes first.
    EXPECT_EQ(text_of(arena::sidestep_recipe(std::nullopt, 16, 48, false)), R"({"Kind":"Sidestep","Side":[-48.0,-16.0]})");
    EXPECT_EQ(text_of(arena::recipe_variant("v2", "Jiggle", Value(25.0), parse_value(R"({"Kind":"Jiggle"})"))),
              R"({"Id":"v2","Name":"Jiggle","Weight":25.0,"Recipe":{"Kind":"Jiggle"}})");
    EXPECT_EQ(text_of(arena::new_keys_variant()), R"({"Name":"Keys","Weight":1,"Timeline":{"Fps":30}})");
    EXPECT_EQ(text_of(arena::keys_variant("v3", Value(base::json::Object{}))),
              R"({"Id":"v3","Name":"Keys","Weight":1,"Timeline":{}})");
    const std::array<std::pair<std::string_view, double>, 2> mix = {{{"Wide", 65.0}, {"JumpPeek", 10.0}}};
    // Ids count up from the number given: 4 makes the first variant v4 and the second v5.
    const auto made = arena::recipe_variants(mix, 4, std::nullopt, aim);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(text_of(made[1]),
              R"({"Id":"v5","Name":"Jump peek","Weight":10.0,"Recipe":{"Kind":"JumpPeek","Aim":{"X":0,"Y":0,"Z":64}}})");
    // The new id replaces the old one and moves to the front, and the unknown X is kept.
    EXPECT_EQ(text_of(arena::with_variant_id(parse_value(R"({"Name":"n","Id":"v9","X":1})"), "v2")),
              R"({"Id":"v2","Name":"n","X":1})");
    // A value that is not an object has nowhere to hold an id and comes back unchanged.
    EXPECT_EQ(text_of(arena::with_variant_id(Value(3), "v2")), "3");
    // A copy loses its Id, which would otherwise be there twice, and its Motion. This variant has
    // no name, so the copy's is made from the recipe's kind.
    EXPECT_EQ(text_of(arena::variant_copy(parse_value(R"({"Id":"v1","Recipe":{"Kind":"Wide"},"Motion":{},"X":1})"))),
              R"({"Name":"Wide swing copy","Recipe":{"Kind":"Wide"},"X":1})");
}

// Each case applies one edit to a parsed variant and compares the whole text, so an unknown member
// that is lost or a new one put in the wrong place fails.
TEST(VariantObjects, EditsKeepTheMemberOrderAndTheUnknownMembers)
{
    struct Case {
        const char* name;
        const char* before;
        std::function<void(Value&)> edit;
        const char* after;
    };
    // A new member goes to its own place and not simply to the end: Weight lands before Recipe,
    // and Aim between Kind and Count. A weight of -1 is stored as 0, and an empty name removes the
    // member. Making a recipe variant drops Timeline, Frames, From and Motion but keeps X.
    const Case cases[] = {
        {"a weight", R"({"Id":"v1","X":1,"Recipe":{}})", [](Value& v) { arena::set_variant_weight(v, 37.00001); },
         R"({"Id":"v1","X":1,"Weight":37,"Recipe":{}})"},
        {"a negative weight", R"({"Weight":5})", [](Value& v) { arena::set_variant_weight(v, -1); }, R"({"Weight":0})"},
        {"a name", R"({"Id":"v1","Weight":1})", [](Value& v) { arena::set_variant_name(v, "Left"); },
         R"({"Id":"v1","Name":"Left","Weight":1})"},
        {"no name", R"({"Id":"v1","Name":"Left"})", [](Value& v) { arena::set_variant_name(v, ""); }, R"({"Id":"v1"})"},
        {"made a recipe", R"({"Id":"v1","X":1,"Weight":2,"Timeline":{},"Frames":{},"From":{},"Motion":{}})",
         [](Value& v) { arena::make_recipe_variant(v, "Hold", parse_value(R"({"Kind":"Hold"})")); },
         R"({"Id":"v1","X":1,"Name":"Hold","Weight":2,"Recipe":{"Kind":"Hold"}})"},
        {"a timeline", R"({"Id":"v1","Motion":{}})", [](Value& v) { arena::set_variant_timeline(v, Value(1)); },
         R"({"Id":"v1","Motion":{},"Timeline":1})"},
        {"the swing's end", R"({"Recipe":{"Kind":"Wide","To":{"X":0},"Aim":{}}})",
         [](Value& v) { arena::set_recipe_to(*arena::recipe_mut(v), {5, 6.00049, 7}); },
         R"({"Recipe":{"Kind":"Wide","To":{"X":5,"Y":6,"Z":7},"Aim":{}}})"},
        {"an aim", R"({"Recipe":{"Kind":"Wide","Count":1}})",
         [](Value& v) { arena::set_recipe_aim(*arena::recipe_mut(v), {1, 2, 3}); },
         R"({"Recipe":{"Kind":"Wide","Aim":{"X":1,"Y":2,"Z":3},"Count":1}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Value variant = parse_value(c.before);
        c.edit(variant);
        EXPECT_EQ(text_of(variant), c.after);
    }
    Value plain = parse_value(R"({"Recipe":"Wide"})");
    // A Recipe that is text cannot be edited, so the answer is null. The cases above dereference
    // the result directly only because their Recipe is an object.
    EXPECT_EQ(arena::recipe_mut(plain), nullptr);
}

TEST(VariantObjects, ASidestepAmongTheVariants)
{
    const Value with = parse_value(R"([{"Recipe":{"Kind":"Wide"}},{"Recipe":{"Kind":"Sidestep"}}])");
    // Neither a Recipe that is the bare word nor a Kind on the variant itself counts; the kind has
    // to be inside a recipe object.
    const Value without = parse_value(R"([{"Recipe":"Sidestep"},{"Kind":"Sidestep"}])");
    EXPECT_TRUE(arena::has_sidestep(*with.get_if<base::json::Array>()));
    EXPECT_FALSE(arena::has_sidestep(*without.get_if<base::json::Array>()));
}

// The mirror plane along the bot's facing reflects a point on its left to its right and turns yaws about it.
TEST(VariantObjects, AMirroredVariantSwingsTheOtherWay)
{
    // A bot at the origin with yaw 0 faces along X, so the mirror only changes the sign of Y and
    // of the angles. The point (100, 50, 4) becomes (100, -50, 4), the yaw 30 becomes -30, and the
    // frame's y of -5 and w of 90 become 5 and -90.
    const Value bot = parse_value(R"({"Pos":{"X":0,"Y":0,"Z":0},"Yaw":0})");
    const arena::MirrorPlane plane = arena::mirror_plane(bot, std::nullopt);
    Value variant = parse_value(R"({"Recipe":{"Kind":"Wide","To":{"X":100,"Y":50,"Z":4},"Extra":1},)"
                                R"("Timeline":{"Yaw":[{"T":0,"V":30}]},"Frames":{"Frames":[{"x":10,"y":-5,"w":90}]}})");
    arena::mirror_variant_value(variant, plane);
    EXPECT_EQ(text_of(variant), R"({"Recipe":{"Kind":"Wide","To":{"X":100,"Y":-50,"Z":4},"Extra":1},)"
                                R"("Timeline":{"Yaw":[{"T":0,"V":-30}]},"Frames":{"Frames":[{"x":10,"y":5,"w":-90}]}})");
}

} // namespace
