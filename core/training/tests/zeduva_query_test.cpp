// The zeduva lists' query: reading it, the web API's list query, the links written back from it, and the filter
// bar built from it.
#include "core/training/filter_bar.h"
#include "core/training/list_query.h"

#include "core/tests/languages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using contract::ListSection;
using routes::training::ZeduvasQuery;
namespace zeduvas = routes::training::zeduvas;

// Read while the program starts, before any test runs, so the text has to be a valid id.
const base::Uuid team = *base::Uuid::parse("3f2a9c1e-7b4d-4e8a-b5c6-0d1e2f3a4b5c");

std::string repeat(std::string_view piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

TEST(ZeduvasQueryRead, EachKeyByItsRule)
{
    struct Case {
        const char* name;
        std::optional<std::string> query;
        ZeduvasQuery expected;
    };
    // A rejected value either leaves the key alone or resets it, and the repeated keys tell which.
    // The capitalised second map leaves de_mirage in place, while "saved" after "team" puts the
    // section back to its default. The search is decoded before it is cut, so 100 two-byte letters
    // become 80 letters, not 80 bytes. Page 4294967296 is one more than 32 bits can hold and falls
    // back to the default, while an encoded plus sign before 7 is accepted. The team in the
    // address is not read here.
    const Case cases[] = {
        {"none", std::nullopt, {}},
        {"blanksearchskipped", "q=%20%20", {}},
        {"searchcutat80characters", "q=" + repeat("%C3%A9", 100), {.q = repeat("\xC3\xA9", 80)}},
        {"capitalisedmapignored", "map=de_mirage&map=De_Dust2", {.map = "de_mirage"}},
        {"mapover64bytes", "map=" + repeat("a", 65), {}},
        {"grenadeexactcase", "grenade=HE", {}},
        {"grenade", "grenade=molotov", {.grenade = "molotov"}},
        {"techniqueexactcase", "technique=runjump", {}},
        {"technique", "technique=RunJump", {.technique = "RunJump"}},
        {"savedisthedefault", "section=team&section=saved", {}},
        {"section", "section=mine", {.section = ListSection::mine}},
        {"pagezero", "page=0", {}},
        {"pagenegative", "page=-3", {}},
        {"pageletters", "page=abc", {}},
        {"pageoverflow", "page=4294967296", {}},
        {"pageplus", "page=%2B7", {.page = 7}},
        {"zeduvaanyvalue", "zeduva=+a%3Ab+", {.zeduva = "a:b"}},
        {"teamkeyignored", "team=" + team.to_string(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zeduvas::read_zeduvas_query(c.query), c.expected);
    }
}

TEST(ZeduvasQueryWrite, ListQueryAndLinks)
{
    ZeduvasQuery plain;
    // An empty query still becomes a full request: the published section, page 1 and 30 entries a
    // page, with every optional filter left unset.
    auto api = zeduvas::list_query(plain);
    EXPECT_EQ(api.section, ListSection::published);
    EXPECT_EQ(api.page, 1u);
    EXPECT_EQ(api.per_page, 30u);
    EXPECT_FALSE(api.map || api.grenade || api.technique || api.q || api.arena || api.team);
    // Defaults are left out of links, so a plain list has a bare path with no question mark.
    EXPECT_EQ(zeduvas::filter_query(plain, 1, std::nullopt), "/dashboard/zeduvas");

    ZeduvasQuery full{.q = "a b", .map = "de_nuke", .grenade = "smoke", .technique = "Jump", .page = 3,
                      .section = ListSection::official};
    // The page and the opened zeduva come from the arguments, not from the query. Below, the same
    // query still holds page 3, but asking for page 1 writes no page at all.
    EXPECT_EQ(zeduvas::filter_query(full, 3, std::string_view("x:y")),
              "/dashboard/zeduvas?q=a+b&map=de_nuke&grenade=smoke&technique=Jump&section=official&page=3&zeduva=x%3Ay");
    // "saved" is never offered here: it is written as the section it stands for, which the default is not.
    full.section = ListSection::saved;
    EXPECT_EQ(zeduvas::filter_query(full, 1, std::nullopt),
              "/dashboard/zeduvas?q=a+b&map=de_nuke&grenade=smoke&technique=Jump&section=published");
    full.section = ListSection::published;
    EXPECT_EQ(zeduvas::filter_query(full, 1, std::nullopt),
              "/dashboard/zeduvas?q=a+b&map=de_nuke&grenade=smoke&technique=Jump");

    // A page of one section only never writes it; the team library carries its team.
    ZeduvasQuery scoped{.path = "/dashboard/team/zeduvas", .page = 2, .community = true, .team = team,
                        .link_team = team, .section = ListSection::team};
    // The section is team, which is not the default, yet it is missing from the link because the
    // query is marked community.
    EXPECT_EQ(zeduvas::filter_query(scoped, 2, std::nullopt),
              "/dashboard/team/zeduvas?page=2&team=" + team.to_string());
    // The request to the service does name the section and the team, since it has no page path to
    // tell them from.
    auto team_api = zeduvas::list_query(scoped);
    EXPECT_EQ(team_api.section, ListSection::team);
    EXPECT_EQ(team_api.team, team);
    EXPECT_EQ(team_api.page, 2u);
}

contract::TrainingFilters service_filters()
{
    contract::TrainingFilters filters;
    // The first number does not decide whether a map is offered for zeduvas: Nuke has 3 there and
    // zeros after it and is left out, while Vertigo has only its last number set and is listed.
    // Vertigo's name is blank, so that its label has to be made from the map id.
    filters.maps = {{"de_mirage", "Mirage", 2, 3, 4}, {"de_nuke", "Nuke", 3, 0, 0}, {"de_vertigo", " ", 0, 0, 1}};
    filters.grenades = {{"smoke", "Smoke"}, {"flash", "Flashbang"}};
    filters.techniques = {{"Jump", "Jump-throw"}};
    return filters;
}

// "value" of each option, with "*" after the selected ones.
std::vector<std::string> values(const training::filters::FilterGroup& group)
{
    std::vector<std::string> out;
    for (const auto& option : group.options)
        out.push_back(option.value + (option.selected ? "*" : ""));
    return out;
}

TEST(ZeduvaFilters, RowsClearLinkAndTeam)
{
    auto localizer = test::english_localizer();
    auto filters = service_filters();
    using Values = std::vector<std::string>;

    // The rows come in the order map, grenade, technique, section, and the checks below index them
    // that way. The first three start with an option of empty value, which is the selected one
    // while nothing is chosen.
    auto bar = training::filters::zeduva_filters(*localizer, "/dashboard/zeduvas", {}, &filters);
    ASSERT_EQ(bar.selects.size(), 4u);
    EXPECT_EQ(values(bar.selects[0]), (Values{"*", "de_mirage", "de_vertigo"}));
    EXPECT_EQ(bar.selects[0].options[2].label, "Vertigo");
    EXPECT_EQ(values(bar.selects[1]), (Values{"*", "smoke", "flash"}));
    EXPECT_EQ(values(bar.selects[2]), (Values{"*", "Jump"}));
    EXPECT_EQ(bar.selects[3].name, "section");
    EXPECT_EQ(values(bar.selects[3]), (Values{"published*", "official", "community", "mine", "team"}));
    EXPECT_EQ(bar.clear_href, std::nullopt);
    EXPECT_FALSE(bar.unavailable);

    // A map without zeduvas is offered once when chosen, an unlisted one last; an unlisted grenade gets no option.
    auto nuke = training::filters::zeduva_filters(*localizer, "/z", {.map = "de_nuke", .grenade = "decoy"}, &filters);
    // A chosen map that the service lists keeps its place in the service's order, so de_nuke
    // stands between the other two and not at the end.
    EXPECT_EQ(values(nuke.selects[0]), (Values{"", "de_mirage", "de_nuke*", "de_vertigo"}));
    // With "decoy" chosen but not listed, no option is marked as selected, not even the empty one.
    EXPECT_EQ(values(nuke.selects[1]), (Values{"", "smoke", "flash"}));
    EXPECT_EQ(nuke.clear_href, "/z");
    auto unlisted = training::filters::zeduva_filters(*localizer, "/z", {.map = "de_train"}, &filters);
    EXPECT_EQ(values(unlisted.selects[0]), (Values{"", "de_mirage", "de_vertigo", "de_train*"}));

    // The source alone sets the clear link, unless it is the default.
    EXPECT_EQ(training::filters::zeduva_filters(*localizer, "/z", {.section = ListSection::official}, &filters)
                  .clear_href,
              "/z");
    EXPECT_EQ(training::filters::zeduva_filters(*localizer, "/z", {.page = 4, .section = ListSection::published},
                                                &filters)
                  .clear_href,
              std::nullopt);

    // Without the service's filters only the source row; a page of one section has none.
    auto missing = training::filters::zeduva_filters(*localizer, "/z", {}, nullptr);
    // The map, grenade and technique rows need the service's lists, but the sections are known
    // without them. The size is asserted so that a bar with missing or extra rows stops the test.
    ASSERT_EQ(missing.selects.size(), 1u);
    EXPECT_TRUE(missing.unavailable);
    auto community = training::filters::zeduva_filters(*localizer, "/c", {.community = true}, nullptr);
    EXPECT_TRUE(community.selects.empty());

    // The section row is gone, which leaves three. The team travels in a hidden field when the
    // form is sent, and the clear link keeps it as well: clearing drops the search "mid" but stays
    // in the same team's library.
    ZeduvasQuery scoped{.q = "mid", .community = true, .team = team, .link_team = team,
                        .section = ListSection::team};
    auto team_bar = training::filters::zeduva_filters(*localizer, "/dashboard/team/zeduvas", scoped, &filters);
    EXPECT_EQ(team_bar.selects.size(), 3u);
    ASSERT_EQ(team_bar.hidden.size(), 1u);
    EXPECT_EQ(team_bar.hidden[0].value, team.to_string());
    EXPECT_EQ(team_bar.clear_href, "/dashboard/team/zeduvas?team=" + team.to_string());
}

TEST(SearchQueryRead, EmptyValuesCountAndTheLinks)
{
    namespace search = routes::training::search;
    using routes::training::SearchGroup;
    using routes::training::SearchQuery;
    struct Case {
        const char* name;
        std::optional<std::string> query;
        SearchQuery expected;
    };
    // The last value of a key decides, even when it is empty or unknown: "q=smoke&q=" ends with no
    // search, and "sort=voted&sort=" with the default order. This differs from the map key of the
    // zeduva lists, where a rejected value leaves the earlier one standing. Plus signs decode to
    // spaces, so "+++" is a blank search.
    const Case cases[] = {
        {"none", std::nullopt, {}},
        {"blank", "q=+++", {}},
        {"emptyclears", "q=smoke&q=", {}},
        {"cutat80", "q=" + repeat("x", 100), {.q = repeat("x", 80)}},
        {"group", "q=a&group=arenas&page=3", {.q = "a", .page = 3, .group = SearchGroup::arenas}},
        {"unknowngroup", "group=zeduvas&group=maps", {}},
        {"pagezero", "page=0", {}},
        {"pageletters", "page=abc", {}},
        {"pagenegative", "page=-3", {}},
        {"voted", "sort=voted", {.voted = true}},
        {"latersortclears", "sort=voted&sort=", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(search::read_query(c.query), c.expected);
    }
    // The query holds a group and a page of its own, but search_url takes both from its arguments.
    // The first link below therefore has neither, and only the text and the sort order carry over.
    SearchQuery query{.q = "smoke & fire", .page = 3, .voted = true, .group = SearchGroup::arenas};
    EXPECT_EQ(search::search_url(query, std::nullopt, 1), "/dashboard/search?q=smoke+%26+fire&sort=voted");
    EXPECT_EQ(search::search_url(query, SearchGroup::zeduvas, 2),
              "/dashboard/search?q=smoke+%26+fire&group=zeduvas&page=2&sort=voted");
    // The search key is written even when empty, unlike the zeduva lists, which leave out a filter
    // that is not set.
    EXPECT_EQ(search::search_url({}, std::nullopt, 1), "/dashboard/search?q=");
}

} // namespace
