// The player's spawns and loadout, skill settings and routes read from parsed JSON values: what each member takes,
// what is left empty, and the one message of each refusal.
#include "arena-format/value/read_arena.h"

#include "arena-format/raw/record_codecs.h"
#include "arena-format/tests/json_value.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using arena::value::Input;
using arena_test::json;

// Folds one reading into a string that a table row can compare: the word "read" on success,
// otherwise the error's message. The record itself is dropped, so a row that says "read" proves
// acceptance only; what lands in the members is checked by FillWhatIsGivenAndNothingElse.
template <typename T> std::string message(std::string_view text)
{
    auto read = arena::value::read<T>(Input(json(text)));
    return read ? "read" : read.error().message;
}

// One row of the table. `read` is a plain function pointer whose signature does not mention the
// record type, which lets rows for different records stand in one array.
struct Case {
    const char* name;
    std::string (*read)(std::string_view);
    std::string text;
    std::string message;
};

// Each constant is a function pointer: `auto` makes the instantiation of `message` decay to the
// type of `Case::read`. A further record type needs one more line like these before rows can use
// it.
constexpr auto spawn = message<arena::Spawn>;
constexpr auto loadout = message<arena::Loadout>;
constexpr auto skill = message<arena::Skill>;
constexpr auto player = message<arena::Player>;
constexpr auto bot = message<arena::Bot>;
constexpr auto route = message<arena::Route>;

