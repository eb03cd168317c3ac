/*
 * Pins down what the JSON access helpers return for members that are present, missing, of the
 * wrong type or oddly shaped. Each test parses short literals and calls the helpers directly on
 * the parsed value. Some helpers answer with an empty optional or a null pointer, so a caller can
 * tell that nothing usable was there; others fall back to a default or an empty list, which hides
 * the difference. The tests share no state.
 */
#include "arena-format/json/access.h"

#include "arena-format/tests/json_value.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace arena::json;
using arena_test::json;

TEST(JsonAccess, NumbersOfEveryKindAndNothingElse)
{
    struct Case {
        std::string text;
        std::optional<double> expected;
    };
    // A number in quotes is not converted, and a document that is not an object, such as [5],
    // gives no value instead of failing.
    const Case cases[] = {
        { R"({"N": 5})", 5.0 },
        { R"({"N": -5})", -5.0 },
        { R"({"N": 5.5})", 5.5 },
        { R"({"N": "5"})", std::nullopt },
        { R"({"N": null})", std::nullopt },
        { R"({})", std::nullopt },
        { R"([5])", std::nullopt },
    };
    for (const auto& c : cases) {
        // Puts the input text into any failure message of this pass; without it a failure inside
        // the loop would not tell which case broke.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(number_field(json(c.text), "N"), c.expected);
    }
}

