// The launcher's local server as the Play tab's card tells it.
#include "tolvo-editor/services/play/launcher_situation.h"

#include "tolvo-editor/services/play/game.h"

#include <fmt/format.h>

namespace editor::play {

namespace {

namespace ls = local_server;
using Kind = LauncherSituation::Kind;
using server_link::state::Phase;

} // namespace

// The checks go from the strongest evidence down: a server that answered hello comes first, then
// the launcher's record is weighed against the link's status. A case that matches none of them
// gives nothing, so the link's own card stands alone.
std::optional<LauncherSituation> launcher_server_situation(bool local, const std::optional<ls::ServerStatus>& link,
                                                           const std::optional<server_link::state::ServerState>& launcher,
                                                           const std::optional<server_link::plugin::PluginInfo>& info)
{
    if (!local)
        return std::nullopt;
    // Before the link has reported any status, only a launcher in its starting phase is worth
    // telling.
    if (!link) {
        if (launcher && launcher->phase == Phase::starting)
            return LauncherSituation{Kind::Starting};
        return std::nullopt;
    }
    if (const auto* hello = linked_hello(link)) {
        // The server answers but there is no launcher record, so it can't be called started by the
        // launcher.
        if (!launcher)
            return std::nullopt;
        // The map named in the hello wins, then the one from the plugin's info line. With an empty
        // hello map and an info map of "de_dust2" the text says "de_dust2"; with neither it says
        // "no map".
        std::string map = !hello->map.empty() ? hello->map : info && info->map ? *info->map : "no map";
        return LauncherSituation{Kind::Running, launcher->port, std::move(map)};
    }
    const bool not_running = std::holds_alternative<ls::status::NotRunning>(*link);
    // Without a launcher record, the other link errors, such as a refused password, give nothing
    // here.
    if (!launcher)
        return not_running ? std::optional(LauncherSituation{Kind::NotRunning}) : std::nullopt;
    if (launcher->phase == Phase::running)
        return not_running ? std::optional(LauncherSituation{Kind::NotAnswering}) : std::nullopt;
    // The launcher's phase is something other than running here, so a link that finds no server,
    // or doesn't know yet, counts as still starting.
    if (not_running || std::holds_alternative<ls::status::Unknown>(*link))
        return LauncherSituation{Kind::Starting};
    return std::nullopt;
}

std::optional<LauncherSituation> launcher_server_situation(GameLink& link, std::string_view local_host)
{
    // game() makes the state on first use, so this also works on a link that has had no job yet.
    const GameState& state = game(link);
    return launcher_server_situation(host_is_local(local_host),
                                     state.server_status, state.launcher_server, state.server_info);
}

std::string situation_text(const LauncherSituation& situation)
{
    switch (situation.kind) {
    case Kind::Starting:
        return "The launcher is starting the server…";
    case Kind::Running:
        return fmt::format("Server started by the launcher: port {}, {}", situation.port, situation.map);
    case Kind::NotAnswering:
        return "The server the launcher started isn't answering. Restart it in the launcher.";
    case Kind::NotRunning:
        return "No server is running. Start it in the launcher (Game and server), or put the address of a server you "
               "run yourself under Server below.";
    }
    // Reached only for a kind outside the enum, since each named kind returns above.
    return {};
}

std::string map_availability_text(const server_link::plugin::PluginInfo& info)
{
    if (!info.map)
        return "Server map: none loaded";
    if (info.ready)
        return fmt::format("Server map: {} · ready to play", *info.map);
    return fmt::format("Server map: {} · not playable until the plugin is up to date", *info.map);
}

} // namespace editor::play
