#pragma once
// The validation check of the arena's props: ids, models, sizes, positions, scales, colours, kinds and the members
// each kind uses, and the behaviour props that an arena with bots should not have.
#include "tolvo-editor/document/problem_entry.h"
#include "base/json/value.h"

#include <vector>

namespace editor::props_panel {

// Appends the problems of every prop of "Props", in array order, then the one about behaviour props beside bots.
// Reads the document only; a missing "Props" gives nothing.
void check_props(const base::json::Value& arena, std::vector<validate::ProblemEntry>& problems);

} // namespace editor::props_panel
