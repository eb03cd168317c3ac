/*
 * Feeds JSON texts, written out by hand, to the readers of the training records and checks either
 * the error text or the values read. The strings at namespace scope hold a record's members
 * without the outer braces, so a test can splice in one more member, close the object and wrap it
 * with page() or a list of its own. check_cases runs tables of name, input and expected error,
 * while read_ok hands back the record for a look at its fields. Two outcomes recur: a value of the
 * wrong JSON type fails the whole answer, while a number of the right type but out of range costs
 * its row or just its field. Many records are also given as arrays, where a value's position
 * stands in for its name.
 */
#include "contract/arena_list.h"
#include "contract/locales.h"
#include "contract/played_matches.h"
#include "contract/runs.h"
#include "contract/session.h"
#include "contract/set_list.h"
#include "contract/training_filters.h"
#include "contract/zeduva_list.h"

#include "contract/tests/record_cases.h"

#include <gtest/gtest.h>

namespace {

using contract::testing::check_cases;
using contract::testing::read_ok;

// Has no JSON quotes of its own, unlike T below, so inputs put them around it. It is also the
// spelling that the other UUID forms in the Sets test are compared with.
const std::string U1 = "6f9619ff-8b86-d011-b42d-00c04fc964ff";
// The quotes are part of the string: T is spliced in as a complete JSON value, and more quotes
// around it would break the input. It must stay above the record strings, which are built from it
// in order of definition when the program starts.
const std::string T = R"("2025-03-05T12:00:00Z")";

// Takes the inside of the items array, so a caller may pass one row, several rows with commas
// between them, or nothing for an empty list.
std::string page(const std::string& items)
{
    // The total is 2^32, one more than 32 bits hold, so each input built here also needs a reader
    // that takes a wider total.
    return R"({"items":[)" + items + R"(],"page":1,"per_page":20,"total":4294967296})";
}

// Ends after a complete value and without a brace: a test adds either a closing brace or a comma
// and further members. A member already named here must not be added again unless the test wants
// the duplicate error.
const std::string arena = R"("id":"a1","name":"N","map":"de_dust2","tags":[],"format":-2,"revision":1,)"
                          R"("visibility":"published","official":false,"rated":true,"updated_at":)" + T;
// The same kind of row by position: the eleventh value is the visibility and the fourteenth the
// update time. It is the shortest array that the reader takes; the 14 places after it may be
// absent.
const std::string arena_array_14 = R"(["a1","N","m",[],null,1,null,null,1,null,"private",false,false,)" + T + "]";

// Covers the arena list, then the two small answers that belong to it, the state of the votes and
// the result of a save.
TEST(TrainingRecords, Arenas)
{
    // The errors show the order of the checks. A second tags member is refused as a duplicate
    // before its null is looked at, and a wrong type is reported before members that are missing.
    // Names match by exact case, so "Name" is skipped as unknown and the first missing member, id,
    // is what gets reported. Length errors name the full 28 elements, not the least number taken.
    // The array of 29 is made by cutting the closing bracket off the 14 values and adding 15 more,
    // one too many.
    check_cases<contract::ArenaListResponse>({
        {"required members", page("{" + arena + "}"), ""},
        {"zeduva count null", page("{" + arena + R"(,"zeduva_count":null})"), "invalid type: unit value"},
        {"optional members null", page("{" + arena + R"(,"my_vote":null,"team":null,"published_at":null})"), ""},
        {"visibility in capitals", page(R"({"visibility":"Published"})"), "unknown variant `Published`"},
        {"vote as an object", page("{" + arena + R"(,"my_vote":{"down":null}})"), ""},
        {"unknown member with nested objects", page("{" + arena + R"(,"x":[{"a":[{}]}]})"), ""},
        {"name in another case", page(R"({"Name":"N"})"), "missing field `id`"},
        {"tags null", page("{" + arena + R"(,"tags":null})"), "duplicate field `tags`"},
        {"votes negative", page("{" + arena + R"(,"votes_up":-1})"), ""},
        {"votes beyond 32 bits", page("{" + arena + R"(,"votes_up":4294967296})"), ""},
        {"votes with a fraction", page("{" + arena + R"(,"votes_up":1.0})"), ""},
        {"votes a text", page("{" + arena + R"(,"votes_up":"1"})"), "invalid type: string"},
        {"page beyond 32 bits", R"({"items":[],"page":4294967296,"per_page":1,"total":0})", "invalid value"},
        {"array of 14", page(arena_array_14), ""},
        {"array of 13", page(R"(["a1","N","m",[],null,1,null,null,1,null,"private",false,false])"),
         "invalid length 13, expected struct ArenaSummary with 28 elements"},
        {"array of 29", page(arena_array_14.substr(0, arena_array_14.size() - 1) +
                             ",null,null,0,null,false,0,0,null,false,false,null,null,null,false,1]"),
         "invalid length 29"},
        {"id a number", page(R"({"id":1})"), "invalid type: integer `1`"},
        {"a second value", page("") + "[]", "text after the JSON value"},
    });
    // One row as an object and one as an array in the same list: the form is chosen for each row,
    // not for the whole answer.
    auto read = read_ok<contract::ArenaListResponse>(page("{" + arena + "}," + arena_array_14));
    // 4294967296 would become 0 in a 32-bit field, so this fails if the total is ever narrowed.
    EXPECT_EQ(read.total, 4294967296u);
    // Refers into read, which has to stay alive and unchanged until the last check on row, below
    // the loop.
    const contract::ArenaSummary& row = read.items.at(0);
    // The format is signed, and a negative one is an ordinary value, unlike a negative count.
    EXPECT_EQ(row.format, -2);
    // A count or a revision out of its kind's range costs its row, and the list stands with the others.
    for (std::string odd : {R"("votes_up":-1)", R"("votes_down":2147483648)", R"("zeduva_count":1e308)",
                            R"("votes_up":-0)", R"("zeduva_count":1e-320)"}) {
        // The checks in the loop read the same for each input, so the trace tells which one
        // failed.
        SCOPED_TRACE(odd);
        // The odd row comes first and a good one follows, so the reader has to carry on after
        // dropping a row. Even -0 is no valid count, and 1e-320 is refused instead of being
        // rounded to 0.
        auto kept = read_ok<contract::ArenaListResponse>(page("{" + arena + "," + odd + "}," + arena_array_14));
        // ASSERT ends the test here when no row is left, before at(0) would throw.
        ASSERT_EQ(kept.items.size(), 1u);
        EXPECT_EQ(kept.items.at(0).name, "N");
    }
    // The row never named these members: a count left out is 0, a flag false and an optional
    // member empty.
    EXPECT_EQ(row.zeduva_count, 0u);
    EXPECT_FALSE(row.changes_required || row.my_vote_changed || row.can_vote || row.may_change);
    EXPECT_EQ(row.team, std::nullopt);
    // Proves that the second row, the array, was read by position, since the first row is
    // published.
    EXPECT_EQ(read.items.at(1).visibility, contract::Visibility::private_);

    // my_vote may be left out of the object, but my_vote_changed may not. The array has no way to
    // skip a place in the middle, and as the last of the four is required, three values are too
    // few.
    check_cases<contract::VoteState>({
        {"without my_vote", R"({"votes_up":1,"votes_down":2,"my_vote_changed":true})", ""},
        {"without my_vote_changed", R"({"votes_up":1,"votes_down":2})", "missing field `my_vote_changed`"},
        {"array of four", R"([1,2,"down",false])", ""},
        {"array of three", R"([1,2,"down"])", "invalid length 3, expected struct VoteState with 4 elements"},
    });
    // A choice can come as a plain text or as an object whose single member is named after the
    // choice and holds null.
    EXPECT_EQ(read_ok<contract::VoteState>(R"([1,2,{"down":null},false])").my_vote, contract::Vote::down);
    // An arena's id is free text such as "a2", while a set's id has to be a UUID.
    check_cases<contract::ArenaSaved>({
        {"saved", R"({"id":"a2","revision":1,"rules_revision":"r","warnings":["w"]})", ""},
        {"id a number", R"({"id":2,"revision":1,"rules_revision":"r","warnings":[]})", "invalid type: integer"},
    });
}

// The update time carries an offset of two hours, which is why T is not used for it: the test
// checks the conversion to UTC.
const std::string set = R"("id":")" + U1 + R"(","name":"N","map":"m","revision":1,"visibility":"private",)"
                        R"("official":true,"updated_at":"2025-03-05T12:00:00+02:00","arena_ids":[])";

// Sets come in the same page as arenas but with a UUID for an id and a required list of arena ids.
TEST(TrainingRecords, Sets)
{
    // Leaving a member out and sending null are different things: saves is 0 when absent, but a
    // null for it is an error. arena_ids is the tenth and last required place, so nine values
    // fail, although the message speaks of all 27.
    check_cases<contract::SetListResponse>({
        {"required members", page("{" + set + "}"), ""},
        {"saves null", page("{" + set + R"(,"saves":null})"), "invalid type: unit value"},
        {"description and team null", page("{" + set + R"(,"description":null,"team":null})"), ""},
        {"visibility in capitals", page(R"({"visibility":"Published"})"), "unknown variant `Published`"},
        {"without arena_ids", page(R"({"id":")" + U1 + R"(","name":"N","map":"m","revision":1,)"
                                   R"("visibility":"private","official":true,"updated_at":)" + T + "}"),
         "missing field `arena_ids`"},
        {"array of 10", page(R"([")" + U1 + R"(","N","m",null,null,1,"private",false,)" + T + ",[]]"), ""},
        {"array of 9", page(R"([")" + U1 + R"(","N","m",null,null,1,"private",false,)" + T + "]"),
         "invalid length 9, expected struct SetSummary with 27 elements"},
        {"without total", R"({"items":[],"page":1,"per_page":20})", "missing field `total`"},
    });
    auto read = read_ok<contract::SetListResponse>(page("{" + set + R"(,"my_vote":"down"})"));
    const contract::SetSummary& row = read.items.at(0);
    // 12:00 at +02:00 is 10:00 in UTC. The offset itself is not kept in what is printed.
    EXPECT_EQ(base::format_rfc3339(row.updated_at), "2025-03-05T10:00:00Z");
    EXPECT_EQ(row.my_vote, contract::Vote::down);
    // Lists that the row leaves out are read as empty ones and do not fail it.
    EXPECT_TRUE(row.maps.empty() && row.categories.empty());
    EXPECT_EQ(row.saves, 0u);
    EXPECT_EQ(row.owner, std::nullopt);

    // Three more spellings of U1: without hyphens, in braces, and with the URN prefix. Two of them
    // are in capitals, so case must not matter in the digits or the prefix.
    for (std::string form : {"6F9619FF8B86D011B42D00C04FC964FF", "{6f9619ff-8b86-d011-b42d-00c04fc964ff}",
                             "URN:UUID:6f9619ff-8b86-d011-b42d-00c04fc964ff"}) {
        SCOPED_TRACE(form);
        // A saved set is given here as an array of two values, the id first.
        EXPECT_EQ(read_ok<contract::SetSaved>(R"([")" + form + R"(",7])").id, base::Uuid::parse(U1).value());
    }
}

// The time is a whole number here but is read as a floating-point one. The members that the loop
// below replaces must each be followed by a comma, as it looks for one to find where the value
// ends.
const std::string run = R"("id":")" + U1 + R"(","steam_id":"s","arena_id":"a","revision":1,"rules_revision":"r",)"
                        R"("difficulty":"any text","cleared":true,"time":42,"kills":1,"deaths":0,"score_kind":"k",)"
                        R"("is_ranked":false,"trusted":true,"public":true,"created_at":)" + T;

TEST(TrainingRecords, Runs)
{
    using Runs = std::vector<contract::RunSummary>;
    // The answer is a bare list with no page around it, so a single object is refused even when
    // its members are complete. Rows such as {"kills":"3"} lack nearly everything, yet the type
    // error wins because it is met while the members are read. The creation time is the last of
    // the 24 places and required, so this array cannot be cut short.
    check_cases<Runs>({
        {"no runs", "[]", ""},
        {"one object instead of a list", "{" + run + "}", "invalid type: map, expected a sequence"},
        {"required members", "[{" + run + "}]", ""},
        {"score and elo null", "[{" + run + R"(,"score":null,"elo_after":null})" + "]", ""},
        {"kills a text", R"([{"kills":"3"}])", "invalid type: string"},
        {"arena id a number", R"([{"arena_id":5}])", "invalid type: integer `5`"},
        {"cleared as text", R"([{"cleared":"true"}])", "invalid type: string"},
        {"time null", R"([{"time":null}])", "invalid type: unit value"},
        {"time in another case", "[{" + run + R"(,"Time":1})" + "]", ""},
        {"array of 24", R"([[")" + U1 + R"(","s","a",1,"r",null,"d",true,1.5,1,1,null,null,null,null,null,"k",null,)"
                        R"(false,false,false,null,null,)" + T + "]]",
         ""},
        {"array of 23", R"([[")" + U1 + R"(","s","a",1,"r",null,"d",true,1.5,1,1,null,null,null,null,null,"k",null,)"
                        R"(false,false,false,null,null]])",
         "invalid length 23, expected struct RunSummary with 24 elements"},
    });
    // headshots is not among the members in run, so adding it makes no duplicate.
    auto runs = read_ok<Runs>("[{" + run + R"(,"headshots":0.5})" + "]");
    EXPECT_EQ(runs.at(0).time, 42.0);
    EXPECT_EQ(runs.at(0).headshots, 0.5);
    EXPECT_EQ(runs.at(0).score, std::nullopt);
    // The field has an underscore because public is a keyword in C++; the JSON member is plain
    // "public".
    EXPECT_TRUE(runs.at(0).public_);
    // A count or the time of a run out of its kind's range costs the run's row; a measure out of it is left out.
    const std::string other = R"({"id":")" + U1 + R"(","steam_id":"s","arena_id":"b","revision":1,"rules_revision":"r",)"
                              R"("difficulty":"d","cleared":true,"time":1,"kills":1,"deaths":0,"score_kind":"k",)"
                              R"("is_ranked":false,"trusted":true,"public":true,"created_at":)" + T + "}";
    for (std::string odd : {R"("kills":-1)", R"("deaths":2147483648)", R"("time":-1)", R"("time":1e308)",
                            R"("revision":-1)"}) {
        // Names the changed member when a check below fails.
        SCOPED_TRACE(odd);
        // The odd value has to replace the one in run, since a second member of the same name
        // would fail the whole list as a duplicate.
        std::string changed = run;
        // Keeps the name with its quotes and colon: "kills":-1 gives "kills":, and the opening
        // quote stops "revision": from matching inside "rules_revision":.
        const std::string name = odd.substr(0, odd.find(':') + 1);
        const std::size_t at = changed.find(name);
        // Overwrites from the name up to the next comma, so "kills":1 becomes "kills":-1 and the
        // members around it stay as they were.
        changed.replace(at, changed.find(',', at) - at, odd);
        auto kept = read_ok<Runs>("[{" + changed + "}," + other + "]");
        ASSERT_EQ(kept.size(), 1u);
        // The good run has arena id "b" and the changed one "a", so this shows which of the two
        // was kept.
        EXPECT_EQ(kept.at(0).arena_id, "b");
    }
    // Unlike the counts above, these measures are optional, so one of them can be emptied and the
    // run still stands.
    auto measured = read_ok<Runs>("[{" + run + R"(,"reaction":-1,"accuracy":1e308,"elo_before":-0,"headshots":1e-320})" + "]");
    EXPECT_EQ(measured.at(0).reaction, std::nullopt);
    EXPECT_EQ(measured.at(0).accuracy, std::nullopt);
    // 0.0 and -0.0 compare equal, so this accepts either sign of zero.
    EXPECT_EQ(measured.at(0).elo_before, 0.0);
    // 1e-320 is below the smallest normal double but can still be stored as a subnormal. It must
    // come through as it is, neither refused nor flushed to 0.
    EXPECT_EQ(measured.at(0).headshots, 1e-320);
}

const std::string match = R"("id":")" + U1 + R"(","source":"faceit","source_match_id":"m","played_at":)" + T +
                          R"(,"played_at_exact":true)";

// Checks which answers are refused as a whole; the values that the reader softens are in the next
// test.
TEST(TrainingRecords, PlayedMatches)
{
    // An unknown result fails the answer, while an unknown source or demo state does not, as the
    // next test shows. In the object form of a choice the member must hold null, so {"gone":1} is
    // an error.
    check_cases<contract::PlayerMatchList>({
        {"empty", R"({"items":[]})", ""},
        {"items null", R"({"items":null})", "invalid type: unit value"},
        {"required members", R"({"items":[{)" + match + "}]}", ""},
        {"exact flag null", R"({"items":[{"played_at_exact":null}]})", "invalid type: unit value"},
        {"result lost", R"({"items":[{"result":"lost"}]})", "unknown variant `lost`"},
        {"result in capitals", R"({"items":[{"result":"Win"}]})", "unknown variant `Win`"},
        {"kills a text", R"({"items":[{"kills":"1"}]})", "invalid type: string"},
        {"demo state object with a value", R"({"items":[{"demo_state":{"gone":1}}]})", "expected null"},
        {"array of 14", R"({"items":[[")" + U1 + R"(","valve","m",)" + T +
                            R"(,false,null,null,null,null,null,null,null,null,null]]})",
         ""},
        {"array of 13", R"({"items":[[")" + U1 + R"(","valve","m",)" + T +
                            R"(,false,null,null,null,null,null,null,null,null]]})",
         "invalid length 13, expected struct PlayerMatch with 15 elements"},
    });
}

TEST(TrainingRecords, PlayedMatchValues)
{
    // The caller's text has to supply the source, which the fixed members leave out. The match is
    // returned by value, a copy taken before the temporary list it sits in is destroyed.
    auto read = [](const std::string& extra) {
        return read_ok<contract::PlayerMatchList>(R"({"items":[{"id":")" + U1 +
                                                  R"(","source_match_id":"m","played_at":)" + T +
                                                  R"(,"played_at_exact":true,)" + extra + "}]}")
            .items.at(0);
    };
    // A source this program has no value for becomes unknown, so a new one at the service does not
    // cost the player the whole list.
    EXPECT_EQ(read(R"("source":"steam")").source, contract::MatchSource::unknown);
    EXPECT_EQ(read(R"("source":{"valve":null})").source, contract::MatchSource::valve);
    EXPECT_EQ(read(R"("source":"faceit","demo_state":"expired")").demo_state, contract::MatchDemoState::unknown);
    // The object form works for the demo state too.
    EXPECT_EQ(read(R"("source":"faceit","demo_state":{"gone":null})").demo_state, contract::MatchDemoState::gone);
    // A score out of its kind's range is left out, the match kept.
    for (std::string kills : {"-1", "32768", "-32769", "1.5", "-0"})
        EXPECT_EQ(read(R"("source":"faceit","map":null,"kills":)" + kills).kills, std::nullopt) << kills;
    // The control for the loop above: a count in range is kept, so the empty ones there come from
    // their values. 32768 and -32769 lie just outside a signed 16-bit number.
    EXPECT_EQ(read(R"("source":"faceit","kills":7,"map":null)").kills, 7);

    // The state is the one required member and comes first in the array, so one value is enough
    // and none is too few.
    check_cases<contract::MatchDemo>({
        {"only the state", R"({"state":"pending"})", ""},
        {"array of one", R"(["available"])", ""},
        {"empty array", "[]", "invalid length 0, expected struct MatchDemo with 5 elements"},
        {"retry a text", R"({"state":"pending","retry_after_secs":"1"})", "invalid type: string"},
        {"state in another case", R"({"State":"pending"})", "missing field `state`"},
    });
    // The wait is optional and is dropped when out of range: 4294967296 is one past what 32
    // unsigned bits hold. A text in its place is still an error.
    for (std::string retry : {"-1", "4294967296", "1e308"})
        EXPECT_EQ(read_ok<contract::MatchDemo>(R"({"state":"pending","retry_after_secs":)" + retry + "}").retry_after_secs,
                  std::nullopt)
            << retry;
    // Compares the whole record, so it also fails if one of the four places the array leaves out
    // gets a value.
    EXPECT_EQ(read_ok<contract::MatchDemo>(R"(["available"])"),
              (contract::MatchDemo{contract::MatchDemoState::available, {}, {}, {}, {}}));
}

