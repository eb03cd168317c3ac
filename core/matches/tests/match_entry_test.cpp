/*
 * Checks how a match entry, its demo file, a source-gone mark and a state are read from JSON, and
 * with which words a faulty one is refused. The cases are JSON texts, many made by entry_with from
 * one valid object with a few members changed. read parses such a text and hands its root to the
 * reader given as template argument; the test then compares the record as a whole, or the wording
 * of the error. The tests share constant text only, so their order does not matter.
 */
#include "core/matches/entry.h"

#include "base/json/parse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using matches::Entry;
using matches::State;

// For time stamps spelled out in the tests: the result is taken without a check, so the text must
// be a valid RFC 3339 time.
base::Timestamp at(std::string_view text)
{
    return base::parse_rfc3339(text).value();
}

// Repeated names are kept by the parse, so that the record decides about them.
template <auto Reader> auto read(const std::string& text)
{
    auto document = base::json::parse(text, {.duplicates = base::json::DuplicateNames::allow});
    // A case must be well-formed JSON even where it is no entry, as the bare 5 is: the reader is
    // under test here, not the parser.
    EXPECT_TRUE(document.has_value()) << text;
    // The document ends with this function while the result is used after it, so a Reader passed
    // here must return something that keeps no reference into the document.
    return Reader(document->root());
}

// The raw literal keeps both backslashes of each pair and the parser makes one of them, so the
// path read is C:\demos\a.dem.
const std::string demo = R"({"path":"C:\\demos\\a.dem","ours":false,"bytes":123,"gone":false})";

// The value is JSON text pasted in as it stands: a string brings its own quotes, while null, 7 or
// [3] go bare. The name gets its quotes from entry_with and is not escaped.
struct Member {
    std::string name;
    std::optional<std::string> value; // none: the member is left out
};

// An entry object of the required members, with `changes` replacing a member's value (or leaving it out) or, for
// a name not among them, added at the end.
std::string entry_with(const std::vector<Member>& changes = {})
{
    std::vector<Member> members = {
        {"id", R"("0123456789abcdef0123456789abcdef")"},
        {"source", R"("faceit")"},
        {"added_at", R"("2024-05-01T12:34:56Z")"},
        {"file_time", R"("2024-05-01T10:00:00+02:00")"},
        {"demo", demo},
        {"state", R"("ready")"},
    };
    for (const Member& change : changes) {
        // The search covers members added by earlier changes as well, so a name given twice
        // replaces its value and never yields a repeated member.
        auto same = std::find_if(members.begin(), members.end(), [&](const Member& m) { return m.name == change.name; });
        if (same == members.end())
            members.push_back(change);
        else
            same->value = change.value;
    }
    std::string text = "{";
    for (const Member& member : members) {
        if (!member.value)
            continue;
        // The text is longer than its opening brace only once a member is written. Asking the
        // text, not the loop's position, keeps the commas right when the first member, id, is left
        // out.
        if (text.size() > 1)
            text += ',';
        text += "\"" + member.name + "\":" + *member.value;
    }
    return text + "}";
}

TEST(MatchEntry, AbsentMembersTakeTheirDefaults)
{
    auto entry = read<matches::read_entry>(entry_with());
    ASSERT_TRUE(entry.has_value()) << entry.error().to_string();
    Entry expected;
    expected.id = "0123456789abcdef0123456789abcdef";
    expected.source = replay::Source::faceit;
    expected.added_at = at("2024-05-01T12:34:56Z");
    expected.file_time = at("2024-05-01T08:00:00Z"); // offsets are read as the same instant in UTC
    expected.demo = {"C:\\demos\\a.dem", false, 123, false};
    expected.state = State::ready;
    EXPECT_EQ(*entry, expected);
    // The comparison above shows only that the reader agrees with a fresh Entry, whatever that
    // holds. These checks pin some of the defaults themselves, so that a change to one of them in
    // Entry is noticed.
    EXPECT_EQ(entry->name, "");
    EXPECT_EQ(entry->attempts, 0u);
    EXPECT_FALSE(entry->mine);
    EXPECT_EQ(entry->won, std::nullopt);
}

