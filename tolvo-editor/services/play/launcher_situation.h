#pragma once
// What the launcher's own local server is doing, as the Play tab's status card tells it: starting, running on a
// port and map, started but not answering, or not running at all. Worked out each frame from the link's state and
// the launcher's server record; nothing is kept.
#include "tolvo-editor/services/play/game_link.h"
#include "tolvo-editor/services/play/local_server.h"

#include "cs2-server-link/plugin_info.h"
#include "cs2-server-link/state.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace editor::play {

struct LauncherSituation {
    enum class Kind : std::uint8_t { Starting, Running, NotAnswering, NotRunning };
    Kind kind = Kind::NotRunning;
    std::uint16_t port = 0;
    std::string map; // Running only
    bool operator==(const LauncherSituation&) const = default;
};

// The situation of a server on this computer (none for an address elsewhere, or when there is nothing to add to the
// link's own card): `link` is the link's last state, `launcher` the launcher's record, `info` the plugin's last
// info line.
std::optional<LauncherSituation> launcher_server_situation(bool local, const std::optional<local_server::ServerStatus>& link,
                                                           const std::optional<server_link::state::ServerState>& launcher,
                                                           const std::optional<server_link::plugin::PluginInfo>& info);
// The same for the link's game server, with the settings' host of a local server.
std::optional<LauncherSituation> launcher_server_situation(GameLink& link, std::string_view local_host);

std::string situation_text(const LauncherSituation& situation);

// The line under the connect row while the link is up: the map the plugin reports and whether an arena can be played
// on it now. A plugin that is not up to date (CS2 updated before it did) plays nothing until it is.
std::string map_availability_text(const server_link::plugin::PluginInfo& info);

} // namespace editor::play