const std::string zeduva = R"("arena_id":"a","zeduva_id":"z","grenade":"any","technique":"jump","map":"m",)"
                           R"("arena_name":"A","official":true,"updated_at":"2025-03-05T12:00:00+02:00")";

// Adds positions to what the other lists test: three numbers in an array, which are read together
// or not at all.
TEST(TrainingRecords, Zeduvas)
{
    // A position must have exactly three numbers. With both map and official absent the error
    // names map, which comes earlier in the record. A page of -1 is a bad value, but 20.0 is a bad
    // type: a number written with a fraction does not count as a whole one.
    check_cases<contract::ZeduvaListResponse>({
        {"required members", page("{" + zeduva + "}"), ""},
        {"stand of two", page("{" + zeduva + R"(,"stand":[1,2]})"), "invalid length 2"},
        {"stand of four", page("{" + zeduva + R"(,"stand":[1,2,3,4]})"), "invalid length 4"},
        {"stand with a string", page("{" + zeduva + R"(,"stand":[1,"2",3]})"), "invalid type: string"},
        {"stand an object", page("{" + zeduva + R"(,"stand":{}})"), "invalid type: map"},
        {"official null", page(R"({"official":null})"), "invalid type: unit value"},
        {"without map and official", page(R"({"arena_id":"a","zeduva_id":"z","grenade":"g","technique":"t",)"
                                          R"("arena_name":"A","updated_at":)" + T + "}"),
         "missing field `map`"},
        {"zeduva id a number", page(R"({"zeduva_id":1})"), "invalid type: integer"},
        {"array of 14", page(R"(["a","z",null,"g","t","m","A",null,null,null,true,null,null,)" + T + "]"), ""},
        {"array of 13", page(R"(["a","z",null,"g","t","m","A",null,null,null,true,null,null])"),
         "invalid length 13, expected struct ZeduvaSummary with 15 elements"},
        {"page negative", R"({"items":[],"page":-1,"per_page":1,"total":0})", "invalid value"},
        {"per page with a fraction", R"({"items":[],"page":1,"per_page":20.0,"total":0})", "invalid type"},
    });
    // Copies the row out of the temporary list. It mixes in a null target, a "Name" in the wrong
    // case and a team that has only its id.
    auto row = read_ok<contract::ZeduvaListResponse>(
                   page("{" + zeduva + R"(,"stand":[1,-2,3.5],"target":null,"Name":"n","team":{"id":")" + U1 +
                        R"("}})"))
                   .items.at(0);
    // Whole numbers and fractions may stand side by side in one position. In the loop below, a
    // single coordinate out of reach empties all three.
    EXPECT_EQ(row.stand, (contract::FloatTriple{1.0, -2.0, 3.5}));
    // A place past the map's reach is left out, the row kept.
    for (std::string far : {"[1,2,1e308]", "[9223372036854775808,0,0]", "[0,-32769,0]"})
        EXPECT_EQ(read_ok<contract::ZeduvaListResponse>(page("{" + zeduva + R"(,"stand":)" + far + "}")).items.at(0).stand,
                  std::nullopt)
            << far;
    EXPECT_EQ(row.target, std::nullopt);
    // "Name" was skipped as an unknown member, so name stays empty.
    EXPECT_EQ(row.name, std::nullopt);
    EXPECT_EQ(row.team, (contract::TeamRef{base::Uuid::parse(U1).value(), std::nullopt}));
    EXPECT_EQ(base::format_rfc3339(row.updated_at), "2025-03-05T10:00:00Z");
}

