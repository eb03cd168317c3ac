#pragma once
// The top-level reader of an arena document: the 27 known members read into the typed Arena, every other member
// kept in document order, the first error ending the read.
#include "arena-format/arena.h"
#include "base/json/raw_error.h"
#include "base/json/raw_value.h"
#include "base/result.h"

namespace arena::raw {

// The Arena of an object. Members are matched by their exact names; a known member given twice fails with
// "duplicate field `x`" (empty path); a member's reader failing leaves with the member's name on its path; null
// leaves an optional member absent; after the last member the first missing one of Id, Map, Name, Format fails with
// "missing field `x`". Any value that is not an object fails with "invalid type: ..., expected struct Arena".
base::Result<Arena, base::json::RawError> arena_from_value(const base::json::RawValue& value);

} // namespace arena::raw
