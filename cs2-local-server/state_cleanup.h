#pragma once
// The state file operations that must look at running processes before they touch the file: removing a broken file
// only while no server runs from its home, giving up the caller's own record, and classifying what a start finds.
// They build on the file protocol of cs2-server-link/state.h (aside names, guarded rewrites).
#include "cs2-local-server/process/processes.h"

#include "cs2-server-link/state.h"

#include <filesystem>
#include <optional>

namespace local_server {

// True when a broken state file was removed: never while a process runs from the home's layer, and never a file
// another process wrote meanwhile. After a removal the home's plugin data and RCON configuration go as well when no
// server runs from the home.
bool remove_broken_state(
    const std::filesystem::path& path, const std::filesystem::path& home, process::Processes& processes);

// Called when the caller's server has ended or is given up: removes the file when it still names that server (same
// port and RCON password), and the home's server files once no file names it.
void clear_own_state(const std::filesystem::path& path, const server_link::state::ServerState& own, process::Processes& processes);

enum class StartClass {
    Absent,
    InUse,
    OwnerStarting,
    Orphaned,
    Leftover,
    OwnerBusy,
    OrphanBusy,
    ForeignBusy,
};

// What a start makes of the record it found: whether its owner lives, whether the server answered, and whether
// processes still run from its folder.
StartClass classify_state(const std::optional<server_link::state::ServerState>& record, bool answered,
    process::Processes& processes, server_link::state::Owner caller);

} // namespace local_server
