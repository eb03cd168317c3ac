#pragma once
// The rows of the set builder page: the set's arenas in set order (with their move targets) and the arenas the
// find panel offers; and the (arena id, map) pairs that grouping by map and the map change count work on.
#include "core/training/cards.h"

#include "contract/arena_list.h"
#include "contract/training_filters.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace routes::training::builder {

struct SetItem {
    std::optional<std::uint64_t> up;   // index - 1; none for the first item
    std::optional<std::uint64_t> down; // index + 1; none for the last item
    std::string id;                    // the arena id as the set holds it
    std::string title;                 // the arena's name, the id itself when the arena is missing
    std::string map_label;             // empty for a missing arena
    std::optional<std::string> category_label;
    std::uint64_t index = 0;
    bool missing = false;     // no loaded arena has this id
    bool unpublished = false; // the service named it when it refused to publish the set
};

struct FoundArena {
    std::string id;
    std::string title;
    std::string map_label;
    std::optional<std::string> category_label;
    std::optional<std::string> owner_name; // none for an official arena
    ::training::cards::VoteBox votes;
    std::string href; // "/dashboard/arenas/" and the id as one path segment
    bool in_set = false;
};

using ArenaMaps = std::vector<std::pair<std::string, std::string>>;

// One item per id, in set order; an arena is the first loaded one with that id (byte for byte).
std::vector<SetItem> set_items(const std::vector<std::string>& ids, std::span<const contract::ArenaSummary> arenas,
                               const contract::TrainingFilters* filters, std::span<const std::string> unpublished);

// One row per arena offered, in order.
std::vector<FoundArena> found_arenas(std::span<const contract::ArenaSummary> arenas,
                                     const contract::TrainingFilters* filters, std::span<const std::string> set_ids);

// The id and the map of its first loaded arena, the empty map when none has that id; one pair per id in order.
ArenaMaps arena_maps(const std::vector<std::string>& ids, std::span<const contract::ArenaSummary> arenas);

// How often the map changes along the set, arenas without a map left out.
std::uint64_t map_changes(const ArenaMaps& pairs);

// Whether grouping by map would change the order.
bool can_group(const ArenaMaps& pairs);

} // namespace routes::training::builder
