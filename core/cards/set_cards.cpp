#include "core/cards/set_cards.h"

#include "core/cards/map_label.h"

#include <algorithm>

std::string training::sets::maps_text(std::span<const std::string> maps, std::span<const contract::MapFilter> filters)
{
    constexpr std::size_t shown = 3;
    std::string text;
    for (std::size_t i = 0; i < std::min(maps.size(), shown); ++i) {
        if (i != 0)
            text += ", ";
        text += map_label(filters, maps[i]);
    }
    if (maps.size() > shown)
        text += " +" + std::to_string(maps.size() - shown);
    return text;
}

training::sets::SetCard training::sets::set_card(const contract::SetSummary& set, const i18n::Localizer& localizer,
                                                 std::span<const contract::MapFilter> filters)
{
    SetCard card;
    card.id = set.id.to_string();
    card.href = "/dashboard/sets/" + card.id;
    card.title = set.name;
    card.maps = maps_text(set.maps, filters);
    card.arenas = i18n::localizer::text_with_numbers(localizer, "set-arenas",
                                                     {{"count", static_cast<double>(set.arena_count)}});
    return card;
}

std::vector<training::sets::SetCard> training::sets::set_cards(std::span<const contract::SetSummary> sets,
                                                               std::size_t limit, const i18n::Localizer& localizer,
                                                               std::span<const contract::MapFilter> filters)
{
    std::vector<SetCard> cards;
    for (const auto& set : sets.first(std::min(sets.size(), limit)))
        cards.push_back(set_card(set, localizer, filters));
    return cards;
}
