/*
 * Checks the launch inputs and assembles the server's command and configuration file, without
 * writing or starting anything; the disk is touched only to find the program. plan_launch stops at
 * the first error, then takes over what server_command returns, which does no checks of its own
 * and relies on the caller for them.
 */
#include "cs2-local-server/process/launch_plan.h"

#include "cs2-server-link/state.h"

namespace process = local_server::process;

namespace {

bool is_file(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

process::ServerCommand process::server_command(
    const std::filesystem::path& root, std::string_view map, std::uint16_t port, std::string_view password)
{
    ServerCommand command;
    // The password is not among the arguments: +exec names the file added below, so the two names
    // must agree.
    command.arguments = {"-dedicated", "-usercon", "-insecure", "-ip", "127.0.0.1", "-port", std::to_string(port),
        "-maxplayers", "64", "+sv_lan", "1", "+sv_hibernate_when_empty", "0", "+exec", "tolvo_rcon.cfg", "+map",
        std::string(map)};
    command.files.push_back({root / "game" / "csgo" / "cfg" / "tolvo_rcon.cfg", server_link::state::rcon_config_text(password)});
    return command;
}

base::Result<process::LaunchPlan, process::PlanError> process::plan_launch(server_link::launch::Platform platform,
    const std::filesystem::path& root, std::string_view map, std::uint16_t port, std::string_view password)
{
    using server_link::launch::Platform;
    if (platform != Platform::Windows && platform != Platform::Linux)
        return base::unexpected(PlanError(UnsupportedPlatform{}));
    if (!server_link::launch::is_map_name(map))
        return base::unexpected(PlanError(InvalidMap{std::string(map)}));
    // The password is placed in the text of a configuration file, so only a plain token is let
    // through.
    if (!server_link::launch::is_plain_token(password))
        return base::unexpected(PlanError(InvalidPassword{}));
    if (port == 0)
        return base::unexpected(PlanError(InvalidPort{}));
    LaunchPlan plan;
    auto game = root / "game";
    if (platform == Platform::Windows && is_file(game / "bin" / "win64" / "cs2.exe")) {
        plan.program = game / "bin" / "win64" / "cs2.exe";
        plan.working_folder = game / "bin" / "win64";
    } else if (platform == Platform::Linux && is_file(game / "cs2.sh")) {
        // The start script is preferred and runs from the game folder; the bare binary is the
        // fallback and runs from its own folder.
        plan.program = game / "cs2.sh";
        plan.working_folder = game;
    } else if (platform == Platform::Linux && is_file(game / "bin" / "linuxsteamrt64" / "cs2")) {
        plan.program = game / "bin" / "linuxsteamrt64" / "cs2";
        plan.working_folder = plan.program.parent_path();
    } else {
        return base::unexpected(PlanError(ProgramMissing{root}));
    }
    auto command = server_command(root, map, port, password);
    plan.arguments = std::move(command.arguments);
    plan.files = std::move(command.files);
    // The host has to match the -ip argument, the address the server listens on.
    plan.rcon = RconTarget{"127.0.0.1", std::string(password)};
    plan.port = port;
    return plan;
}

