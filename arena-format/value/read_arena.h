#pragma once
// Reading an arena document, or one of its records, from an already parsed JSON value: how the simulation's run
// set-up and the showcase take the documents they hold. The same records, member names, required members and kept
// members as the strict text reader (raw/arena_reader.h), from the same member tables; the differences are the
// input (a general JSON value, or a parsed tree that may repeat a name), the wording of errors (value/error.h: no
// member path, no position, numbers named by their kind in the value), `V3` also read from an array of three
// numbers, and `Format` taken as any 32-bit integer without being compared with 2.
#include "arena-format/arena.h"
#include "arena-format/event_row.h"
#include "arena-format/value/codec.h"
#include "arena-format/value/error.h"
#include "arena-format/value/input.h"
#include "base/json/raw_value.h"
#include "base/json/value.h"

namespace arena::value {

// The document, or the first error: "invalid type: ..., expected struct Arena" for anything but an object; an error
// in a member's value wins over a missing required member (Id, Map, Name, Format, in that order). The caller's value
// is left as it was.
ValueResult<Arena> read_arena(const base::json::Value& value);
// The same from a parsed tree; a known member written twice fails with "duplicate field `x`".
ValueResult<Arena> read_arena(const base::json::RawValue& value);

// One record or value of the document by its type, for the callers that hold a part of a document (a bot's recipe,
// an event row's action).
template <typename T> ValueResult<T> read(Input value)
{
    return Codec<T>::read(value);
}

ValueResult<Recipe> read_recipe(Input value);

} // namespace arena::value
