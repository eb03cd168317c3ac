// The same documents read by the strict text reader and by the readers of parsed JSON values: equal arenas and equal
// written text where both accept a document, and the documents that only one of them takes.
#include "arena-format/value/read_arena.h"

#include "arena-format/bench/large_arena.h"
#include "arena-format/raw/arena_reader.h"
#include "arena-format/tests/writer_text.h"
#include "arena-format/to_json.h"
#include "base/json/parse.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Holds either an arena or the text that explains why there is none. The error is empty on
// success, so tests can print it with a failed check on `arena`.
struct Strict {
    std::optional<arena::Arena> arena;
    std::string error;
};

// Parses with the default options and then builds the arena. The "parse: " prefix keeps a syntax
// error apart from a reader's message, which starts with the path of the member, such as
// "Bots[0].Pos:".
Strict read_strict(const std::string& text)
{
    auto document = base::json::parse(text);
    if (!document)
        return { {}, "parse: " + document.error().to_string() };
    auto arena = arena::raw::arena_from_value(document->root());
    if (!arena)
        return { {}, arena.error().to_string() };
    return { arena.release_value(), {} };
}

// Both inputs of the value path: the general value and the tree it was made from.
struct ByValue {
    arena::value::ValueResult<arena::Arena> from_value;
    arena::value::ValueResult<arena::Arena> from_tree;
};

// The text has to be JSON that parses, even where the readers are expected to refuse it. The
// checks on parsing are EXPECT_* because GoogleTest's ASSERT_* can't be used in a function that
// returns a value, and the lines after them use the parsed document.
ByValue read_by_value(const std::string& text)
{
    // Repeated names are let through here so that they reach the readers, which is what the test
    // on a repeated `Brief` relies on. Documents may nest at most 64 levels.
    auto document = base::json::parse(text, { .max_depth = 64, .duplicates = base::json::DuplicateNames::allow });
    EXPECT_TRUE(document) << text;
    auto value = base::json::read_json_value(document->root());
    EXPECT_TRUE(value);
    // `document` and `value` end with this function while the results live on in the tests, so a
    // result must not refer back to either.
    return { arena::value::read_arena(*value), arena::value::read_arena(document->root()) };
}

// When writing fails, the check marks the test as failed and an empty string lets the caller's
// comparison go on.
std::string written(const arena::Arena& arena)
{
    auto text = arena_test::compact_text(arena);
    EXPECT_TRUE(text);
    return text ? *text : std::string();
}

// The ASSERT_* checks come first because the comparisons below dereference the results. They leave
// only this function, not the test that called it, so a test shouldn't do further work that
// depends on its success.
void expect_same_both_ways(const std::string& text)
{
    Strict strict = read_strict(text);
    ASSERT_TRUE(strict.arena) << strict.error;
    ByValue value = read_by_value(text);
    ASSERT_TRUE(value.from_value) << value.from_value.error().message;
    ASSERT_TRUE(value.from_tree) << value.from_tree.error().message;
    EXPECT_TRUE(*value.from_value == *strict.arena);
    EXPECT_TRUE(*value.from_tree == *strict.arena);
    // For doubles, == takes -0.0 and 0.0 as equal, so comparing the written text can show a
    // difference that equality misses.
    EXPECT_EQ(written(*value.from_value), written(*strict.arena));
}

// The required members, without braces or a trailing comma, so that it can stand alone or be
// followed by more.
const std::string head = R"("Id":"a","Map":"de_mirage","Name":"n","Format":2)";

// Adds the comma itself, so `members` must not be empty or start with one. The Minimal case puts
// braces round `head` instead.
std::string doc(const std::string& members)
{
    return "{" + head + "," + members + "}";
}

// The text has to be accepted by all the readers; a document that only the strict one takes
// belongs in OnlyStrictCase.
struct DocumentCase {
    const char* name;
    std::string text;
};

class BothWays : public testing::TestWithParam<DocumentCase> { };

