#pragma once
// The names of maps as the training pages show them: the label the web service gives a map in its training
// filters, or one made from the map's id.
#include "contract/training_filters.h"

#include <span>
#include <string>
#include <string_view>

namespace training {

// The last part of the id or path (after "/" or "\"), without a "de_" or "cs_" prefix: "maps/de_dust2" gives
// "dust2".
std::string map_label_from_id(std::string_view id);

// The label of the filters' map with that id, trimmed, when it is not empty; else map_label_from_id. Without
// filters `maps` is empty.
std::string map_label(std::span<const contract::MapFilter> maps, std::string_view id);

} // namespace training
