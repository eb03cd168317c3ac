#pragma once
// Removing the launcher's local servers when the product is uninstalled: each channel's server is stopped (asked
// over RCON, then ended by force) and its home removed but for its data; a full purge then also clears the
// launcher's data folder except what still belongs to a running program. Links are removed as links, never
// followed. A server of a newer program, or one whose editor still runs, is left alone.
#include "cs2-local-server/process/processes.h"

#include "cs2-server-link/state.h"

#include "base/io_error.h"
#include "base/result.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace local_server::uninstall {

struct StopPolicy {
    // The polite stop; true when it was sent.
    std::function<bool(const server_link::state::ServerState&)> stop;
    std::chrono::milliseconds stop_wait{8000};
    std::chrono::milliseconds kill_wait{5000};
};

// RCON "quit" to the record's server, within 2 s to connect; nothing is read back.
bool rcon_quit(const server_link::state::ServerState& state);
StopPolicy default_policy();

enum class OutcomeKind : std::uint8_t { Removed, Left, InUse, Failed };
struct ServerOutcome {
    OutcomeKind kind = OutcomeKind::Removed;
    std::optional<base::IoError> error; // for Failed
};

// Stops and removes the four channels' servers; the first failure in channel order (a server that would not end is
// the kind device or resource busy). The data folder must be absolute.
base::Result<void, base::IoError> remove_local_servers(const std::filesystem::path& data, process::Processes& processes,
                                                       const StopPolicy& policy = default_policy());
// The same, then everything in the data folder (which must be absolute and named "tolvo") but what still belongs to
// a server that was left or a program that runs.
base::Result<void, base::IoError> remove_player_data(const std::filesystem::path& data, process::Processes& processes,
                                                     const StopPolicy& policy = default_policy());
// Training results waiting for upload in the four servers' queues.
std::uint64_t unsent_run_count(const std::filesystem::path& data);

// One channel's server.
ServerOutcome remove_server(const std::filesystem::path& data, std::uint8_t channel, process::Processes& processes,
                            const StopPolicy& policy);
// The ids of `pids` still running from the home's game folder when they all ended or `limit` passed.
std::vector<process::Pid> wait_for_exit(process::Processes& processes, const std::filesystem::path& home,
                                        const std::vector<process::Pid>& pids, std::chrono::milliseconds limit);
// Removes a home but for its "data" folder.
base::Result<void, base::IoError> remove_home(const std::filesystem::path& home);

struct TreeRemoval {
    std::optional<base::IoError> error;
    bool kept = false;
};
// Removes the path with everything below it except the paths `keep` holds for (and the folders leading to them).
TreeRemoval remove_tree_except(const std::filesystem::path& path,
                               const std::function<bool(const std::filesystem::path&)>& keep);

} // namespace local_server::uninstall
