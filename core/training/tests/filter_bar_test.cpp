/*
 * Checks how the filter bars of the set list, the arena list and the builder's find panel are
 * built from a query and the service's filter data. Most tests start from service_filters(), build
 * a bar or its rows, find a group by position or with row(), and flatten it with values() into
 * short strings that show order and selection together. The filter data is passed as a pointer,
 * and null means that the service gave none. The last test covers the shared option makers
 * directly.
 */
#include "core/training/filter_bar.h"

#include "core/tests/languages.h"
#include "core/cards/map_label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using contract::ListSection;
using training::filters::FilterBar;
using training::filters::FilterGroup;
using Query = routes::training::SetListQuery;

contract::TrainingFilters service_filters()
{
    contract::TrainingFilters filters;
    // The numbers after the labels make the lists differ: Mirage has the first two above zero,
    // Nuke only the first, Train none. The official list therefore expects Mirage and Nuke, the
    // community list only Mirage, and Train appears there only when it is chosen.
    filters.maps = {{"de_mirage", "Mirage", 2, 3, 0}, {"de_nuke", " ", 3, 0, 0}, {"de_train", "Train", 0, 0, 0}};
    filters.categories = {{"aim", "Aim"}, {"utility", "Utility"}};
    filters.tags = {{"smokes", "Smokes"}};
    return filters;
}

// Finds a group by name, since some lists leave a row out and the positions shift. The pointer
// leads into the caller's vector and is valid only as long as that vector lives unchanged; a
// missing name gives null.
const FilterGroup* row(const std::vector<FilterGroup>& rows, std::string_view name)
{
    for (const auto& group : rows) {
        if (group.name == name)
            return &group;
    }
    return nullptr;
}

// "value" of each option, with "*" after the selected ones.
std::vector<std::string> values(const FilterGroup* group)
{
    std::vector<std::string> out;
    // Null gives an empty list, so the result of row() can be passed in directly and a missing row
    // fails the comparison instead of crashing the test.
    if (!group)
        return out;
    for (const auto& option : group->options)
        out.push_back(option.value + (option.selected ? "*" : ""));
    return out;
}

using Values = std::vector<std::string>;