// Reading checks the types of members, not whether their values make sense: a Format of -1 or 3 is
// read without complaint.
TEST_P(BothWays, ReadsEqualArenasAndWritesEqualText)
{
    expect_same_both_ways(GetParam().text);
}

// clang-format off
const DocumentCase both_ways_cases[] = {
    { "Minimal", "{" + head + "}" },
    { "NullsAreAbsent", doc(R"("Template":null,"Bots":null,"Source":null,"Ranking":null)") },
    { "EmptyListsStayPresent", doc(R"("Bots":[],"Tags":[],"Events":[])") },
    { "KeptMembersInOrder", R"({"Zeta":{"a":[1,-2,2.5,null,true]},"Id":"a","Map":"m","Name":"n","Format":3,"Alpha":"x","id":1})" },
    { "FormatAnyInteger", R"({"Id":"a","Map":"m","Name":"n","Format":-1})" },
    { "Bot", doc(R"("Bots":[{"Id":"b","Name":"B","Enabled":true,"Pos":{"X":1,"Y":-2.5,"Z":64},"Yaw":90,"Layout":2,
        "Release":{"When":{"Start":null},"Delay":2,"Note":{"a":[1,2]},"Extra":null},
        "Before":[{"Weapon":"weapon_ak47"},{"OnSight":{"Ignore":null}},{"Wait":{"S":[0.5,1]}}],
        "Variants":[{"Id":"peek","Weight":1,"Recipe":{"Kind":"Wide","To":{"X":1,"Y":2,"Z":3,"W":4},"Out":[2,1],
          "Speed":3,"Note":"left"},"From":{"Kind":"Hold"},
          "Timeline":{"Fps":64,"Pos":[{"T":0,"V":{"X":0,"Y":0,"Z":0},"Smooth":true}],"Yaw":[{"T":0,"V":90}],
            "OnSight":[{"T":1,"V":"Rush"}],"Fire":[{"T":2}],"Throws":[{"T":3,"Item":"weapon_flashbang","Path":[[0,1,2,3]]}]},
          "Frames":{"Rate":32,"Frames":[{"x":1,"y":2,"z":3,"p":0,"w":90,"d":true}],
            "Inputs":{"Rate":64,"Ticks":[[1,0.5,-1]]},"Fire":[{"T":0.5}],"Zed":1},
          "Motion":{"Path":[[0,0,0],[16,0,0]],"StartExtra":[0,1],"Steps":[{"Move":{"Path":[0,1],"Gait":"Walk",
            "Until":{"Time":[1,2]}}},{"Jump":{"From":{"X":0,"Y":0,"Z":0},"To":{"X":1,"Y":1,"Z":1},"Crouch":true}},
            {"Repeat":{"Count":[1,3],"Steps":[{"Look":{"Yaw":45,"At":{"X":1,"Y":2,"Z":3}}},{"Back":{"Path":[1,0]}}]}},
            {"Throw":{"Item":"weapon_smokegrenade","Aim":{"Pitch":-10,"Yaw":5,"Technique":"Jump","Click":"Both"},
              "Release":{"Pos":{"X":0,"Y":0,"Z":64},"Velocity":{"X":100,"Y":0,"Z":200}},"From":"Hard"}},
            {"Pose":{"Crouch":true}},{"Frames":{"Rate":16,"Frames":[]}}]}}],
        "Randomness":{"Start":[0,2],"Waits":0.5},"Engage":{"OnSight":"Fight","OnLost":"Resume","AtEnd":"Loop"},
        "Skill":{"Reaction":0.25,"Armor":"Kevlar","Health":-5},"Team":"T","AlwaysPlays":false}])") },
    { "PlayerAndSettings", doc(R"("Player":{"Spawns":[{"Id":"s","Pos":{"X":0,"Y":0,"Z":0},"Yaw":180}],
        "SpawnPick":"Random","Team":"CT","Loadout":{"Primary":"weapon_ak47","Locked":true},"Armor":"None",
        "Ammo":"InfiniteClip","Damage":"NoSelf","AutoBhop":true,"Countdown":3},
        "Source":{"Kind":"demo","Title":"t"},"Skill":{"CanShoot":false},
        "Pacing":{"AtOnce":2,"Wait":[1,2],"Order":"Listed","Layouts":"First","Respawn":"Endless"},
        "Rules":{"Win":{"When":"Kills","N":10},"Fail":["Died","TimeUp"],"AfterFail":"Checkpoint","TimeLimit":120},
        "Ranking":{"Ranked":"aim","Difficulty":"Smart","Season":1},"Locks":["XRay","Hud"],
        "Bomb":{"Site":"A","At":{"X":1,"Y":2,"Z":3},"Kit":"Given","Timer":40})") },
    { "Places", doc(R"("Zones":[{"Id":"z","Shape":"Cylinder","Role":"Checkpoint","Center":{"X":0,"Y":0,"Z":0},
        "Radius":64,"OnLeave":"Push"}],"Walls":[{"Id":"w","From":{"X":0,"Y":0,"Z":0},"To":{"X":1,"Y":0,"Z":0}}],
        "Points":[{"Id":"p","Pos":{"X":1,"Y":1,"Z":1},"Role":"Wake"}],
        "Paths":[{"Id":"g","Points":[{"X":0,"Y":0,"Z":0},{"X":1,"Y":1,"Z":1}]}],
        "Zeduvas":[{"Id":"zd","Grenade":"weapon_molotov","StandPos":{"X":0,"Y":0,"Z":0},"Technique":"RunJump",
          "Flight":{"Path":[[0,0,0,64],[1.5,10,10,10]],"Det":2}}],
        "Routes":[{"Id":"r","PassScore":80,"Ghost":"Loop","Recording":{"Rate":64,"Frames":[{"x":0,"y":0,"z":0,"p":0,"w":0}]}}],
        "World":[{"Id":"d","Kind":"Door","Pos":{"X":0,"Y":0,"Z":0},"State":"Locked"}],
        "Props":[{"Id":"pr","Model":"Crate","Pos":{"X":0,"Y":0,"Z":0},"Size":{"X":32,"Y":32,"Z":48},"Kind":"Launch",
          "Force":{"H":100,"V":300}}],
        "Targets":[{"Id":"t","Grid":{"Origin":{"X":0,"Y":0,"Z":0},"Rows":2,"Cols":3},"Height":[10,20],
          "Move":{"Speed":100,"Span":64}}])") },
    { "EventsAndSolutions", doc(R"("Events":[{"Id":"e","When":{"Event":"ZoneEntered","Zone":"z","Layout":1},
        "If":[{"Value":"kills","Op":">=","Than":1}],"Chance":50,"Once":true,
        "Do":[{"Say":"hi","After":0.25},{"Win":true},{"Fail":"why"},{"Increment":"c","Amount":2,"Kept":[1]},
          {"Sound":{"Beep":null}},{"Door":"d","State":"Open"},{"SetHealth":-3},{}]}],
        "Solutions":[{"Id":"s","Seed":12345,"Spawn":"sp","Difficulty":"Smart","Elo":1500.5,"RulesRevision":"0",
          "Seconds":95.5,"Recording":{"Rate":32,"Frames":[]},"Kills":[{"T":1.5,"Bot":"b","Headshot":true}]}])") },
    { "Numbers", doc(R"("Bots":[{"Id":"b","Pos":{"X":1e300,"Y":-0.0,"Z":123456789012345678901234567890},
        "Yaw":0.1,"Layout":-2147483648}])") },
    { "TextEscapes", doc(R"("Brief":"line\nbreak \"quoted\" \u00e9\u0001","Tags":["\ud83d\ude00"])") },
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(ValueReader, BothWays, testing::ValuesIn(both_ways_cases),
    [](const testing::TestParamInfo<DocumentCase>& info) { return std::string(info.param.name); });

TEST(ValueReaderBothWays, GeneratedLargeArena)
{
    // The generated text has to keep within the nesting limit set in read_by_value.
    expect_same_both_ways(arena_bench::large_arena());
}

// Vectors as arrays are only for the value path; read so, they equal the object form the strict reader takes, and
// the writer writes the object form.
TEST(ValueReaderBothWays, VectorArraysOnlyByValueEqualTheObjectForm)
{
    // Path g mixes both forms in one list, [0,0,0] beside {"X":1,"Y":1,"Z":1}, so the form is
    // settled for each vector and not once for the document.
    const std::string as_arrays = doc(R"("Bots":[{"Id":"b","Pos":[1,2,3],"Variants":[{"Id":"v","Recipe":
        {"Kind":"Wide","To":[4,5,6]}}]}],"Paths":[{"Id":"g","Points":[[0,0,0],{"X":1,"Y":1,"Z":1}]}])");
    const std::string as_objects = doc(R"("Bots":[{"Id":"b","Pos":{"X":1,"Y":2,"Z":3},"Variants":[{"Id":"v","Recipe":
        {"Kind":"Wide","To":{"X":4,"Y":5,"Z":6}}}]}],"Paths":[{"Id":"g","Points":[{"X":0,"Y":0,"Z":0},{"X":1,"Y":1,"Z":1}]}])");

    // The strict reader stops at the first vector written as an array, the bot's Pos, and names
    // its place.
    EXPECT_EQ(read_strict(as_arrays).error, "Bots[0].Pos: invalid type: sequence, expected struct V3");
    Strict strict = read_strict(as_objects);
    ASSERT_TRUE(strict.arena) << strict.error;
    ByValue value = read_by_value(as_arrays);
    ASSERT_TRUE(value.from_value) << value.from_value.error().message;
    EXPECT_TRUE(*value.from_value == *strict.arena);
    EXPECT_EQ(written(*value.from_value), written(*strict.arena));
}

