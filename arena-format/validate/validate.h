#pragma once
// Validation: whether a typed arena may be accepted. Every check runs, in a fixed order, and every fault becomes
// one sentence, so that the author sees all problems at once; an arena is valid when the list is empty.
#include "arena-format/arena.h"

#include <string>
#include <vector>

namespace arena::validate {

// The problems of the arena in the order of the checks: top-level members, ids, solution ids, zones, bots and
// their variants, zeduva flights, event rows, world parts, solutions, props, target sets, the bomb, rules, pacing.
// Warnings are not collected. Never fails; the arena is not changed.
std::vector<std::string> validate(const Arena& arena);

// Appends every step of `steps` depth first: a step, then (for a Repeat step) the steps nested in it, then the next.
void flatten_steps(const std::vector<Step>& steps, std::vector<const Step*>& out);

// The document's tags: each trimmed of white space and lower-cased, empty and repeated tags dropped.
std::vector<std::string> tag_list(const Arena& arena);

} // namespace arena::validate
