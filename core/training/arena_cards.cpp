/*
 * Builds the display data for arenas and zeduvas on the training pages and works out which sets
 * each arena's menu offers. A card is made first from the service's summary, and its team and
 * published flags then decide both the offered sets and the key under which they are shared. The
 * filters and the runs may be null; labels then fall back and progress is left out.
 */
#include "core/training/arena_cards.h"

#include "core/cards/map_label.h"
#include "core/cards/set_cards.h"
#include "core/http/links.h"

#include "base/white_space.h"

#include <algorithm>

namespace {

// The label of the dictionary's first entry of that id, else the id itself.
std::string dictionary_label(const std::vector<contract::DictionaryLabel>* entries, const std::string& id)
{
    // Without a dictionary, or for an id it does not list, the raw id is shown instead of a blank.
    if (entries) {
        for (const auto& entry : *entries) {
            if (entry.key == id)
                return entry.label;
        }
    }
    return id;
}

} // namespace

training::cards::ArenaCard training::cards::arena_card(const web::page::PageFrame& frame,
                                                       const contract::ArenaSummary& arena,
                                                       const contract::TrainingFilters* filters,
                                                       const routes::training::sets::RunsByArena* runs,
                                                       std::string_view player)
{
    ArenaCard card;
    // An arena missing from the map was never played, while an entry's value tells whether it was
    // cleared. With no map at all the state stays unset, so "not played" is not claimed without
    // knowledge.
    if (runs) {
        auto found = runs->find(arena.id);
        if (found == runs->end()) {
            card.state = "set-arena-not-played";
        } else if (found->second) {
            card.state = "set-arena-cleared";
            card.cleared = true;
        } else {
            card.state = "set-arena-not-cleared";
        }
    }
    // An arena without an owner is never the player's own, even if the player's name is empty.
    card.own = arena.owner && *arena.owner == player;
    card.id = arena.id;
    card.name = arena.name;
    // Both stay empty without filters, and the label functions are called all the same.
    std::span<const contract::MapFilter> maps;
    std::span<const contract::DictionaryLabel> categories;
    if (filters) {
        maps = filters->maps;
        categories = filters->categories;
    }
    card.map = training::map_label(maps, arena.map);
    if (arena.category)
        card.category = training::sets::category_label(categories, *arena.category);

    const std::string& prefix = frame.language.link_prefix;
    // Encoding keeps an id with a slash or a question mark within one path segment. The two paths
    // below build on this one.
    card.arena_path = prefix + "/dashboard/arenas/" + web::encode_path_segment(arena.id);
    card.add_to_set_path = card.arena_path + "/add-to-set";
    card.report_path = card.arena_path + "/report";

    if (arena.team) {
        card.team_arena = true;
        card.team = arena.team->id;
        const auto& name = arena.team->name;
        card.team_badge = name && !base::is_blank(*name) ? *name : frame.t("team-title");
        card.added_by = arena.author_name;
    }
    card.editable = card.own || arena.may_change;
    card.published = arena.visibility == contract::Visibility::published;
    // A negative revision becomes 0; converted directly, -1 would turn into 4294967295.
    card.revision = static_cast<std::uint32_t>(std::max<std::int32_t>(arena.revision, 0));
    card.votes = vote_box(arena, player);
    return card;
}

std::vector<routes::training::sets::SetChoice>
training::cards::offered_sets(const ArenaCard& card, std::span<const routes::training::sets::SetChoice> sets)
{
    std::vector<routes::training::sets::SetChoice> offered;
    for (const auto& set : sets) {
        // The team test comes first, so a published arena of a team is still offered only that
        // team's sets. A set without a team never fits a team's arena.
        bool fits = card.team_arena ? set.team && *set.team == card.team : (card.published || !set.team);
        if (fits)
            offered.push_back(set);
    }
    return offered;
}

// Must divide the cards exactly as offered_sets does, since choice_lists computes the sets only
// for the first card of each key. A new condition there needs a key of its own here.
std::string training::cards::choice_list_key(const ArenaCard& card)
{
    if (card.team_arena)
        return "team-" + card.team.to_string();
    return card.published ? "published" : "unteamed";
}

std::vector<training::cards::ChoiceList>
training::cards::choice_lists(std::span<const ArenaCard> cards,
                              std::span<const routes::training::sets::SetChoice> sets)
{
    std::vector<ChoiceList> lists;
    for (const auto& card : cards) {
        std::string key = choice_list_key(card);
        // The key is moved only after the search has finished comparing it.
        if (std::none_of(lists.begin(), lists.end(), [&](const ChoiceList& list) { return list.key == key; }))
            lists.push_back({std::move(key), offered_sets(card, sets)});
    }
    return lists;
}

training::cards::ZeduvaRow training::cards::zeduva_row(const contract::ZeduvaSummary& zeduva,
                                                       const contract::TrainingFilters* filters)
{
    ZeduvaRow row;
    row.arena = zeduva.arena_id;
    row.zeduva = zeduva.zeduva_id;
    // An absent name and a blank one are treated alike, so the row always takes its title from the
    // arena then.
    row.title = zeduva.name && !base::is_blank(*zeduva.name) ? *zeduva.name : zeduva.arena_name;
    row.grenade = dictionary_label(filters ? &filters->grenades : nullptr, zeduva.grenade);
    row.technique = dictionary_label(filters ? &filters->techniques : nullptr, zeduva.technique);
    row.arena_name = zeduva.arena_name;
    std::span<const contract::MapFilter> maps;
    if (filters)
        maps = filters->maps;
    row.map = training::map_label(maps, zeduva.map);
    // An official zeduva shows no owner, even when the service names one.
    if (!zeduva.official)
        row.owner = zeduva.owner_name;
    row.href = "/dashboard/zeduvas/" + web::encode_path_segment(zeduva.arena_id) + "/" +
               web::encode_path_segment(zeduva.zeduva_id);
    row.official = zeduva.official;
    return row;
}
