/*
 * Turns the training filters the service offers and the page's parsed query into rows of options
 * with the current choice marked. The helpers in the unnamed namespace build single rows, and the
 * public builders put them together in display order. Rows that need the service's data are left
 * out when the filters pointer is null, while the order and section rows come from fixed choices
 * and remain. `arena_filters` starts from the result of `list_filters` and edits it, so a change
 * to the sets bar also reaches the arena bar. The clear link has to be settled before
 * `with_hidden` runs, because that function extends the link it finds.
 */
#include "core/training/filter_bar.h"

#include "core/cards/map_label.h"

#include "base/percent_encoding.h"
#include "base/white_space.h"

#include <algorithm>
#include <array>

namespace {

using contract::ListSection;
using contract::SetSort;
using training::filters::FilterGroup;
using training::filters::FilterOption;

std::string text(const i18n::Localizer& localizer, std::string_view id)
{
    return i18n::localizer::text(localizer, id);
}

// Decides whether a map is worth offering for a section. The filters carry counts for official and
// community sets alone, so the other sections fall back to the sum. With 3 official and 0
// community sets the result is 3 for official, 0 for community and 3 for mine.
std::uint64_t sets_in(const contract::MapFilter& map, ListSection section)
{
    // The cases are listed without a default, so that a compiler warning can point here when a
    // section is added.
    switch (section) {
    case ListSection::official:
        return map.official_sets;
    case ListSection::community:
        return map.community_sets;
    case ListSection::mine:
    case ListSection::published:
    case ListSection::saved:
    case ListSection::team:
        break;
    }
    // The first count is widened before the addition, so the sum is made in 64 bits and cannot
    // wrap in a narrower type.
    return std::uint64_t{map.official_sets} + map.community_sets;
}

// The map row: "all maps", the service's maps that `offered` keeps, and the chosen map when the service does not
// list it at all.
enum class UnlistedMap { offer, leave_out };

// The map row: "all maps", the service's maps that `offered` keeps, and the chosen map when the service does not
// list it at all.
template <typename Offered>
FilterGroup map_row(const i18n::Localizer& localizer, const contract::TrainingFilters& filters,
                    const std::string& chosen, Offered offered, UnlistedMap unlisted = UnlistedMap::offer)
{
    std::vector<training::filters::MapChoice> maps;
    // Tells "not in the service's list" apart from "listed but rejected by `offered`". A chosen
    // map of the second kind is kept by the loop itself and must not be added again below.
    bool listed = false;
    for (const auto& map : filters.maps) {
        listed = listed || map.id == chosen;
        // The row shows the service's label trimmed; elsewhere a label is shown as it is stored.
        if (map.id == chosen || offered(map))
            maps.push_back({map.id, std::string(base::trim_white_space(training::map_label(filters.maps, map.id)))});
    }
    // An unlisted choice gets a label made from its id. With `leave_out` it gets no option, and
    // since "all maps" is marked for an empty choice alone, the row then has nothing selected.
    if (!chosen.empty() && !listed && unlisted == UnlistedMap::offer)
        maps.push_back({chosen, training::map_label_from_id(chosen)});
    FilterOption all{"", text(localizer, "filters-map-all"), chosen.empty()};
    return {text(localizer, "filters-map"), training::filters::map_options(std::move(all), maps, chosen), "map"};
}

// One chip per service entry, then one per chosen value the service does not list.
FilterGroup chip_row(std::string label, std::string name, const std::vector<contract::DictionaryLabel>& offered,
                     const std::vector<std::string>& chosen)
{
    // Offered a and b with chosen b and z gives a off, b on and z on, with z labelled by its own
    // value. Keeping z lets the user see and remove it. With nothing offered and nothing chosen
    // the row has no options, which `list_filters` uses to drop it.
    FilterGroup row{std::move(label), {}, std::move(name)};
    auto is_chosen = [&](const std::string& value) {
        return std::find(chosen.begin(), chosen.end(), value) != chosen.end();
    };
    for (const auto& entry : offered)
        row.options.push_back({entry.key, entry.label, is_chosen(entry.key)});
    for (const auto& value : chosen) {
        bool listed = std::any_of(offered.begin(), offered.end(), [&](const auto& e) { return e.key == value; });
        if (!listed)
            row.options.push_back({value, value, true});
    }
    return row;
}

// The span points into the caller's initializer list, which lives until the call's full expression
// ends. That is long enough because the options copy their words into strings. If `selected` is
// not among the choices, no option is marked.
template <typename Sort>
FilterGroup sort_row(const i18n::Localizer& localizer, std::initializer_list<Sort> choices, Sort selected)
{
    return {text(localizer, "filters-sort"),
            training::filters::options_from_values(std::span<const Sort>(choices.begin(), choices.size()),
                                                   "filters-sort-", std::optional<Sort>(selected), localizer),
            "sort"};
}

// The order is resolved for the section first, so the row marks an order even when the query names
// none. Recommended is a choice of the official section alone; resolved for another section, it
// would leave the row without a mark.
FilterGroup set_sort_row(const i18n::Localizer& localizer, std::optional<SetSort> sort, ListSection section)
{
    SetSort selected = routes::training::effective_set_sort(sort, section);
    if (section == ListSection::official)
        return sort_row(localizer, {SetSort::recommended, SetSort::voted, SetSort::popular, SetSort::newest,
                                    SetSort::name}, selected);
    return sort_row(localizer, {SetSort::popular, SetSort::voted, SetSort::newest, SetSort::name}, selected);
}

} // namespace

