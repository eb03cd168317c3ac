#pragma once
// A plain HTTP client over libcurl: the transport under the web API client, and the client for other hosts (the
// content images the service points to, the demos on Valve's replay host, feeds). It sends only the headers it is
// given and its own User-Agent, never follows a redirect (a 3xx answer comes back as it is), checks certificates,
// and speaks only http and https. Which addresses may be fetched is the caller's decision. Copies share one set of
// connections; every call blocks, so callers on the async runtime use the blocking pool.
#include "net/header.h"
#include "net/method.h"
#include "net/response.h"
#include "net/transport_error.h"
#include "base/memory_budget.h"
#include "base/result.h"
#include "base/url.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace net {

enum class ProxyUse {
    system, // a proxy named by the environment, as libcurl finds it
    none,   // always a direct connection
};

// What the kept answers of a client's calls hold together, however many are in flight and whatever each call's own
// limit: six page loads against a peer that streams without end take this, not six times a call's limit.
inline constexpr std::uint64_t answers_in_flight_limit = std::uint64_t{256} << 20;

// The name a refusal of the shared budget gives, when the client makes its own.
inline constexpr std::string_view answers_in_flight_name = "the answers in flight";

struct HttpClientOptions {
    std::optional<std::string> user_agent = std::nullopt; // nothing: no User-Agent header
    std::chrono::milliseconds timeout{0};  // each whole request; 0: no limit
    std::chrono::milliseconds connect_timeout{0}; // establishing a connection; 0: libcurl's own
    ProxyUse proxy = ProxyUse::system;
    // What every kept answer body of the client's calls is charged to, from its first byte until the answer goes;
    // none: the client makes its own of answers_in_flight_limit. Clients given the same one share its limit.
    std::shared_ptr<base::MemoryBudget> answers = nullptr;
};

class HttpClient {
public:
    // Fails with InvalidUserAgent when the user agent cannot be a header value, and with ClientUnavailable when the
    // HTTP library cannot be set up.
    static base::Result<HttpClient, ClientSetupError> create(HttpClientOptions options);

    const HttpClientOptions& options() const;
    // The budget of the client's answers in flight (the one given, or its own).
    const std::shared_ptr<base::MemoryBudget>& answers() const;

    struct State;
    const std::shared_ptr<const State>& state() const { return state_; }

private:
    explicit HttpClient(std::shared_ptr<const State> state) : state_(std::move(state)) {}
    std::shared_ptr<const State> state_;
};

enum class BodyUse {
    keep,
    // The body of a 2xx answer is received but not kept; the body of any other answer is kept.
    skip_on_success,
};

// The longest answer body send keeps unless the request says otherwise: the longest arena document the service
// stores, its largest answer by far; a content host's pictures have limits of their own.
inline constexpr std::size_t longest_answer = std::size_t{64} << 20;

// The most an answer's head may hold, status lines and interim answers included, before its fields are kept: the
// service and the content hosts send a few dozen short lines. Past either, the call ends with AnswerMalformed.
inline constexpr std::size_t longest_answer_head = std::size_t{64} << 10;
inline constexpr std::size_t most_answer_header_lines = 500;

// The most a request's address and header lines take together. The HTTP library builds a request's head in a room
// of 1 MiB (a small body goes into it too) and fails past it as "Out of memory"; an address built from outside texts
// (ids of millions of letters) is refused below it, with this limit named, before anything is sent. The service's
// longest addresses (a lookup of 200 ids of 128 characters, each percent-encoded) take some 300 KB.
inline constexpr std::size_t longest_request_head = std::size_t{512} << 10;

struct HttpRequest {
    explicit HttpRequest(std::string url, Method method = Method::get) : method(method), url(std::move(url)) {}

