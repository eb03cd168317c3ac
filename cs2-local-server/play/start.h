#pragma once
// Starting the launcher's own dedicated server from its server home: every check that writes nothing first (map,
// Steam's client library, add-ons, a free port, a password), then the claim of the state file, the game layer, the
// token file, the launch and the recording of the server's process id. A start that fails after the claim gives
// the claim up again whenever the state file still holds its record.
#include "cs2-local-server/layer.h"
#include "cs2-local-server/play/game_layer.h"
#include "cs2-local-server/process/launch_plan.h"
#include "cs2-local-server/process/processes.h"
#include "cs2-local-server/process/server_process.h"

#include "cs2-server-link/state.h"

#include "base/io_error.h"
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace local_server::play {

struct StartOptions {
    std::optional<std::string> token_file_bytes; // the plugin's token file; none = no token yet
    std::optional<std::filesystem::path> home_variable; // $HOME
    // A developer's plugin build laid over the installed release (a folder holding "addons"); the launcher gives none.
    std::optional<std::filesystem::path> plugin_override;
    std::filesystem::path servers_folder;
    std::filesystem::path cs2_folder;
    std::string map = "de_mirage";
    std::uint8_t channel = 3;
    server_link::state::Owner owner = server_link::state::Owner::launcher;
};

struct StateFileTaken {};
struct NoAddons {};
struct PortBusy {};
struct SteamclientMissing {};
struct HomeInUse {};
struct Password {
    std::string message;
};
struct Home {
    HomeError error;
};
struct Plan {
    process::PlanError error;
};
struct StateFile {
    server_link::state::WriteOutcome outcome; // broken, or failed with the error
};
struct Spawn {
    base::IoError error;
};
using StartError = std::variant<StateFileTaken, NoAddons, PortBusy, SteamclientMissing, HomeInUse, Password, Home, Plan,
    StateFile, Spawn>;

// The word logged as `reason`, and the outcome code the pages show.
std::string_view reason(const StartError& error);
std::string_view outcome_code(const StartError& error);

struct StartedServer {
    process::ServerProcess process;
    server_link::state::ServerState state; // with server_pid set
};

// Blocking; on the local server worker's thread only.
base::Result<StartedServer, StartError> start_server(Layer layer, process::ServerLauncher& launcher,
    process::PortProbe& ports, process::Processes& processes, const StartOptions& options);

// Gives a failed start up: with clean-up its crash dumps are rescued and its game layer and token file removed;
// the state file goes only while it still holds this start's record. Never fails.
void abandon_start(const std::filesystem::path& state_file, const server_link::state::ServerState& state, bool clean_up);

// The launch plan of the home's layer, with its log in <home>/server.log.
base::Result<process::LaunchPlan, process::PlanError> launch_plan(Layer layer, const std::filesystem::path& home,
    std::string_view map, std::uint16_t port, std::string_view password);

// The folder above the home's game layer.
std::filesystem::path server_root(const std::filesystem::path& home);

} // namespace local_server::play