// Selection compares `key`, not `value`, so an option may send an empty value and still be found
// by a word. In the arena section row, current "published" marks the option whose value is empty.
std::vector<training::filters::FilterOption> training::filters::options_from_choices(
    std::span<const Choice> choices, std::string_view current, const i18n::Localizer& localizer)
{
    std::vector<FilterOption> options;
    for (const auto& choice : choices)
        options.push_back({std::string(choice.value), text(localizer, choice.label_id), choice.key == current});
    return options;
}

// The leading option's `selected` flag is taken as given, so the caller must set it in agreement
// with `current`. Here it is moved in, while the maps are copied.
std::vector<training::filters::FilterOption> training::filters::map_options(std::optional<FilterOption> leading,
                                                                            std::span<const MapChoice> maps,
                                                                            std::string_view current)
{
    std::vector<FilterOption> options;
    if (leading)
        options.push_back(std::move(*leading));
    for (const auto& map : maps)
        options.push_back({map.id, map.label, map.id == current});
    return options;
}

std::size_t training::filters::count_selected(const FilterBar& bar)
{
    std::size_t count = 0;
    for (const auto& group : bar.chips)
        count += static_cast<std::size_t>(
            std::count_if(group.options.begin(), group.options.end(), [](const auto& o) { return o.selected; }));
    return count;
}

// Call this after the clear link has been set, as a link assigned later would lack the pair. The
// field is added to the form even when there is no link.
void training::filters::with_hidden(FilterBar& bar, std::string name, std::string value)
{
    // The separator depends on whether the link already has a query: for team=7, "/a" becomes
    // "/a?team=7" and "/a?x=1" becomes "/a?x=1&team=7".
    if (bar.clear_href) {
        bar.clear_href->push_back(bar.clear_href->find('?') == std::string::npos ? '?' : '&');
        *bar.clear_href += base::form_urlencode_pairs({{name, value}});
    }
    // The moves come last because the link above still reads both strings.
    bar.hidden.push_back({std::move(name), std::move(value)});
}

training::filters::FilterBar training::filters::list_filters(const i18n::Localizer& localizer, std::string action,
                                                             const routes::training::SetListQuery& query,
                                                             const contract::TrainingFilters* filters,
                                                             ListSection section)
{
    FilterBar bar;
    if (filters) {
        bar.selects.push_back(map_row(localizer, *filters, query.map,
                                      [&](const contract::MapFilter& map) { return sets_in(map, section) > 0; }));
        auto categories = chip_row(text(localizer, "filters-category"), "category", filters->categories,
                                   query.categories);
        // A category row without options would show as a bare heading behind the toggle, so it is
        // not added; the same goes for tags.
        if (!categories.options.empty())
            bar.chips.push_back(std::move(categories));
        auto tags = chip_row(text(localizer, "filters-tag"), "tag", filters->tags, query.tags);
        if (!tags.options.empty())
            bar.chips.push_back(std::move(tags));
    }
    // Stands outside the filters block because its choices are fixed, which leaves a usable order
    // row when the service's filters are missing.
    bar.selects.push_back(set_sort_row(localizer, query.sort, section));
    // The link is the bare action, which drops the query's choices. It is copied here because the
    // next statement moves `action` away.
    if (query.filtered())
        bar.clear_href = action;
    bar.action = std::move(action);
    bar.query = query.q;
    bar.unavailable = filters == nullptr;
    return bar;
}

training::filters::FilterBar training::filters::arena_filters(const i18n::Localizer& localizer, std::string action,
                                                              const routes::training::ArenaListQuery& query,
                                                              const contract::TrainingFilters* filters)
{
    // `action` is copied into the call, not moved, since the clear link may need it at the end.
    FilterBar bar = list_filters(localizer, action, query.list, filters, ListSection::community);
    // Finds the sets order row by its query key, since its position depends on whether the map row
    // is there. Left in, it would send "sort" a second time beside the arena order row.
    std::erase_if(bar.selects, [](const FilterGroup& group) { return group.name == "sort"; });
    if (!query.fixed_section) {
        // "published" has an empty value because a query without a section is read as published
        // just below, so the default needs no word in the link.
        static constexpr Choice choices[] = {{"", "arenas-section-all", "published"},
                                             {"official", "arenas-section-official", "official"},
                                             {"community", "arenas-section-community", "community"}};
        std::string_view current = contract::to_text(query.section.value_or(ListSection::published));
        bar.selects.insert(bar.selects.begin(), FilterGroup{text(localizer, "arenas-section"),
                                                            options_from_choices(choices, current, localizer),
                                                            "section"});
    }
    using contract::ArenaSort;
    // Without an order in the query, a team's arenas are sorted by name and those of other
    // sections by votes.
    ArenaSort selected = query.arena_sort.value_or(
        routes::training::effective_arena_section(query) == ListSection::team ? ArenaSort::name : ArenaSort::voted);
    bar.selects.push_back(
        sort_row(localizer, {ArenaSort::voted, ArenaSort::name, ArenaSort::newest, ArenaSort::updated}, selected));
    // `list_filters` judged the list part of the query alone. Here a section in the query counts
    // as a filter too, so the link is decided anew: section=official with nothing else set still
    // gives one.
    bar.clear_href.reset();
    if (query.list.filtered() || query.section)
        bar.clear_href = std::move(action);
    return bar;
}

