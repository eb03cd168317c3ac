/*
 * Pins the exact path and query text that with_list_query builds from the list query records, and
 * the sort words that the two sort parsers take back. The cases fill a few fields of a fresh
 * record and compare the whole string, so parameter order, escaping and left-out fields are
 * checked together. Fields are often set in another order than the expected text shows, because
 * the order belongs to the record type and not to the assignments. A change to a record's member
 * order or to the escaping therefore shows up here as a changed string.
 */
#include "contract/list_query.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using contract::client::with_list_query;

base::Uuid uuid(std::string_view text)
{
    return base::Uuid::parse(text).value();
}

TEST(ListQuery, ArenaQueries)
{
    struct Case {
        std::string name;
        contract::ArenaListQuery query;
        std::string path;
    };
    std::vector<Case> cases;
    // With no field set there is not even a question mark after the path.
    cases.push_back({"empty record gives the bare path", {}, "v1/arenas"});
    {
        // The page is set first but written last. The space in the value turns into a plus, the
        // form encoding, where an id inside a path gets %20 instead.
        contract::ArenaListQuery q;
        q.page = 2;
        q.q = "dust 2";
        cases.push_back({"space becomes plus", q, "v1/arenas?q=dust+2&page=2"});
    }
    {
        contract::ArenaListQuery q;
        q.sort = contract::ArenaSort::voted;
        q.q = "x";
        q.section = contract::ListSection::published;
        cases.push_back({"record order", q, "v1/arenas?section=published&q=x&sort=voted"});
    }
    {
        // Zero and negative numbers are values like any other and are written out; a field is left
        // out for being unset, not for being zero. The commas inside ids are escaped as %2C, so
        // the list stays one value.
        contract::ArenaListQuery q;
        q.ids = "a1,b2,c3";
        q.per_page = 0;
        q.format = -1;
        cases.push_back({"commas and numbers", q, "v1/arenas?ids=a1%2Cb2%2Cc3&format=-1&per_page=0"});
    }
    {
        // A text that is set but empty still gives "q=", unlike an unset one. Of the punctuation
        // in map, only the star, hyphen, dot and underscore stay as they are; the tilde, quote and
        // exclamation mark are escaped too, and the accented letter becomes its two UTF-8 bytes,
        // %C3%A9.
        contract::ArenaListQuery q;
        q.q = "";
        q.map = "caf\xC3\xA9*-._~'!&=+/?#";
        cases.push_back({"bytes outside the form set", q, "v1/arenas?map=caf%C3%A9*-._%7E%27%21%26%3D%2B%2F%3F%23&q="});
    }
    {
        // The id is given in braces and upper case, and is written in lower case without braces.
        contract::ArenaListQuery q;
        q.team = uuid("{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
        q.section = contract::ListSection::team;
        cases.push_back({"team id in lower case", q,
                         "v1/arenas?section=team&team=6f9619ff-8b86-d011-b42d-00c04fc964ff"});
    }
    {
        // 4294967295 is the largest unsigned 32-bit number; passing it through a signed 32-bit
        // type would print a wrong value.
        contract::ArenaListQuery q;
        q.per_page = 4294967295u;
        q.page = 1;
        q.owner = "me";
        q.ranked = "true";
        q.category = "aim";
        q.tag = "t";
        cases.push_back({"tag before q, owner after ranked", q,
                         "v1/arenas?tag=t&category=aim&ranked=true&owner=me&page=1&per_page=4294967295"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(with_list_query("v1/arenas", c.query), c.path);
    }
}

TEST(ListQuery, SetAndZeduvaQueriesHaveTheirOwnOrder)
{
    // The order differs from the arena list: here owner comes before ids, and arena is last. No
    // order can be carried over from one record to another.
    contract::SetListQuery sets;
    sets.tag = "a";
    sets.q = "b";
    sets.arena = "ar 1";
    sets.sort = contract::SetSort::recommended;
    sets.ids = "x";
    sets.owner = "o";
    EXPECT_EQ(with_list_query("v1/sets", sets), "v1/sets?q=b&tag=a&sort=recommended&owner=o&ids=x&arena=ar+1");

    // The fields are set nearly backwards, and the text still runs from section to per_page.
    contract::ZeduvaListQuery zeduvas;
    zeduvas.per_page = 24;
    zeduvas.arena = "a";
    zeduvas.q = "smoke";
    zeduvas.technique = "jump";
    zeduvas.grenade = "flash";
    zeduvas.map = "de_mirage";
    zeduvas.section = contract::ListSection::saved;
    EXPECT_EQ(with_list_query("v1/zeduvas", zeduvas),
              "v1/zeduvas?section=saved&map=de_mirage&grenade=flash&technique=jump&q=smoke&arena=a&per_page=24");

    contract::RunListQuery runs;
    runs.limit = 500;
    EXPECT_EQ(with_list_query("v1/me/runs", runs), "v1/me/runs?limit=500");
    // The same record is used again: arena is set after limit but lands before it, and its slash
    // is escaped as %2F because it is part of a value.
    runs.arena = "x/y";
    EXPECT_EQ(with_list_query("v1/me/runs", runs), "v1/me/runs?arena=x%2Fy&limit=500");
}

TEST(ListQuery, MatchQueryInstants)
{
    using namespace std::chrono;
    // Adding twelve hours to the day gives noon in UTC, which is why the texts end in Z.
    auto noon = base::Timestamp::from_sys_time(sys_days(year(2025) / March / 5) + hours(12));
    struct Case {
        std::string name;
        base::Timestamp before;
        std::string path;
    };
    // The fraction has no digits, three, six or nine, the fewest that lose nothing: 250001
    // microseconds give .250001, and one nanosecond gives .000000001. The colons of the time are
    // escaped as %3A.
    const Case cases[] = {
        {"whole second", noon, "v1/me/matches?before=2025-03-05T12%3A00%3A00Z&limit=100"},
        {"milliseconds", noon + milliseconds(250), "v1/me/matches?before=2025-03-05T12%3A00%3A00.250Z&limit=100"},
        {"microseconds", noon + microseconds(250001),
         "v1/me/matches?before=2025-03-05T12%3A00%3A00.250001Z&limit=100"},
        {"nanoseconds", noon + nanoseconds(1), "v1/me/matches?before=2025-03-05T12%3A00%3A00.000000001Z&limit=100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        contract::MatchListQuery query;
        query.limit = 100;
        query.before = c.before;
        EXPECT_EQ(with_list_query("v1/me/matches", query), c.path);
    }
    contract::MatchListQuery unknown;
    // The unknown source is sent as a word of its own; it does not count as an unset field.
    unknown.source = contract::MatchSource::unknown;
    EXPECT_EQ(with_list_query("v1/me/matches", unknown), "v1/me/matches?source=unknown");
}

TEST(ListQuery, SortsReadBackFromPageUrlsExactly)
{
    EXPECT_EQ(contract::parse_arena_sort("updated"), contract::ArenaSort::updated);
    EXPECT_EQ(contract::parse_set_sort("recommended"), contract::SetSort::recommended);
    // Matching is exact in case and blanks. The last word of each list is a sort of the other kind
    // of list, so the two parsers must not share one table.
    for (std::string_view text : {"", "Updated", "updated ", "recommended"})
        EXPECT_EQ(contract::parse_arena_sort(text), std::nullopt) << text;
    for (std::string_view text : {"", "Name", "updated"})
        EXPECT_EQ(contract::parse_set_sort(text), std::nullopt) << text;
}

} // namespace
