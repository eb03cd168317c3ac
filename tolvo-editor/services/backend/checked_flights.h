#pragma once
// The job that writes the flights a throw check recorded into an arena the editor doesn't have open: the arena is
// read from the service, the results merged into its zeduvas, and the arena saved when the merge wrote a flight.
#include "tolvo-editor/services/api/answers.h"
#include "tolvo-editor/services/api/calls.h"
#include "tolvo-editor/services/play/game.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace editor::backend {

using play::CheckResults;

struct CheckedFlights {
    CheckResults results;              // what was sent to be written
    std::vector<play::ZeduvaCheck> kept; // the zeduvas whose flight the merge wrote
    std::vector<play::ThrowNote> notes;  // the merge's notes on the others
    std::optional<contract::ArenaSaved> saved; // none when the merge wrote nothing and nothing was sent
};

// The document's "Revision" when it is a whole number that fits 64 signed bits.
std::optional<std::int64_t> whole_revision(const base::json::Value& document);

// Reads the arena, merges the results and saves it (under `revision` when given, else the one read) with the
// flights rule of the handle. A document without a usable revision: "the server sent the arena without its
// revision".
api::CallResult<CheckedFlights> save_checked_flights(const api::ApiHandle& handle, const std::string& arena_id,
                                                std::optional<std::int64_t> revision, CheckResults results);

} // namespace editor::backend
