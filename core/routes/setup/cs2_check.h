#pragma once
// The check, before a game page is shown, that the remembered CS2 folder still holds the game.
#include "core/state/app_state.h"

namespace routes::setup::cs2 {

// When the set-up remembers a CS2 folder (and was not put off) and that folder no longer holds CS2: forgets the
// folder, logs it, leaves the flash "server-error-cs2-missing" and returns true. Otherwise changes nothing and
// returns false. Blocking: run it on the blocking pool.
bool check_remembered_folder(const state::AppState& state);

} // namespace routes::setup::cs2
