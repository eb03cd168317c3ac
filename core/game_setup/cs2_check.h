#pragma once
// The check, before a game page is shown, that the remembered CS2 folder still holds the game.
#include "core/state/app_state.h"

namespace routes::setup::cs2 {

// What the check of the remembered folder found.
enum class FolderCheck {
    NothingToDo, // no folder remembered, the set-up put off, or the folder is ready
    Forgotten,   // the folder no longer holds CS2 and was forgotten
    Updating,    // Steam is updating the game there; the folder is not ready yet
};

// When the set-up remembers a CS2 folder (and was not put off) and that folder no longer holds CS2: forgets the
// folder, logs it, leaves the flash "server-error-cs2-missing" and answers Forgotten. Otherwise changes nothing
// and answers Updating while the game there is being updated, else NothingToDo. Blocking: run it on the blocking
// pool.
FolderCheck check_remembered_folder(const state::AppState& state);

} // namespace routes::setup::cs2
