#pragma once
// The practice locks as the validation pass reads them: whether a lock is on, and the notes about locks that change
// nothing in this arena.
#include "tolvo-editor/document/problem_entry.h"
#include "base/json/value.h"

#include <string_view>
#include <vector>

namespace editor::locks {

// `Locks` holds the name; for "Weapon" also `Player.Loadout.Locked` true.
bool has_lock(const base::json::Value& arena, std::string_view name);
// Appends a note (no object) for each lock that changes nothing: "lock_difficulty_default", "lock_ammo_infinite",
// "lock_showpath_nothing", in this order.
void check_locks(const base::json::Value& arena, std::vector<validate::ProblemEntry>& problems);

} // namespace editor::locks
