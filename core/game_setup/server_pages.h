#pragma once
// The server steps of the set-up: choosing where training runs, and choosing and following the preparation of the
// local server (its add-ons downloaded and checked, its folder made, the server started) until the set-up is done.
#include "core/server/status.h"
#include "core/state/app_state.h"
#include "core/game_setup/server_view.h"
#include "web/request.h"
#include "web/response.h"

#include <optional>

namespace routes::setup {

// 303 to "/setup/cs2" when the set-up has no CS2 folder; nothing when it has one.
std::optional<web::Response> redirect_to_cs2(const state::AppState& state);

} // namespace routes::setup

namespace routes::setup::server {

// GET /setup/server: the page loader's error, 303 to "/setup/cs2" without a CS2 folder, else the choice page.
web::Response choice_page(const state::AppState& state, web::Request& request);

// POST /setup/server/local: records the local server as the choice and asks it to prepare; 303 to
// "/setup/server/local". 303 to "/setup/cs2" without a CS2 folder, to "/setup/server" when the local server cannot
// be used here, or (with "server-error-write-denied") when the setup file could not be written.
web::Response choose_local(const state::AppState& state, web::Request& request);

// GET /setup/server/local: the preparation page, reloading itself while the preparation runs; 303 to "/dashboard"
// once the set-up is done.
web::Response local_page(const state::AppState& state, web::Request& request);

// The preparation's steps and messages for a server status (the view without its frame and texts resolved).
void fill_steps(LocalServerPage& page, const ::server::ServerStatus& status, const i18n::Localizer& localizer);

} // namespace routes::setup::server
