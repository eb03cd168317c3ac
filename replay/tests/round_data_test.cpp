/*
 * Checks the JSON form of a whole round in both directions. One large round is compared with its
 * exact text and then read back, which works only once the blinds without a finite duration are
 * gone. A second, small round is the base for a table of edits: each case replaces one piece of
 * its text and expects either the same round, a slightly changed one, or an error that names the
 * path to the bad value. Each round and its text are kept by hand as a pair, so a change to one
 * needs the same change in the other.
 */
#include "replay/round_data.h"

#include "base/json/parse.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

using namespace replay;

constexpr float nan_f32 = std::numeric_limits<float>::quiet_NaN();
constexpr float inf_f32 = std::numeric_limits<float>::infinity();

// Builds a round that reaches the forms the writer has to handle: absent and present optionals,
// empty lists, negative numbers and the largest values, such as 65535 in a track and 4294967295 as
// a grenade index.
RoundData full_round()
{
    RoundData r;
    r.t0 = 1000;
    r.n = 2;
    PlayerTrack moving { { -1, 2 }, { 3, -4 }, { 5, 6 }, { -180, 179 }, { 100, 0 }, { 1, 65535 }, { 1, 0 },
        { { 1000, 800, 100, true, false, true, 1, 2, 1, 1, 0, 4294967295 } } };
    // Holds one sample per list and no state rows although n is 2. The round is still expected to
    // be read back, so list lengths are not tied to n.
    PlayerTrack still { { 0 }, { 0 }, { 0 }, { 0 }, { 0 }, { 0 }, { 0 }, {} };
    // The third player did not take part.
    r.players = { moving, still, std::nullopt };
    r.kills = {
        { 1001, 0, std::nullopt, std::nullopt, "world", false, false, false, false, false, false },
        { 1002, 1, 0, 2, "ak47", true, false, true, false, true, false },
    };
    // The durations cover the number forms: 3.0f keeps its fraction as 3.0, 0.1f comes out as 0.1
    // without the digits a double would show, and NaN and minus infinity, which JSON cannot
    // express, become null.
    r.blinds = { { 1003, 1, 0, 2.5f }, { 1004, 1, std::nullopt, 3.0f }, { 1005, 0, 1, 0.1f }, { 1006, 0, 1, nan_f32 },
        { 1007, 0, 1, -inf_f32 } };
    // The largest 64-bit value must come out with all its digits, 18446744073709551615; passing
    // through a double on the way would round it.
    r.shots = { { 1006, std::numeric_limits<std::uint64_t>::max() } };
    r.grenades = {
        { 0, GrenadeKind::smoke, 0, 1000, ThrowFrom { -1, -2, -3, -180, -89 }, { { 1001, 1, 2, 3 }, { 1002, 4, 5, 6 } },
            PathPoint { 1003, 7, 8, 9 }, 1100, {} },
        { 4294967295, GrenadeKind::fire, std::nullopt, 1000, std::nullopt, {}, std::nullopt, std::nullopt,
            { { 1, -2 }, { 3, 4 } } },
    };
    r.bomb = { { 1000, BombEventKind::plant_start, std::nullopt, -5, 0, 5 },
        { 1001, BombEventKind::exploded, 1, 0, 0, 0 } };
    return r;
}

// Compared as a whole string, so member order, spacing and number format all count. Absent
// optionals appear as null and are not left out.
constexpr std::string_view full_text
    = R"({"t0":1000,"n":2,"players":[{"x":[-1,2],"y":[3,-4],"z":[5,6],"yaw":[-180,179],"hp":[100,0],)"
      R"("w":[1,65535],"f":[1,0],"state":[[1000,800,100,true,false,true,1,2,1,1,0,4294967295]]},)"
      R"({"x":[0],"y":[0],"z":[0],"yaw":[0],"hp":[0],"w":[0],"f":[0],"state":[]},null],)"
      R"("kills":[{"tick":1001,"victim":0,"attacker":null,"assister":null,"weapon":"world","headshot":false,)"
      R"("wallbang":false,"through_smoke":false,"noscope":false,"flash_assist":false,"attacker_blind":false},)"
      R"({"tick":1002,"victim":1,"attacker":0,"assister":2,"weapon":"ak47","headshot":true,"wallbang":false,)"
      R"("through_smoke":true,"noscope":false,"flash_assist":true,"attacker_blind":false}],)"
      R"("blinds":[{"tick":1003,"victim":1,"attacker":0,"seconds":2.5},)"
      R"({"tick":1004,"victim":1,"attacker":null,"seconds":3.0},{"tick":1005,"victim":0,"attacker":1,"seconds":0.1},)"
      R"({"tick":1006,"victim":0,"attacker":1,"seconds":null},{"tick":1007,"victim":0,"attacker":1,"seconds":null}],)"
      R"("shots":[[1006,18446744073709551615]],)"
      R"("grenades":[{"index":0,"kind":"smoke","thrower":0,"thrown":1000,"from":[-1,-2,-3,-180,-89],)"
      R"("path":[[1001,1,2,3],[1002,4,5,6]],"detonated":[1003,7,8,9],"end":1100,"burn":[]},)"
      R"({"index":4294967295,"kind":"fire","thrower":null,"thrown":1000,"from":null,"path":[],"detonated":null,)"
      R"("end":null,"burn":[[1,-2],[3,4]]}],)"
      R"("bomb":[{"tick":1000,"kind":"plant_start","player":null,"x":-5,"y":0,"z":5},)"
      R"({"tick":1001,"kind":"exploded","player":1,"x":0,"y":0,"z":0}]})";

