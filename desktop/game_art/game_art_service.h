#pragma once
// The desktop's map pictures: the CS2 install the player chose (else the first one found), its shared packages
// opened once per install folder together with the build stamp, the file set of one map, and the radar, level and
// artwork pictures read out of them as PNG. The core reaches all of it through the map art port; every operation
// blocks on file access and answers nothing when something is missing or broken (the reasons go to the log).
#include "core/ports/map_art.h"
#include "core/ports/setup.h"

#include "cs2-assets/game_files.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop::game_art {

// The shared packages of one install, read-only once opened.
struct InstallPackages {
    std::filesystem::path root;
    std::string stamp; // changes when the game's files change
    std::vector<assets::PackageHandle> archives; // game/csgo/pak01_dir.vpk, then game/core/pak01_dir.vpk
};

// The first CS2 install the search finds, or nothing.
std::optional<std::filesystem::path> detect_install();

// The most of game/csgo/steam.inf read for its PatchVersion: the game's is a few hundred bytes of versions. A longer
// file, like a pipe or a device at its name, names no version.
inline constexpr std::uintmax_t steam_inf_limit = 64 * 1024;

// The build stamp of an install: the PatchVersion of game/csgo/steam.inf, else the last-write seconds and size of
// game/csgo/pak01_dir.vpk ("<seconds>-<bytes>"); nothing when neither can be had.
std::optional<std::string> install_stamp(const std::filesystem::path& root);

// How long a picture request waits for the install's packages while another request opens them, before it answers
// nothing (logged): well within the picture routes' 30 s, so that an opening that hangs (a package on a stalled
// disk) holds one thread, not every request that asks after it.
inline constexpr std::chrono::milliseconds packages_wait { 10'000 };

class GameArtService : public ports::MapArt {
public:
    using Detector = std::function<std::optional<std::filesystem::path>()>;

    // `setup` may be null (no set-up: the detector decides); the detector runs at most once.
    GameArtService(std::shared_ptr<ports::Setup> setup, Detector detector,
        std::chrono::milliseconds wait_for_packages = packages_wait);

    // The open packages of the install in use, opening them when the install changed; nothing without an install,
    // without a stamp, or when they cannot be opened (logged). One request opens them, outside any lock; the others
    // asking meanwhile for the same folder wait for that opening, at most `wait_for_packages`, and take its result.
    std::shared_ptr<const InstallPackages> open_install_packages();
    // The file set of one map: its community add-on package when there is one, then the install's packages and
    // its loose folders; nothing without packages or when the add-on cannot be opened (logged).
    std::optional<assets::GameFiles> open_map_packages(std::string_view map);

    std::optional<std::string> package_stamp() override;
    std::optional<std::string> artwork(std::string_view map) override;
    std::optional<ports::MapRadar> radar(std::string_view map) override;
    std::optional<std::string> radar_level(std::string_view map, std::string_view level) override;
    std::optional<std::filesystem::path> install_folder() override;

private:
    using Opened = std::shared_ptr<const InstallPackages>;
    struct Opening {
        std::filesystem::path folder;
        std::shared_future<Opened> done;
    };

    std::optional<std::filesystem::path> resolve_folder();

    std::shared_ptr<ports::Setup> setup_;
    Detector detector_;
    std::chrono::milliseconds wait_for_packages_;
    std::once_flag detected_once_;
    std::optional<std::filesystem::path> detected_; // written once under detected_once_
    // Guards the open packages (with their folder) and the opening under way; held for a look or a change only,
    // never while a file is opened or read.
    std::mutex packages_mutex_;
    Opened open_;
    std::shared_ptr<const Opening> opening_;
};

} // namespace desktop::game_art