TEST(TrainingRecords, Filters)
{
    // The five lists without blocked, so that one string serves the case where blocked is missing
    // and those where it is added before or after.
    const std::string lists = R"("maps":[],"categories":[],"tags":[],"grenades":[],"techniques":[])";
    // A map given as an array needs exactly five values, so both four and six fail. An unknown
    // member such as group is skipped, and the missing label is reported in spite of it.
    check_cases<contract::TrainingFilters>({
        {"all empty", "{" + lists + R"(,"blocked":[]})", ""},
        {"without blocked", "{" + lists + "}", "missing field `blocked`"},
        {"categories null", R"({"categories":null})", "invalid type: unit value"},
        {"maps twice", R"({"maps":[],"maps":[]})", "duplicate field `maps`"},
        {"map as an array of five", R"({"maps":[["id","L",1,2,0]],"categories":[],"tags":[],"grenades":[],)"
                                    R"("techniques":[],"blocked":[]})",
         ""},
        {"map as an array of six", R"({"maps":[["id","L",1,2,0,9]]})", "invalid length 6"},
        {"map as an array of four", R"({"maps":[["id","L",1,2]]})", "invalid length 4"},
        {"zeduvas negative", R"({"maps":[{"id":"m","label":"l","official_sets":0,"community_sets":0,"zeduvas":-1}],)"
                             R"("categories":[],"tags":[],"grenades":[],"techniques":[],"blocked":[]})",
         ""},
        {"zeduvas a text", R"({"maps":[{"id":"m","label":"l","official_sets":0,"community_sets":0,"zeduvas":"1"}]})",
         "invalid type: string"},
        {"label missing", R"({"maps":[],"categories":[{"key":"k","group":"g"}]})", "missing field `label`"},
    });
    // blocked comes first here, though the record has it last: in an object the order of the
    // members does not matter.
    auto filters = read_ok<contract::TrainingFilters>(R"({"blocked":["b","a"],)" + lists + "}");
    // "b" before "a" shows that the list keeps the order it was sent in.
    EXPECT_EQ(filters.blocked, (std::vector<std::string>{"b", "a"}));
    // A count out of its range costs its map's row.
    auto counted = read_ok<contract::TrainingFilters>(
        R"({"maps":[["a","A",1,2,-1],["b","B",1,2,3]],"categories":[],"tags":[],"grenades":[],"techniques":[],)"
        R"("blocked":[]})");
    // The fifth value of map "a" is -1, so that row goes and only "b" is left.
    ASSERT_EQ(counted.maps.size(), 1u);
    EXPECT_EQ(counted.maps.at(0).id, "b");
}

