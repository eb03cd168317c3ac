#pragma once
// An HTTP request as the router and handlers see it: method, target, headers, the body read within the route's
// limit, and the path parameters of the matched route.
#include "web/headers.h"
#include "web/method.h"
#include "web/response.h"

#include "base/result.h"

#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace web {

// The body was longer than the route accepts.
struct BodyTooLarge {
    std::string to_string() const { return "length limit exceeded"; }
};
// The body could not be read for another reason (a broken chunk, a closed connection).
struct BodyReadFailed {
    std::string reason;
    std::string to_string() const { return reason; }
};
using BodyError = std::variant<BodyTooLarge, BodyReadFailed>;

// The standard refusal of a body that could not be collected: 413 for one over the limit, 400 otherwise, with
// "Failed to buffer the request body: <reason>".
Response body_rejection(const BodyError& error);

struct PathParam {
    std::string name;
    std::string value; // percent-decoded
};

class Request {
public:
    Request() = default;
    Request(Method method, std::string target) : method_(method), target_(std::move(target)) {}

    Method method() const { return method_; }
    // The request line's method token, also for methods the router does not name.
    std::string_view method_text() const;
    void set_method_text(std::string text) { method_text_ = std::move(text); }

    // The request-target as received, with its query.
    const std::string& target() const { return target_; }
    // The path without the query; "/" when empty.
    std::string_view path() const;
    // The text after the first "?", empty when there is none.
    std::string_view query() const;
    bool has_query() const;
    // The query, or none when the target has no "?" at all (an empty query is still a query).
    std::optional<std::string_view> query_if_any() const;

    Headers& headers() { return headers_; }
    const Headers& headers() const { return headers_; }

    // The body bytes, or why they could not be read. Handlers that take no body never ask, so a refused body
    // only matters to the route that wants it.
    base::Result<std::string_view, BodyError> body() const;
    void set_body(std::string bytes);
    void set_body_error(BodyError error);

    // The value of a path parameter of the matched route, or nothing.
    std::optional<std::string_view> param(std::string_view name) const;
    const std::vector<PathParam>& params() const { return params_; }
    void set_params(std::vector<PathParam> params) { params_ = std::move(params); }

    // Fired when the request is abandoned: its route's time limit passed and the 408 has been answered. Work the
    // answer waits on looks at it in its loops and stops, giving back what it took; a request that cannot be
    // abandoned has a token that never fires.
    std::stop_token stop_token() const { return stop_token_; }
    void set_stop_token(std::stop_token token) { stop_token_ = std::move(token); }

    // Whether the client has closed its side of the connection by now, having given up on the answer; false when
    // it has not or when it cannot be known. A handler that would do work for nobody looks before it starts.
    bool client_gone() const { return client_gone_ && client_gone_(); }
    void set_client_probe(std::function<bool()> probe) { client_gone_ = std::move(probe); }

private:
    Method method_ = Method::Get;
    std::string method_text_;
    std::string target_ = "/";
    Headers headers_;
    std::string body_;
    std::optional<BodyError> body_error_;
    std::vector<PathParam> params_;
    std::stop_token stop_token_;
    std::function<bool()> client_gone_;
};

} // namespace web
