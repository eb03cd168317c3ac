/*
 * Compares the remembered CS2 folder with what is on disk and drops it from the set-up only when
 * the game is missing there, not while it is updating.
 */
#include "core/game_setup/cs2_check.h"
#include "core/ports/cs2.h"

#include <spdlog/spdlog.h>

routes::setup::cs2::FolderCheck routes::setup::cs2::check_remembered_folder(const state::AppState& state)
{
    ports::ServerSetup setup = state.setup->current();
    if (!setup.cs2_root || setup.later)
        return FolderCheck::NothingToDo;
    ports::Cs2Readiness readiness = state.cs2->check_remembered(*setup.cs2_root);
    if (readiness == ports::Cs2Readiness::Cs2Updating)
        return FolderCheck::Updating;
    if (readiness != ports::Cs2Readiness::Cs2Missing)
        return FolderCheck::NothingToDo;
    // A failed write is only logged: the flash and the Forgotten answer follow either way.
    if (auto forgotten = state.setup->forget_cs2_root(); !forgotten)
        spdlog::warn("setup.cs2: the remembered folder could not be forgotten error={}",
                     ports::to_string(forgotten.error()));
    spdlog::warn("setup.cs2: the remembered folder is gone outcome=cs2_missing");
    state::set_flash(state, {"server-error-cs2-missing", false});
    return FolderCheck::Forgotten;
}
