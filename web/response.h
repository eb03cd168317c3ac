#pragma once
// An HTTP answer as handlers and layers build it, before the server writes it.
#include "web/headers.h"
#include "web/web_error.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace web {

// Answer bytes: owned, shared with a cache, or borrowed from data that lives as long as the program.
class Body {
public:
    Body() = default;
    explicit Body(std::string bytes);
    // Bytes that outlive every answer (the embedded asset table); nothing is copied.
    static Body borrowed(std::string_view static_bytes);
    // Bytes shared with their owner (a cache); the answer keeps them alive while it is written.
    static Body shared(std::shared_ptr<const std::string> bytes);

    // Calls `released` once the bytes this body owns are freed, when its last copy (the one being written) goes;
    // at once for bytes it does not own.
    void when_released(std::function<void()> released);

    // Whether the bytes were made for this answer, not shared with a cache or borrowed from the program's own.
    bool made_for_answer() const { return made_; }
    std::string_view view() const { return view_; }
    std::size_t size() const { return view_.size(); }
    bool empty() const { return view_.empty(); }

private:
    std::shared_ptr<const std::string> owner_;
    std::string_view view_;
    bool made_ = false;
};

struct Response {
    unsigned status = 200;
    Headers headers;
    Body body;
    // Set by handlers that failed; the error layer of the route's group turns it into what the player sees.
    std::optional<WebError> error;

    // An answer with no body and no headers.
    static Response empty(unsigned status);
    // A "text/plain; charset=utf-8" answer.
    static Response text(unsigned status, std::string body);
    // 303 See Other to `location`, which must be a safe header value (callers pass paths they checked).
    static Response see_other(std::string location);
};

// The plain answer of a WebError: its status, no body, and the error itself kept for the error layer.
Response into_response(WebError error);

} // namespace web
