#pragma once
// Why a request never produced a usable answer, and why an HTTP client could not be made. Each text is the HTTP
// library's fixed text or our own; it never holds the URL, the host or a header value.
#include <string>
#include <variant>

namespace net {

// Name resolution, the connection or the TLS set-up failed.
struct ConnectFailed {
    std::string message;
    std::string to_string() const { return message; }
    friend bool operator==(const ConnectFailed&, const ConnectFailed&) = default;
};
// No complete answer within the request's time-out.
struct TimedOut {
    std::string message;
    std::string to_string() const { return message; }
    friend bool operator==(const TimedOut&, const TimedOut&) = default;
};
// The caller abandoned the request.
struct Cancelled {
    std::string message;
    std::string to_string() const { return message; }
    friend bool operator==(const Cancelled&, const Cancelled&) = default;
};
// A header name or value that may not go on the wire, or an address and header lines longer than a request's head
// takes (longest_request_head); nothing was sent.
struct HeaderRefused {
    std::string message;
    std::string to_string() const { return message; }
    friend bool operator==(const HeaderRefused&, const HeaderRefused&) = default;
};
// The request could not be sent, or the connection broke before any answer came.
struct ReceiveFailed {
    std::string message;
    std::string to_string() const { return message; }
    friend bool operator==(const ReceiveFailed&, const ReceiveFailed&) = default;
};
// An answer came that breaks HTTP: a head past the client's limits, a chunk that is not one, a body that ends
// before its length. The peer answered wrongly; it is not out of reach. The message names the limit where one was met.
struct AnswerMalformed {
    std::string message;
    std::string to_string() const { return message; }
    friend bool operator==(const AnswerMalformed&, const AnswerMalformed&) = default;
};
// An answer that was not taken: longer than the call takes, or past the memory that all the answers in flight of
// its client share. The message names the limit.
struct AnswerRefused {
    enum class Why {
        too_long, // longer than the call's own limit, announced or as it arrived
        no_room,  // the client's answers in flight together had no room left for it
    };
    Why why = Why::too_long;
    std::string message;
    std::string to_string() const { return message; }
    friend bool operator==(const AnswerRefused&, const AnswerRefused&) = default;
};
// Anything else: the HTTP library could not be set up, refused a setting, or failed in a way not told apart here.
struct OtherFailure {
    std::string message;
    std::string to_string() const { return message; }
    friend bool operator==(const OtherFailure&, const OtherFailure&) = default;
};

using TransportError =
    std::variant<ConnectFailed, TimedOut, Cancelled, HeaderRefused, ReceiveFailed, AnswerMalformed, AnswerRefused,
                 OtherFailure>;

std::string to_string(const TransportError& error);

// A user agent that cannot be a header value.
struct InvalidUserAgent {
    std::string text;
    std::string to_string() const { return "invalid user agent"; }
    friend bool operator==(const InvalidUserAgent&, const InvalidUserAgent&) = default;
};
// The HTTP library could not be set up.
struct ClientUnavailable {
    std::string to_string() const { return "the HTTP client could not be initialised"; }
    friend bool operator==(const ClientUnavailable&, const ClientUnavailable&) = default;
};

using ClientSetupError = std::variant<InvalidUserAgent, ClientUnavailable>;

std::string to_string(const ClientSetupError& error);

} // namespace net
