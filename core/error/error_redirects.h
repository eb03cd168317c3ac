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
using ErrorPage =
    std::function<Response(const WebError& error, const std::optional<std::string>& request_id, const std::string& language)>;

// The offline page's `cause` for a service that took the call and gave no answer in its time.
inline constexpr std::string_view offline_no_answer = "no-answer";

// Where the offline page leads back to: the request's page when it is a safe path, else "/dashboard".
std::string back_path(Method method, std::string_view target);

// Where a new sign-in should land: the request's page when it is a dashboard or team-join page and a safe path.
std::optional<std::string> return_path(Method method, std::string_view target);

// Whether the layer answers the error with the error page where it happened, rather than sending the player on
// (to sign in, to update, to the offline page with its way back).
bool shows_error_page(const WebError& error);

web::Middleware error_redirects(state::AppState state, ErrorPage error_page);

} // namespace web::error
