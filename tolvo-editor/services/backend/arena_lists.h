#pragma once
// The player's arena list as the Arenas tab shows it, with the tab's search text and filters.
#include <string>
#include <vector>

namespace editor::backend {

// One arena of the player's list on the web service.
struct ArenaListEntry {
    std::string id;
    std::string name;
    std::string map;
    bool is_new = false;
    bool unnumbered = false; // left out of the New arena numbering
};

// The Arenas tab: the player's arena list, its search text and its category and tag filters (empty: none), and
// whether it puts the keyboard in its search field on its next draw.
struct ArenaLists {
    std::vector<ArenaListEntry> arena_list;
    std::string arena_search;
    std::string arena_category;
    std::string arena_tag;
    bool focus_find_arena = false;
};

} // namespace editor::backend