// One record is read from both forms. In the object the names decide, so order is free and the
// unknown note is passed over; in the array the place alone tells what a value is, so all twenty
// stand in the entry's order, with demo as an array of four inside. A member added in the middle
// would shift the meaning of those after it.
TEST(MatchEntry, EveryMemberReadsFromTheObjectAndTheArrayForm)
{
    Entry expected;
    expected.id = "m1";
    expected.name = "match.dem";
    expected.source = replay::Source::valve;
    expected.source_match_id = "CSGO-abc";
    expected.map = "de_nuke";
    expected.added_at = at("2024-05-01T12:34:56.5Z");
    expected.file_time = at("2024-04-30T23:00:00Z");
    expected.demo = {"/m1/demo.dem.zst", true, 18446744073709551615u, true};
    expected.state = State::failed;
    expected.error = "demo.truncated";
    expected.reader = 5;
    // The largest 32-bit number, as the demo's bytes are the largest 64-bit one: the limit itself
    // must read, while 4294967296 is refused in the cases further down.
    expected.attempts = 4294967295u;
    expected.read_for = 76561198000000001u;
    expected.mine = true;
    // False here and 0 for the deaths are values, not absences: a reader that took them for
    // nothing would leave nullopt and fail the comparison.
    expected.won = false;
    expected.score = std::array<std::uint32_t, 2>{16, 14};
    expected.rounds = 30;
    expected.kills = 21;
    expected.deaths = 0;
    expected.assists = 4;

    // Members in another order than the written one, with one the entry does not know.
    auto object = read<matches::read_entry>(
        R"({"assists":4,"deaths":0,"kills":21,"rounds":30,"score":[16,14],"won":false,"mine":true,)"
        R"("read_for":76561198000000001,"attempts":4294967295,"reader":5,"error":"demo.truncated","state":"failed",)"
        R"("note":{"any":[1,null]},"demo":{"gone":true,"bytes":18446744073709551615,"ours":true,)"
        R"("path":"/m1/demo.dem.zst"},"file_time":"2024-05-01T01:00:00+02:00","added_at":"2024-05-01T12:34:56.5Z",)"
        R"("map":"de_nuke","source_match_id":"CSGO-abc","source":"valve","name":"match.dem","id":"m1"})");
    ASSERT_TRUE(object.has_value()) << object.error().to_string();
    EXPECT_EQ(*object, expected);

    auto array = read<matches::read_entry>(
        R"(["m1","match.dem","valve","CSGO-abc","de_nuke","2024-05-01T12:34:56.5Z","2024-04-30T23:00:00Z",)"
        R"(["/m1/demo.dem.zst",true,18446744073709551615,true],"failed","demo.truncated",5,4294967295,)"
        R"(76561198000000001,true,false,[16,14],30,21,0,4])");
    ASSERT_TRUE(array.has_value()) << array.error().to_string();
    EXPECT_EQ(*array, expected);
}

// Eleven members set to null must read just as if they had been left out. The other side, null
// refused for name and attempts although both may be absent, is among the refused entries below.
TEST(MatchEntry, NullMeansNoValueOnlyWhereTheMemberIsOptional)
{
    std::vector<Member> nulls;
    for (const char* name : {"won", "score", "map", "source_match_id", "error", "reader", "read_for", "rounds", "kills",
                             "deaths", "assists"})
        nulls.push_back({name, "null"});
    auto entry = read<matches::read_entry>(entry_with(nulls));
    ASSERT_TRUE(entry.has_value()) << entry.error().to_string();
    EXPECT_EQ(*entry, read<matches::read_entry>(entry_with()).value());
}