    Method method;
    // An absolute http or https URL as base::Url writes it.
    std::string url;
    // Sent after the client's User-Agent, in this order.
    std::vector<Header> headers;
    // Sent as it is; none: no body, and no Content-Type is added.
    std::optional<std::string> body;
    // The whole request; none: the client's time-out.
    std::optional<std::chrono::milliseconds> timeout;
    // A stop requested here ends the call with Cancelled, before anything is sent if it came first.
    std::stop_token cancel;
    // The call's own limit: a kept body longer than this ends the call with AnswerRefused, at once when its
    // Content-Length says so; a skipped body is not counted. Its room is charged to the client's answers in flight,
    // under this limit, before it is made.
    std::size_t max_body = longest_answer;
};

// Sends the request once and waits until the whole answer has arrived or the time-out has passed. A header value
// holding a control character gives HeaderRefused before anything is sent; a connection or TLS failure, a time-out,
// a connection broken before any answer or a stop give the matching TransportError, whose text never holds the URL,
// the host or a header value; an answer that breaks HTTP once it began (a head past longest_answer_head or
// most_answer_header_lines, a chunk or body cut short) gives AnswerMalformed; a body over the request's limit, or one the client's answers in flight have no room for, gives
// AnswerRefused. Every answer status, 3xx and 4xx and 5xx included, is a successful send. The answer's body stays
// charged to the client's answers in flight until the answer goes.
base::Result<Response, TransportError> send(const HttpClient& client, const HttpRequest& request,
                                            BodyUse body_use = BodyUse::keep);

struct HttpGet {
    explicit HttpGet(base::Url url) : url(std::move(url)) {}

    base::Url url;
    // Sent after the client's User-Agent, in this order; a Host header here names the host while the connection
    // goes to the address of the URL.
    std::vector<Header> headers;
    // A stop requested here ends the call with Cancelled.
    std::stop_token cancel;
};

// Sends one GET and keeps the whole answer. A body longer than `max_body` ends the call with AnswerRefused; the
// other failures are those of send.
base::Result<Response, TransportError> get(const HttpClient& client, const HttpGet& request, std::size_t max_body);

// Takes a streamed answer: its head once, then its body piece by piece. Answering false ends the call.
class StreamSink {
public:
    virtual ~StreamSink() = default;
    // The final answer's status and header fields (the body is empty).
    virtual bool head(const Response& head) = 0;
    virtual bool piece(std::string_view bytes) = 0;
};

struct StreamLimits {
    std::chrono::milliseconds head_wait{30'000}; // from sending until the answer's head has arrived
    std::chrono::milliseconds stall{30'000};     // between the head and the first piece, and between two pieces
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
};

// Why a streamed GET ended before its answer was complete. The limits are checked about once a second.
struct StreamCancelled {
    std::string to_string() const { return "the transfer was cancelled"; }
};
struct HeadTimedOut {
    std::string to_string() const { return "no answer came in time"; }
};
struct BodyStalled {
    std::string to_string() const { return "the answer stalled"; }
};
struct DeadlinePassed {
    std::string to_string() const { return "the deadline passed"; }
};
struct SinkStopped {
    std::string to_string() const { return "the receiver stopped the transfer"; }
};
// The request could not be sent or the answer broke off; the sink knows whether the head had arrived.
struct StreamBroken {
    TransportError error;
    std::string to_string() const { return net::to_string(error); }
};
using StreamStop = std::variant<StreamCancelled, HeadTimedOut, BodyStalled, DeadlinePassed, SinkStopped, StreamBroken>;

std::string to_string(const StreamStop& stop);

// Sends one GET and hands its answer to `sink` as it arrives, without keeping it. Succeeds when the whole body was
// handed on (a body shorter than its Content-Length is StreamBroken); the client's time-out, when it has one, also
// bounds the whole call (StreamBroken with TimedOut).
base::Result<void, StreamStop> stream_get(const HttpClient& client, const HttpGet& request,
                                          const StreamLimits& limits, StreamSink& sink);

// Ends every call of this process that is in flight, and every later one, as a stop of its own would (send and get
// with Cancelled, stream_get with StreamBroken): for the program's end, so that none of its threads waits out the time
// limit of a peer that does not answer. Cannot be taken back; safe from any thread.
void cancel_every_call();

} // namespace net
