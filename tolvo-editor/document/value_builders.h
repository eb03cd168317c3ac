#pragma once
// Values the editor writes into the open arena when it places or makes things: a new point, the arena it opens when
// it needs a fresh one, the ids already taken, and the bot layouts that the Outline lists.
#include "tolvo-editor/document/arena_edit.h"
#include "base/json/value.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace editor::arena {

// {"Pos", "Radius": 16, "Role"}: a new element of "Points".
Value point_value(Vec3 position, std::string_view role);

// The built-in "peek-duels" made for a map and a name (the editor opens it as "arena 1" when it needs an arena).
// The built-in list always holds it; a build without it throws std::logic_error.
Value default_arena(std::string_view map, std::string_view name);

// The "Id" texts of every object of the ten id-carrying collections; an element without a text "Id" adds "".
std::set<std::string> used_object_ids(const Value& arena);

// The distinct layout numbers of the bots, with 0, ascending.
std::vector<std::int64_t> bot_layouts(const Value& arena);

} // namespace editor::arena
