#pragma once
// The checks of an arena's props, and the remarks on props that will not behave as the document suggests.
#include "arena-format/arena.h"
#include "arena-format/validate/findings.h"

namespace arena::validate {

// Appends the texts of every prop, in order, then the remarks about the arena's props as a whole.
void check_props(const Arena& arena, Findings& findings);

} // namespace arena::validate