// Several rows sit at either side of a border: 2147483647 is read, 2147483648 is one past the i32
// range and an invalid value, and 3.0 is an invalid type although it is whole. Null is refused for
// Id, Pos and a list element, but read for Armor, Skill and Recording. When both Id and Pos are
// missing, Id is the one named. The bad Fire entry is the one row whose message starts with a
// path, `Frames.Fire: `.
const Case cases[] = {
    // Spawns.
    { "SpawnEmpty", spawn, "{}", "missing field `Id`" },
    { "SpawnOnlyId", spawn, R"({"Id":"s"})", "missing field `Pos`" },
    { "SpawnLowerCaseId", spawn, R"({"id":"s","Pos":[0,0,0]})", "missing field `Id`" },
    { "SpawnNullId", spawn, R"({"Id":null,"Pos":[0,0,0]})", "invalid type: null, expected a string" },
    { "SpawnNullPos", spawn, R"({"Id":"s","Pos":null})", "invalid type: null, expected struct V3" },
    { "SpawnShortPos", spawn, R"({"Id":"s","Pos":[0,0]})", "invalid length 2, expected struct V3 with 3 elements" },
    { "SpawnObjectPos", spawn, R"({"Id":"s","Pos":{"X":0,"Y":0,"Z":0}})", "read" },
    { "SpawnAsArray", spawn, R"(["s",[0,0,0]])", "invalid type: sequence, expected struct Spawn" },
    { "SpawnSeat", spawn, R"({"Id":"s","Pos":[0,0,0],"Seat":-3})", "read" },
    { "SpawnSeatLargest", spawn, R"({"Id":"s","Pos":[0,0,0],"Seat":2147483647})", "read" },
    { "SpawnSeatOneMore", spawn, R"({"Id":"s","Pos":[0,0,0],"Seat":2147483648})",
        "invalid value: integer `2147483648`, expected i32" },
    { "SpawnSeatFloat", spawn, R"({"Id":"s","Pos":[0,0,0],"Seat":3.0})",
        "invalid type: floating point `3.0`, expected i32" },
    { "SpawnYawText", spawn, R"({"Id":"s","Pos":[0,0,0],"Yaw":"90"})", "invalid type: string \"90\", expected f64" },
    { "SpawnNameNumber", spawn, R"({"Id":"s","Pos":[0,0,0],"Name":1})",
        "invalid type: integer `1`, expected a string" },
    { "SpawnsNullElement", player, R"({"Spawns":[{"Id":"s","Pos":[0,0,0]},null]})",
        "invalid type: null, expected struct Spawn" },
    // Loadout.
    { "LoadoutEmpty", loadout, "{}", "read" },
    { "LoadoutUtilityText", loadout, R"({"Utility":"weapon_flashbang"})",
        "invalid type: string \"weapon_flashbang\", expected a sequence" },
    { "LoadoutUtilitySecondNumber", loadout, R"({"Utility":["weapon_flashbang",2]})",
        "invalid type: integer `2`, expected a string" },
    { "LoadoutLockedNumber", loadout, R"({"Locked":1})", "invalid type: integer `1`, expected a boolean" },
    { "LoadoutAsArray", loadout, "[]", "invalid type: sequence, expected struct Loadout" },
    // Skill.
    { "SkillEmpty", skill, "{}", "read" },
    { "SkillHealthLargest", skill, R"({"Health":2147483647})", "read" },
    { "SkillHealthOneMore", skill, R"({"Health":2147483648})", "invalid value: integer `2147483648`, expected i32" },
    { "SkillHealthFloat", skill, R"({"Health":100.0})", "invalid type: floating point `100.0`, expected i32" },
    { "SkillArmorUnknown", skill, R"({"Armor":"Helmet"})",
        "unknown variant `Helmet`, expected one of `None`, `Kevlar`, `KevlarHelmet`" },
    { "SkillArmorNull", skill, R"({"Armor":null})", "read" },
    { "SkillReactionText", skill, R"({"Reaction":"0.2"})", "invalid type: string \"0.2\", expected f64" },
    { "SkillCanShootNumber", skill, R"({"CanShoot":0})", "invalid type: integer `0`, expected a boolean" },
    { "BotSkillNull", bot, R"({"Id":"b","Pos":[0,0,0],"Skill":null})", "read" },
    { "BotSkillArray", bot, R"({"Id":"b","Pos":[0,0,0],"Skill":[]})", "invalid type: sequence, expected struct Skill" },
    // Routes.
    { "RouteEmpty", route, "{}", "missing field `Id`" },
    { "RouteOnlyId", route, R"({"Id":"r"})", "read" },
    { "RouteAsNull", route, "null", "invalid type: null, expected struct Route" },
    { "RouteGhostFlag", route, R"({"Id":"r","Ghost":true})", "invalid type: boolean `true`, expected string or map" },
    { "RouteGhostUnknown", route, R"({"Id":"r","Ghost":"race"})",
        "unknown variant `race`, expected one of `Race`, `Loop`, `Off`" },
    { "RouteGhostObject", route, R"({"Id":"r","Ghost":{"Loop":null}})", "read" },
    { "RoutePassScore", route, R"({"Id":"r","PassScore":80})", "read" },
    { "RoutePassScoreWholeFloat", route, R"({"Id":"r","PassScore":80.0})",
        "invalid type: floating point `80.0`, expected i32" },
    { "RoutePassScoreFraction", route, R"({"Id":"r","PassScore":80.5})",
        "invalid type: floating point `80.5`, expected i32" },
    { "RoutePassScoreTooLarge", route, R"({"Id":"r","PassScore":2147483648})",
        "invalid value: integer `2147483648`, expected i32" },
    { "RouteToleranceText", route, R"({"Id":"r","Tolerance":"64"})", "invalid type: string \"64\", expected f64" },
    { "RouteEnabledText", route, R"({"Id":"r","Enabled":"yes"})", "invalid type: string \"yes\", expected a boolean" },
    { "RouteRecordingNull", route, R"({"Id":"r","Recording":null})", "read" },
    { "RouteRecordingArray", route, R"({"Id":"r","Recording":[]})",
        "invalid type: sequence, expected struct FramesJson" },
    { "RouteRecordingEmpty", route, R"({"Id":"r","Recording":{}})", "missing field `Rate`" },
    { "RouteRecordingBadFire", route, R"({"Id":"r","Recording":{"Rate":64,"Frames":[],"Fire":[{"t":1}]}})",
        "Frames.Fire: missing field `T`" },
};

// Holds no state; it ties the suite to `Case` as the parameter type that GetParam returns.
class ValueRecords : public testing::TestWithParam<Case> { };

TEST_P(ValueRecords, GiveTheMessageAlone)
{
    // The call goes through the row's own pointer, so one test body serves every record type. The
    // whole text is compared, so a path or position added to a message fails the row.
    EXPECT_EQ(GetParam().read(GetParam().text), GetParam().message);
}

