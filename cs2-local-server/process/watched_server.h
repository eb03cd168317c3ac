#pragma once
// A server this launcher did not start but found through the state file: it has no console and no process handle,
// so it is followed through the processes that run from its folder, scanned by a thread named "server-watch" (a
// full scan every 5 s, the known ids checked in between, every 500 ms), and counts as ended once none is left; each
// look for the end checks the listed ids again, so that an end is seen at once.
#include "cs2-local-server/process/processes.h"
#include "cs2-local-server/process/server_process.h"

#include "cs2-server-link/state.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace local_server::process {

// The child of an adopted server, following the processes of the record's home.
std::unique_ptr<ServerChild> watch_server(const server_link::state::ServerState& state, Processes& processes);

// The handle of a server found through the state file: no console, command or map; the record's password and
// port; `removal` removed when the server is gone.
ServerProcess adopt_server(std::unique_ptr<ServerChild> child, const server_link::state::ServerState& state,
    std::vector<std::filesystem::path> removal);

} // namespace local_server::process
