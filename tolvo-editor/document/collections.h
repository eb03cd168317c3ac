#pragma once
// The collections of the arena document whose objects carry ids, in the order in which ids are read and objects
// looked up, with the prefix of the ids made for them.
#include <array>
#include <string_view>
#include <vector>

namespace editor::arena {

struct IdCollection {
    std::string_view path; // dotted member path from the document's root
    std::string_view prefix;
};

inline constexpr std::array<IdCollection, 10> id_collections { {
    { "Player.Spawns", "s" },
    { "Bots", "b" },
    { "Zones", "z" },
    { "Walls", "w" },
    { "Points", "p" },
    { "Paths", "g" },
    { "Zeduvas", "l" },
    { "Routes", "r" },
    { "World", "o" },
    { "Props", "pr" },
} };

// A dotted path cut at every "." ("Player.Spawns" gives Player, Spawns; "" gives one empty piece).
std::vector<std::string_view> split_path(std::string_view path);

} // namespace editor::arena