TEST(TrainingRecords, Locales)
{
    using Locales = std::vector<contract::LocaleInfo>;
    // Stops right after "status": so that each case supplies the status and the closing brace.
    const std::string pl = R"({"code":"pl","native_name":"Polski","format_locale":"pl-PL","sort_order":0,"status":)";
    // An unknown status is an error here and does not fall back to a default as a match's source
    // does. In the array the sort order is the sixth and last value, though the object above names
    // it before the status.
    check_cases<Locales>({
        {"empty", "[]", ""},
        {"an object instead of the list", pl + R"("public"})", "invalid type: map"},
        {"statuses", "[" + pl + R"("public"},)" + pl + R"("hidden"},)" + pl + R"({"disabled":null}}])", ""},
        {"status in capitals", "[" + pl + R"("Public"}])", "unknown variant `Public`"},
        {"status beta", "[" + pl + R"("beta"}])", "unknown variant `beta`"},
        {"sort order a text", R"([{"sort_order":"1"}])", "invalid type: string"},
        {"array of six", R"([["de","Deutsch","de-DE","public",null,5]])", ""},
        {"array of five", R"([["de","Deutsch","de-DE","public",null]])", "invalid length 5"},
        {"one bad element fails the list", "[" + pl + R"("public"},{"code":1}])", "invalid type: integer"},
    });
    auto locales = read_ok<Locales>("[" + pl + R"("hidden","fallback":null},)" + pl + R"("public","fallback":"pl"}])");
    EXPECT_EQ(locales.size(), 2u);
    EXPECT_EQ(locales.at(0).status, contract::LocaleStatus::hidden);
    // A null fallback is read as none.
    EXPECT_EQ(locales.at(0).fallback, std::nullopt);
    EXPECT_EQ(locales.at(1).fallback, "pl");
    // A place in the list out of its range costs the language's row.
    auto placed = read_ok<Locales>(R"([["de","Deutsch","de-DE","public",null,-5],["cs","Čeština","cs-CZ","public",null,2147483648],)"
                                   R"(["sk","Slovenčina","sk-SK","public",null,3]])");
    // -5 and 2147483648, which is 2^31, are both out of range, so two of the three languages go.
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed.at(0).code, "sk");
}

