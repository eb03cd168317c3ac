/*
 * Checks the JSON form of a match header in both directions, then the lookups of a round and of
 * the last score. Two headers with hand-written texts serve as the fixed points: one fills the
 * optional parts, the other leaves them out. Writing must reproduce the texts exactly, and reading
 * them back must give equal headers. The table-driven part edits one place of the minimal text,
 * reads the result and expects either an error message or the minimal header with a small change.
 * A new member in the written form therefore touches the builders, the texts and possibly the
 * table's search strings together.
 */
#include "replay/match_header.h"

#include "replay/round_lookup.h"

#include "base/json/parse.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

using namespace replay;

MatchHeader full_header()
{
    MatchHeader h;
    h.map = "de_mirage";
    h.server = "Tolvo \"EU\" \\ 1/2 \xC3\xA9\n\t\x01\x1f\b\f\r";
    h.source = Source::faceit;
    h.source_match_id = "1-abc";
    h.tick_rate = 64;
    h.step = 4;
    h.me = 1;
    // Player B has an empty away list, and the expected text then has no "away" member at all,
    // while player A's single span is written as [[100,200]].
    h.players = { { "A", "76561198000000001", 0, { { 100, 200 } } }, { "B", "76561198000000002", 1, {} } };
    // An empty roster name is still written, as {"name":""}; being empty leaves out only certain
    // members.
    h.rosters = { { { "Team A" }, { "" } } };
    h.weapons = { "", "ak47" };
    h.bomb_seconds = 40;
    h.rounds = { { 1, 10, 20, 30, 40, { Side::ct, Side::t }, 0, RoundEndReason::bomb, { 1, 0 }, 115,
        { BuyKind::pistol, BuyKind::eco }, 2, { { 25, 27 } } } };
    // The largest 32-bit value has to come out as 4294967295, which a signed 32-bit conversion on
    // the way would turn negative.
    h.scoreboard = { { 0, 1, 2, 3, std::numeric_limits<std::uint32_t>::max(), 5 } };
    h.markers = { { MarkerKind::lost_advantage, 1, 33, 1 } };
    // Rows are written as bare arrays without member names, so the order of the values is part of
    // the format; a grenade row starts with its kind. The empty middle list must still appear as
    // "deaths":[].
    h.points = { { { -1450, 782, 96, Side::t, 7, 48213 } }, {},
        { { GrenadeKind::smoke, -2011, 1305, 160, Side::ct, 12, 91522 } } };
    // The largest 64-bit value can't be held exactly by a double, so the round trip succeeds only
    // if integers stay integers in both the writer and the parser.
    h.takeovers = { { 5, 9, 0, std::numeric_limits<std::uint64_t>::max() } };
    return h;
}

// Compared byte for byte, so member order and the absence of spaces matter. The é stands here as
// itself, which relies on the compiler encoding string literals as UTF-8.
constexpr std::string_view full_text = R"({"version":1,"map":"de_mirage",)"
                                       R"("server":"Tolvo \"EU\" \\ 1/2 é\n\t\u0001\u001f\b\f\r",)"
                                       R"("source":"faceit","source_match_id":"1-abc","tick_rate":64,"step":4,"me":1,)"
                                       R"("players":[{"name":"A","steam_id":"76561198000000001","roster":0,)"
                                       R"("away":[[100,200]]},{"name":"B","steam_id":"76561198000000002","roster":1}],)"
                                       R"("rosters":[{"name":"Team A"},{"name":""}],"weapons":["","ak47"],)"
                                       R"("bomb_seconds":40,"rounds":[{"number":1,"from":10,"live":20,"decided":30,)"
                                       R"("to":40,"sides":["ct","t"],"winner":0,"reason":"bomb","score":[1,0],)"
                                       R"("time_limit":115,"buy":["pistol","eco"],"overtime":2,"paused":[[25,27]]}],)"
                                       R"("scoreboard":[{"player":0,"kills":1,"deaths":2,"assists":3,)"
                                       R"("damage":4294967295,"headshots":5}],)"
                                       R"("markers":[{"kind":"lost_advantage","round":1,"tick":33,"player":1}],)"
                                       R"("points":{"kills":[[-1450,782,96,"t",7,48213]],"deaths":[],)"
                                       R"("grenades":[["smoke",-2011,1305,160,"ct",12,91522]]},)"
                                       R"("takeovers":[[5,9,0,18446744073709551615]]})";

