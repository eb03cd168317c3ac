#pragma once
// The layer that turns a failed page into what the player sees: the offline page with a way back, the
// update-required page, the sign-in page after the session ended (with a one-shot message), or an error page.
// Answers without an error pass through untouched.
#include "core/state/app_state.h"
#include "web/method.h"
#include "web/request.h"
#include "web/response.h"
#include "web/router.h"
#include "web/web_error.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace web::error {

// Draws the error page of an error in the page language; the request id is shown for some kinds.
// `back` is the page to try again.
using ErrorPage = std::function<Response(const WebError& error, const std::optional<std::string>& request_id,
                                         const std::string& language, const std::string& back)>;

// The offline page's `cause` for a service that took the call and gave no answer in its time.
inline constexpr std::string_view offline_no_answer = "no-answer";

// Where the offline page leads back to: the request's page when it is a safe path, else "/dashboard".
std::string back_path(Method method, std::string_view target);

// Where a new sign-in should land: the request's page when it is a dashboard or team-join page and a safe path.
std::optional<std::string> return_path(Method method, std::string_view target);

// Where the player is sent for a failure that has a page of its own: the offline page with its way back to `back`
// and its cause, the update-required page with the minimum version. None for the other kinds.
std::optional<std::string> failure_page(const WebError& error, const std::string& back);

web::Middleware error_redirects(state::AppState state, ErrorPage error_page);

} // namespace web::error
