#pragma once
// The player's runs from the web API client. Makes one request, blocks until its answer is read.
#include "contract/list_query.h"
#include "contract/runs.h"
#include "contract/client/api_client.h"
#include "contract/client/request.h"
#include "contract/api_error.h"
#include "base/result.h"

#include <vector>

namespace contract::client::runs {

// GET v1/me/runs with the query: a JSON array of runs, not a page.
base::Result<std::vector<RunSummary>, ApiError> list_runs(const ApiClient& client, const RequestContext& context,
                                                          const RunListQuery& query);

} // namespace contract::client::runs
