#pragma once
// The arena and set operations of the web API client, and the paths that name an arena. Each operation makes at
// most one request, blocks until its answer is read (run it on the blocking pool), and gives its record or an
// ApiError. An arena id that is empty or only dots fails at once like the service's 404 "arena.not_found".
#include "contract/arena_list.h"
#include "contract/list_query.h"
#include "contract/set_list.h"
#include "contract/client/api_client.h"
#include "contract/client/conditional.h"
#include "contract/client/request.h"
#include "contract/api_error.h"
#include "base/json/value.h"
#include "base/result.h"
#include "base/uuid.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace contract::client::arenas {

// The longest arena id a request names, in characters: the service's ids are UUIDs, and an arena's own ids are
// kept to as many (arena::most_id_characters). A longer one names no arena; a set listing ids of millions of letters
// put them into the address of its arenas' lookup, which the HTTP client refused whole.
inline constexpr std::size_t most_arena_id_characters = 128;

// Whether `id` is longer than any arena id (most_arena_id_characters), so that it names no arena.
bool is_past_arena_ids(std::string_view id);

// `prefix`, "/", the arena id percent-encoded byte by byte (only A-Z a-z 0-9 - . _ ~ stay), then `suffix`. An id
// that is empty or only dots would name the collection or climb out of it, and one past most_arena_id_characters
// names none, so each fails with the local not-found error "arena.not_found" and never reaches an address.
base::Result<std::string, ApiError> arena_path(std::string_view prefix, std::string_view id, std::string_view suffix);

// The path of an arena's document: arena_path("v1/arenas", id, ""), then "?revision=" and the revision when one is
// asked for.
base::Result<std::string, ApiError> document_path(std::string_view id, std::optional<std::int32_t> revision);

// GET v1/arenas with the query.
base::Result<ArenaListResponse, ApiError> list_arenas(const ApiClient& client, const RequestContext& context,
                                                      const ArenaListQuery& query);
// POST v1/arenas/{arena}/copy into the team's library, or the player's own arenas without a team; waits up to
// 120 seconds.
base::Result<ArenaSaved, ApiError> copy_arena(const ApiClient& client, const RequestContext& context,
                                              std::string_view arena, const std::optional<base::Uuid>& team);
// GET v1/arenas/{arena}[?revision=N], with If-None-Match for the revision the caller holds; waits up to 120
// seconds. 304 gives NotModified whether or not a revision was sent.
base::Result<ArenaDocumentFetch, ApiError> get_arena_document(const ApiClient& client, const RequestContext& context,
                                                              std::string_view arena,
                                                              std::optional<std::int32_t> known_revision,
                                                              std::optional<std::int32_t> ask_revision);

// The editor's own arena operations. The three that carry a document wait up to 120 seconds; none retries.
// POST v1/arenas: a new arena in the player's own library.
base::Result<ArenaSaved, ApiError> create_arena(const ApiClient& client, const RequestContext& context,
                                                const base::json::Value& document);
// POST v1/arenas?team={team}: a new arena in the team's library.
base::Result<ArenaSaved, ApiError> create_team_arena(const ApiClient& client, const RequestContext& context,
                                                     const base::Uuid& team, const base::json::Value& document);
// PUT v1/arenas/{arena} with If-Match for the revision the document was edited from; a stale revision comes back
// as the service's refusal.
base::Result<ArenaSaved, ApiError> save_arena(const ApiClient& client, const RequestContext& context,
                                              std::string_view arena, std::int32_t revision,
                                              const base::json::Value& document);
// DELETE v1/arenas/{arena}.
base::Result<void, ApiError> delete_arena(const ApiClient& client, const RequestContext& context,
                                          std::string_view arena);
// POST v1/arenas/{arena}/publish and /unpublish, without a body.
base::Result<ArenaSummary, ApiError> publish_arena(const ApiClient& client, const RequestContext& context,
                                                   std::string_view arena);
base::Result<ArenaSummary, ApiError> unpublish_arena(const ApiClient& client, const RequestContext& context,
                                                     std::string_view arena);

// GET v1/sets with the query.
base::Result<SetListResponse, ApiError> list_sets(const ApiClient& client, const RequestContext& context,
                                                  const SetListQuery& query);
// GET v1/sets/{set}, with If-None-Match carrying the caller's tag unchanged when it has one.
base::Result<SetFetch, ApiError> get_set(const ApiClient& client, const RequestContext& context, const base::Uuid& set,
                                         const std::optional<std::string>& etag);
// POST v1/sets with the set document as built by the caller.
base::Result<SetSaved, ApiError> create_set(const ApiClient& client, const RequestContext& context,
                                            const base::json::Value& document);
// POST v1/sets?team={team} with the set document.
base::Result<SetSaved, ApiError> create_team_set(const ApiClient& client, const RequestContext& context,
                                                 const base::Uuid& team, const base::json::Value& document);
// POST v1/sets/{set}/copy into the team's library.
base::Result<SetSaved, ApiError> copy_set_to_team(const ApiClient& client, const RequestContext& context,
                                                  const base::Uuid& set, const base::Uuid& team);
// PUT v1/sets/{set} with If-Match for the revision the document was read at; a stale revision comes back as the
// service's refusal (412), never retried.
base::Result<SetSaved, ApiError> update_set(const ApiClient& client, const RequestContext& context,
                                            const base::Uuid& set, std::int32_t revision,
                                            const base::json::Value& document);
// DELETE v1/sets/{set}.
base::Result<void, ApiError> delete_set(const ApiClient& client, const RequestContext& context,
                                        const base::Uuid& set);
// POST v1/sets/{set}/publish and /unpublish, without a body.
base::Result<SetSummary, ApiError> publish_set(const ApiClient& client, const RequestContext& context,
                                               const base::Uuid& set);
base::Result<SetSummary, ApiError> unpublish_set(const ApiClient& client, const RequestContext& context,
                                                 const base::Uuid& set);

} // namespace contract::client::arenas
