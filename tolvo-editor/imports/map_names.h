#pragma once
// The titles the editor shows for CS2 maps: the nine official maps by their table, any other map by its name after
// the first "_" with a capital first letter.
#include "replay/map_titles.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace editor {

inline constexpr const auto& official_maps = replay::official_map_titles;

// "de_dust2" → "Dust II", "cs_office" → "Office", "mymap" → "Mymap"; "de_" and "" unchanged.
std::string map_display_name(std::string_view name);

} // namespace editor
