/*
 * Compares what a state file says with the processes that run, to decide what may be removed and
 * what a start is facing. Both removals first sweep aside files and then read the record afresh,
 * and a broken file met by clear_own_state is handed on to remove_broken_state. Home files go once
 * the state file is missing or the own record was given up.
 */
#include "cs2-local-server/state_cleanup.h"

#include "cs2-local-server/play/game_layer.h"

#include "cs2-server-link/fs.h"

namespace state = server_link::state;

namespace {

bool is_broken(const base::Result<state::ServerState, state::ReadError>& read)
{
    return !read && std::holds_alternative<state::Broken>(read.error());
}

bool is_not_found(const base::Result<state::ServerState, state::ReadError>& read)
{
    return !read && std::holds_alternative<state::NotFound>(read.error());
}

} // namespace

bool local_server::remove_broken_state(
    const std::filesystem::path& path, const std::filesystem::path& home, process::Processes& processes)
{
    state::sweep_aside_files(path);
    // A missing or readable file, a read that failed otherwise and a relative home all end here.
    if (!is_broken(state::read_state_file(path)) || !home.is_absolute())
        return false;
    if (!processes.pids_in_folder(process::server_folder(home, false)).empty())
        return false;
    if (state::remove_broken_aside(path).kind != state::AsideKind::deleted)
        return false;
    // Read again, since another process may have written a new record meanwhile, whose home files
    // must stay.
    if (is_not_found(state::read_state_file(path)) && process::pids_in_home(processes, home, false).empty())
        state::remove_home_files(home, play::game_dir(home));
    return true;
}

void local_server::clear_own_state(const std::filesystem::path& path, const state::ServerState& own, process::Processes& processes)
{
    state::sweep_aside_files(path);
    auto read = state::read_state_file(path);
    if (read) {
        // A differing port or password means another server's record, so the home files stay as
        // well.
        if (read->port != own.port || read->rcon_password != own.rcon_password)
            return;
        (void)state::remove_state_file(path);
        // From here the call goes on as if the file had been missing from the start.
        read = base::unexpected(state::ReadError(state::NotFound{}));
    }
    if (is_not_found(read)) {
        if (own.layout == state::Layout::home) {
            server_link::fs::remove_quietly(state::token_file_path(own));
            server_link::fs::remove_quietly(state::rcon_config_path(own, play::game_dir(own.home)));
        }
        return;
    }
    if (is_broken(read) && own.layout == state::Layout::home)
        remove_broken_state(path, own.home, processes);
}

local_server::StartClass local_server::classify_state(const std::optional<state::ServerState>& record, bool answered,
    process::Processes& processes, state::Owner caller)
{
    if (!record)
        return StartClass::Absent;
    bool alive = processes.owner_alive(record->owner_pid, record->owner, record->owner_started_at);
    // A home record counts as the caller's own whoever started it.
    bool same = record->owner == caller || record->layout == state::Layout::home;
    if (alive && answered)
        return StartClass::InUse;
    if (alive && record->phase == state::Phase::starting)
        return StartClass::OwnerStarting;
    if (answered)
        return same ? StartClass::Orphaned : StartClass::InUse;
    // Scanned last, as the cases above need no scan. A living owner past starting, with no answer
    // and no process, is Leftover too.
    bool busy = !process::pids_in_home(processes, record->home, record->layout == state::Layout::install).empty();
    if (!busy)
        return StartClass::Leftover;
    if (alive)
        return StartClass::OwnerBusy;
    return same ? StartClass::OrphanBusy : StartClass::ForeignBusy;
}
