#pragma once
// The validation check of the arena's target sets: where each set puts its targets (a zone or a grid), its counts,
// times, swing and colour; then the "targets hit" win rule, the events that wait for a missed target and a ranked
// arena that has targets but no bots.
#include "tolvo-editor/document/problem_entry.h"
#include "arena-format/arena.h"
#include "base/json/value.h"

#include <vector>

namespace editor::targets_panel {

// Appends the problems of every set of "Targets", in array order, then those of the arena as a whole. Reads the
// document only.
void check_targets(const base::json::Value& arena, std::vector<validate::ProblemEntry>& problems);

// Whether the set can give targets in a run: it is not switched off (only the boolean false switches it off), or
// an Enable action of some event of the typed arena names its Id. A switched-off set of an arena that did not read
// (none) cannot.
bool set_can_run(const ::arena::Arena* typed, const base::json::Value& set);

} // namespace editor::targets_panel