TEST(RoundDataJson, WritesEveryMemberInOrder)
{
    EXPECT_EQ(to_json(full_round()).value(), full_text);
}

// The trip is lossy for blinds: a duration that is not finite is written as null, and the reader
// takes no null where it expects an f32. The message member carries no path, unlike the to_string
// form used in the table below.
TEST(RoundDataJson, ReadsBackWhatItWroteExceptBlindsThatAreNotFinite)
{
    RoundData round = full_round();
    auto refused = parse_round_data(to_json(round).value());
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().message, "invalid type: unit value, expected f32");

    // Drops the blinds at ticks 1006 and 1007 and leaves three. NaN has to go for the comparison
    // as well, since it is not equal to itself.
    std::erase_if(round.blinds, [](const BlindRow& row) { return !std::isfinite(row.seconds); });
    // The added newline shows that white space after the document is accepted.
    auto read = parse_round_data(to_json(round).value() + "\n");
    ASSERT_TRUE(read.has_value()) << read.error().to_string();
    EXPECT_EQ(*read, round);
}

TEST(RoundDataJson, ArrayFormOfTheWholeRound)
{
    // Without names the position decides, in the order t0, n, players, kills, blinds, shots,
    // grenades, bomb. So [[5,0]] in sixth place is the shots list. All eight must be there, even
    // when empty.
    EXPECT_EQ(parse_round_data("[5,1,[null],[],[],[[5,0]],[],[]]").value(),
        (RoundData { 5, 1, { std::nullopt }, {}, {}, { { 5, 0 } }, {}, {} }));
    EXPECT_EQ(parse_round_data("[5,1,[],[],[],[],[]]").error().message,
        "invalid length 7, expected struct RoundData with 8 elements");
}

// The round that small_text stands for; the table cases start from it, and their change functions
// rely on its one blind and one grenade.
RoundData small_round()
{
    RoundData r { 5, 1, {}, {}, {}, { { 6, 1 } }, {}, {} };
    r.players = { std::nullopt,
        PlayerTrack { { 1 }, { 2 }, { 3 }, { -180 }, { 255 }, { 0 }, { 1 },
            { { 5, 800, 0, false, false, false, 0, 0, 0, 0, 0, 200 } } } };
    r.kills = { { 6, 1, std::nullopt, std::nullopt, "knife", false, false, false, false, false, false } };
    r.blinds = { { 6, 0, std::nullopt, 1.0f } };
    r.grenades = { { 3, GrenadeKind::he, 1, 5, std::nullopt, {}, std::nullopt, std::nullopt, {} } };
    return r;
}

// Not quite what the writer would give: seconds is the integer 1 here, which shows that an f32
// member also reads from an integer.
constexpr std::string_view small_text
    = R"({"t0":5,"n":1,"players":[null,{"x":[1],"y":[2],"z":[3],"yaw":[-180],"hp":[255],"w":[0],"f":[1],)"
      R"("state":[[5,800,0,false,false,false,0,0,0,0,0,200]]}],"kills":[{"tick":6,"victim":1,"attacker":null,)"
      R"("assister":null,"weapon":"knife","headshot":false,"wallbang":false,"through_smoke":false,"noscope":false,)"
      R"("flash_assist":false,"attacker_blind":false}],"blinds":[{"tick":6,"victim":0,"attacker":null,"seconds":1}],)"
      R"("shots":[[6,1]],"grenades":[{"index":3,"kind":"he","thrower":1,"thrown":5,"from":null,"path":[],)"
      R"("detonated":null,"end":null,"burn":[]}],"bomb":[]})";

struct ReadCase {
    const char* name;
    // Only the first match is replaced. For example, "victim":0, skips the kill, whose victim is
    // 1, and lands in blinds[0]. An empty text matches at position 0 and changes nothing.
    std::string_view find; // replaced in the small text
    std::string_view replace;
    const char* error; // the path form of the error; null when the round reads
    void (*change)(RoundData&); // what the read round holds beyond the small one; null for nothing
};

