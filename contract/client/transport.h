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
#include <cstddef>
#include <memory>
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

namespace detail {
struct LargeAnswers;
}

// An answer body of this length or more is read into its tree and record in turns, most_large_answers_read_at_once
// of a client's at a time: the tree of one such answer takes up to some thirty times its length (an answer of the
// longest, 64 MiB, up to the JSON reader's ceiling), so that four pages reading theirs at once took four times
// what one does. Smaller answers, most of them, are read at once.
inline constexpr std::size_t large_answer_bytes = std::size_t{4} << 20;
inline constexpr std::size_t most_large_answers_read_at_once = 1;

// A turn to read one large answer, held until it goes; empty for an answer that needs none.
class LargeAnswerTurn {
public:
    LargeAnswerTurn() = default;
    explicit LargeAnswerTurn(std::shared_ptr<detail::LargeAnswers> answers) : answers_(std::move(answers)) {}
    LargeAnswerTurn(LargeAnswerTurn&&) noexcept = default;
    LargeAnswerTurn& operator=(LargeAnswerTurn&&) = delete;
    LargeAnswerTurn(const LargeAnswerTurn&) = delete;
    LargeAnswerTurn& operator=(const LargeAnswerTurn&) = delete;
    ~LargeAnswerTurn();

private:
    std::shared_ptr<detail::LargeAnswers> answers_;
};

// Waits for the turn to read `response`'s body when it is large; fails with Transport cancelled when the request's
// stop is asked for meanwhile.
base::Result<LargeAnswerTurn, ApiError> wait_for_reading(const Request& request, const Response& response);

} // namespace contract::client
