#pragma once
// The self-hosted server step of the set-up: the player enters the server's address and passwords, tests the
// connection, and finishing tests once more, saves the passwords and the choice and opens the dashboard. None of
// these routes sits behind the set-up gate; without a CS2 folder each answers 303 to "/setup/cs2".
#include "core/game_setup/remote_form.h"
#include "core/state/app_state.h"
#include "web/request.h"
#include "web/response.h"

namespace routes::setup::remote {

// GET /setup/server/remote: the page, prefilled with a saved self-hosted server (port "27015" without one); the
// passwords are never shown.
web::Response show(const state::AppState& state, web::Request& request);

// POST /setup/server/remote/test: the page again with the test's result; nothing is stored.
web::Response test(const state::AppState& state, web::Request& request);

// POST /setup/server/remote: 303 to "/dashboard" once the test passed and the passwords and the choice are stored;
// else the page again (the failed test, or "server-error-write-denied" beside the passed test).
web::Response save(const state::AppState& state, web::Request& request);

// The test of the form's server through the game server control; a failure is logged ("setup.remote: the test
// failed").
RemoteTestResult run_test(const state::AppState& state, const RemoteServerSettings& server,
                          const i18n::Localizer& localizer);

} // namespace routes::setup::remote
