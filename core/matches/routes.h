#pragma once
// The routes of the Matches page: the page itself, its form posts (open demos, check folders, settings, demo
// download and cancel, forget) and the status answer its script polls.
#include "core/routes/route.h"

#include "core/state/app_state.h"

#include "web/request.h"
#include "web/response.h"

#include <cstdint>
#include <optional>
#include <span>

namespace matches {
class Library;
}
namespace contract {
struct Me;
}

namespace routes {

std::span<const Route> matches_routes();

} // namespace routes

namespace routes::matches {

web::Response list_page(const state::AppState& state, web::Request& request);
web::Response status(const state::AppState& state, web::Request& request);
web::Response pick(const state::AppState& state, web::Request& request);
web::Response scan(const state::AppState& state, web::Request& request);
web::Response save_settings(const state::AppState& state, web::Request& request);
web::Response download(const state::AppState& state, web::Request& request);
web::Response cancel_download(const state::AppState& state, web::Request& request);
web::Response forget(const state::AppState& state, web::Request& request);

// Hands the signed-in player to the library; starts a reading pass when that queued matches for a new reading.
// Nothing of it reaches the page. Blocks on the library.
void note_player(const state::AppState& state, const contract::Me& me);

// The picking flag's pick task: the dialog on the blocking pool, each chosen file to the library, the flag
// cleared, one flash when a file was refused, then the reading of the queue.
void start_pick(const state::AppState& state, std::optional<std::uint64_t> player);

} // namespace routes::matches
