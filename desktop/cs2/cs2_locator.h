#pragma once
// The launcher's ports::Cs2FolderPort: finds CS2 in the Steam libraries below the Steam home (the home folder, or
// the one a development build is given: steam_home.h), checks folders the player chose, and tells whether the
// remembered folder is still ready, keeping that answer in a readiness cell that it shares with the game server's
// status.
#include "core/ports/cs2.h"

#include "cs2-assets/discovery.h"
#include "cs2-assets/file_probe.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace desktop::cs2 {

// The readiness of the remembered folder as its code: 0 ready, 1 missing, 2 updating. Written with a swap by
// every check; the latest writer wins.
using ReadinessCell = std::atomic<std::uint8_t>;

class Cs2Locator : public ports::Cs2FolderPort {
public:
    Cs2Locator(std::optional<std::filesystem::path> home, std::shared_ptr<ReadinessCell> readiness);

    // Searches again on every call: ready installs (those being updated after them, when their files are there),
    // else the installs being updated, else whether Steam is there at all.
    ports::Cs2Search look() override;
    // The folder exactly as given, or the first missing piece (logged).
    base::Result<std::filesystem::path, ports::FolderProblem> check_folder(const std::filesystem::path& folder) override;
    // Updating when the folder lies in a Steam library's steamapps/common and Steam updates CS2 there; else ready
    // or missing by the folder's files. Stored in the readiness cell.
    ports::Cs2Readiness check_remembered(const std::filesystem::path& folder) override;

private:
    const std::optional<std::filesystem::path> home_;
    const assets::RealFiles files_;
    const assets::ProcessEnv env_;
    // Pages that ask at once share one read of Steam's files.
    assets::SharedInstallSearch search_;
    const std::shared_ptr<ReadinessCell> readiness_;
};

// Whether Steam updates CS2 in `folder`: it lies in a Steam library's steamapps/common and the library's manifest
// says so. False when the manifest cannot be read.
bool steam_updates(const std::filesystem::path& folder);

// The folder itself when it is an install (game/csgo/pak01_dir.vpk and the game/csgo/maps folder) that also holds
// the game program game/bin/linuxsteamrt64/cs2; else the first piece missing.
base::Result<std::filesystem::path, ports::FolderProblem> check_install(const std::filesystem::path& folder);

} // namespace desktop::cs2