// Members that may be null, such as attacker or end, may also be missing, while weapon and burn
// are required even though burn may be empty. An integer -0 reads as 0, but -0.0 counts as a
// fraction and is refused for an integer member. StateRowOfEleven cuts the final 200 from a row of
// twelve.
const ReadCase read_cases[] = {
    { "AsWritten", "", "", nullptr, nullptr },
    { "NestedUnknownMemberIsSkipped", R"({"t0":5,)", R"({"zz":{"a":{"b":[1,{}]}},"t0":5,)", nullptr, nullptr },
    { "KillWithoutAttackerAndAssister", R"("attacker":null,"assister":null,)", "", nullptr, nullptr },
    { "GrenadeWithoutEnd", R"(,"end":null)", "", nullptr, nullptr },
    { "TrackAsArray",
        R"({"x":[1],"y":[2],"z":[3],"yaw":[-180],"hp":[255],"w":[0],"f":[1],"state":[[5,800,0,false,false,false,0,0,0,0,0,200]]})",
        R"([[1],[2],[3],[-180],[255],[0],[1],[[5,800,0,false,false,false,0,0,0,0,0,200]]])", nullptr, nullptr },
    { "SecondsWithFraction", R"("seconds":1)", R"("seconds":1.25)", nullptr,
        [](RoundData& r) { r.blinds[0].seconds = 1.25f; } },
    { "ThrowGiven", R"("from":null)", R"("from":[1,2,3,-180,90])", nullptr,
        [](RoundData& r) {
            r.grenades[0].from = ThrowFrom { 1, 2, 3, -180, 90 };
        } },
    { "MinusZeroIsZero", R"("w":[0],"f":[1],"state":[[5,800,0,)", R"("w":[-0],"f":[1],"state":[[5,800,-0,)", nullptr,
        nullptr },
    { "MinusZeroVictimIsZero", R"("victim":0,)", R"("victim":-0,)", nullptr, nullptr },
    { "MinusZeroPointZeroIsAFraction", R"("victim":0,)", R"("victim":-0.0,)",
        "blinds[0].victim: invalid type: floating point `-0.0`, expected u64", nullptr },
    { "KillWithoutWeapon", R"("weapon":"knife",)", "", "kills[0]: missing field `weapon`", nullptr },
    { "GrenadeWithoutBurn", R"(,"burn":[])", "", "grenades[0]: missing field `burn`", nullptr },
    { "SamplesTwice", R"("n":1,)", R"("n":1,"n":1,)", "duplicate field `n`", nullptr },
    { "StateRowOfEleven", R"(0,0,200]])", R"(0,0]])",
        "players[1].state[0]: invalid length 11, expected a tuple of size 12", nullptr },
    { "NegativeMoney", R"([5,800,)", R"([5,-800,)",
        "players[1].state[0][1]: invalid value: integer `-800`, expected u32", nullptr },
    { "HealthBeyondAByte", R"("hp":[255])", R"("hp":[256])",
        "players[1].hp[0]: invalid value: integer `256`, expected u8", nullptr },
    { "SecondsNull", R"("seconds":1)", R"("seconds":null)", "blinds[0].seconds: invalid type: unit value, expected f32",
        nullptr },
    { "UnknownGrenadeKind", R"("kind":"he")", R"("kind":"HE")",
        "grenades[0].kind: unknown variant `HE`, expected one of `smoke`, `flash`, `he`, `fire`, `decoy`", nullptr },
    { "PlayerEntryNeitherNullNorTrack", "[null,", R"(["x",)",
        R"(players[0]: invalid type: string "x", expected struct PlayerTrack)", nullptr },
    { "ThrowOfFour", R"("from":null)", R"("from":[1,2,3,4])",
        "grenades[0].from: invalid length 4, expected a tuple of size 5", nullptr },
    { "ShotWithFractionalTick", "[[6,1]]", "[[6.5,1]]", "shots[0][0]: invalid type: floating point `6.5`, expected u32",
        nullptr },
};

class RoundDataRead : public testing::TestWithParam<ReadCase> { };

TEST_P(RoundDataRead, ReadsByTheRules)
{
    const ReadCase& c = GetParam();
    std::string text(small_text);
    std::size_t at = text.find(c.find);
    // Stops a case whose search text is no longer in small_text; replace would throw on npos.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, c.find.size(), c.replace);
    // Repeated names are let through by the parser here, so that the "duplicate field" error of
    // SamplesTwice comes from read_round_data itself.
    auto document = base::json::parse(text, { .duplicates = base::json::DuplicateNames::allow });
    ASSERT_TRUE(document.has_value()) << document.error().to_string();
    auto read = read_round_data(document->root());
    if (c.error != nullptr) {
        ASSERT_FALSE(read.has_value());
        EXPECT_EQ(read.error().to_string(), c.error);
        return;
    }
    ASSERT_TRUE(read.has_value()) << read.error().to_string();
    RoundData expected = small_round();
    if (c.change != nullptr)
        c.change(expected);
    EXPECT_EQ(*read, expected);
}

// The case name becomes part of the test name, so it must be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Replay, RoundDataRead, testing::ValuesIn(read_cases),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