// Names each test after its row, for example Arena/ValueRecords.GiveTheMessageAlone/SpawnEmpty.
// GoogleTest needs these names to be unique and made of letters, digits and underscores, so a new
// row's name must keep to that.
INSTANTIATE_TEST_SUITE_P(Arena, ValueRecords, testing::ValuesIn(cases),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A plain TEST does not use the fixture class above. It is registered as ValueRecords without the
// Arena/ prefix, so it does not clash with the parameterized suite.
TEST(ValueRecords, FillWhatIsGivenAndNothingElse)
{
    // Member names are case-sensitive: `Seat` fills the member with 3, while `seat` is unknown and
    // is kept as an extra member instead of replacing it with 4.
    auto spawn
        = arena::value::read<arena::Spawn>(Input(json(R"({"Id":"s","Pos":[1,2,3],"Yaw":90,"Seat":3,"seat":4})")));
    ASSERT_TRUE(spawn) << spawn.error().message;
    EXPECT_EQ(spawn->pos, (arena::V3 { 1, 2, 3 }));
    // The integer 90 is taken for a floating-point member, whereas the table shows 3.0 refused for
    // an integer one.
    EXPECT_EQ(spawn->yaw, 90.0);
    EXPECT_EQ(spawn->seat, 3);
    EXPECT_FALSE(spawn->name);
    // Has to end the test on a wrong count, because the next line dereferences `begin()`, which an
    // empty container does not allow.
    ASSERT_EQ(spawn->extra_members.size(), 1u);
    EXPECT_EQ(spawn->extra_members.begin()->first, "seat");

    // An empty list and null give different results: `Utility` comes back set with no elements,
    // `Primary` comes back unset.
    auto loadout = arena::value::read<arena::Loadout>(Input(json(R"({"Utility":[],"Primary":null})"))).release_value();
    ASSERT_TRUE(loadout.utility); // present, empty
    EXPECT_TRUE(loadout.utility->empty());
    EXPECT_FALSE(loadout.primary);
    // Equality with a default-constructed record shows that absent members get no substitute value
    // from the reader.
    EXPECT_EQ(arena::value::read<arena::Loadout>(Input(json("{}"))).release_value(), arena::Loadout {});
    EXPECT_EQ(arena::value::read<arena::Skill>(Input(json("{}"))).release_value(), arena::Skill {});
    auto skill
        = arena::value::read<arena::Skill>(Input(json(R"({"Armor":"KevlarHelmet","Reaction":1})"))).release_value();
    EXPECT_EQ(skill.armor, arena::Armor::KevlarHelmet);
    EXPECT_EQ(skill.reaction, 1.0);

    auto only_id = arena::value::read<arena::Route>(Input(json(R"({"Id":"r"})")));
    ASSERT_TRUE(only_id);
    // Only `id` is set, so comparing whole records also catches a member that was filled without
    // being given.
    arena::Route expected;
    expected.id = "r";
    EXPECT_EQ(*only_id, expected);
    // The score of -80 shows that negative values are accepted, and the unknown `Q` has to survive
    // as an extra member.
    auto route = arena::value::read<arena::Route>(Input(json(
        R"({"Id":"r","Tolerance":64,"PassScore":-80,"Ghost":"Off","Recording":{"Rate":32,"Frames":[{"x":1,"y":2,"z":3,"p":0,"w":0}]},"Q":[1]})")));
    ASSERT_TRUE(route) << (route ? "" : route.error().message);
    EXPECT_EQ(route->tolerance, 64.0);
    EXPECT_EQ(route->pass_score, -80);
    EXPECT_EQ(route->ghost, arena::RouteGhostMode::Off);
    // Ends the test if the recording is unset, since the lines below dereference it.
    ASSERT_TRUE(route->recording);
    EXPECT_EQ(route->recording->rate, 32.0);
    ASSERT_EQ(route->recording->frames.size(), 1u);
    ASSERT_EQ(route->extra_members.size(), 1u);
    EXPECT_EQ(route->extra_members.begin()->first, "Q");
}

} // namespace
