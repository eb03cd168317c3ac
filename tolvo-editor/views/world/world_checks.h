#pragma once
// The validation checks of the arena's world parts and of what acts on them: each part's kind, position, state,
// difficulty and map entity; whether the one hidden thrower keeps up with every smoke and fire; fires put out by a
// smoke or burning on a spawn or a bot's way; and events that break vents and windows.
#include "tolvo-editor/views/world/world_parts.h"
#include "tolvo-editor/document/problem_entry.h"

#include "base/json/value.h"

#include <string>
#include <utility>
#include <vector>

namespace editor::world {

// Every action of the "Events" rows, rows in order and each row's "Do" in order, with the row's label: its "Id"
// when that is a text (an empty one too), else "#<position from 0>". Rows without a "Do" array add nothing.
std::vector<std::pair<std::string, const base::json::Value*>> event_actions(const base::json::Value& arena);

// Appends the "world_..." problems of the arena; the checks of the map's entities are left out while `entities` is
// null (the map is not loaded).
void check_world(const base::json::Value& arena, const std::vector<MapEntity>* entities,
                 std::vector<validate::ProblemEntry>& problems);

} // namespace editor::world
