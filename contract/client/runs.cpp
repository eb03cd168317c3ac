/*
 * Fetches the run list with the query in its path, then passes the decoded rows and query.limit
 * through keep_asked_rows before returning them.
 */
#include "contract/client/runs.h"

#include "contract/client/call.h"

base::Result<std::vector<contract::RunSummary>, contract::ApiError>
contract::client::runs::list_runs(const ApiClient& client, const RequestContext& context, const RunListQuery& query)
{
    auto runs = TRY(detail::call_json<std::vector<RunSummary>>(client, Method::get,
                                                               with_list_query("v1/me/runs", query), context));
    detail::keep_asked_rows(runs, query.limit, "v1/me/runs");
    return runs;
}
