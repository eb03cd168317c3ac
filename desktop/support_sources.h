#pragma once
// The desktop's sources of a support bundle: the launcher's log files and what is known of the local game server.
#include "core/ports/desktop_services.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

class SupportSources : public ports::SupportSources {
public:
    explicit SupportSources(std::optional<std::filesystem::path> logs_folder)
        : logs_folder_(std::move(logs_folder))
    {
    }

    // The files "launcher.*.log" the log writer made in the logs folder (no folders, no links), in ascending path
    // order; empty when the folder cannot be listed.
    std::vector<std::filesystem::path> log_files() override;
    // This launcher runs no local game server yet, so there is no folder, manifest, plugin answer or server log to
    // report: the diagnostics say that the facts are not available rather than guess them.
    std::optional<ports::DiagnosticsSnapshot> diagnostics_snapshot() override { return std::nullopt; }
    // Without a local server there is no state file holding its RCON password or game-server token.
    std::vector<std::string> secrets() override { return {}; }

private:
    std::optional<std::filesystem::path> logs_folder_;
};

} // namespace desktop
