/*
 * Maps the Valve link, its matches and their demos onto web API calls. The link lives at one path,
 * v1/me/valve, where the method decides between reading, setting and removing it. Matches have
 * their own path, and a demo is asked for by the match's UUID.
 */
#include "contract/client/valve.h"

#include "contract/client/call.h"

using contract::ApiError;
using contract::client::Method;
using contract::client::detail::call_empty;
using contract::client::detail::call_json;
using contract::client::detail::uuid_path;
using contract::client::detail::with_body;

base::Result<contract::ValveOverview, ApiError> contract::client::valve::get_link(const ApiClient& client,
                                                                                 const RequestContext& context)
{
    return call_json<ValveOverview>(client, Method::get, "v1/me/valve", context);
}

base::Result<contract::ValveOverview, ApiError> contract::client::valve::link(const ApiClient& client,
                                                                             const RequestContext& context,
                                                                             const std::string& auth_code,
                                                                             const std::string& share_code)
{
    // Both codes are plain strings filled in by position, so swapping them would still compile;
    // the order must follow the fields of ValveLinkRequest.
    auto body = to_json(ValveLinkRequest{auth_code, share_code});
    // Answers the same record as get_link, so the caller has the new state without a second
    // request.
    return call_json<ValveOverview>(client, Method::put, "v1/me/valve", context, with_body(body));
}

base::Result<void, ApiError> contract::client::valve::unlink(const ApiClient& client, const RequestContext& context)
{
    return call_empty(client, Method::delete_, "v1/me/valve", context);
}

base::Result<contract::MatchDemo, ApiError> contract::client::valve::request_demo(const ApiClient& client,
                                                                                 const RequestContext& context,
                                                                                 const base::Uuid& match)
{
    return call_json<MatchDemo>(client, Method::post, uuid_path("v1/me/matches/", match, "/demo"), context);
}

base::Result<contract::PlayerMatchList, ApiError> contract::client::valve::list_matches(
    const ApiClient& client, const RequestContext& context, const MatchListQuery& query)
{
    auto matches =
        TRY(call_json<PlayerMatchList>(client, Method::get, with_list_query("v1/me/matches", query), context));
    // Measured against the limit in the caller's query, and done before the list is returned
    // because it works on the items in place.
    detail::keep_asked_rows(matches.items, query.limit, "v1/me/matches");
    return matches;
}
