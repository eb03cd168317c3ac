/*
 * Scans a home every 500 ms until no server process runs from it, and ends by force what remains
 * at the deadline.
 */
#include "cs2-local-server/process/wait_home_free.h"

namespace process = local_server::process;
using namespace std::chrono_literals;

process::HomeFree process::wait_home_free(server_link::rcon::Rcon* connection, const std::filesystem::path& home,
    bool install, Processes& processes, server_link::plugin::Clock& clock, std::size_t* ended)
{
    if (ended)
        *ended = 0;
    auto budget = 0s;
    // Only a quit request that was really sent earns the 8 s. Otherwise the deadline is now, and
    // the first scan that finds a process ends it.
    if (connection && connection->send_quit())
        budget = 8s;
    auto deadline = clock.now() + budget;
    for (;;) {
        auto pids = pids_in_home(processes, home, install);
        if (pids.empty())
            return HomeFree::free;
        // Checked after the scan, so a server that ended just before the deadline still counts as
        // free.
        if (clock.now() >= deadline) {
            auto count = kill_in_home(processes, home, install, pids);
            if (ended)
                *ended = count;
            return HomeFree::forced;
        }
        clock.sleep(500ms);
    }
}

process::HomeFree process::wait_state_home_free(const server_link::state::ServerState& record,
    server_link::state::Owner caller, server_link::rcon::Rcon* connection, Processes& processes,
    server_link::plugin::Clock& clock, std::size_t* ended)
{
    // Set here too, because the not_waited return never reaches wait_home_free.
    if (ended)
        *ended = 0;
    bool install = record.layout == server_link::state::Layout::install;
    if (install && record.owner != caller)
        return HomeFree::not_waited;
    return wait_home_free(connection, record.home, install, processes, clock, ended);
}
