#pragma once
// The CS2 folder step of the set-up: the page that shows what the search for CS2 found, choosing a found install,
// picking any folder with the system's folder dialog, and opening Steam's install page for CS2. None of these
// routes sits behind the set-up gate.
#include "core/state/app_state.h"
#include "web/request.h"
#include "web/response.h"
#include "web/web_error.h"

#include "base/result.h"

#include <filesystem>
#include <string>

namespace routes::setup::cs2 {

// What became of a folder picked with the dialog. A failure has already left its flash.
enum class PickOutcome { Cancelled, Saved, Failed };

// A folder as the page shows it and the form sends it back: the path's bytes with U+FFFD in place of anything that
// is not UTF-8.
std::string folder_text(const std::filesystem::path& folder);

// GET /setup/cs2: the page loader's error, or the page over a fresh search.
web::Response show_page(const state::AppState& state, web::Request& request);

// POST /setup/cs2: stores the found ready folder whose text equals the form's `root` and answers 303 to "/setup".
// A folder that the search does not find ready, or that the check refuses, leaves "setup-cs2-not-cs2" and
// answers 303 to "/setup/cs2", as does a setup file that cannot be written. A form that does not read (a `root`
// given twice) is refused with the standard form rejection.
web::Response choose_found(const state::AppState& state, web::Request& request);

// POST /setup/cs2/pick: 303 to "/setup" when a picked folder was stored, else 303 to "/setup/cs2".
web::Response pick(const state::AppState& state, web::Request& request);

// POST /setup/cs2/install: opens Steam's install page for CS2; when that fails, logs it and leaves
// "launcher-browser-failed". Always 303 to "/setup/cs2".
web::Response install(const state::AppState& state, web::Request& request);

// Shows the folder dialog and stores a picked folder that holds CS2. A refused folder is logged and leaves
// "setup-cs2-not-cs2"; a closed dialog leaves nothing. Blocks until the player closes the dialog. A dialog or
// folder check that breaks (throws) is logged as "a blocking task of a port failed" and gives the unexpected
// error, for the page to answer.
base::Result<PickOutcome, web::WebError> pick_and_save(const state::AppState& state);

// Stores the folder as the set-up's CS2 folder, keeping the rest of the set-up. False when the setup file could not
// be written: that is logged and leaves "server-error-write-denied".
bool save_cs2_folder(const state::AppState& state, const std::filesystem::path& folder);

} // namespace routes::setup::cs2
