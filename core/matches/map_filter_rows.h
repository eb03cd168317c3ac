#pragma once
// The map choice of the match list page: one link per offered map that keeps the page's source filter.
#include "core/matches/list_filter.h"

#include <string>
#include <vector>

namespace matches {

// A map the filter offers.
struct MapChoice {
    std::string map; // the map code, "de_nuke"
    std::string label; // what the page shows for it
};

struct MapFilterRow {
    std::string label;
    std::string link; // the match list with the current source filter and this map
    bool selected = false;
    bool operator==(const MapFilterRow&) const = default;
};

// Appends one row per offered map (consumed), in order; a row is selected when the filter has a map and it equals
// the row's map code byte for byte.
void map_filter_rows(std::vector<MapChoice> maps, const ListFilter& current, std::vector<MapFilterRow>& rows);

} // namespace matches
