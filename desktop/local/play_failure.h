#pragma once
// The failure code of a play sequence that ended early, shared by the local and the self-hosted server's play.
#include "core/server/server_failure.h"

#include "cs2-server-link/play_sequence.h"

namespace desktop::local {

// The plugin's refusals by their meaning; a link failure by its kind, a too long command line as token_refused and
// the plugin's error answer as target_not_found.
server::ServerFailure play_failure(const server_link::plugin::PlayEnd& end);

} // namespace desktop::local