TEST(JsonAccess, PointsNeedThreeNumbersAndIgnoreExtras)
{
    struct Case {
        std::string text;
        std::optional<arena::V3> expected;
    };
    // One missing or mistyped axis loses the whole point; it is not filled in with zero.
    const Case cases[] = {
        { R"({"X": 1, "Y": 2})", std::nullopt },
        { R"({"X": 1, "Y": 2, "Z": "3"})", std::nullopt },
        { R"({"X": 1, "Y": 2, "Z": 3, "W": 9})", arena::V3 { 1, 2, 3 } },
        { R"({"X": -1.5, "Y": 0, "Z": 1e3})", arena::V3 { -1.5, 0, 1000 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(read_xyz(json(c.text)), c.expected);
        // Wraps the same text in a Pos member, so the direct reader and the one that goes through
        // a member must agree on each case.
        EXPECT_EQ(xyz_field(json(R"({"Pos": )" + c.text + "}"), "Pos"), c.expected);
    }
}

TEST(JsonAccess, SizesMustBePositiveInEveryPart)
{
    EXPECT_EQ(size_of(json(R"({"Size": {"X": 10, "Y": 2, "Z": 10}})")), (arena::V3 { 10, 2, 10 }));
    // Zero is refused like a negative part, and one bad part discards the whole size.
    EXPECT_EQ(size_of(json(R"({"Size": {"X": 10, "Y": 0, "Z": 10}})")), std::nullopt);
    EXPECT_EQ(size_of(json(R"({"Size": {"X": 10, "Y": -1, "Z": 10}})")), std::nullopt);
}

TEST(JsonAccess, DottedPathsStopAtAnythingButObjects)
{
    auto arena = json(R"({"Player": {"Spawns": [1, 2], "Odd": 3}, "Bomb": "yes", "": {"": [7]}})");
    EXPECT_EQ(array_at_path(arena, "Player.Spawns").size(), 2u);
    EXPECT_TRUE(array_at_path(arena, "Player.Odd").empty());
    EXPECT_TRUE(array_at_path(arena, "Player.Missing").empty());
    // The path "." splits into two empty names: the first leads to the inner object, the second to
    // its list [7], hence one item.
    EXPECT_EQ(array_at_path(arena, ".").size(), 1u) << "two empty segments match members with the empty name";
    // Must be an ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(lookup_path(arena, "Bomb"), nullptr);
    EXPECT_EQ(*lookup_path(arena, "Bomb"), base::json::Value("yes"));
    EXPECT_EQ(lookup_path(arena, "Bomb.Inner"), nullptr);

    // Player is a list here, and the path does not look into its elements although one of them has
    // Spawns.
    auto array_player = json(R"({"Player": [{"Spawns": [1]}]})");
    EXPECT_TRUE(array_at_path(array_player, "Player.Spawns").empty());
}

TEST(JsonAccess, DefaultsForMissingOrMistypedMembers)
{
    // Enabled and Scale have the wrong type on purpose, while Id, Yaw and Variants are well
    // formed.
    auto object = json(R"({"Id": "bot_1", "Enabled": 0, "Scale": "2", "Yaw": 45, "Variants": [{}, {}]})");
    EXPECT_EQ(id_of(object), "bot_1");
    // A numeric Id reads as empty text, the same answer as for a missing one.
    EXPECT_EQ(id_of(json(R"({"Id": 4})")), "");
    EXPECT_EQ(str_field(object, "Missing"), "");
    EXPECT_TRUE(enabled_of(object)) << "0 is not a bool";
    EXPECT_FALSE(enabled_of(json(R"({"Enabled": false})")));
    // The text "2" is not converted, so the scale falls back to 1.
    EXPECT_EQ(scale_of(object), 1.0);
    EXPECT_EQ(yaw_of(object), 45.0);
    EXPECT_EQ(yaw_of(json("[]")), 0.0);
    EXPECT_EQ(variants_of(object).size(), 2u);
    EXPECT_TRUE(array_field(object, "Id").empty());
}

// None stands for every target set, so only a list counts as naming sets; an empty list names none.
TEST(JsonAccess, TheSetsATargetsWinNames)
{
    using Ids = std::optional<std::vector<std::string_view>>;
    struct Case {
        const char* arena;
        Ids ids;
    };
    // In the mixed list the 3 is skipped and the remaining ids keep their order, t2 before t1.
    const Case cases[] = {
        {R"({"Rules":{"Win":{"When":"TargetsHit","N":3}}})", std::nullopt},
        {R"({"Rules":{"Win":{"When":"TargetsHit","N":3,"Targets":null}}})", std::nullopt},
        {R"({"Rules":{"Win":{"When":"TargetsHit","N":3,"Targets":"t1"}}})", std::nullopt},
        {R"({"Rules":{"Win":"TargetsHit"}})", std::nullopt},
        {R"({"Rules":{"Win":{"When":"TargetsHit","Targets":["t2",3,"t1"]}}})", Ids({"t2", "t1"})},
        {R"({"Rules":{"Win":{"When":"TargetsHit","Targets":[]}}})", Ids(std::vector<std::string_view>{})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arena);
        // The ids are views into the parsed document, a temporary that lives just long enough for
        // this comparison. To keep the ids longer, keep the document in a variable.
        EXPECT_EQ(win_target_ids(json(c.arena)), c.ids);
    }
}

TEST(JsonAccess, PropKinds)
{
    struct Case {
        std::string text;
        std::optional<arena::PropKind> expected;
    };
    // A kind may be a plain word or an object whose member name is the kind, as with Launch. A
    // missing Kind means Normal, but a null one is unreadable, and letter case counts.
    const Case cases[] = {
        { R"({})", arena::PropKind::Normal },
        { R"({"Kind": "Bhop"})", arena::PropKind::Bhop },
        { R"({"Kind": {"Launch": null}})", arena::PropKind::Launch },
        { R"({"Kind": "bhop"})", std::nullopt },
        { R"({"Kind": null})", std::nullopt },
        { R"({"Kind": 1})", std::nullopt },
        { R"({"Kind": ["Break"]})", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(kind_of(json(c.text)), c.expected);
    }
}

TEST(JsonAccess, MotionSourceNeedsExactlyOnePresentMember)
{
    struct Case {
        std::string text;
        std::optional<MotionSource> expected;
    };
    // A null member counts as absent, so the first case has Frames as its only source.
    const Case cases[] = {
        { R"({"Recipe": null, "Frames": {}})", MotionSource::Frames },
        { R"({"Recipe": {}, "Timeline": {}})", std::nullopt },
        { R"({"Timeline": {}})", MotionSource::Timeline },
        { R"({"Recipe": {"Kind": "Wide"}})", MotionSource::Recipe },
        { R"({})", std::nullopt },
        { R"({"Recipe": 1, "Timeline": 2, "Frames": 3})", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(motion_source(json(c.text)), c.expected);
    }
}

TEST(JsonAccess, RecordingPointsReadFlagsLoosely)
{
    // Covers flags of several types: "no", 2 and true read as set, while 0, null and a missing
    // flag read as unset. The last entry is not an object at all.
    auto recording = json(R"({"Frames": [
        {"x": 1, "a": "no"},
        {"x": 2, "y": 3, "z": 4, "w": 90, "a": 0, "d": 2},
        {"a": null, "d": true},
        5
    ]})");
    auto points = read_frames(&recording);
    // The stray 5 still yields a point, so positions in the result match those in the Frames list.
    // The ASSERT protects the indexing below.
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0], (FramePoint { 1, 0, 0, 0, true, false }));
    EXPECT_EQ(points[1], (FramePoint { 2, 3, 4, 90, false, true }));
    EXPECT_EQ(points[2], (FramePoint { 0, 0, 0, 0, false, true }));
    EXPECT_EQ(points[3], FramePoint {});
    // A null pointer is accepted and stands for no recording.
    EXPECT_TRUE(read_frames(nullptr).empty());
}

} // namespace
