#pragma once
// The checks of an arena's target sets: where targets appear (a zone or a grid, never both), the ranges of counts
// and times, colour and motion, the grid's size and whether a zone has room for targets.
#include "arena-format/arena.h"
#include "arena-format/validate/findings.h"

namespace arena::validate {

// Appends the texts of every target set, in order.
void check_target_sets(const Arena& arena, Findings& findings);

} // namespace arena::validate
