#pragma once
// The cards of training sets in the pages' set lists: what a row shows of one set.
#include "core/cards/poster_slot.h"

#include "i18n/localizer.h"

#include "contract/set_list.h"
#include "contract/training_filters.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace training::sets {

struct SetCard {
    std::string id;     // the set's id in its hyphenated lower-case form
    std::string href;   // "/dashboard/sets/<id>"
    std::string title;  // the set's name
    std::string maps;   // maps_text of the set's maps; empty without maps
    std::string arenas; // "set-arenas" with the number of its arenas
    std::optional<showcase::PosterSlot> poster; // filled by the posters step, when the showcase draws them
};

// The labels of the first three maps joined by ", ", then " +" and the number of the others when there are more
// than three ("Mirage, Dust II, Nuke +2"); empty without maps. Labels come from the filters' maps, else the ids.
std::string maps_text(std::span<const std::string> maps, std::span<const contract::MapFilter> filters);

// The card of one set, without a poster.
SetCard set_card(const contract::SetSummary& set, const i18n::Localizer& localizer,
                 std::span<const contract::MapFilter> filters = {});

// The cards of the first sets, at most `limit`, in list order.
std::vector<SetCard> set_cards(std::span<const contract::SetSummary> sets, std::size_t limit,
                               const i18n::Localizer& localizer, std::span<const contract::MapFilter> filters = {});

} // namespace training::sets
