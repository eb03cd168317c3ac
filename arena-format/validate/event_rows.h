#pragma once
// The checks of an arena's event rows: references that resolve to nothing, trigger members that the trigger kind
// needs or cannot use, values out of range, conditions that never hold and actions the runtime would refuse or
// skip. Faults are problems; remarks on usable rows are warnings.
#include "arena-format/arena.h"
#include "arena-format/validate/findings.h"

namespace arena::validate {

// Appends the texts of every row of Events, in order, to `findings`. An action's unknown members are listed from
// the members the action kept, which are the members of its object in document order.
void check_event_rows(const Arena& arena, const IdMap& ids, Findings& findings);

} // namespace arena::validate
