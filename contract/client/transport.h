#pragma once
// Sending one web API request over the client's transport and receiving its whole answer. The calls of one client
// share its connections. Redirects are never followed, certificates are always checked, and nothing is logged.
#include "contract/client/request.h"
#include "contract/api_error.h"
#include "net/http_client.h"
#include "net/response.h"
#include "base/result.h"
#include "base/url.h"

#include <chrono>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace contract::client {

using Response = net::Response;
using BodyUse = net::BodyUse;

// Sends the request once and waits until the whole answer has arrived or the request's time-out (else the
// client's) has passed. Blocks the calling thread throughout, so callers on the async runtime run it on the blocking
// pool. A header value holding a control character, a connection or TLS failure, a time-out, a broken answer, or a
// stop requested through the context's `cancel` all give Transport, whose text never holds the URL, the host or a
// header value. Every answer status, 3xx and 4xx and 5xx included, is a successful send.
base::Result<Response, ApiError> send(const Request& request, BodyUse body_use = BodyUse::keep);

// A request to an address the service handed over (a media file, an upload slot, a demo): it carries the client's
// User-Agent and the given headers only, never the identity or the caller's bearer token, since the address may
// belong to another party.
struct ExternalRequest {
    // `url` comes from service_address, which admits only addresses safe to fetch.
    explicit ExternalRequest(base::Url url, Method method = Method::get) : method(method), url(std::move(url)) {}

    Method method;
    base::Url url;
    std::vector<Header> headers;
    std::optional<std::string> body;
    std::chrono::milliseconds timeout{10'000};
    std::stop_token cancel;
};

// Sends the request once on the client's connections, under the same rules as send: no redirect is followed,
// certificates are checked, and failures give Transport without the address.
base::Result<Response, ApiError> fetch_external(const ApiClient& client, const ExternalRequest& request);

// The Transport error of a successful answer whose body is not the expected record.
ApiError::Transport decode_error(std::string_view reason);

} // namespace contract::client