// Both answers carry a token and an expiry time; they differ in whether they know a locale.
TEST(TrainingRecords, SessionAndGameServerToken)
{
    // The locale may be absent but not null. An offset must be less than 24 hours either way. With
    // both required members absent the error names the token, the first of them.
    check_cases<contract::SessionResponse>({
        {"without locale", R"({"token":"t","expires_at":)" + T + "}", ""},
        {"locale null", R"({"token":"t","expires_at":)" + T + R"(,"locale":null})", "invalid type: unit value"},
        {"offset of 24 hours", R"({"token":"t","expires_at":"2025-03-05T12:00:00+24:00"})", "out of range"},
        {"offset of minus 24 hours", R"({"token":"t","expires_at":"2025-03-05T12:00:00-24:00"})", "out of range"},
        {"array of two", R"(["t",)" + T + "]", ""},
        {"array of one", R"(["t"])", "invalid length 1"},
        {"array of four", R"(["t",)" + T + R"(,"pl",1])", "invalid length 4"},
        {"neither token nor expiry", "{}", "missing field `token`"},
        {"token in another case", R"({"Token":"t","expires_at":)" + T + "}", "missing field `token`"},
        {"token a number", R"({"token":1})", "invalid type: integer"},
        {"token twice", R"({"token":"t","token":"t"})", "duplicate field `token`"},
    });
    // The array stops before the locale, which then takes the default "pl".
    EXPECT_EQ(read_ok<contract::SessionResponse>(R"(["t",)" + T + "]").locale, "pl");
    EXPECT_EQ(read_ok<contract::SessionResponse>(R"({"locale":"","token":"t","expires_at":)" + T + "}").locale, "");
    auto session = read_ok<contract::SessionResponse>(R"({"token":"t","expires_at":"2025-03-05T12:00:00+02:00"})");
    // The expiry is kept as a point in time, so its offset of two hours is taken off.
    EXPECT_EQ(base::format_rfc3339(session.expires_at), "2025-03-05T10:00:00Z");

    // A locale in an object is skipped as an unknown member, but in an array a third value has no
    // name to be skipped by and makes the length wrong.
    check_cases<contract::GameServerTokenResponse>({
        {"with a locale it ignores", R"({"locale":"de","token":"t","expires_at":)" + T + "}", ""},
        {"expiry as seconds", R"({"token":"t","expires_at":1700000000})", "invalid type: integer"},
        {"array of three", R"(["t",)" + T + R"(,"pl"])", "invalid length 3"},
    });
}

} // namespace
