/*
 * Joins a set's arena ids with the loaded arena summaries, in memory, to give the rows the builder
 * page draws. Items and offered rows take their map and category labels through the same helpers,
 * so an arena reads alike in both lists. The map pairs are built first and then serve both the
 * change count and the grouping check, which look at nothing else.
 */
#include "core/training/builder_rows.h"

#include "core/cards/map_label.h"
#include "core/cards/set_cards.h"
#include "core/training/builder_rules.h"
#include "core/training/list_rules.h"

#include "base/percent_encoding.h"

#include <algorithm>

namespace {

// The pointer leads into the caller's span and must not outlive it; null means no arena has the
// id. The search is linear, so building the items costs ids times arenas.
const contract::ArenaSummary* find_arena(std::span<const contract::ArenaSummary> arenas, std::string_view id)
{
    auto found = std::find_if(arenas.begin(), arenas.end(), [&](const auto& arena) { return arena.id == id; });
    return found == arenas.end() ? nullptr : &*found;
}

std::span<const contract::MapFilter> maps_of(const contract::TrainingFilters* filters)
{
    return filters ? std::span<const contract::MapFilter>(filters->maps) : std::span<const contract::MapFilter>();
}

std::optional<std::string> category_of(const contract::ArenaSummary& arena, const contract::TrainingFilters* filters)
{
    if (!arena.category)
        return std::nullopt;
    std::span<const contract::DictionaryLabel> categories;
    if (filters)
        categories = filters->categories;
    return training::sets::category_label(categories, *arena.category);
}

} // namespace

std::vector<routes::training::builder::SetItem> routes::training::builder::set_items(
    const std::vector<std::string>& ids, std::span<const contract::ArenaSummary> arenas,
    const contract::TrainingFilters* filters, std::span<const std::string> unpublished)
{
    std::vector<SetItem> items;
    items.reserve(ids.size());
    // The check for an empty list keeps 0 - 1 from wrapping to the largest value. With three ids
    // last is 2: item 0 gets down 1, item 1 gets up 0 and down 2, item 2 gets up 1.
    const std::uint64_t last = ids.empty() ? 0 : ids.size() - 1;
    for (std::uint64_t i = 0; i < ids.size(); ++i) {
        SetItem item;
        item.id = ids[i];
        item.index = i;
        if (i > 0)
            item.up = i - 1;
        if (i < last)
            item.down = i + 1;
        if (const auto* arena = find_arena(arenas, item.id)) {
            item.title = arena->name;
            item.map_label = ::training::map_label(maps_of(filters), arena->map);
            item.category_label = category_of(*arena, filters);
        } else {
            // A missing arena still takes a row, so index, up and down stay true positions in the
            // id list.
            item.title = item.id;
            item.missing = true;
        }
        item.unpublished = std::find(unpublished.begin(), unpublished.end(), item.id) != unpublished.end();
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<routes::training::builder::FoundArena> routes::training::builder::found_arenas(
    std::span<const contract::ArenaSummary> arenas, const contract::TrainingFilters* filters,
    std::span<const std::string> set_ids)
{
    std::vector<FoundArena> rows;
    rows.reserve(arenas.size());
    for (const auto& arena : arenas) {
        FoundArena row;
        row.id = arena.id;
        row.title = arena.name;
        row.map_label = ::training::map_label(maps_of(filters), arena.map);
        row.category_label = category_of(arena, filters);
        if (!arena.official)
            row.owner_name = arena.owner_name;
        // With no player id no row counts as the player's own arena.
        row.votes = ::training::cards::vote_box(arena, "");
        row.href = "/dashboard/arenas/" + base::encode_path_segment(arena.id);
        row.in_set = std::find(set_ids.begin(), set_ids.end(), arena.id) != set_ids.end();
        rows.push_back(std::move(row));
    }
    return rows;
}

routes::training::builder::ArenaMaps routes::training::builder::arena_maps(
    const std::vector<std::string>& ids, std::span<const contract::ArenaSummary> arenas)
{
    ArenaMaps pairs;
    pairs.reserve(ids.size());
    for (const auto& id : ids) {
        const auto* arena = find_arena(arenas, id);
        pairs.emplace_back(id, arena ? arena->map : std::string());
    }
    return pairs;
}

std::uint64_t routes::training::builder::map_changes(const ArenaMaps& pairs)
{
    auto maps = map_sequence(pairs);
    std::uint64_t changes = 0;
    // Starting at 1 gives 0 for an empty or one-entry sequence. Maps A, A, B, A count as 2
    // changes.
    for (std::size_t i = 1; i < maps.size(); ++i) {
        if (maps[i] != maps[i - 1])
            ++changes;
    }
    return changes;
}

bool routes::training::builder::can_group(const ArenaMaps& pairs)
{
    // Runs the real grouping and compares the ids. Pairs (1, A), (2, B), (3, A) group to 1, 3, 2,
    // which differs at index 1, so the answer is true.
    auto grouped = ::training::builder::group_by_map(pairs);
    // Comparing the sizes first keeps grouped[i] in the loop within range.
    if (grouped.size() != pairs.size())
        return true;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (grouped[i] != pairs[i].first)
            return true;
    }
    return false;
}
