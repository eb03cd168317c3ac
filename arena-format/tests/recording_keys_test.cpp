// The keyed lists a recording keeps as free JSON (Weapon, Fire, Throws) read as typed keys: the forms each member
// takes, the refusals and their texts, and the members kept for writing back.
#include "arena-format/recording/keys.h"

#include "arena-format/raw/record_codecs.h"
#include "arena-format/tests/json_value.h"
#include "arena-format/value/codec.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using arena_test::json;

// Gives the reader's error text, or "read" when it accepted the value. A reader that takes what it
// should refuse therefore shows up as "read" against the expected message, with no failed result
// being dereferenced.
template <typename Read> std::string refusal(Read read, std::string_view text)
{
    auto keys = read(json(text));
    return keys ? "read" : keys.error();
}

TEST(RecordingKeys, ReadTheirMembers)
{
    // The second key has its members in the other order and adds a lower-case "t". Names match by
    // case, so T stays -1 and "t" is kept as an extra member instead of overwriting the time or
    // being refused.
    auto weapons = arena::recording::str_keys_from_value(json(R"([{"T":3,"V":"weapon_awp"},{"V":"x","T":-1,"t":2}])"));
    // The assertion ends the test here on a refusal, since the lines below dereference the result.
    ASSERT_TRUE(weapons) << weapons.error();
    ASSERT_EQ(weapons->size(), 2u);
    EXPECT_EQ((*weapons)[0].t, 3.0);
    EXPECT_EQ((*weapons)[0].v, "weapon_awp");
    EXPECT_TRUE((*weapons)[0].extra_members.empty());
    EXPECT_EQ((*weapons)[1].t, -1.0);
    ASSERT_EQ((*weapons)[1].extra_members.size(), 1u);
    EXPECT_EQ((*weapons)[1].extra_members.begin()->first, "t");

    // 18446744073709551615 is the largest unsigned 64-bit integer. As a double it rounds to 2^64,
    // and the literal it is compared with below rounds the same way, so the two are equal.
    auto fire
        = arena::recording::ev_keys_from_value(json(R"([{"T":1.5},{"T":18446744073709551615,"Note":"n","A":1}])"));
    ASSERT_TRUE(fire) << fire.error();
    ASSERT_EQ(fire->size(), 2u);
    EXPECT_EQ((*fire)[0].t, 1.5);
    EXPECT_EQ((*fire)[1].t, 18446744073709551615.0);
    ASSERT_EQ((*fire)[1].extra_members.size(), 2u);
    // Extra members keep the order of the document: Note comes before A, although A would sort
    // first.
    EXPECT_EQ((*fire)[1].extra_members.begin()->first, "Note");
    EXPECT_EQ(std::next((*fire)[1].extra_members.begin())->first, "A");

    // Det, End and Path are optional. The first key gives them as null and the third leaves out
    // Det and End, and both are read; T and Item are given in each key.
    auto throws = arena::recording::throw_keys_from_value(json(R"([
        {"T":1,"Item":"weapon_smokegrenade","Det":null,"End":null,"Path":null},
        {"T":2,"Item":"weapon_flashbang","Det":4,"End":5.5,"Path":[]},
        {"T":3,"Item":"weapon_hegrenade","Path":[[0,1,2,3],[0.5,-1,-2,-3]]}])"));
    ASSERT_TRUE(throws) << throws.error();
    ASSERT_EQ(throws->size(), 3u);
    EXPECT_FALSE((*throws)[0].path);
    EXPECT_FALSE((*throws)[0].det);
    EXPECT_FALSE((*throws)[0].end);
    EXPECT_EQ((*throws)[1].det, 4.0);
    EXPECT_EQ((*throws)[1].end, 5.5);
    ASSERT_TRUE((*throws)[1].path); // an empty path is a path
    EXPECT_TRUE((*throws)[1].path->empty());
    ASSERT_TRUE((*throws)[2].path);
    ASSERT_EQ((*throws)[2].path->size(), 2u);
    // A path point is four numbers kept in the order of the document, and whole numbers such as -1
    // are read as doubles alongside 0.5.
    EXPECT_EQ((*(*throws)[2].path)[1], (std::array<double, 4> { 0.5, -1, -2, -3 }));
    EXPECT_EQ((*throws)[2].item, "weapon_hegrenade");
}

