#pragma once
// How long a name of an arena's object (or of the arena) is kept. A name is only shown, in a list, a heading, a
// problem's text, and each of those copies it: without a length, thousands of bots named with thousands of letters
// took the editor past two gigabytes. A longer name is cut where the arena is read, so that a document whose names
// run on still opens and plays; nothing else of it changes.
#include "arena-format/arena.h"
#include "base/json/value.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace arena {

// In characters (Unicode scalar values): a title of a few words, with room to spare.
inline constexpr std::size_t most_name_characters = 256;

// The first `most` characters of `name` (a UTF-8 text), or the whole name when it is no longer.
std::string_view cut_name(std::string_view name, std::size_t most = most_name_characters);

// Cuts to most_name_characters every name of the typed arena: its own, and those of its spawns, bots and their
// variants, zones, walls, points, paths, zeduvas, routes, world parts, props, target sets, solutions and bomb.
// Returns how many were cut.
std::size_t cut_names(Arena& arena);

} // namespace arena

namespace arena::json {

// The same on the arena as JSON: every "Name" that is a string, of the arena and of the objects in its lists.
std::size_t cut_names(base::json::Value& arena);

} // namespace arena::json
