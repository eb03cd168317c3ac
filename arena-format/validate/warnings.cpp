/*
 * Runs five of the checks over one arena with a collector that also keeps warnings, then hands
 * over the warnings alone.
 */
#include "arena-format/validate/warnings.h"

#include "arena-format/validate/bomb.h"
#include "arena-format/validate/event_rows.h"
#include "arena-format/validate/id_registry.h"
#include "arena-format/validate/props.h"
#include "arena-format/validate/solutions.h"
#include "arena-format/validate/target_sets.h"

std::vector<std::string> arena::validate::collect_warnings(const Arena& arena, std::string_view revision)
{
    IdMap ids = id_map(arena);
    Findings findings = Findings::with_warnings();
    check_event_rows(arena, ids, findings);
    check_solutions(arena, ids, findings, revision);
    check_props(arena, findings);
    check_target_sets(arena, findings);
    check_bomb(arena, findings);
    // `*findings.warnings` is not a plain local name, so without the move the list would be
    // copied.
    return std::move(*findings.warnings);
}