// Each case gives the path form of the failure: the member names that lead to the refused value, then the text.
TEST(MatchEntry, RefusedEntriesGiveTheFirstFault)
{
    struct Case {
        const char* name;
        std::string json;
        std::string text;
    };
    // As a member's value this leaves the member out, which gives "missing field"; the text "null"
    // keeps the member and gives "invalid type" where null is not allowed.
    const std::nullopt_t out = std::nullopt;
    // A wrong value is reported when it is met, ahead of members still missing:
    // {"state":"ready","demo":5} fails on demo although id is absent too. Missing members come
    // after that, the first in the entry's order: {"state":"ready"} names id, not demo. Places in
    // an array count from 0, so the -1 in [1,-1] is score[1], and a score too short is worded
    // differently from one too long.
    const Case cases[] = {
        {"name null", entry_with({{"name", "null"}}), "name: invalid type: unit value, expected a string"},
        {"name as a number", entry_with({{"name", "7"}}), "name: invalid type: integer `7`, expected a string"},
        {"state unknown", entry_with({{"state", R"("copying")"}}),
         "state: unknown variant `copying`, expected one of `queued`, `reading`, `ready`, `failed`"},
        {"state as a number", entry_with({{"state", "2"}}),
         "state: invalid type: floating point `2.0`, expected a string or an object with one key"},
        {"source unknown", entry_with({{"source", R"("steam")"}}),
         "source: unknown variant `steam`, expected one of `faceit`, `valve`, `other`"},
        {"id missing", entry_with({{"id", out}}), "missing field `id`"},
        {"a wrong value before the missing members", R"({"state":"ready","demo":5})",
         "demo: invalid type: integer `5`, expected struct DemoFile"},
        {"several missing", R"({"state":"ready"})", "missing field `id`"},
        {"demo missing", entry_with({{"demo", out}}), "missing field `demo`"},
        {"demo without gone", entry_with({{"demo", R"({"path":"p","ours":true,"bytes":1})"}}),
         "demo: missing field `gone`"},
        {"demo as text", entry_with({{"demo", R"("p")"}}),
         "demo: invalid type: string \"p\", expected struct DemoFile"},
        {"score of one", entry_with({{"score", "[3]"}}), "score: invalid length 1, expected an array of length 2"},
        {"score of three", entry_with({{"score", "[3,2,1]"}}), "score: invalid length 3, expected fewer elements"},
        {"score element negative", entry_with({{"score", "[1,-1]"}}),
         "score[1]: invalid value: integer `-1`, expected u32"},
        {"attempts negative", entry_with({{"attempts", "-1"}}), "attempts: invalid value: integer `-1`, expected u32"},
        {"attempts above u32", entry_with({{"attempts", "4294967296"}}),
         "attempts: invalid value: integer `4294967296`, expected u32"},
        {"attempts null", entry_with({{"attempts", "null"}}), "attempts: invalid type: unit value, expected u32"},
        {"kills with a fraction", entry_with({{"kills", "1.5"}}),
         "kills: invalid type: floating point `1.5`, expected u32"},
        {"read_for negative", entry_with({{"read_for", "-5"}}), "read_for: invalid value: integer `-5`, expected u64"},
        {"mine as text", entry_with({{"mine", R"("yes")"}}), "mine: invalid type: string \"yes\", expected a boolean"},
        {"won as a number", entry_with({{"won", "1"}}), "won: invalid type: integer `1`, expected a boolean"},
        {"time stamp as a number", entry_with({{"added_at", "5"}}),
         "added_at: invalid type: integer `5`, expected an RFC 3339 formatted date and time string"},
        {"not a record", "5", "invalid type: integer `5`, expected struct Entry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto entry = read<matches::read_entry>(c.json);
        ASSERT_FALSE(entry.has_value());
        EXPECT_EQ(entry.error().to_string(), c.text);
    }
    // A repeated member fails before its value is looked at, also when the repetition would not read.
    std::string twice = entry_with();
    // The last character is the closing brace, so the second id lands inside the object as its
    // last member. It goes into the finished text because entry_with would replace the first id
    // instead.
    twice.insert(twice.size() - 1, R"(,"id":7)");
    EXPECT_EQ(read<matches::read_entry>(twice).error().to_string(), "duplicate field `id`");
    // A time stamp that does not parse fails with the time parser's own text.
    auto bad_time = read<matches::read_entry>(entry_with({{"file_time", R"("2024-05-01 12:34")"}}));
    ASSERT_FALSE(bad_time.has_value());
    EXPECT_EQ(bad_time.error().path.front().name(), "file_time");
    // The value is a string, so its type is right and only its form is wrong. The time parser's
    // wording is left open; it just must not be the complaint about a type.
    EXPECT_EQ(bad_time.error().message.find("invalid type"), std::string::npos);
}

TEST(MatchEntry, DemoFileAndSourceGoneNeedEveryMember)
{
    auto file = read<matches::read_demo_file>(R"(["p",true,0,false])");
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(*file, (matches::DemoFile{"p", true, 0, false}));
    // Unlike to_string(), message leaves out the path to the refused value.
    EXPECT_EQ(read<matches::read_demo_file>(R"({"path":"p","ours":true,"bytes":-1,"gone":false})").error().message,
              "invalid value: integer `-1`, expected u64");
    // An array that is too short is refused by its length, where an object would name the missing
    // field.
    EXPECT_EQ(read<matches::read_demo_file>(R"(["p",true,0])").error().message,
              "invalid length 3, expected struct DemoFile with 4 elements");

    auto gone = read<matches::read_source_gone>(
        R"({"at":"2024-06-01T00:00:00-01:30","source_match_id":"1-abc","source":"faceit","x":1})");
    ASSERT_TRUE(gone.has_value()) << gone.error().to_string();
    // An offset of -01:30 lies behind UTC, so midnight there is 01:30 in UTC. The members came in
    // another order, and the unknown x was passed over.
    EXPECT_EQ(*gone, (matches::SourceGone{replay::Source::faceit, "1-abc", at("2024-06-01T01:30:00Z")}));
    EXPECT_EQ(read<matches::read_source_gone>(R"({"source":"valve","at":"2024-06-01T00:00:00Z"})").error().message,
              "missing field `source_match_id`");
    // Null is refused here, although an entry's own source_match_id may be null: a mark needs the
    // id.
    EXPECT_EQ(read<matches::read_source_gone>(R"({"source":"valve","source_match_id":null,"at":"2024-06-01T00:00:00Z"})")
                  .error()
                  .message,
              "invalid type: unit value, expected a string");
    EXPECT_TRUE(read<matches::read_source_gone>(R"(["other","m","2024-06-01T00:00:00Z"])").has_value());
}

TEST(MatchEntry, StatesHaveTheirWireNames)
{
    // Each name is written and read back, so writer and reader cannot drift apart. The list is
    // kept by hand: a state added to the enum is checked only once it is named here.
    for (State state : {State::queued, State::reading, State::ready, State::failed}) {
        auto document = base::json::parse("\"" + std::string(matches::wire_name(state)) + "\"");
        ASSERT_TRUE(document.has_value());
        EXPECT_EQ(matches::read_state(document->root()).value(), state);
    }
}

} // namespace