// No owner, no source id, no takeovers, nobody away, a round in regulation time without pauses or winner.
MatchHeader minimal_header()
{
    // Unset values take two forms in the text: source_match_id and me are written as null, whereas
    // takeovers, away, paused and an overtime of 0 are left out. The empty scoreboard, markers and
    // points lists stay as [].
    MatchHeader h;
    h.map = "de_nuke";
    h.server = "s";
    h.source = Source::other;
    h.tick_rate = 128;
    h.step = 8;
    h.players = { { "C", "7", 0, {} } };
    h.rosters = { { { "x" }, { "y" } } };
    h.weapons = { "" };
    h.bomb_seconds = 40;
    h.rounds = { { 1, 0, 0, 0, 0, { Side::t, Side::ct }, std::nullopt, RoundEndReason::time, { 0, 1 }, 115,
        { BuyKind::full, BuyKind::force }, 0, {} } };
    return h;
}

// Also the base text that the read cases edit, so rewording it can break their search strings.
constexpr std::string_view minimal_text
    = R"({"version":1,"map":"de_nuke","server":"s","source":"other","source_match_id":null,"tick_rate":128,)"
      R"("step":8,"me":null,"players":[{"name":"C","steam_id":"7","roster":0}],)"
      R"("rosters":[{"name":"x"},{"name":"y"}],"weapons":[""],"bomb_seconds":40,)"
      R"("rounds":[{"number":1,"from":0,"live":0,"decided":0,"to":0,"sides":["t","ct"],"winner":null,)"
      R"("reason":"time","score":[0,1],"time_limit":115,"buy":["full","force"]}],"scoreboard":[],"markers":[],)"
      R"("points":{"kills":[],"deaths":[],"grenades":[]}})";

TEST(MatchHeaderJson, WritesEveryMemberInOrder)
{
    EXPECT_EQ(to_json(full_header()).value(), full_text);
    EXPECT_EQ(to_json(minimal_header()).value(), minimal_text);
}

TEST(MatchHeaderJson, TextThatIsNotUtf8FailsTheWriting)
{
    MatchHeader header = minimal_header();
    // The byte 0xFF can't occur in UTF-8. Writing has to return an error here instead of emitting
    // a text that no JSON reader should accept.
    header.players[0].name = "bad\xFF";
    auto written = to_json(header);
    ASSERT_FALSE(written.has_value());
    EXPECT_EQ(written.error().to_string(), "a string that is not valid UTF-8 can't be written");
}

TEST(MatchHeaderJson, ReadsBackWhatItWrote)
{
    for (const MatchHeader& header : { full_header(), minimal_header() }) {
        // A match file frame ends its text with a line feed.
        auto read = parse_match_header(to_json(header).value() + "\n");
        ASSERT_TRUE(read.has_value()) << read.error().to_string();
        EXPECT_EQ(*read, header);
    }
}

TEST(MatchHeaderJson, ParseErrorsTellLineAndColumn)
{
    auto read = parse_match_header("{\"version\":1,\n\"map\":5}");
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error().to_string(), "invalid type: integer `5`, expected a string at line 2 column 7");
}

struct ReadCase {
    // Becomes the last part of the test's name, so GoogleTest needs it to be unique and made of
    // letters and digits only.
    const char* name;
    std::string_view find; // replaced in the minimal text
    std::string_view replace;
    const char* error; // the path form of the error; null when the header reads
    // A plain function pointer, so the lambdas in the table can't capture anything. It is not
    // called for cases that expect an error.
    void (*change)(MatchHeader&); // what the read header holds beyond the minimal one; null for nothing
};

