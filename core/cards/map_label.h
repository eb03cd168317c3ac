#pragma once
// The names of maps as the training pages show them: the label the web service gives a map in its training
// filters, or one made from the map's id.
#include "contract/training_filters.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace training {

// The words of a map id's name part: split at "_", empty parts left out, each with its first character in upper
// case: "ancient_night" gives "Ancient" and "Night".
std::vector<std::string> map_label_words(std::string_view name);

// The label made from the id alone: an official map's published title ("de_dust2" gives "Dust II"); else the last part of the id or path (after "/" or "\"), without a "de_" or "cs_"
// prefix, as words joined by one space: "maps/de_ancient_night" gives "Ancient Night". When no word is left
// ("de_", "de_dust2/") the id itself, unchanged.
std::string map_label_from_id(std::string_view id);

// The label of the filters' first map with that id, as stored, when it is not blank; else map_label_from_id.
// Without filters `maps` is empty.
std::string map_label(std::span<const contract::MapFilter> maps, std::string_view id);

// At most the first three labels joined by ", ", then " +" and the number of the others: "A, B, C +2".
std::string join_map_labels(std::span<const std::string> labels);

} // namespace training
