#pragma once
// The filter bar above the training lists: the search field, the rows of choices (map, section, order) shown as
// selects, the rows behind the "more filters" toggle (categories, tags) shown as chips, hidden fields and the
// clear link. The builders turn the training filters the web service offers and the page's query into the bar;
// the bar's template interprets nothing.
#include "core/training/list_query.h"

#include "i18n/localizer.h"

#include "contract/list_query.h"
#include "contract/training_filters.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace training::filters {

struct FilterOption {
    std::string value; // empty for the choice that stands for every value
    std::string label;
    bool selected = false;
    friend bool operator==(const FilterOption&, const FilterOption&) = default;
};

struct FilterGroup {
    std::string label;
    std::vector<FilterOption> options;
    std::string name; // the query key the group sends: "map", "category", "tag", "section", "sort"
    friend bool operator==(const FilterGroup&, const FilterGroup&) = default;
};

struct HiddenField {
    std::string name;
    std::string value;
    friend bool operator==(const HiddenField&, const HiddenField&) = default;
};

struct FilterBar {
    std::string action; // the list page's own link
    std::string query;  // the search text
    std::vector<FilterGroup> selects;
    std::vector<FilterGroup> chips;
    std::vector<HiddenField> hidden;
    std::optional<std::string> clear_href; // present while a filter is set
    std::optional<std::string> count_text;
    bool unavailable = false; // the training filters could not be had: only the order row is offered
};

// One choice per (value, label id, key), in order: the value copied (it may be empty), the label id's text,
// selected when the key is the current one.
struct Choice {
    std::string_view value;
    std::string_view label_id;
    std::string_view key;
};
std::vector<FilterOption> options_from_choices(std::span<const Choice> choices, std::string_view current,
                                               const i18n::Localizer& localizer);

// One choice per value of a fixed set: the value's word, the text of `label_prefix` + word, selected when it is
// the current value (none selects nothing).
template <typename Value>
std::vector<FilterOption> options_from_values(std::span<const Value> values, std::string_view label_prefix,
                                              std::optional<Value> current, const i18n::Localizer& localizer)
{
    std::vector<FilterOption> options;
    for (Value value : values) {
        std::string word(contract::to_text(value));
        std::string id = std::string(label_prefix) + word;
        options.push_back({std::move(word), i18n::localizer::text(localizer, id), current == value});
    }
    return options;
}

// A map as a choice offers it: its id and its label.
struct MapChoice {
    std::string id;
    std::string label;
};

// The leading choice when there is one, then one choice per map, selected when its id is the current one (byte
// for byte).
std::vector<FilterOption> map_options(std::optional<FilterOption> leading, std::span<const MapChoice> maps,
                                      std::string_view current);

// The number of chosen chips over all chip groups; choices of the selects do not count.
std::size_t count_selected(const FilterBar& bar);

// Adds the hidden field and, when the bar has a clear link, the same pair to that link, so that clearing keeps it.
void with_hidden(FilterBar& bar, std::string name, std::string value);

// The bar of a sets list of the section: the map row (maps with sets in the section, and the chosen one), the
// order row (the section's choices), and the category and tag chips. Without filters only the order row.
FilterBar list_filters(const i18n::Localizer& localizer, std::string action,
                       const routes::training::SetListQuery& query, const contract::TrainingFilters* filters,
                       contract::ListSection section);

// The bar of an arena list: the sets bar of the community section without its order row, the section row first
// unless the page fixes the section, and the arena order row last.
FilterBar arena_filters(const i18n::Localizer& localizer, std::string action,
                        const routes::training::ArenaListQuery& query, const contract::TrainingFilters* filters);

// The bar of a zeduva list: map (maps with zeduvas, and the chosen one), grenade and throw rows (only with filters),
// then the source row unless the page shows one section only; the team carried as a hidden field and in the clear
// link. `action` is the page's link base (link prefix and the query's path).
FilterBar zeduva_filters(const i18n::Localizer& localizer, std::string action,
                         const routes::training::ZeduvasQuery& query, const contract::TrainingFilters* filters);

// The rows of the set builder's find panel: map and category (only with filters), section, order.
std::vector<FilterGroup> find_filters(const routes::training::BuilderFindQuery& query,
                                      const i18n::Localizer& localizer, const contract::TrainingFilters* filters);

} // namespace training::filters
