#pragma once
// The filter of the match list page: by where a match came from and by map, carried in the page's query.
#include "replay/enums.h"

#include <optional>
#include <string>
#include <string_view>

namespace matches {

struct ListFilter {
    std::optional<replay::Source> source;
    std::string map; // empty: not filtered

    bool operator==(const ListFilter&) const = default;
};

// What the filter looks at in a library entry.
struct EntryFacts {
    replay::Source source = replay::Source::other;
    std::optional<std::string> map;
};

// 1 to 64 characters, each a digit, a lower-case ASCII letter or "_": the only map names the filter and the map
// pictures take.
bool is_map_name(std::string_view name);

// "/dashboard/matches", with "?source=...&map=..." for the parts that are set; a source is written by its wire name.
std::string encode_filter_query(const ListFilter& filter);

// The filter of a query: a later "source" replaces an earlier one (an unknown word clears it); a "map" of 1 to 64
// digits, lower-case letters or "_" is taken, any other is ignored; other keys are ignored.
ListFilter decode_filter_query(std::string_view query);

// Whether the entry passes: same source when one is set, and the same valid map name when a map is set.
bool filter_accepts(const ListFilter& filter, const EntryFacts& entry);

} // namespace matches
