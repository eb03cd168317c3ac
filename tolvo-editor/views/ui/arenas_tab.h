#pragma once
// The Arenas tab: the arenas the signed-in player can open, narrowed by a search, the map scope and the category and
// tag filters, grouped by map with the open map first. Opens and deletes asked by the rows run after the list.
#include "tolvo-editor/services/backend/arena_lists.h"
#include "tolvo-editor/services/backend/state.h"
#include "tolvo-editor/services/files/settings.h"
#include "tolvo-editor/views/shared/actions.h"

#include "contract/training_filters.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace editor::arenas_tab {

struct Filter {
    bool all_maps = true;
    std::string_view open_map;
    std::string_view search;
    std::string_view category;
    std::string_view tag;
};
// Whether a row passes: on the open map unless all maps; the search, trimmed and lowered (every letter), in the
// lowered name or a prefix of the lowered id; the category and the tag when they are set.
bool matches(const backend::ArenaRow& row, const Filter& filter);
// The maps of the rows, the open map first, then by byte order, each once.
std::vector<std::string> map_groups(const std::vector<const backend::ArenaRow*>& rows, std::string_view open_map);
// The note of an empty result: the filters, the search or the scope that left nothing.
std::string empty_text(const Filter& filter, std::string_view category_label);
// The byte range of `query` (lower-cased) in `name` (lower-cased) when it starts and ends on character boundaries of
// the name as written; none otherwise.
std::optional<std::pair<std::size_t, std::size_t>> highlight_range(std::string_view name, std::string_view query);

// What the tab is drawn with: whether a user is signed in and who (none before the account arrived), the service's
// rows and training filters, the open arena's id there, the tab's own search and filters, the settings with its map
// scope (saved through `actions`, which also open an arena and ask before one is deleted), the view's map and the
// install's maps for the group headers.
struct ArenasTab {
    bool signed_in = false;
    std::optional<std::string> account_id;
    const std::vector<backend::ArenaRow>& rows;
    std::optional<contract::TrainingFilters> catalogue;
    std::string open_id;
    backend::ArenaLists& lists;
    Settings& settings;
    std::string_view map_name;
    std::span<const std::string> installed_maps;
    views::Actions& actions;
    bool map_failed = false; // the view's map failed to load or has no model: its arenas show as markers only
};

void arenas_tab(ArenasTab& tab);

} // namespace editor::arenas_tab
