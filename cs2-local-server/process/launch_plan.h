#pragma once
// The launch plan of the dedicated server: program, fixed arguments, the RCON configuration file that carries the
// password (never the command line), working folder, log file and RCON address, checked before anything starts.
#include "cs2-server-link/launch.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace local_server::process {

struct PlanFile {
    std::filesystem::path path;
    std::string text;
};

struct RconTarget {
    std::string host;
    std::string password;
};

struct LaunchPlan {
    std::filesystem::path program;
    std::vector<std::string> arguments;
    std::vector<PlanFile> files; // written before the start, removed when the server is gone
    std::optional<std::filesystem::path> working_folder;
    std::optional<std::filesystem::path> log;
    std::optional<RconTarget> rcon;
    std::uint16_t port = 0;
    bool native = true;
};

struct UnsupportedPlatform {};
struct InvalidMap {
    std::string map;
};
struct InvalidPassword {};
struct InvalidPort {};
struct ProgramMissing {
    std::filesystem::path root;
};
struct NoBottle {}; // no CrossOver bottle holds the CS2 folder
struct NoDriveMapping {
    std::filesystem::path path; // no drive of the bottle maps it
};
using PlanError = std::variant<UnsupportedPlatform, InvalidMap, InvalidPassword, InvalidPort, ProgramMissing, NoBottle,
    NoDriveMapping>;

struct ServerCommand {
    std::vector<std::string> arguments;
    std::vector<PlanFile> files;
};
// The fixed arguments and the one RCON configuration file <root>/game/csgo/cfg/tolvo_rcon.cfg.
ServerCommand server_command(const std::filesystem::path& root, std::string_view map, std::uint16_t port,
    std::string_view password);

// The plan for CS2 itself under `root`, or the first plan error.
base::Result<LaunchPlan, PlanError> plan_launch(server_link::launch::Platform platform, const std::filesystem::path& root,
    std::string_view map, std::uint16_t port, std::string_view password);

} // namespace local_server::process
