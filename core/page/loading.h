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

#include <chrono>

namespace web::page {

// Moves the launcher's notices that wait into the frame, in its language. Every page that takes the flash takes
// them with it, so that they are shown, and only once, where the flash would be.
void take_launcher_notices(PageFrame& frame, const state::AppState& state);

// How long a page whose content is on this computer waits for the signed-in account before it is shown without
// it: a service that takes the call and hangs must not hold the player's matches and local server for the 10 s
// that any other call may take. An answering service gives the account in a fraction of it.
inline constexpr std::chrono::milliseconds local_page_account_wait{3000};
// The same wait once a page found the service silent, until it answers again: each local page then still asks (an
// answering service gives the account within this), but a player going from page to page is not held 3 s at each.
inline constexpr std::chrono::milliseconds local_page_account_wait_while_silent{500};
// How long a silence found by a call given the whole wait shortens the next pages' wait.
inline constexpr std::chrono::seconds account_silence_memory{60};

// How long the next page whose content is on this computer waits for the account: local_page_account_wait, or
// local_page_account_wait_while_silent while the service gave no answer to the last such call, within
// account_silence_memory of it.
std::chrono::milliseconds local_account_wait(const state::AppState& state);

// The signed-in player and the per-call values of every further web API call of the page. When the account is
// unavailable (the service did not answer for it) `me` is empty and the page asks the service for nothing more.
struct PageContext {
    contract::Me me;
    contract::client::RequestContext api;
    bool account_unavailable = false;
    // How the service failed when the account is unavailable, for the page to say so.
    std::optional<WebError> account_failure = std::nullopt;
};

struct LoadedPage {
    PageContext context;
    PageFrame frame;
};

// The frame of a page that needs no session: language, flash (taken unless a page's script sent the request,
// from_page_script), current path, version, update and the desktop flag. Never fails.
PageFrame guest_page(const Request& request, const state::AppState& state);

// The signed-in player from GET v1/me. Unauthorized without a session token (nothing is asked then); a failed
// v1/me gives the error of web::error::from_api_error. Takes no one-shot value.
base::Result<PageContext, WebError> load_context(const Request& request, const state::AppState& state);

// load_context, then the full frame of a dashboard page: flash and launch question (taken only when the request is
// no redraw request), the staff notices, the ticket badge, the server pill and the play button's label. A failed
// load takes neither one-shot value.
base::Result<LoadedPage, WebError> load_page_with_notices(const Request& request, const state::AppState& state);

// load_page_with_notices for a page whose content is on this computer (the overview, the matches, the game page):
// the account is waited for local_page_account_wait at most, and when the service cannot say who the player is in
// that time (it refuses the connection, gives no answer, is down, or something else answers in its place) the page
// is loaded without it, marked as unavailable, with no staff notices asked for. Only an expired session and a
// required update are load_page_with_notices's failures here.
base::Result<LoadedPage, WebError> load_local_page(const Request& request, const state::AppState& state);

// load_context for the scripts of a page loaded by load_local_page, with the same wait and the same fallback.
base::Result<PageContext, WebError> load_local_context(const Request& request, const state::AppState& state);

// The full frame of a dashboard page drawn without asking the service, which just failed with `failure`: the
// account is unavailable and the note says how the service failed. For the error of a service page, which keeps
// the dashboard's menus so that the player goes on in one click.
LoadedPage page_without_account(const Request& request, const state::AppState& state, WebError failure);

// True when the request carries "x-showcase-redraw": a background redraw that must not swallow one-shot values.
bool is_redraw(const Request& request);

// True when a page's script sent the request rather than the window loading a page: the request is marked
// "x-page-script" (any value) by the script, or its "sec-fetch-mode" (sent by newer engines only) names no
// navigation. A fetch follows a redirect with the same headers, so a guest page that a script's request was sent
// on to (the sign-in page of a session that ended, the offline page) is answered to the script, not shown; its
// flash is left for the page the window loads next.
bool from_page_script(const Request& request);

} // namespace web::page
