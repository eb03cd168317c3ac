/*
 * Builds list cards from set summaries: set_cards walks the first summaries and set_card fills one
 * card from each, taking map names through maps_text and category names through category_label.
 * The localizer supplies the texts with numbers. A card copies what it shows, so it does not
 * follow later changes to the summary.
 */
#include "core/cards/set_cards.h"

#include "core/cards/map_label.h"

#include "base/white_space.h"

#include <algorithm>

std::string training::sets::maps_text(std::span<const std::string> maps, std::span<const contract::MapFilter> filters)
{
    std::vector<std::string> labels;
    for (const auto& map : maps)
        labels.push_back(map_label(filters, map));
    return join_map_labels(labels);
}

std::string training::sets::category_label(std::span<const contract::DictionaryLabel> categories,
                                           std::string_view key)
{
    for (const auto& category : categories) {
        if (category.key == key)
            return category.label;
    }
    return std::string(key);
}

training::sets::SetCard training::sets::set_card(const contract::SetSummary& set, const i18n::Localizer& localizer,
                                                 std::span<const contract::MapFilter> filters,
                                                 std::string_view player,
                                                 std::span<const contract::DictionaryLabel> categories)
{
    constexpr std::size_t shown_categories = 3;
    SetCard card;
    card.id = set.id.to_string();
    // The id is set first because the paths below are built from it and from href.
    card.href = "/dashboard/sets/" + card.id;
    card.title = set.name;
    card.maps = maps_text(set.maps, filters);
    card.arenas = i18n::localizer::text_with_numbers(localizer, "set-arenas",
                                                     {{"count", static_cast<double>(set.arena_count)}});
    card.save_path = card.href + "/save";
    card.unsave_path = card.href + "/unsave";
    card.edit_path = "/dashboard/my-sets/" + card.id;
    for (std::size_t i = 0; i < std::min(set.categories.size(), shown_categories); ++i)
        card.categories.push_back(category_label(categories, set.categories[i]));
    card.saves = i18n::localizer::text_with_numbers(localizer, "set-saves", {{"count", static_cast<double>(set.saves)}});
    bool published = set.visibility == contract::Visibility::published;
    // The counts are copied even when hidden; only the flag differs. A published set of no team
    // with 5 up and 1 down gives {5, 1, false}, the same set in a team {5, 1, true}.
    card.votes = {set.votes_up, set.votes_down, set.team.has_value() || !published};
    if (set.description && !base::is_blank(set.description->text)) {
        card.description = set.description->text;
        card.description_left_out = set.description->characters_left_out;
    }
    // The team decides first: an official set with a team still gets added_by and team_label,
    // while an official set without one gets no name at all.
    if (set.team) {
        card.added_by = set.author_name;
        bool named = set.team->name && !base::is_blank(*set.team->name);
        card.team_label = named ? *set.team->name : i18n::localizer::text(localizer, "team-title");
    } else if (!set.official) {
        card.author = set.owner_name;
    }
    // With no map or several the field stays unset, so the art step has no map to read.
    if (set.maps.size() == 1)
        card.map = set.maps.front();
    if (!set.arena_ids.empty())
        card.poster_arena = set.arena_ids.front();
    card.official = set.official;
    card.saved = set.saved;
    // Without the empty check, an empty player, which is the default, would own a set whose owner
    // is empty.
    card.yours = !player.empty() && set.owner == player;
    card.can_edit = card.yours || set.may_change;
    // A team's unpublished set is not marked private, although its votes are hidden above.
    card.is_private = !set.team && !published;
    card.changes_required = set.changes_required;
    return card;
}

std::vector<training::sets::SetCard> training::sets::set_cards(std::span<const contract::SetSummary> sets,
                                                               std::size_t limit, const i18n::Localizer& localizer,
                                                               std::span<const contract::MapFilter> filters,
                                                               std::string_view player,
                                                               std::span<const contract::DictionaryLabel> categories)
{
    std::vector<SetCard> cards;
    // span::first requires a count no larger than the span, hence the smaller of the two: a limit
    // of 10 over 4 sets gives 4 cards.
    for (const auto& set : sets.first(std::min(sets.size(), limit)))
        cards.push_back(set_card(set, localizer, filters, player, categories));
    return cards;
}
