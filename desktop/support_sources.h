#pragma once
// The desktop's sources of a support bundle: the launcher's log files and what is known of the local game server
// (its state file, the tail of its "server.log", the plugin's last information answer) with the secrets that sit
// in those files (the RCON password and the game-server token).
#include "core/ports/desktop_services.h"

#include "cs2-server-link/plugin_info.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

class SupportSources : public ports::SupportSources {
public:
    // The local server's folder as its control knows it while the set-up chooses the local server; none otherwise.
    using LocalFolderSource = std::function<std::optional<std::filesystem::path>()>;
    // The plugin's last information answer as the local server's control holds it; none while it holds none.
    using PluginInfoSource = std::function<std::optional<server_link::plugin::PluginInfo>()>;

    SupportSources(std::optional<std::filesystem::path> logs_folder,
                   std::optional<std::filesystem::path> server_state_file, LocalFolderSource local_folder,
                   PluginInfoSource plugin_info)
        : logs_folder_(std::move(logs_folder)), state_file_(std::move(server_state_file)),
          local_folder_(std::move(local_folder)), plugin_info_(std::move(plugin_info))
    {
    }

    // The files "launcher.*.log" the log writer made in the logs folder (no folders, no links), in ascending path
    // order; empty when the folder cannot be listed.
    std::vector<std::filesystem::path> log_files() override;
    // None while the local server's folder is not known (another server is chosen, or none): the diagnostics then
    // say its facts are not available. Otherwise, read from that folder whether or not a server runs there now, the
    // plugin and loader versions of the add-ons' manifest in use (both absent when it does not read),
    // the newest 200 lines of its "server.log" (none when unreadable) and the plugin's last answer when the control
    // holds one.
    std::optional<ports::DiagnosticsSnapshot> diagnostics_snapshot() override;
    // The local server's RCON password and the game-server token of its token file, both of which its log may
    // echo; empty without a readable state file.
    std::vector<std::string> secrets() override;

private:
    std::optional<std::filesystem::path> logs_folder_;
    std::optional<std::filesystem::path> state_file_;
    LocalFolderSource local_folder_;
    PluginInfoSource plugin_info_;
};

// The newest `count` lines of a text, oldest first; a last line without its line feed counts.
std::vector<std::string> last_lines(std::string_view text, std::size_t count);

} // namespace desktop
