#pragma once
// Waiting until no process runs from a server's folder any more: the server is asked to quit over its RCON
// connection and given 8 s; whatever still runs from the folder then is ended.
#include "cs2-local-server/process/processes.h"

#include "cs2-server-link/play_sequence.h"
#include "cs2-server-link/rcon.h"
#include "cs2-server-link/state.h"

#include <filesystem>

namespace local_server::process {

enum class HomeFree { free, forced, not_waited };

// `connection` may be null (nothing to ask: the folder's processes are ended at once). `install` selects the home
// itself and only dedicated servers, as for the install layout; otherwise the home's game layer. When `ended` is
// given it receives how many processes were ended (0 unless forced).
HomeFree wait_home_free(server_link::rcon::Rcon* connection, const std::filesystem::path& home, bool install,
    Processes& processes, server_link::plugin::Clock& clock, std::size_t* ended = nullptr);

// As wait_home_free for a record's home and layout; an install-layout server of another owner kind is not the
// caller's to end (not_waited).
HomeFree wait_state_home_free(const server_link::state::ServerState& record, server_link::state::Owner caller,
    server_link::rcon::Rcon* connection, Processes& processes, server_link::plugin::Clock& clock,
    std::size_t* ended = nullptr);

} // namespace local_server::process
