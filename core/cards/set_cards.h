#pragma once
// The cards of training sets in the pages' set lists: what a row shows of one set.
#include "core/cards/poster_slot.h"

#include "i18n/localizer.h"

#include "contract/set_list.h"
#include "contract/training_filters.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace training::sets {

// The tally a card shows; a team's or private set shows none.
struct SetVotes {
    std::uint32_t up = 0;
    std::uint32_t down = 0;
    bool hidden = false;
};

struct SetCard {
    std::string id;     // the set's id in its hyphenated lower-case form
    std::string href;   // "/dashboard/sets/<id>"
    std::string title;  // the set's name
    std::string maps;   // maps_text of the set's maps; empty without maps
    std::string arenas; // "set-arenas" with the number of its arenas
    std::optional<showcase::PosterSlot> poster; // filled by the posters step, when the showcase draws them
    std::string save_path;   // href + "/save"
    std::string unsave_path; // href + "/unsave"
    std::string edit_path;   // "/dashboard/my-sets/<id>"
    std::vector<std::string> categories; // labels of the first three categories
    std::string saves;                   // "set-saves" with the number of saves
    SetVotes votes;
    std::optional<std::string> description; // when not blank
    std::uint64_t description_left_out = 0; // its characters past those shown, said below it
    std::optional<std::string> art;         // the picture of the set's only map, once the art step found one
    std::optional<std::string> author;      // the owner's name, for a set of no team that is not official
    std::optional<std::string> added_by;    // for a team's set: who added it
    std::optional<std::string> team_label;  // for a team's set: the team's name, else "team-title"
    std::optional<std::string> map;          // the set's only map, read by the art step
    std::optional<std::string> poster_arena; // the set's first arena, whose poster stands for the set
    bool official = false;
    bool saved = false;
    bool yours = false;     // the signed-in player owns the set
    bool can_edit = false;  // yours, or the service lets the player change it
    bool show_team = true;  // a team's own library clears it
    bool is_private = false; // a set of no team that is not published
    bool changes_required = false;
};

// The labels of the first three maps joined by ", ", then " +" and the number of the others when there are more
// than three ("Mirage, Dust II, Nuke +2"); empty without maps. Labels come from the filters' maps, else the ids.
std::string maps_text(std::span<const std::string> maps, std::span<const contract::MapFilter> filters);

// The label of the filters' category with that key, else the key itself.
std::string category_label(std::span<const contract::DictionaryLabel> categories, std::string_view key);

// The card of one set, without art and poster; `player` is the signed-in player's id (marks the player's sets).
SetCard set_card(const contract::SetSummary& set, const i18n::Localizer& localizer,
                 std::span<const contract::MapFilter> filters = {}, std::string_view player = {},
                 std::span<const contract::DictionaryLabel> categories = {});

// The cards of the first sets, at most `limit`, in list order.
std::vector<SetCard> set_cards(std::span<const contract::SetSummary> sets, std::size_t limit,
                               const i18n::Localizer& localizer, std::span<const contract::MapFilter> filters = {},
                               std::string_view player = {},
                               std::span<const contract::DictionaryLabel> categories = {});

} // namespace training::sets
