#pragma once
// The titles the editor shows for CS2 maps: the nine official maps by their table, any other map by its name after
// the first "_" with a capital first letter.
#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace editor {

inline constexpr std::array<std::pair<std::string_view, std::string_view>, 9> official_maps = {{
    {"de_mirage", "Mirage"},
    {"de_inferno", "Inferno"},
    {"de_dust2", "Dust II"},
    {"de_nuke", "Nuke"},
    {"de_ancient", "Ancient"},
    {"de_anubis", "Anubis"},
    {"de_overpass", "Overpass"},
    {"de_train", "Train"},
    {"de_vertigo", "Vertigo"},
}};

// "de_dust2" → "Dust II", "cs_office" → "Office", "mymap" → "Mymap"; "de_" and "" unchanged.
std::string map_display_name(std::string_view name);

} // namespace editor