TEST(ListFilters, MapAndSortRowsBySection)
{
    auto localizer = test::english_localizer();
    auto filters = service_filters();
    struct Case {
        const char* name;
        ListSection section;
        Query query;
        Values maps;
        Values sorts;
    };
    // An empty value is the option for all maps, and "*" alone means that it is selected. A chosen
    // map that the section does not list is added at the end, so the form keeps the choice:
    // de_train without sets, or de_vertigo, which the service does not know. The default order is
    // recommended for official, popular for community and name for mine; recommended is not
    // offered to community and falls back to popular.
    const Case cases[] = {
        {"official", ListSection::official, {}, {"*", "de_mirage", "de_nuke"},
         {"recommended*", "voted", "popular", "newest", "name"}},
        {"community", ListSection::community, {}, {"*", "de_mirage"}, {"popular*", "voted", "newest", "name"}},
        {"mine", ListSection::mine, {}, {"*", "de_mirage", "de_nuke"}, {"popular", "voted", "newest", "name*"}},
        {"chosenmapwithoutsets", ListSection::official, {.map = "de_train"}, {"", "de_mirage", "de_nuke", "de_train*"},
         {"recommended*", "voted", "popular", "newest", "name"}},
        {"unlistedmap", ListSection::community, {.map = "de_vertigo", .sort = contract::SetSort::recommended},
         {"", "de_mirage", "de_vertigo*"}, {"popular*", "voted", "newest", "name"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FilterBar bar = training::filters::list_filters(*localizer, "/dashboard/sets", c.query, &filters, c.section);
        ASSERT_EQ(bar.selects.size(), 2u);
        EXPECT_EQ(bar.selects[0].name, "map");
        EXPECT_EQ(values(&bar.selects[0]), c.maps);
        EXPECT_EQ(values(&bar.selects[1]), c.sorts);
        EXPECT_FALSE(bar.unavailable);
    }
}

TEST(ListFilters, AServiceMapLabelIsShownTrimmedOfEveryWhiteSpace)
{
    auto localizer = test::english_localizer();
    contract::TrainingFilters filters;
    // The first label has a no-break space in front and an ideographic space behind, which an
    // ASCII trim would leave. The second is white space only, so its label comes from the map id:
    // de_nuke gives Nuke.
    filters.maps = {{"de_mirage", "\u00a0Mirage \u3000", 2, 3, 0}, {"de_nuke", "\u2003\u00a0", 3, 0, 0}};
    FilterBar bar = training::filters::list_filters(*localizer, "/dashboard/sets", {}, &filters, ListSection::official);
    ASSERT_FALSE(bar.selects.empty());
    std::vector<std::string> labels;
    for (const auto& option : bar.selects[0].options)
        labels.push_back(option.label);
    EXPECT_EQ(labels, (Values{"All maps", "Mirage", "Nuke"}));
    // Elsewhere the label is shown as the service stored it.
    EXPECT_EQ(training::map_label(filters.maps, "de_mirage"), "\u00a0Mirage \u3000");
}

TEST(ListFilters, LabelsChipsAndClearLink)
{
    auto localizer = test::english_localizer();
    auto filters = service_filters();
    // The map and the category are both unknown to the service, while the tag is known, so one
    // query shows added options next to a plain selected one.
    Query query{.q = "retake", .map = "de_vertigo", .categories = {"old"}, .tags = {"smokes"}};
    FilterBar bar = training::filters::list_filters(*localizer, "/dashboard/community", query, &filters,
                                                    ListSection::community);
    const auto& maps = bar.selects[0];
    EXPECT_EQ(maps.label, "Map");
    EXPECT_EQ(maps.options.front().label, "All maps");
    EXPECT_EQ(maps.options.back().label, "Vertigo");
    EXPECT_EQ(bar.selects[1].options[1].label, i18n::localizer::text(*localizer, "filters-sort-voted"));
    EXPECT_EQ(values(row(bar.chips, "category")), (Values{"aim", "utility", "old*"}));
    // With no name from the service, the added category shows its raw value.
    EXPECT_EQ(row(bar.chips, "category")->options.back().label, "old");
    EXPECT_EQ(values(row(bar.chips, "tag")), (Values{"smokes*"}));
    // Two is the number of selected chips, old and smokes; adding the chosen map and the search
    // text would give four.
    EXPECT_EQ(training::filters::count_selected(bar), 2u);
    EXPECT_EQ(bar.query, "retake");
    // The link is the bare path of the list, which drops the search text and each filter at once.
    EXPECT_EQ(bar.clear_href, "/dashboard/community");

    // The order alone is no filter.
    auto sorted = training::filters::list_filters(*localizer, "/x", {.sort = contract::SetSort::name}, &filters,
                                                  ListSection::official);
    EXPECT_EQ(sorted.clear_href, std::nullopt);
}

TEST(ListFilters, WithoutServiceFiltersOnlyTheOrder)
{
    auto localizer = test::english_localizer();
    // The query still holds a map although no map row can be built. The clear link must therefore
    // stay, or the player could not get rid of a filter that the bar no longer shows.
    FilterBar bar = training::filters::list_filters(*localizer, "/dashboard/sets", {.map = "de_nuke"}, nullptr,
                                                    ListSection::official);
    ASSERT_EQ(bar.selects.size(), 1u);
    EXPECT_EQ(bar.selects[0].name, "sort");
    EXPECT_TRUE(bar.chips.empty());
    EXPECT_TRUE(bar.unavailable);
    EXPECT_EQ(bar.clear_href, "/dashboard/sets");
}

TEST(ListFilters, HiddenFieldJoinsTheClearLink)
{
    FilterBar bar;
    // Without a clear link there is nothing to extend and none is made up, but the hidden field is
    // still stored.
    training::filters::with_hidden(bar, "team", "t1");
    EXPECT_EQ(bar.clear_href, std::nullopt);
    bar.clear_href = "/dashboard/team/sets";
    training::filters::with_hidden(bar, "team", "t 2");
    // The value is encoded as a query, where a space becomes a plus: "t 2" gives t+2.
    EXPECT_EQ(bar.clear_href, "/dashboard/team/sets?team=t+2");
    // The second call adds a field instead of replacing the one of the same name.
    EXPECT_EQ(bar.hidden.size(), 2u);
}

TEST(ArenaFilters, SectionRowAndArenaOrder)
{
    auto localizer = test::english_localizer();
    auto filters = service_filters();
    using routes::training::ArenaListQuery;
    auto open = training::filters::arena_filters(*localizer, "/dashboard/arenas", {}, &filters);
    ASSERT_EQ(open.selects.size(), 3u);
    EXPECT_EQ(values(&open.selects[0]), (Values{"*", "official", "community"}));
    EXPECT_EQ(values(&open.selects[1]), (Values{"*", "de_mirage"}));
    EXPECT_EQ(values(&open.selects[2]), (Values{"voted*", "name", "newest", "updated"}));
    EXPECT_EQ(open.clear_href, std::nullopt);

    auto official = training::filters::arena_filters(*localizer, "/dashboard/arenas",
                                                     {.section = ListSection::official}, &filters);
    // Choosing a section takes the mark off the empty option, and, unlike the order, a section
    // counts as a filter, so a clear link appears.
    EXPECT_EQ(values(&official.selects[0]), (Values{"", "official*", "community"}));
    EXPECT_EQ(official.clear_href, "/dashboard/arenas");

    // A fixed section belongs to the page and not to the player, so its row is left out. It still
    // picks the default order: name for a team, voted for the community.
    auto team = training::filters::arena_filters(*localizer, "/dashboard/team/arenas",
                                                 {.fixed_section = ListSection::team}, &filters);
    EXPECT_EQ(row(team.selects, "section"), nullptr);
    EXPECT_EQ(values(row(team.selects, "sort")), (Values{"voted", "name*", "newest", "updated"}));
    auto community = training::filters::arena_filters(*localizer, "/dashboard/community/arenas",
                                                      {.fixed_section = ListSection::community}, nullptr);
    // The order row does not depend on the service's data and is there even with null filters.
    EXPECT_EQ(values(row(community.selects, "sort")), (Values{"voted*", "name", "newest", "updated"}));
}

TEST(FindFilters, RowsOfTheBuilderFindPanel)
{
    auto localizer = test::english_localizer();
    auto filters = service_filters();
    auto rows = training::filters::find_filters({.map = "de_vertigo", .category = "aim", .has_team = true},
                                                *localizer, &filters);
    ASSERT_EQ(rows.size(), 4u);
    // Every service map, none added for an unlisted choice.
    EXPECT_EQ(values(&rows[0]), (Values{"", "de_mirage", "de_nuke", "de_train"}));
    EXPECT_EQ(values(&rows[1]), (Values{"", "aim*", "utility"}));
    // The last choice depends on has_team: team with one, mine without, as the second call shows.
    EXPECT_EQ(values(&rows[2]), (Values{"published*", "official", "community", "team"}));
    EXPECT_EQ(values(&rows[3]), (Values{"*", "voted"}));
    auto mine = training::filters::find_filters({.voted = true}, *localizer, nullptr);
    // Null filters drop the map and category rows, so section and votes move up to positions 0 and
    // 1.
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(values(&mine[0]), (Values{"published*", "official", "community", "mine"}));
    EXPECT_EQ(values(&mine[1]), (Values{"", "voted*"}));
}

TEST(SelectOptions, MakersOfOneGroup)
{
    auto localizer = test::english_localizer();
    using training::filters::MapChoice;
    const contract::SetSort sorts[] = {contract::SetSort::voted, contract::SetSort::name};
    // The label id is the prefix plus the value, so voted reads filters-sort-voted. The current
    // value newest is not among the two offered, so nothing is selected and nothing is added.
    auto none = training::filters::options_from_values(std::span<const contract::SetSort>(sorts), "filters-sort-",
                                                       std::optional(contract::SetSort::newest), *localizer);
    FilterGroup group{"", none, "sort"};
    EXPECT_EQ(values(&group), (Values{"voted", "name"}));
    EXPECT_EQ(none[0].label, i18n::localizer::text(*localizer, "filters-sort-voted"));

    // The third member is compared with the current choice, while the first is the value the
    // option sends. That is how "published" can select an option whose value is empty.
    const training::filters::Choice choices[] = {{"", "arenas-section-all", "published"},
                                                 {"official", "arenas-section-official", "official"}};
    auto sections = training::filters::options_from_choices(choices, "published", *localizer);
    EXPECT_EQ(sections[0].value, "");
    EXPECT_TRUE(sections[0].selected);
    EXPECT_EQ(sections[0].label, i18n::localizer::text(*localizer, "arenas-section-all"));

    const MapChoice maps[] = {{"de_nuke", "Nuke"}, {"de_nuke", "Nuke again"}, {"De_Nuke", "Upper"}};
    // Without a label for all maps no leading option is made, so three maps give three options.
    // Repeated ids are kept and both are selected, and the comparison minds case: De_Nuke is not
    // de_nuke.
    auto single = training::filters::map_options(std::nullopt, maps, "de_nuke");
    ASSERT_EQ(single.size(), 3u);
    EXPECT_TRUE(single[0].selected && single[1].selected);
    EXPECT_FALSE(single[2].selected);
}

} // namespace
