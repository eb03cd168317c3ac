#include "core/server/shutdown.h"

void server::shutdown_all(const state::AppState& state)
{
    state.server->shutdown();
}
