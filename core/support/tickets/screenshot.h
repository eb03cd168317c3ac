#pragma once
// The screenshot route of the new-ticket form: the page posts each picture's bytes to the launcher, which uploads
// it as a ticket attachment and answers the page with the attachment's id, or with a code and a message.
#include "web/request.h"
#include "web/response.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace state {
struct AppState;
}

namespace routes::tickets {

// The largest picture, and the route's body limit: a little more, so that a picture just over the limit gets its
// own answer rather than the body reader's.
inline constexpr std::size_t screenshot_limit = 5'242'880;
inline constexpr std::size_t screenshot_body_limit = 5'243'904;

// "image/png" or "image/jpeg" from a Content-Type header written in any letter case with blanks around it;
// nothing for anything else (a parameter, another type, a control character).
std::optional<std::string> screenshot_type(std::optional<std::string_view> header);

// True when the bytes open with the signature of the type ("image/png" or "image/jpeg").
bool bytes_are(std::string_view bytes, std::string_view type);

// POST /dashboard/tickets/attachments: 200 {"id"}; or {"code","message"} with 415 (type, or bytes that are not of it), 413 (size), 422 (empty),
// 401 (no signed-in player), the API's own status for its refusal, 502 when the upload failed.
web::Response add_picture(const state::AppState& state, web::Request& request);

} // namespace routes::tickets
