#pragma once
// The Valve match-history operations of the web API client: the link, the played matches and their demos. Each
// makes at most one request, blocks until its answer is read, and gives its record or an ApiError.
#include "contract/connections.h"
#include "contract/list_query.h"
#include "contract/played_matches.h"
#include "contract/client/api_client.h"
#include "contract/client/request.h"
#include "contract/api_error.h"
#include "base/result.h"
#include "base/uuid.h"

#include <string>

namespace contract::client::valve {

// GET v1/me/valve.
base::Result<ValveOverview, ApiError> get_link(const ApiClient& client, const RequestContext& context);
// PUT v1/me/valve with the game authentication code and a match share code.
base::Result<ValveOverview, ApiError> link(const ApiClient& client, const RequestContext& context,
                                           const std::string& auth_code, const std::string& share_code);
// DELETE v1/me/valve.
base::Result<void, ApiError> unlink(const ApiClient& client, const RequestContext& context);
// POST v1/me/matches/{match}/demo without a body.
base::Result<MatchDemo, ApiError> request_demo(const ApiClient& client, const RequestContext& context,
                                               const base::Uuid& match);
// GET v1/me/matches with the query.
base::Result<PlayerMatchList, ApiError> list_matches(const ApiClient& client, const RequestContext& context,
                                                     const MatchListQuery& query);

} // namespace contract::client::valve