// Errors here start with a path such as rounds[0].sides[0], because the reader gets an already
// parsed document; a failure at the top level, such as a missing field, has no path.
const ReadCase read_cases[] = {
    { "UnknownMembersAreSkipped", R"({"version":1,)", R"({"extra":{"a":[1,{"b":null}]},"x":1,"x":2,"version":1,)",
        nullptr, nullptr },
    { "OptionalMembersMayBeAbsent", R"("source_match_id":null,)", "", nullptr, nullptr },
    { "OwnerAbsent", R"("me":null,)", "", nullptr, nullptr },
    { "OwnerGiven", R"("me":null,)", R"("me":18446744073709551615,)", nullptr,
        [](MatchHeader& h) { h.me = std::numeric_limits<std::uint64_t>::max(); } },
    { "LeftOutMembersGiven", R"("buy":["full","force"]})", R"("buy":["full","force"],"overtime":3,"paused":[[1,2]]})",
        nullptr,
        [](MatchHeader& h) {
            // Both members are absent from the minimal text and default to 0 and an empty list.
            // Absent is not the same as null: the next case shows that "overtime":null is refused.
            h.rounds[0].overtime = 3;
            h.rounds[0].paused = { { 1, 2 } };
        } },
    { "OvertimeNull", R"("buy":["full","force"]})", R"("buy":["full","force"],"overtime":null})",
        "rounds[0].overtime: invalid type: unit value, expected u32", nullptr },
    { "EnumerationAsObject", R"("reason":"time")", R"("reason":{"bomb":null})", nullptr,
        [](MatchHeader& h) { h.rounds[0].reason = RoundEndReason::bomb; } },
    { "NestedRecordsAsArrays", R"([{"name":"C","steam_id":"7","roster":0}],"rosters":[{"name":"x"},{"name":"y"}])",
        R"([["C","7",0,[[4,5]]]],"rosters":[["x"],["y"]])", nullptr,
        [](MatchHeader& h) {
            // In array form a record's values are matched by position, so the fourth element
            // [[4,5]] is the away list that the object form may leave out.
            h.players[0].away = { { 4, 5 } };
        } },
    { "RoundAsArrayWithoutTrailingMembers",
        R"({"number":1,"from":0,"live":0,"decided":0,"to":0,"sides":["t","ct"],)"
        R"("winner":null,"reason":"time","score":[0,1],"time_limit":115,)"
        R"("buy":["full","force"]})",
        R"([1,0,0,0,0,["t","ct"],null,"time",[0,1],115,["full","force"]])", nullptr, nullptr },
    { "RoundArrayTooShort", R"({"number":1,"from":0,)", R"([1,0],{"number":1,"from":0,)",
        "rounds[0]: invalid length 2, expected struct RoundHeader with 13 elements", nullptr },
    { "PointRowWithoutTick", R"("kills":[])", R"("kills":[[1,2,3,1,7]])", nullptr,
        [](MatchHeader& h) {
            // The five-element row has no tick, which reads as 0, and its side is the number 1,
            // which reads as Side::t. A number is not accepted in a round's "sides", as a later
            // case shows.
            h.points.kills = { { 1, 2, 3, Side::t, 7, 0 } };
        } },
    { "PointRowOfNeitherForm", R"("kills":[])", R"("kills":[[1,2,3,"CT",7,8]])",
        "points.kills[0]: data did not match any variant of untagged enum Row", nullptr },
    { "MissingPoints", R"(,"points":{"kills":[],"deaths":[],"grenades":[]})", "", "missing field `points`", nullptr },
    { "MissingScoreboard", R"("scoreboard":[],)", "", "missing field `scoreboard`", nullptr },
    { "MapTwice", R"("map":"de_nuke",)", R"("map":"de_nuke","map":"de_nuke",)", "duplicate field `map`", nullptr },
    { "OneRoster", R"("rosters":[{"name":"x"},{"name":"y"}])", R"("rosters":[{"name":"x"}])",
        "rosters: invalid length 1, expected an array of length 2", nullptr },
    { "ThreeRosters", R"("rosters":[{"name":"x"},{"name":"y"}])", R"("rosters":[{"name":"x"},{"name":"y"},["z"]])",
        "rosters: invalid length 3, expected fewer elements", nullptr },
    { "ThreeSides", R"("sides":["t","ct"])", R"("sides":["t","ct","t"])",
        "rounds[0].sides: invalid length 3, expected fewer elements", nullptr },
    { "SideAsNumber", R"("sides":["t","ct"])", R"("sides":[1,"ct"])",
        "rounds[0].sides[0]: invalid type: floating point `1.0`, expected a string or an object with one key",
        nullptr },
    { "SideInUpperCase", R"("sides":["t","ct"])", R"("sides":["T","ct"])",
        "rounds[0].sides[0]: unknown variant `T`, expected `ct` or `t`", nullptr },
    { "SteamIdAsNumber", R"("steam_id":"7")", R"("steam_id":7)",
        "players[0].steam_id: invalid type: integer `7`, expected a string", nullptr },
    { "VersionNegative", R"("version":1)", R"("version":-1)", "version: invalid value: integer `-1`, expected u32",
        nullptr },
    { "VersionFraction", R"("version":1)", R"("version":1.0)",
        "version: invalid type: floating point `1.0`, expected u32", nullptr },
    { "VersionTooLarge", R"("version":1)", R"("version":4294967296)",
        "version: invalid value: integer `4294967296`, expected u32", nullptr },
    { "TakeoverOfThree", R"("markers":[])", R"("markers":[],"takeovers":[[1,2,3]])",
        "takeovers[0]: invalid length 3, expected a tuple of size 4", nullptr },
};