TEST(RecordingKeys, RefuseWhatTheyCannotHold)
{
    using arena::recording::ev_keys_from_value;
    using arena::recording::str_keys_from_value;
    using arena::recording::throw_keys_from_value;
    struct Case {
        const char* name;
        std::string message;
        std::string expected;
    };
    // The messages are worked out while the table is built, so the loop below only compares them.
    // One bad element refuses the whole list: [{"T":1},2] fails on the 2 although its first key is
    // good. Text is not turned into a number, so "3" is refused for T. A point of the wrong size
    // has two wordings: three numbers give "invalid length 3, expected an array of length 4",
    // while five give "invalid length 5, expected fewer elements in array".
    const Case cases[] = {
        { "WeaponTAsText", refusal(str_keys_from_value, R"([{"T":"3","V":"weapon_awp"}])"),
            "invalid type: string \"3\", expected f64" },
        { "WeaponVAsNumber", refusal(str_keys_from_value, R"([{"T":3,"V":1}])"),
            "invalid type: integer `1`, expected a string" },
        { "WeaponWithoutV", refusal(str_keys_from_value, R"([{"T":3}])"), "missing field `V`" },
        { "WeaponWithoutEither", refusal(str_keys_from_value, R"([{"V":"a","v":1}])"), "missing field `T`" },
        { "WeaponAsArray", refusal(str_keys_from_value, R"([[3,"weapon_awp"]])"),
            "invalid type: sequence, expected struct StrKey" },
        { "FireLowerCaseT", refusal(ev_keys_from_value, R"([{"t":1}])"), "missing field `T`" },
        { "FireNullT", refusal(ev_keys_from_value, R"([{"T":null}])"), "invalid type: null, expected f64" },
        { "FireAsNumber", refusal(ev_keys_from_value, R"([{"T":1},2])"),
            "invalid type: integer `2`, expected struct EvKey" },
        { "FireNotAList", refusal(ev_keys_from_value, R"({"T":1})"), "invalid type: map, expected a sequence" },
        { "ThrowAsText", refusal(throw_keys_from_value, R"(["x"])"),
            "invalid type: string \"x\", expected struct ThrowKey" },
        { "ThrowWithoutItem", refusal(throw_keys_from_value, R"([{"T":1}])"), "missing field `Item`" },
        { "ThrowWithoutT", refusal(throw_keys_from_value, R"([{"Item":"i"}])"), "missing field `T`" },
        { "ThrowDetAsText", refusal(throw_keys_from_value, R"([{"T":1,"Item":"i","Det":"4"}])"),
            "invalid type: string \"4\", expected f64" },
        { "ThrowEndAsFlag", refusal(throw_keys_from_value, R"([{"T":1,"Item":"i","End":true}])"),
            "invalid type: boolean `true`, expected f64" },
        { "ThrowPathAsObject", refusal(throw_keys_from_value, R"([{"T":1,"Item":"i","Path":{}}])"),
            "invalid type: map, expected a sequence" },
        { "ThrowShortPoint", refusal(throw_keys_from_value, R"([{"T":1,"Item":"i","Path":[[0,1,2,3],[0,1,2]]}])"),
            "invalid length 3, expected an array of length 4" },
        { "ThrowLongPoint", refusal(throw_keys_from_value, R"([{"T":1,"Item":"i","Path":[[0,1,2,3,4]]}])"),
            "invalid length 5, expected fewer elements in array" },
        { "ThrowPointAsNumber", refusal(throw_keys_from_value, R"([{"T":1,"Item":"i","Path":[0]}])"),
            "invalid type: integer `0`, expected an array of length 4" },
        { "ThrowPointOfText", refusal(throw_keys_from_value, R"([{"T":1,"Item":"i","Path":[[0,1,"2",3]]}])"),
            "invalid type: string \"2\", expected f64" },
    };
    for (const auto& c : cases) {
        // The trace carries the row's name, because several rows expect the same message, such as
        // "missing field `T`", and the message alone would not tell which one failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.message, c.expected);
    }
}

TEST(RecordingKeys, AMemberGivenTwiceIsRefused)
{
    // A general value holds each name once, so a repeated member reaches these readers only through a parsed tree;
    // the readers of the tree refuse it.
    auto document = base::json::parse(R"([{"T":1,"Item":"i","Det":1,"Det":2}])",
        { .max_depth = 64, .duplicates = base::json::DuplicateNames::allow });
    // The parser is told to allow duplicates, so the parse has to succeed and the refusal can come
    // only from the codec in the next step.
    ASSERT_TRUE(document);
    // Reads the list from the parsed tree with the codec itself instead of through
    // throw_keys_from_value, which is handed a general value in the tests above.
    auto keys = arena::value::Codec<std::vector<arena::ThrowKey>>::read(arena::value::Input(document->root()));
    ASSERT_FALSE(keys);
    EXPECT_EQ(keys.error().message, "duplicate field `Det`");
}

} // namespace
