#pragma once
// The one error of every web API call: a client or request URL that cannot be formed, a request that could not be
// completed, a refusal that carries the service's problem body, or a refusal without one.
#include "contract/problem.h"
#include "net/transport_error.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace contract {

struct ApiError {
    // The base URL, the client version or the relative path that could not be used.
    struct InvalidBaseUrl {
        std::string text;
        friend bool operator==(const InvalidBaseUrl&, const InvalidBaseUrl&) = default;
    };

    // What went wrong with a request that never produced a usable answer. The kind lets callers and tests tell
    // the cases apart; the message is the HTTP client's text, which never holds the URL, the host or a header
    // value. Every kind but decode comes from the transport's own error; decode, malformed and too_long are answers
    // that came and could not be read, not a service out of reach.
    struct Transport {
        enum class Kind {
            connect,        // name resolution, connection or TLS set-up failed
            timeout,        // no complete answer within the request's time-out
            cancelled,      // the caller abandoned the request
            refused_header, // a header value that may not go on the wire
            receive,        // the connection broke before an answer came
            malformed,      // an answer came that breaks HTTP: a head past the limits, a body cut short
            decode,         // a successful answer whose body is not the expected record
            too_long,       // an answer longer than the call takes
            no_room,        // the answers in flight together had no room left for the answer
            other,
        };
        Kind kind = Kind::other;
        std::string message;
        friend bool operator==(const Transport&, const Transport&) = default;
    };

    // The service answered outside 200-299 with a problem body; also made locally for a malformed path segment.
    struct Api {
        std::uint16_t status = 0; // the answer's HTTP status, not the body's
        Problem problem;
        std::optional<std::uint64_t> retry_after; // seconds
        friend bool operator==(const Api&, const Api&) = default;
    };

    // The service answered outside 200-299 without a readable problem body, or with a status the operation does
    // not accept.
    struct UnexpectedStatus {
        std::uint16_t status = 0;
        friend bool operator==(const UnexpectedStatus&, const UnexpectedStatus&) = default;
    };

    using Variant = std::variant<InvalidBaseUrl, Transport, Api, UnexpectedStatus>;

    template <typename T>
        requires std::is_constructible_v<Variant, T&&>
    ApiError(T&& value) : value(std::forward<T>(value))
    {
    }

    // Transport with the transport error's kind and text.
    ApiError(const net::TransportError& error);
    // A user agent that cannot be a header value is InvalidBaseUrl carrying it; a library that cannot be set up is
    // Transport.
    ApiError(const net::ClientSetupError& error);

    template <typename T>
    const T* get_if() const
    {
        return std::get_if<T>(&value);
    }

    // The sentence shown to people: "invalid API URL `x`", "request to the API failed: ...", "API returned 404:
    // arena.not_found", "API returned unexpected status 502".
    std::string to_string() const;

    friend bool operator==(const ApiError&, const ApiError&) = default;

    Variant value;
};

// The local not-found error of a malformed path segment: Api with status 404, title "Not Found", the given code and
// no retry_after, so that callers treat it like the service's own 404.
ApiError not_found_error(std::string_view code);

} // namespace contract
