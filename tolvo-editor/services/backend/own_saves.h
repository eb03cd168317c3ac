#pragma once
// A save of the open arena whose answer never came back readable (the connection dropped, a proxy broke it, the
// service answered in a form this editor can't read) may have reached the service all the same. The texts of such
// saves are remembered as digests; a later save that the service refuses because the arena already exists or moved on
// to a newer revision, and a save whose own answer was lost, look at what the service holds: when that is a text this
// editor sent, the arena is its own and the save goes on from there.
#include "tolvo-editor/services/api/calls.h"
#include "tolvo-editor/services/backend/state.h"

#include "base/sha256.h"

#include <cstddef>
#include <string>
#include <vector>

namespace editor::backend {

// The saves whose answers were lost that are remembered for one arena; the oldest gives way.
inline constexpr std::size_t most_unanswered_saves = 32;

// The digests a save's document may be held under on the service: its text, and the text without recorded flights
// (a service that does not take them stores the arena without).
std::vector<base::Sha256Digest> sent_digests(const base::json::Value& document, const std::string& text);

// The digests of the lost saves of `arena_id` that the state remembers.
std::vector<base::Sha256Digest> unanswered_saves(const State& web, const std::string& arena_id);

// Whether the service may have taken the request although no answer of it could be read.
bool answer_may_be_lost(const api::ApiFailure& failure);

// The save's result once its own arena was looked for: `result` as it is unless it failed with a lost answer or was
// refused because the arena exists or moved on. Then the arena's document is read; holding one of `sent` (this save's
// digests) it is this save's answer, at the revision read; holding one of `earlier`, `document` is saved over that
// revision. Anything else, a failed read included, leaves `result` as it came.
api::CallResult<contract::ArenaSaved> find_own_save(const api::ApiHandle& handle, const std::string& arena_id,
                                                     const base::json::Value& document,
                                                     api::CallResult<contract::ArenaSaved> result,
                                                     const std::vector<base::Sha256Digest>& sent,
                                                     const std::vector<base::Sha256Digest>& earlier);

} // namespace editor::backend
