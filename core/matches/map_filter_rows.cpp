#include "core/matches/map_filter_rows.h"

void matches::map_filter_rows(std::vector<MapChoice> maps, const ListFilter& current, std::vector<MapFilterRow>& rows)
{
    rows.reserve(rows.size() + maps.size());
    for (MapChoice& choice : maps) {
        std::string link = encode_filter_query({current.source, choice.map});
        // An empty map in the filter means no map filter, so it selects nothing, not a nameless map.
        bool selected = !current.map.empty() && current.map == choice.map;
        rows.push_back({std::move(choice.label), std::move(link), selected});
    }
}
