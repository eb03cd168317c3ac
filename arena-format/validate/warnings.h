#pragma once
// The checks pass: the warnings of an arena that passed validation, remarks about allowed content that may not do
// what its author expects.
#include "arena-format/arena.h"

#include <string>
#include <string_view>
#include <vector>

namespace arena::validate {

// Runs the event-row, solution (against `revision`), prop, target-set and bomb checks with warnings collected and
// gives the warnings in the order the checks found them; the problems, which validation reports, are dropped.
std::vector<std::string> collect_warnings(const Arena& arena, std::string_view revision);

} // namespace arena::validate
