/*
 * Checks how the set list, the arena list and the builder's find panel turn a raw query string
 * into a typed query, write it back as text, and derive the request sent to the API. The read
 * tests compare parsed results with whole expected queries, so an untouched field has to keep its
 * default. The write test goes from query to text and back, which ties the encoders to the
 * readers. The last two tests start from typed queries and check which section, sort and page size
 * the API is asked for.
 */
#include "core/training/list_query.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using contract::ArenaSort;
using contract::ListSection;
using contract::SetSort;
using routes::training::ArenaListQuery;
using routes::training::BuilderFindQuery;
using routes::training::SetListQuery;
namespace sets = routes::training::sets;
namespace arenas = routes::training::arenas;
namespace builder = routes::training::builder;

// Builds inputs that sit exactly on or just past a length limit. A count of zero or less gives an
// empty string.
std::string repeat(std::string_view piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

TEST(SetListQueryRead, EachKeyByItsRule)
{
    struct Case {
        const char* name;
        // No query at all and an empty one are separate inputs; both have to give the defaults.
        std::optional<std::string> query;
        // Fields a case does not name stay at their defaults, so {} says that nothing in the query
        // was accepted.
        SetListQuery expected;
    };
    // A hundred of these decode to 200 bytes, and 80 characters or 160 bytes are expected back. A
    // cut that counted bytes would fail here or split a character.
    const std::string e_acute = "%C3%A9"; // one character, two bytes
    // Repeated keys follow different rules. A refused map leaves the earlier valid one in place,
    // while a refused sort or page clears what came before, so page=5&page=x ends at page 1. A raw
    // plus decodes to a space and is trimmed, whereas %2B is a real plus sign, which is accepted
    // only in front of digits: %2B7 gives 7. The page has to fit 32 bits, so 4294967295 is kept
    // and one more is refused.
    const Case cases[] = {
        {"none", std::nullopt, {}},
        {"empty", "", {}},
        {"unknownkeysandemptyvalues", "x=1&q=&map=++&Q=dust", {}},
        {"searchcutat80characters", "q=" + repeat(e_acute, 100), {.q = repeat("\xC3\xA9", 80)}},
        {"searchtrimmed", "q=+dust+2+", {.q = "dust 2"}},
        {"mapid", "map=de_dust2", {.map = "de_dust2"}},
        {"invalidmapskeepsvalidone", "map=de_dust2&map=De_Dust2&map=de-dust2&map=" + repeat("a", 65),
         {.map = "de_dust2"}},
        {"mapof64bytes", "map=" + repeat("a", 64), {.map = repeat("a", 64)}},
        {"tagsonceandwithoutcomma", "tag=a&tag=b&tag=a&tag=c%2Cd", {.tags = {"a", "b"}}},
        {"categoriesinorder", "category=y&category=x", {.categories = {"y", "x"}}},
        {"laterunknownsortclears", "sort=voted&sort=updated", {}},
        {"sortexactcase", "sort=Voted", {}},
        {"sortword", "sort=newest", {.sort = SetSort::newest}},
        {"pagezero", "page=0", {}},
        {"pageletters", "page=abc", {}},
        {"pagenegative", "page=-1", {}},
        {"pagelonelyplus", "page=%2B", {}},
        {"pageoverflow", "page=4294967296", {}},
        {"pagemaximum", "page=4294967295", {.page = 4294967295u}},
        {"pageleadingplus", "page=%2B7", {.page = 7}},
        {"pagespacesaroundtrimmed", "page=+12+", {.page = 12}},
        {"laterrefusedpagegivesone", "page=5&page=x", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sets::read_list_query(c.query), c.expected);
    }
}

TEST(ArenaListQueryRead, SortAndSectionReadAgainWithEmptyValues)
{
    // One sort key feeds two fields. The word updated belongs to the arena sorts only, so it
    // clears the set sort that voted had filled and still sets the arena sort.
    auto both = arenas::read_list_query("sort=voted&sort=updated");
    EXPECT_EQ(both.list.sort, std::nullopt);
    EXPECT_EQ(both.arena_sort, ArenaSort::updated);

    auto name = arenas::read_list_query("sort=name");
    EXPECT_EQ(name.list.sort, SetSort::name);
    EXPECT_EQ(name.arena_sort, ArenaSort::name);

    EXPECT_EQ(arenas::read_list_query("section=official").section, ListSection::official);
    // An empty value counts as a later value here and clears the earlier section instead of being
    // skipped.
    EXPECT_EQ(arenas::read_list_query("section=official&section=").section, std::nullopt);
    // The section mine exists for sets, but the arena list does not read it.
    EXPECT_EQ(arenas::read_list_query("section=mine").section, std::nullopt);
    EXPECT_EQ(arenas::read_list_query("sort=voted&sort=").arena_sort, std::nullopt);
    EXPECT_EQ(arenas::read_list_query("map=de_nuke&page=3").list, (SetListQuery{.map = "de_nuke", .page = 3}));
}

TEST(BuilderFindQueryRead, KeysOfTheFindPanel)
{
    // The panel holds a single category. The second one decodes to "a,b", is refused for its
    // comma, and leaves aim standing.
    auto query = builder::read_find_query("q=mid&map=de_inferno&category=aim&category=a%2Cb&sort=voted&page=2&"
                                          "section=community&tag=x");
    EXPECT_EQ(query, (BuilderFindQuery{.q = "mid", .map = "de_inferno", .category = "aim", .page = 2, .voted = true,
                                       .section = ListSection::community}));
    // A section the panel does not offer falls back to published rather than to an empty value.
    EXPECT_EQ(builder::read_find_query("section=saved").section, ListSection::published);
    EXPECT_EQ(builder::read_find_query("section=team&section=published").section, ListSection::published);
    // The flag follows the last sort given, so a later name switches it off again.
    EXPECT_FALSE(builder::read_find_query("sort=voted&sort=name").voted);
}

TEST(ListQueryWrite, ReadBackGivesTheSameQuery)
{
    // The values need escaping: an unescaped ampersand in the search would end the value and start
    // a new key. Several categories are written as repeated keys.
    SetListQuery query{.q = "a&b c", .map = "de_dust2", .categories = {"x y", "z"}, .tags = {"t"},
                       .sort = SetSort::voted, .page = 3};
    auto text = sets::encode_list_query(query);
    EXPECT_EQ(text, "q=a%26b+c&map=de_dust2&category=x+y&category=z&tag=t&sort=voted&page=3");
    EXPECT_EQ(sets::read_list_query(text), query);
    // Page 1 is the default and is left out of the address, so the first page has the same link as
    // a list opened without a page.
    EXPECT_EQ(sets::list_url(sets::with_page(query, 1), "/dashboard/sets"),
              "/dashboard/sets?q=a%26b+c&map=de_dust2&category=x+y&category=z&tag=t&sort=voted");
    EXPECT_EQ(sets::list_url({}, "/dashboard/sets"), "/dashboard/sets");
    // Pages count from 1, so 0 is raised to 1.
    EXPECT_EQ(sets::with_page(query, 0).page, 1u);

    // The fixed section comes from the page and not from the address. It is not written, so the
    // query read back lacks it and has to be given it before the comparison.
    ArenaListQuery arena{.list = {.map = "de_nuke", .page = 2}, .arena_sort = ArenaSort::updated,
                         .section = ListSection::community, .fixed_section = ListSection::team};
    EXPECT_EQ(arenas::encode_list_query(arena), "map=de_nuke&page=2&section=community&sort=updated");
    auto back = arenas::read_list_query(arenas::encode_list_query(arena));
    back.fixed_section = ListSection::team;
    EXPECT_EQ(back, arena);

    // The page is a separate argument here, and page 1 is again omitted. The flag is written as
    // sort=voted.
    BuilderFindQuery find{.q = "x", .category = "aim", .voted = true, .section = ListSection::team};
    EXPECT_EQ(builder::find_url(find, "/dashboard/my-sets/1", 1),
              "/dashboard/my-sets/1?q=x&section=team&category=aim&sort=voted");
    // The default section published is not written either, which leaves only the page.
    EXPECT_EQ(builder::find_url({}, "/p", 2), "/p?page=2");
}

TEST(SetListApiQuery, SortBySectionAndPageOf24)
{
    struct Case {
        const char* name;
        std::optional<SetSort> sort;
        ListSection section;
        SetSort asked;
    };
    // Without a sort each section has its own default. Recommended only holds for the official
    // section here: on community it becomes popular and on saved it becomes name.
    const Case cases[] = {
        {"officialdefault", std::nullopt, ListSection::official, SetSort::recommended},
        {"communitydefault", std::nullopt, ListSection::community, SetSort::popular},
        {"minedefault", std::nullopt, ListSection::mine, SetSort::name},
        {"recommendedoncommunity", SetSort::recommended, ListSection::community, SetSort::popular},
        {"recommendedonsaved", SetSort::recommended, ListSection::saved, SetSort::name},
        {"votedkept", SetSort::voted, ListSection::community, SetSort::voted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto api = sets::api_list_query({.sort = c.sort}, c.section);
        EXPECT_EQ(api.sort, c.asked);
        EXPECT_EQ(api.section, c.section);
    }
    // Unlike the page address, the API request joins the categories with a comma into one value,
    // escaped as %2C. This is why the readers refuse categories that contain a comma.
    auto api = sets::api_list_query({.q = "dust", .categories = {"a", "b"}, .tags = {"t"}, .page = 2},
                                    ListSection::community);
    EXPECT_EQ(contract::client::with_list_query("v1/sets", api),
              "v1/sets?section=community&q=dust&category=a%2Cb&tag=t&sort=popular&page=2&per_page=24");
    // The API request names sort, page and page size even when they are defaults.
    EXPECT_EQ(contract::client::with_list_query("v1/sets", sets::api_list_query({}, ListSection::official)),
              "v1/sets?section=official&sort=recommended&page=1&per_page=24");
}

TEST(ArenaListApiQuery, SectionAndSortDefaults)
{
    auto plain = arenas::api_list_query({});
    EXPECT_EQ(plain.section, ListSection::published);
    EXPECT_EQ(plain.sort, ArenaSort::voted);
    // A fixed section also decides the default sort: team gives name where published gives voted.
    auto team = arenas::api_list_query({.fixed_section = ListSection::team});
    EXPECT_EQ(team.section, ListSection::team);
    EXPECT_EQ(team.sort, ArenaSort::name);
    // The fixed section wins over the one read from the address.
    auto fixed = arenas::api_list_query({.section = ListSection::official, .fixed_section = ListSection::community});
    EXPECT_EQ(fixed.section, ListSection::community);

    auto team_id = base::Uuid::parse("3f2a9c1e-7b4d-4e8a-b5c6-0d1e2f3a4b5c").value();
    auto find = builder::api_find_query({.voted = true, .has_team = true, .team_id = team_id,
                                         .section = ListSection::team});
    EXPECT_EQ(find.team, team_id);
    EXPECT_EQ(find.sort, ArenaSort::voted);
    EXPECT_EQ(find.per_page, 20u);
    // Having a team is not enough: the id is sent for the team section, and this query stays on
    // the default section.
    EXPECT_EQ(builder::api_find_query({.has_team = true, .team_id = team_id}).team, std::nullopt);
}

} // namespace
