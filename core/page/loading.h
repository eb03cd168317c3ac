#pragma once
// Loading what every page needs besides its own data: who the player is (for signed-in pages), the page language,
// the one-shot flash and launch question, and the header's values. The page language is always the state's
// page-language cell, never the player's record or the request's headers. The loaders block on the web API, so a
// route that calls them runs on the blocking pool (only guest_page may be called from a route that runs inline).
#include "core/state/app_state.h"
#include "core/page/page_frame.h"
#include "web/request.h"
#include "web/web_error.h"

#include "contract/account.h"
#include "contract/client/request.h"

#include "base/result.h"

namespace web::page {

// The signed-in player and the per-call values of every further web API call of the page.
struct PageContext {
    contract::Me me;
    contract::client::RequestContext api;
};

struct LoadedPage {
    PageContext context;
    PageFrame frame;
};

// The frame of a page that needs no session: language, flash (always taken), current path, version, update and the
// desktop flag. Never fails.
PageFrame guest_page(const Request& request, const state::AppState& state);

// The signed-in player from GET v1/me. Unauthorized without a session token (nothing is asked then); a failed
// v1/me gives the error of web::error::from_api_error. Takes no one-shot value.
base::Result<PageContext, WebError> load_context(const Request& request, const state::AppState& state);

// load_context, then the full frame of a dashboard page: flash and launch question (taken only when the request is
// no redraw request), the staff notices, the ticket badge, the server pill and the play button's label. A failed
// load takes neither one-shot value.
base::Result<LoadedPage, WebError> load_page_with_notices(const Request& request, const state::AppState& state);

// True when the request carries "x-showcase-redraw": a background redraw that must not swallow one-shot values.
bool is_redraw(const Request& request);

} // namespace web::page