// A document that the strict reader accepts, with the message the value path refuses it with.
struct OnlyStrictCase {
    const char* name;
    std::string text;
    // Compared whole and expected from both inputs, the general value and the tree. Unlike a
    // strict reader's message, it has no path in front.
    std::string value_error;
};

class OnlyStrict : public testing::TestWithParam<OnlyStrictCase> { };

TEST_P(OnlyStrict, StrictReadsItTheValuePathRefusesIt)
{
    const OnlyStrictCase& c = GetParam();
    Strict strict = read_strict(c.text);
    // EXPECT is enough here, as the strict arena isn't used afterwards.
    EXPECT_TRUE(strict.arena) << strict.error;
    ByValue value = read_by_value(c.text);
    // Stops the test when a result holds an arena, since the next line reads its error.
    ASSERT_FALSE(value.from_value);
    EXPECT_EQ(value.from_value.error().message, c.value_error);
    ASSERT_FALSE(value.from_tree);
    EXPECT_EQ(value.from_tree.error().message, c.value_error);
}

// clang-format off
const OnlyStrictCase only_strict_cases[] = {
    // The strict integer reader takes "-0" as 0; in a parsed value it is the floating point -0.0.
    { "FormatMinusZero", R"({"Id":"a","Map":"m","Name":"n","Format":-0})", "invalid type: floating point `-0.0`, expected i32" },
    { "LayoutMinusZero", doc(R"("Bots":[{"Id":"b","Pos":{"X":0,"Y":0,"Z":0},"Layout":-0}])"), "invalid type: floating point `-0.0`, expected i32" },
    // A number beyond a double's range is infinity to the strict reader and null in a parsed value.
    { "PositionBeyondRange", doc(R"("Bots":[{"Id":"b","Pos":{"X":1e400,"Y":0,"Z":0}}])"), "invalid type: null, expected f64" },
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(ValueReader, OnlyStrict, testing::ValuesIn(only_strict_cases),
    [](const testing::TestParamInfo<OnlyStrictCase>& info) { return std::string(info.param.name); });

// A name written twice is refused by the strict parser, and by the value path's record walk when the tree kept it;
// the general value made from that tree holds the later value once and reads.
TEST(ValueReaderBothWays, RepeatedNameOnlyReachesTheWalkThroughATree)
{
    const std::string text = R"({"Id":"a","Map":"m","Name":"n","Format":2,"Brief":"one","Brief":"two"})";
    EXPECT_FALSE(read_strict(text).arena);
    ByValue value = read_by_value(text);
    ASSERT_FALSE(value.from_tree);
    EXPECT_EQ(value.from_tree.error().message, "duplicate field `Brief`");
    ASSERT_TRUE(value.from_value) << value.from_value.error().message;
    EXPECT_EQ(value.from_value->brief, "two");
}

TEST(ValueReaderBothWays, ErrorsDifferOnlyInWording)
{
    // Id is required, so its null is an error, while null for an optional member such as Template
    // counts as absent.
    const std::string text = doc(R"("Bots":[{"Id":"b","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":null}]}])");
    EXPECT_EQ(read_strict(text).error, "Bots[0].Variants[0].Id: invalid type: unit value, expected a string");
    EXPECT_EQ(read_by_value(text).from_value.error().message, "invalid type: null, expected a string");
}

} // namespace

