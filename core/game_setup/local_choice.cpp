/*
 * Edits the given set-up in place; storing it is the caller's part.
 */
#include "core/game_setup/local_choice.h"

void routes::setup::server::local_choice(ports::ServerSetup& setup)
{
    setup.server = ports::LocalServer{};
    setup.autostart = true;
    setup.done = false;
}
