#pragma once
// An arena as the training pages show it (in the arena lists, a set's arena list and at the head of the arena's own
// page), a zeduva row of the arena page, and which of the player's sets an arena's add-to-set menu offers. The
// builders are pure: they only look labels up in what they are given.
#include "core/cards/poster_slot.h"
#include "core/page/page_frame.h"
#include "core/training/cards.h"
#include "core/training/page_loads.h"

#include "contract/arena_list.h"
#include "contract/training_filters.h"
#include "contract/zeduva_list.h"

#include "base/uuid.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace training::cards {

struct ArenaCard {
    std::optional<std::uint64_t> position; // set by a page that numbers its rows
    std::string id;                        // the arena's id as the service gives it
    std::string name;
    std::string map; // the map's label
    std::string add_to_set_path; // link prefix + "/dashboard/arenas/<encoded id>/add-to-set"
    std::string report_path;     // link prefix + "/dashboard/arenas/<encoded id>/report"
    std::string arena_path;      // link prefix + "/dashboard/arenas/<encoded id>"
    VoteBox votes;
    std::optional<std::string> category;
    std::optional<std::string> team_badge; // a team's arena: the team's name, else "team-title"
    std::optional<std::string> added_by;   // a team's arena: who added it, when known
    std::optional<showcase::PosterSlot> poster;
    std::optional<std::string_view> state; // "set-arena-not-played", "set-arena-not-cleared" or "set-arena-cleared"
    std::uint32_t revision = 0;
    bool cleared = false;
    bool own = false;
    bool editable = false; // own, or the service lets the player change it
    bool team_arena = false;
    base::Uuid team;
    bool published = false;
};

// The card of one arena; `runs` is none when the page did not get the player's runs (no progress shown then).
ArenaCard arena_card(const web::page::PageFrame& frame, const contract::ArenaSummary& arena,
                     const contract::TrainingFilters* filters, const routes::training::sets::RunsByArena* runs,
                     std::string_view player);

// The sets an arena's add-to-set menu offers, in list order: a team's arena only the sets of its team; a published
// arena every set; any other arena only the sets of no team.
std::vector<routes::training::sets::SetChoice> offered_sets(const ArenaCard& card,
                                                            std::span<const routes::training::sets::SetChoice> sets);

// The name of the choices an arena row's add-to-set menu offers, the same for every row that offers the same sets:
// "team-<team id>" for a team's arena, "published" for a published arena, "unteamed" for any other.
std::string choice_list_key(const ArenaCard& card);

// The choices of one name, written once on a page of arena rows; each row's menu takes them from there when it
// opens, since a page of rows would otherwise hold every one of the player's sets once per row.
struct ChoiceList {
    std::string key;
    std::vector<routes::training::sets::SetChoice> choices;
};

// One list for each name the cards' menus use, in the order of the first card that uses it.
std::vector<ChoiceList> choice_lists(std::span<const ArenaCard> cards,
                                     std::span<const routes::training::sets::SetChoice> sets);

// One zeduva of an arena's page.
struct ZeduvaRow {
    std::string arena;  // the arena's id
    std::string zeduva; // the zeduva's id; may be empty
    std::string title;  // its name when not blank, else the arena's name
    std::string grenade;   // the grenade's label
    std::string technique; // the technique's label
    std::string arena_name;
    std::string map;
    std::optional<std::string> owner; // absent for an official zeduva
    std::string href; // "/dashboard/zeduvas/<arena>/<zeduva>", each segment encoded, without the link prefix
    std::optional<showcase::PosterSlot> poster;
    bool official = false;
    bool current = false; // the zeduva the page's query chose
};

ZeduvaRow zeduva_row(const contract::ZeduvaSummary& zeduva, const contract::TrainingFilters* filters);

} // namespace training::cards
