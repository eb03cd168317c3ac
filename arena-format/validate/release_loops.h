#pragma once
// Bots released by another bot (when it dies, is hurt or comes out) that wait on one another in a ring: none of them
// ever comes out, so none can die, be hurt or come out for the next. Both the document's read and the editor's
// problems list say each ring once, from its first bot in document order.
#include "arena-format/arena.h"
#include "base/json/value.h"

#include <string>
#include <vector>

namespace arena::validate {

// "bot a: its release waits on bots that wait on it in turn (a → b → a), so none of them is ever released", one
// for each ring of the typed arena's bots.
std::vector<std::string> release_loop_problems(const Arena& arena);

// The same on the arena as JSON, as the editor holds it.
std::vector<std::string> release_loop_problems(const base::json::Value& arena);

} // namespace arena::validate
