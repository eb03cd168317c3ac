/*
 * Reads the creator overview, files an application and manages platform connections through
 * call_json and call_empty. Connecting takes two calls: start_creator_connection gives an answer
 * with the url to open, and complete_creator_connection later sends the callback's code and state.
 * Nothing is kept here between the two, so the caller carries platform, code and state itself.
 */
#include "contract/client/creator.h"

#include "contract/client/call.h"
#include "contract/client/paths.h"

using contract::ApiError;
using contract::client::detail::call_empty;
using contract::client::detail::call_json;
using contract::client::detail::with_body;

base::Result<contract::CreatorOverview, ApiError> contract::client::get_creator(const ApiClient& client,
                                                                               const RequestContext& context)
{
    return call_json<CreatorOverview>(client, Method::get, "v1/me/creator", context);
}

base::Result<contract::CreatorApplication, ApiError>
contract::client::apply_creator(const ApiClient& client, const RequestContext& context,
                                const std::string& requested_code, const std::optional<std::string>& message)
{
    // requested_code travels in the JSON body and not in the path, so it does not go through
    // require_slug; both values are sent as the caller gave them.
    auto body = to_json(CreatorApplicationRequest{requested_code, message});
    return call_json<CreatorApplication>(client, Method::post, "v1/me/creator/application", context,
                                         with_body(body));
}

base::Result<contract::ConnectStartResponse, ApiError>
contract::client::start_creator_connection(const ApiClient& client, const RequestContext& context,
                                           CreatorPlatform platform)
{
    return call_json<ConnectStartResponse>(client, Method::post, creator_connection_path(platform, "/start"),
                                           context);
}

base::Result<contract::CreatorConnection, ApiError>
contract::client::complete_creator_connection(const ApiClient& client, const RequestContext& context,
                                              CreatorPlatform platform, const std::string& code,
                                              const std::string& state)
{
    auto body = to_json(CreatorCallbackRequest{code, state});
    return call_json<CreatorConnection>(client, Method::post, creator_connection_path(platform, "/complete"),
                                        context, with_body(body));
}

base::Result<void, ApiError> contract::client::remove_creator_connection(const ApiClient& client,
                                                                        const RequestContext& context,
                                                                        CreatorPlatform platform)
{
    // The empty suffix names the connection itself, where "/start" and "/complete" name steps
    // beneath it. call_empty is used since success brings no record to decode.
    return call_empty(client, Method::delete_, creator_connection_path(platform, ""), context);
}
