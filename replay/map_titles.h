#pragma once
// The published titles of the game's own maps by their ids, which the launcher's pages and the editor show
// instead of a title made from the id ("de_dust2" is "Dust II", not "Dust2").
#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace replay {

inline constexpr std::array<std::pair<std::string_view, std::string_view>, 9> official_map_titles = {{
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

// The title of an official map id, compared byte for byte; nothing for any other name.
constexpr std::optional<std::string_view> official_map_title(std::string_view id)
{
    for (const auto& [map, title] : official_map_titles)
        if (map == id)
            return title;
    return std::nullopt;
}

} // namespace replay
