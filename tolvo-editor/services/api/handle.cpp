/*
 * Builds the handle that the web calls work from and takes it apart again for each request.
 * new_handle stores either a client or the reason there is none, and client_or_failure and
 * request_context later read that handle without changing it. Client errors, from making the
 * client or from a call, pass through failure_from_api_error, so callers deal with one failure
 * type.
 */
#include "tolvo-editor/services/api/handle.h"

namespace editor::api {

// The lock covers a single read or write. A get followed by a set isn't one step, and another
// thread may set the state in between.
FlightRules FlightRulesCheck::get()
{
    std::lock_guard guard(lock);
    return state;
}

void FlightRulesCheck::set(FlightRules value)
{
    std::lock_guard guard(lock);
    state = value;
}

ApiHandle new_handle(std::string_view api_base_url, std::optional<std::string> token,
                     std::optional<std::string> steam_id)
{
    ApiHandle handle;
    auto client = contract::client::new_client(
        api_base_url, contract::client::ApplicationIdentity{contract::client::ClientApp::editor,
                                                            std::string(editor_version)});
    // The error is kept, not returned, so making a handle succeeds either way and the reason
    // surfaces at the first call.
    if (client)
        handle.client = std::move(*client);
    else
        handle.client = failure_from_api_error(client.error());
    handle.token = std::move(token);
    handle.steam_id = std::move(steam_id);
    handle.flights_state = std::make_shared<FlightRulesCheck>();
    return handle;
}

contract::client::RequestContext request_context(const ApiHandle& handle)
{
    contract::client::RequestContext context;
    context.bearer_token = handle.token;
    context.accept_language = "en";
    context.cancel = handle.cancel;
    return context;
}

// The pointer leads into the handle's own variant, so the handle must outlive it and keep its
// client unchanged meanwhile. The failure, in contrast, is a copy the caller may move from.
std::variant<const contract::client::ApiClient*, ApiFailure> client_or_failure(const ApiHandle& handle)
{
    if (const auto* client = std::get_if<contract::client::ApiClient>(&handle.client))
        return client;
    return std::get<ApiFailure>(handle.client);
}

ApiFailure local_failure(std::string message)
{
    ApiFailure failure;
    failure.message = std::move(message);
    return failure;
}

// Only the Api and UnexpectedStatus kinds set a status. A bad address or a transport error leaves
// it at its default, which note_refusal counts as worth another try.
ApiFailure failure_from_api_error(const contract::ApiError& error)
{
    ApiFailure failure;
    if (const auto* invalid = error.get_if<contract::ApiError::InvalidBaseUrl>()) {
        failure.message = "the API address " + invalid->text + " isn't valid";
    } else if (const auto* transport = error.get_if<contract::ApiError::Transport>()) {
        // The transport's text already carries its causes, joined as ": ".
        failure.message = transport->message;
    } else if (const auto* api = error.get_if<contract::ApiError::Api>()) {
        failure.status = api->status;
        failure.retry_after = api->retry_after;
        failure.code = api->problem.code;
        failure.min_version = api->problem.min_version;
        if (api->problem.meta) {
            const contract::ProblemMeta& meta = *api->problem.meta;
            FailureDetails details;
            details.max_bytes = meta.max;
            details.errors = meta.messages;
            details.rules_revision = meta.expected;
            // A negative revision is left out, because the cast to unsigned would turn -1 into
            // 4294967295.
            if (meta.current && *meta.current >= 0)
                details.revision = static_cast<std::uint32_t>(*meta.current);
            failure.details = std::move(details);
        }
    } else if (const auto* status = error.get_if<contract::ApiError::UnexpectedStatus>()) {
        failure.status = status->status;
    }
    return failure;
}

} // namespace editor::api
