#pragma once
// One request to the web API, built from the client, a method, a path under "v1/" and the caller's context, then
// given a body, extra headers or its own time-out before it is sent once.
#include "contract/client/api_client.h"
#include "contract/api_error.h"
#include "net/header.h"
#include "net/method.h"
#include "base/result.h"

#include <chrono>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace contract::client {

// The per-call values a caller hands down with each request. An absent member adds no header; a present one adds
// its header even when empty. The members' order is the order of their headers.
struct RequestContext {
    std::optional<std::string> bearer_token;      // Authorization: Bearer <token>
    std::optional<std::string> client_ip;         // x-client-ip
    std::optional<std::string> client_user_agent; // x-client-user-agent
    std::optional<std::string> request_id;        // x-request-id
    std::optional<std::string> accept_language;   // accept-language
    std::optional<std::string> visitor_country;   // x-visitor-country
    // Not a header: a stop requested here abandons the call, which then fails with Transport.
    std::stop_token cancel;
};

using Method = net::Method;
using net::method_name;

class Request {
public:
    Method method() const { return method_; }
    const std::string& url() const { return url_; }
    // The request's own headers in the order they were added; the client's default headers are not among them.
    const std::vector<Header>& headers() const { return headers_; }
    const std::optional<std::string>& body() const { return body_; }
    // The request's own time-out, replacing the client's for this request only.
    std::optional<std::chrono::milliseconds> timeout() const { return timeout_; }
    const std::shared_ptr<const detail::ClientState>& client() const { return client_; }
    const std::stop_token& cancel() const { return cancel_; }

    // Appends a header. Its value is checked when the request is sent: a control character fails the send with
    // Transport, since nothing may be smuggled onto the wire.
    void add_header(std::string name, std::string value);
    // The first header with this name (letter case ignored), if any.
    const std::string* header(std::string_view name) const;
    void set_timeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    // The body as bytes, with the content type to send unless the request already has one.
    void set_body(std::string bytes, std::string_view content_type);

private:
    friend base::Result<Request, ApiError> build_request(const ApiClient&, Method, std::string_view,
                                                         const RequestContext&);
    Request() = default;

    Method method_ = Method::get;
    std::string url_;
    std::vector<Header> headers_;
    std::optional<std::string> body_;
    std::optional<std::chrono::milliseconds> timeout_;
    std::shared_ptr<const detail::ClientState> client_;
    std::stop_token cancel_;
};

// A request for `relative_path` (such as "v1/me" or "v1/arenas?page=2"; no leading "/") resolved against the
// client's base URL, with the context's headers. Sends nothing. Fails with InvalidBaseUrl carrying the relative path
// when it cannot be resolved.
base::Result<Request, ApiError> build_request(const ApiClient& client, Method method, std::string_view relative_path,
                                              const RequestContext& context);

using net::same_header_name;

} // namespace contract::client
