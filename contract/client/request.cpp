/*
 * Assembles a Request from the client's base URL and the caller's context; nothing is sent here.
 * build_request fills the private members as a friend, and the caller may then add headers or a
 * body. Headers are appended in order and duplicates are kept, so a lookup gives the first match.
 */
#include "contract/client/request.h"

#include "contract/client/client_state.h"

#include <algorithm>

void contract::client::Request::add_header(std::string name, std::string value)
{
    headers_.push_back({std::move(name), std::move(value)});
}

const std::string* contract::client::Request::header(std::string_view name) const
{
    auto found = std::find_if(headers_.begin(), headers_.end(),
                              [&](const Header& header) { return same_header_name(header.name, name); });
    return found == headers_.end() ? nullptr : &found->value;
}

void contract::client::Request::set_body(std::string bytes, std::string_view content_type)
{
    // A second call replaces the bytes but keeps the earlier Content-Type, because that header is
    // then already present.
    body_ = std::move(bytes);
    if (header("Content-Type") == nullptr)
        add_header("Content-Type", std::string(content_type));
}

base::Result<contract::client::Request, contract::ApiError>
contract::client::build_request(const ApiClient& client, Method method, std::string_view relative_path,
                                const RequestContext& context)
{
    auto url = client.state()->base_url.join(relative_path);
    if (!url)
        return base::unexpected(ApiError::InvalidBaseUrl{std::string(relative_path)});

    Request request;
    request.method_ = method;
    request.url_ = url->href();
    // Shared ownership keeps the client's state alive as long as the request, even if the
    // ApiClient goes first.
    request.client_ = client.state();
    request.cancel_ = context.cancel;
    if (context.bearer_token)
        request.add_header("Authorization", "Bearer " + *context.bearer_token);
    if (context.client_ip)
        request.add_header("x-client-ip", *context.client_ip);
    if (context.client_user_agent)
        request.add_header("x-client-user-agent", *context.client_user_agent);
    if (context.request_id)
        request.add_header("x-request-id", *context.request_id);
    if (context.accept_language)
        request.add_header("accept-language", *context.accept_language);
    if (context.visitor_country)
        request.add_header("x-visitor-country", *context.visitor_country);
    return request;
}