namespace {

// A number has three written forms that must not be mixed up: the value path's messages (shortest digits, exponent
// form outside 0.00001 to 10^16), the strict reader's messages (plain digits with a point), and the compact text the
// writer makes of a document.
TEST(ValueReaderBothWays, NumbersKeepTheirThreeWrittenForms)
{
    struct Case {
        // Pasted into the documents as written. It needs a point or an exponent: a bare 2 would be
        // a valid Format and give no message to compare.
        const char* number;
        const char* in_value_message;
        const char* in_strict_message;
        // The writer drops a trailing ".0" and puts no plus sign in the exponent, so 2.0 becomes 2
        // and 1e16 doesn't become 1e+16.
        const char* in_compact_text;
    };
    // Two rows sit on the edges of the plain form in the value path's messages: 0.00001 is still
    // written in plain digits, while 1e16 already takes an exponent. The row 1.5e-7 lies below the
    // range and also gets one.
    const Case cases[] = {
        { "2.0", "2.0", "2.0", "2" },
        { "1e16", "1e+16", "10000000000000000.0", "1e16" },
        { "1.5e-7", "1.5e-7", "0.00000015", "1.5e-7" },
        { "0.00001", "0.00001", "0.00001", "0.00001" },
        { "-123.25", "-123.25", "-123.25", "-123.25" },
    };
    for (const Case& c : cases) {
        // Adds the number to a failure's output, since all rows run within one test.
        SCOPED_TRACE(c.number);
        // Format takes an i32, so a floating point number there is refused with a message that
        // quotes it. This brings out how each reader spells the number.
        const std::string refused = std::string(R"({"Id":"a","Map":"m","Name":"n","Format":)") + c.number + "}";
        EXPECT_EQ(read_by_value(refused).from_value.error().message,
            std::string("invalid type: floating point `") + c.in_value_message + "`, expected i32");
        EXPECT_EQ(read_strict(refused).error,
            std::string("Format: invalid type: floating point `") + c.in_strict_message + "`, expected i32");

        // Yaw takes a floating point number, so the same spelling is accepted here and can be
        // written back.
        Strict read = read_strict(
            doc(std::string(R"("Brief":"b","Bots":[{"Id":"b","Pos":{"X":0,"Y":0,"Z":0},"Yaw":)") + c.number + "}]"));
        ASSERT_TRUE(read.arena) << read.error;
        // Yaw is the bot's last member, and the closing brace in the search marks the number's
        // end. Without it, a search for "Yaw":2 would also match "Yaw":2.0.
        EXPECT_NE(written(*read.arena).find(std::string(R"("Yaw":)") + c.in_compact_text + "}"), std::string::npos)
            << written(*read.arena);
    }
}

} // namespace
