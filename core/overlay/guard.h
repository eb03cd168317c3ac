#pragma once
// The guard in front of the in-game overlay's pages. Where the launcher window's pages answer a failure with a
// redirect (offline, sign-in, update), the overlay shows a notice in place, and a page that takes too long is
// answered with the error notice instead of leaving the overlay blank.
#include "core/state/app_state.h"
#include "web/request.h"
#include "web/response.h"
#include "web/router.h"
#include "web/web_error.h"

#include <chrono>
#include <functional>
#include <string>

namespace routes::overlay {

// Unreachable: nothing answers at the service's address; Offline: it is out of reach in any other way (no answer
// in time, unavailable).
enum class NoticeKind { SignedOut, Offline, Unreachable, Update, NotFound, Error };

struct Notice {
    NoticeKind kind = NoticeKind::Error;
    unsigned status = 500;
    bool operator==(const Notice&) const = default;
};

// The notice that stands in for a failed overlay page, and its answer status: signed out 200, unreachable 200,
// offline 200 (the service silent or unavailable), update 200, not found 404, error 500.
Notice notice_for_error(const web::WebError& error);

// Draws the overlay's notice page of a kind, with the status, in the page language.
using NoticePage = std::function<web::Response(NoticeKind kind, unsigned status, const std::string& language)>;

struct GuardOptions {
    std::chrono::milliseconds time_limit{25000};
    // Empty: the overlay's rendered notice page (routes::overlay::notice_page).
    NoticePage notice_page = nullptr;
};

// The guard's layer around one overlay route: an answer that carries a WebError is replaced by the notice of
// notice_for_error, so the pages' error layer finds nothing to redirect; any other answer passes unchanged.
web::Middleware page_guard(state::AppState state, NoticePage notice_page = nullptr);

// Guards every overlay route in `routes`: page_guard, and a time limit whose expiry logs "overlay page timed out"
// and answers the error notice with 408 (the route runs on unseen). Routes added later are not guarded.
void guard(web::RouteSet& routes, const state::AppState& state, GuardOptions options = {});

// Any method of "/overlay/{*rest}": WebError NotFound, which the guard shows as the not-found notice.
web::Response not_found(web::Request& request);

} // namespace routes::overlay
