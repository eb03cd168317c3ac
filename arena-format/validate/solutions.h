#pragma once
// The checks of an arena's recorded solutions: the spawn and the killed bots must exist, the recording must fit the
// format (rate 32, at most 120 s, at least one frame, timed entries inside it), and a solution recorded against
// other rules is flagged for re-recording.
#include "arena-format/arena.h"
#include "arena-format/validate/findings.h"

#include <optional>
#include <string_view>

namespace arena::validate {

// Appends the texts of every solution, in order. When warnings are collected, a solution whose RulesRevision is not
// `current_revision` (or, when none is given, the arena's document revision) is warned about as stale.
void check_solutions(const Arena& arena, const IdMap& ids, Findings& findings,
    std::optional<std::string_view> current_revision = std::nullopt);

} // namespace arena::validate
