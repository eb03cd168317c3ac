#pragma once
// The editor-only arena calls (create in the own or a team's library, save under the revision check, delete,
// publish, unpublish), and the saves that keep or drop recorded zeduva flights by the service's rules revision.
#include "tolvo-editor/services/api/calls.h"

#include <cstdint>
#include <optional>
#include <string>

namespace editor::api {

// The revision as the save sends it; out of the 32-bit range: "revision <n> is out of range".
CallResult<std::int32_t> revision_i32(std::int64_t revision);
// The document written as compact text and read back, so that what is sent is what the writer writes.
CallResult<base::json::Value> request_body(const base::json::Value& document);

CallResult<contract::ArenaSaved> save_arena(const ApiHandle& handle, const std::string& arena_id,
                                            std::int64_t revision, const base::json::Value& document);
CallResult<contract::ArenaSaved> create_arena(const ApiHandle& handle, const base::json::Value& document);
CallResult<contract::ArenaSaved> create_team_arena(const ApiHandle& handle, const base::Uuid& team,
                                                   const base::json::Value& document);
CallResult<void> delete_arena(const ApiHandle& handle, const std::string& arena_id);
CallResult<contract::ArenaSummary> set_published(const ApiHandle& handle, const std::string& arena_id, bool publish);

// The document's own rules revision, computed by the arena format; none when the document doesn't read.
std::optional<std::string> own_rules_revision(const base::json::Value& document);
// A copy without the "Flight" member of every zeduva.
base::json::Value without_flights(const base::json::Value& document);

// Saves and creates that learn, from the first answer to a document with flights, whether the service keeps them:
// when its rules revision differs from the document's own the arena is saved again without them, and later saves
// on the same handle send none.
CallResult<contract::ArenaSaved> save_with_flights(const ApiHandle& handle, const std::string& arena_id,
                                                   std::int64_t revision, const base::json::Value& document);
CallResult<contract::ArenaSaved> create_with_flights(const ApiHandle& handle, const base::json::Value& document);
CallResult<contract::ArenaSaved> create_team_with_flights(const ApiHandle& handle, const base::Uuid& team,
                                                          const base::json::Value& document);

} // namespace editor::api