training::filters::FilterBar training::filters::zeduva_filters(const i18n::Localizer& localizer, std::string action,
                                                               const routes::training::ZeduvasQuery& query,
                                                               const contract::TrainingFilters* filters)
{
    FilterBar bar;
    // Shared by the grenade and throw rows. When the chosen value is not among the entries,
    // neither it nor the "all" option is marked.
    auto dictionary_row = [&](std::string_view label_id, std::string_view all_id, std::string name,
                              const std::vector<contract::DictionaryLabel>& entries, const std::string& chosen) {
        // Unlike the map row, a chosen value the service does not list gets no option of its own.
        FilterGroup row{text(localizer, label_id), {}, std::move(name)};
        row.options.push_back({"", text(localizer, all_id), chosen.empty()});
        for (const auto& entry : entries)
            row.options.push_back({entry.key, entry.label, entry.key == chosen});
        return row;
    };
    if (filters) {
        bar.selects.push_back(map_row(localizer, *filters, query.map,
                                      [](const contract::MapFilter& map) { return map.zeduvas > 0; }));
        bar.selects.push_back(dictionary_row("zeduvas-grenade", "zeduvas-grenade-all", "grenade", filters->grenades,
                                             query.grenade));
        bar.selects.push_back(dictionary_row("zeduvas-throw", "zeduvas-throw-all", "technique",
                                             filters->techniques, query.technique));
    }
    if (!query.community) {
        static constexpr ListSection sources[] = {ListSection::published, ListSection::official,
                                                  ListSection::community, ListSection::mine, ListSection::team};
        bar.selects.push_back({text(localizer, "zeduvas-from"),
                               options_from_values(std::span<const ListSection>(sources), "zeduvas-from-",
                                                   std::optional<ListSection>(query.section), localizer),
                               "section"});
    }
    // Published is the default source and does not count as a filter. On a community page the
    // section is ignored, as there is no source row to change it with.
    bool source_chosen = !query.community && query.section != ListSection::published;
    if (query.filtered() || source_chosen)
        bar.clear_href = action;
    bar.action = std::move(action);
    bar.query = query.q;
    bar.unavailable = filters == nullptr;
    // Runs after the clear link is decided, so clearing the filters keeps the team the page is
    // linked to.
    if (query.link_team)
        with_hidden(bar, "team", query.link_team->to_string());
    return bar;
}

std::vector<training::filters::FilterGroup> training::filters::find_filters(
    const routes::training::BuilderFindQuery& query, const i18n::Localizer& localizer,
    const contract::TrainingFilters* filters)
{
    std::vector<FilterGroup> rows;
    if (filters) {
        // Every map the service lists is accepted here, whatever its counts; a chosen map it does
        // not list is left out.
        rows.push_back(map_row(localizer, *filters, query.map, [](const contract::MapFilter&) { return true; },
                               UnlistedMap::leave_out));
        FilterGroup categories{text(localizer, "filters-category"), {}, "category"};
        categories.options.push_back({"", text(localizer, "builder-category-all"), query.category.empty()});
        for (const auto& entry : filters->categories)
            categories.options.push_back({entry.key, entry.label, entry.key == query.category});
        rows.push_back(std::move(categories));
    }
    // The last place holds the team's library or the player's own content, never both, which is
    // why the array is built per call and not static.
    const ListSection sections[] = {ListSection::published, ListSection::official, ListSection::community,
                                    query.has_team ? ListSection::team : ListSection::mine};
    rows.push_back({text(localizer, "builder-find-section"),
                    options_from_values(std::span<const ListSection>(sections), "builder-section-",
                                        std::optional<ListSection>(query.section), localizer),
                    "section"});
    // The order is a plain flag, so exactly one option is marked, and an empty value stands for
    // sorting by name.
    rows.push_back({text(localizer, "filters-sort"),
                    {{"", text(localizer, "filters-sort-name"), !query.voted},
                     {"voted", text(localizer, "filters-sort-voted"), query.voted}},
                    "sort"});
    return rows;
}
