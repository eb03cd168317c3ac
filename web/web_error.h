#pragma once
// The local server's error: what a handler answers when a page cannot be made. The error layer of the page
// groups turns it into a redirect or an error page; without that layer it is answered with its plain status.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace web {

// The web service answered 401.
struct Unauthorized {
    std::string to_string() const { return "unauthorized"; }
};
// The web service answered 404, or no route matched.
struct NotFound {
    std::string to_string() const { return "not found"; }
};
// The web service could not be reached (a transport failure), or took the call and gave no answer in its time: a
// service that hangs is no fault of the player's connection, and the offline page says which it was.
struct ApiUnreachable {
    enum class Why {
        unreachable,
        no_answer,
    };
    Why why = Why::unreachable;
    std::string to_string() const { return why == Why::no_answer ? "API not answering" : "API unreachable"; }
};
// The web service answered 502, 503 or 504.
struct ApiUnavailable {
    std::string to_string() const { return "API unavailable"; }
};
// The web service answered 426; the problem document may name the minimum version.
struct UpdateRequired {
    std::optional<std::string> min_version;
    std::string to_string() const { return "update required"; }
};
// The web service limits the player's requests (429); it may say after how many seconds to try again.
struct RateLimited {
    std::optional<std::uint64_t> retry_after;
    std::string to_string() const { return "rate limited"; }
};
// The web service answered, but its answer was not taken: not readable as what was asked (a number past any the
// record holds, half a surrogate pair, a member written twice, a body cut short, a record of another version, a
// page in place of the record), longer than the call takes, past what the launcher's answers in flight may hold
// together, or a redirect: what answers at the service's address sends the launcher elsewhere, as a network's
// sign-in page or a proxy does. Something answers: this is no offline page.
struct AnswerRefused {
    enum class Why {
        unreadable,
        too_long,
        no_room,
        redirected,
    };
    Why why = Why::unreadable;
    std::string to_string() const;
};
// Any other failure.
struct Unexpected {
    std::string to_string() const { return "unexpected failure"; }
};

using WebError = std::variant<Unauthorized, NotFound, ApiUnreachable, ApiUnavailable, UpdateRequired, Unexpected,
                              RateLimited, AnswerRefused>;

// The status of the error's plain answer: 401, 404, 503, 503, 426, 500, 429; for an answer refused 502, or 503 when
// there was no room for it.
unsigned status_of(const WebError& error);

} // namespace web