class MatchHeaderRead : public testing::TestWithParam<ReadCase> { };

TEST_P(MatchHeaderRead, ReadsByTheRules)
{
    const ReadCase& c = GetParam();
    std::string text(minimal_text);
    std::size_t at = text.find(c.find);
    // Stops a case whose search string no longer occurs in the minimal text; replace would
    // otherwise throw for a position of npos.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, c.find.size(), c.replace);
    // Repeated names are let through by the parser so that the header reader decides: an unknown
    // "x" given twice is skipped, but a second "map" is an error.
    auto document = base::json::parse(text, { .duplicates = base::json::DuplicateNames::allow });
    ASSERT_TRUE(document.has_value()) << document.error().to_string();
    auto read = read_match_header(document->root());
    if (c.error != nullptr) {
        ASSERT_FALSE(read.has_value());
        EXPECT_EQ(read.error().to_string(), c.error);
        return;
    }
    ASSERT_TRUE(read.has_value()) << read.error().to_string();
    MatchHeader expected = minimal_header();
    if (c.change != nullptr)
        c.change(expected);
    // Whole headers are compared, so an edit that disturbs some other member fails too.
    EXPECT_EQ(*read, expected);
}

INSTANTIATE_TEST_SUITE_P(Replay, MatchHeaderRead, testing::ValuesIn(read_cases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MatchHeaderJson, PointRowReadWithoutTickIsWrittenInFull)
{
    std::string text(minimal_text);
    // 13 is the length of "grenades":[] in characters. The new row ends after 4, without a tick,
    // and writing adds the 0, so such a text doesn't come back unchanged.
    text.replace(text.find(R"("grenades":[])"), 13, R"("grenades":[["fire",1,2,3,"t",4]])");
    auto header = parse_match_header(text).value();
    EXPECT_NE(to_json(header).value().find(R"("grenades":[["fire",1,2,3,"t",4,0]])"), std::string::npos);
}

TEST(MatchHeaderJson, ArrayHeadersFailTheVersionProbeOrTheHeader)
{
    // The probe looks at the version alone: a "map" of the wrong type doesn't stop it. "[1]"
    // passes as version 1 in array form, yet the full header refuses it for having 1 element of
    // 17.
    EXPECT_EQ(parse_versioned(R"({"map":5,"version":2})").value().version, 2u);
    EXPECT_EQ(parse_versioned("[1]").value().version, 1u);
    EXPECT_EQ(parse_versioned("[1,2]").error().message, "invalid length 2, expected struct Versioned with 1 element");
    EXPECT_EQ(parse_versioned("{}").error().message, "missing field `version`");
    EXPECT_EQ(
        parse_match_header("[1]").error().message, "invalid length 1, expected struct MatchHeader with 17 elements");
}

TEST(RoundLookup, FindsTheFirstRoundOfANumberAndTheLastScore)
{
    MatchHeader header = minimal_header();
    // Without rounds the score is 0 to 0, not an error.
    EXPECT_EQ(final_score(MatchHeader {}), (RosterPair<std::uint32_t> { 0, 0 }));
    header.rounds.resize(4, header.rounds[0]);
    // Out of order and with 3 twice. Number 3 must give index 1, its first place, and number 2
    // gives index 2 although it follows a 3. The final score comes from the last entry, { 3, 13 },
    // whatever its number.
    const std::uint32_t numbers[] = { 1, 3, 2, 3 };
    for (std::uint32_t i = 0; i < 4; ++i) {
        header.rounds[i].number = numbers[i];
        header.rounds[i].score = { i, 10 + i };
    }
    EXPECT_EQ(round_index(header, 0), std::nullopt);
    EXPECT_EQ(round_index(header, 3), 1u);
    EXPECT_EQ(round_index(header, 2), 2u);
    EXPECT_EQ(final_score(header), (RosterPair<std::uint32_t> { 3, 13 }));
}

} // namespace
