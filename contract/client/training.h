#pragma once
// The training operations of the web API client: saved sets, zeduvas, votes, reports, staff notices and the
// training filters. Each makes at most one request, blocks until its answer is read (run it on the blocking pool),
// and gives its record or an ApiError. An arena id that is empty or only dots fails at once like the service's 404
// "arena.not_found".
#include "contract/arena_list.h"
#include "contract/list_query.h"
#include "contract/notices.h"
#include "contract/zeduva_list.h"
#include "contract/client/api_client.h"
#include "contract/client/bodies.h"
#include "contract/client/conditional.h"
#include "contract/client/request.h"
#include "contract/api_error.h"
#include "base/result.h"
#include "base/uuid.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace contract::client::training {

// PUT and DELETE v1/me/saved-sets/{set}, without a body.
base::Result<void, ApiError> save_set(const ApiClient& client, const RequestContext& context, const base::Uuid& set);
base::Result<void, ApiError> unsave_set(const ApiClient& client, const RequestContext& context,
                                        const base::Uuid& set);

// GET v1/zeduvas with the query.
base::Result<ZeduvaListResponse, ApiError> list_zeduvas(const ApiClient& client, const RequestContext& context,
                                                        const ZeduvaListQuery& query);

// POST v1/arenas/{arena}/reports and v1/sets/{set}/reports.
base::Result<void, ApiError> report_arena(const ApiClient& client, const RequestContext& context,
                                          std::string_view arena, ReportReason reason,
                                          const std::optional<std::string>& note);
base::Result<void, ApiError> report_set(const ApiClient& client, const RequestContext& context, const base::Uuid& set,
                                        ReportReason reason, const std::optional<std::string>& note);

// PUT v1/arenas/{arena}/vote with the vote, DELETE without a body to withdraw it; both answer the new tally.
base::Result<VoteState, ApiError> vote_arena(const ApiClient& client, const RequestContext& context,
                                             std::string_view arena, Vote value);
base::Result<VoteState, ApiError> clear_arena_vote(const ApiClient& client, const RequestContext& context,
                                                   std::string_view arena);
// The same for v1/sets/{set}/vote.
base::Result<VoteState, ApiError> vote_set(const ApiClient& client, const RequestContext& context,
                                           const base::Uuid& set, Vote value);
base::Result<VoteState, ApiError> clear_set_vote(const ApiClient& client, const RequestContext& context,
                                                 const base::Uuid& set);

// GET v1/me/training/notices?page={page}.
base::Result<OwnerNoticeListResponse, ApiError> list_notices(const ApiClient& client, const RequestContext& context,
                                                             std::uint32_t page);
// POST v1/me/training/notices/read with the notices' ids, or {} to mark them all.
base::Result<void, ApiError> mark_notices_read(const ApiClient& client, const RequestContext& context,
                                               const std::optional<std::vector<base::Uuid>>& ids);

// GET v1/training/filters, with If-None-Match carrying the tag when it is not empty.
base::Result<FiltersFetch, ApiError> get_filters(const ApiClient& client, const RequestContext& context,
                                                 std::string_view etag);

} // namespace contract::client::training
