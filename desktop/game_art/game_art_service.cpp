#include "desktop/game_art/game_art_service.h"

#include "desktop/cs2/steam_home.h"
#include "desktop/game_art/map_pictures.h"

#include "cs2-assets/discovery.h"
#include "cs2-assets/file_probe.h"

#include "base/ascii.h"
#include "base/file.h"
#include "base/utf8.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The PatchVersion of steam.inf: the rest of the first line that starts with it, when that is not empty and the
// file is text.
std::optional<std::string> patch_version(const fs::path& steam_inf)
{
    auto text = base::read_file(steam_inf, desktop::game_art::steam_inf_limit);
    if (!text) {
        // A pipe, a device or an overlong file there names no version either; only a missing file goes unsaid.
        if (text.error().code != std::errc::no_such_file_or_directory)
            spdlog::info("game_art.stamp: steam.inf cannot be read; the packages' time stamp names the build error={}",
                         text.error().to_string());
        return std::nullopt;
    }
    // A file that is not text names no version: its bytes would become a stamp that no cache folder is named by.
    if (!base::is_valid_utf8(*text))
        return std::nullopt;
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) {
        std::string_view trimmed = base::trim_ascii(line);
        constexpr std::string_view key = "PatchVersion=";
        if (!trimmed.starts_with(key))
            continue;
        std::string_view value = base::trim_ascii(trimmed.substr(key.size()));
        if (value.empty())
            return std::nullopt;
        return std::string(value);
    }
    return std::nullopt;
}

// "<whole seconds of the last write since 1970>-<size>", nothing before 1970 or when the file cannot be read.
std::optional<std::string> package_time_stamp(const fs::path& package)
{
    std::error_code ec;
    auto written = fs::last_write_time(package, ec);
    if (ec)
        return std::nullopt;
    auto size = fs::file_size(package, ec);
    if (ec)
        return std::nullopt;
    auto since_epoch = std::chrono::file_clock::to_sys(written).time_since_epoch();
    if (since_epoch.count() < 0)
        return std::nullopt;
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count();
    return std::to_string(seconds) + "-" + std::to_string(size);
}

// The stamp and the shared packages of the install at `folder`; nothing without a stamp or when the packages
// cannot be opened (logged).
std::shared_ptr<const desktop::game_art::InstallPackages> open_packages_of(const fs::path& folder)
{
    auto stamp = desktop::game_art::install_stamp(folder);
    if (!stamp)
        return nullptr;
    auto archives = assets::open_base_packages(assets::game_folder(folder));
    if (!archives) {
        spdlog::warn(
            "game_art.packages: the CS2 install's packages could not be opened error={}", archives.error().to_string());
        return nullptr;
    }
    return std::make_shared<const desktop::game_art::InstallPackages>(
        desktop::game_art::InstallPackages { folder, std::move(*stamp), std::move(*archives) });
}

} // namespace

std::optional<fs::path> desktop::game_art::detect_install()
{
    // The launcher runs on Linux: Steam and its libraries are found from the home folder, as the set-up finds them.
    // The picture requests that ask at once share one read of Steam's files.
    static assets::SharedInstallSearch search;
    auto installs = search.find(assets::RealFiles(), assets::HostKind::Linux, desktop::cs2::steam_home(),
                                assets::ProcessEnv());
    if (installs.empty())
        return std::nullopt;
    return installs.front().game_root;
}

std::optional<std::string> desktop::game_art::install_stamp(const fs::path& root)
{
    fs::path csgo = assets::game_folder(root) / "csgo";
    if (auto version = patch_version(csgo / "steam.inf"))
        return version;
    return package_time_stamp(csgo / "pak01_dir.vpk");
}

desktop::game_art::GameArtService::GameArtService(
    std::shared_ptr<ports::Setup> setup, Detector detector, std::chrono::milliseconds wait_for_packages)
    : setup_(std::move(setup))
    , detector_(std::move(detector))
    , wait_for_packages_(wait_for_packages)
{
}

std::optional<fs::path> desktop::game_art::GameArtService::resolve_folder()
{
    if (setup_) {
        if (auto chosen = setup_->current().cs2_root)
            return chosen;
    }
    std::call_once(detected_once_, [this] {
        if (detector_)
            detected_ = detector_();
    });
    return detected_;
}

std::shared_ptr<const desktop::game_art::InstallPackages> desktop::game_art::GameArtService::open_install_packages()
{
    auto folder = resolve_folder();
    if (!folder)
        return nullptr;
    std::promise<Opened> promise;
    std::shared_ptr<const Opening> mine, theirs;
    {
        std::lock_guard lock(packages_mutex_);
        if (open_ && open_->root == *folder)
            return open_;
        if (opening_ && opening_->folder == *folder)
            theirs = opening_;
        else
            opening_ = mine = std::make_shared<const Opening>(Opening { *folder, promise.get_future().share() });
    }
    if (theirs) {
        if (theirs->done.wait_for(wait_for_packages_) == std::future_status::ready)
            return theirs->done.get();
        spdlog::warn("game_art.packages: the CS2 install's packages are still being opened by another request; this "
                     "one answers without them waited_ms={}",
            wait_for_packages_.count());
        return nullptr;
    }
    // Keeps what was opened and ends the opening, unless the folder changed meanwhile and an opening of the new one
    // took its place: the packages of the old folder are then this caller's alone.
    auto finish = [&](const Opened& opened) {
        std::lock_guard lock(packages_mutex_);
        if (opening_ != mine)
            return;
        if (opened)
            open_ = opened;
        opening_.reset();
    };
    Opened opened;
    try {
        opened = open_packages_of(*folder);
    } catch (...) {
        finish(nullptr);
        promise.set_exception(std::current_exception());
        throw;
    }
    finish(opened);
    promise.set_value(opened);
    return opened;
}

std::optional<assets::GameFiles> desktop::game_art::GameArtService::open_map_packages(std::string_view map)
{
    auto packages = open_install_packages();
    if (!packages)
        return std::nullopt;
    auto files = assets::open_game_files(assets::game_folder(packages->root), map, nullptr, packages->archives);
    if (!files) {
        spdlog::warn("game_art.packages: the map's packages could not be opened error={} map={}",
            files.error().to_string(), map);
        return std::nullopt;
    }
    return std::move(*files);
}

std::optional<std::string> desktop::game_art::GameArtService::package_stamp()
{
    auto packages = open_install_packages();
    if (!packages)
        return std::nullopt;
    return packages->stamp;
}

std::optional<fs::path> desktop::game_art::GameArtService::install_folder()
{
    auto packages = open_install_packages();
    if (!packages)
        return std::nullopt;
    return packages->root;
}

std::optional<std::string> desktop::game_art::GameArtService::artwork(std::string_view map)
{
    auto files = open_map_packages(map);
    if (!files)
        return std::nullopt;
    return read_artwork_in(*files, map);
}

std::optional<ports::MapRadar> desktop::game_art::GameArtService::radar(std::string_view map)
{
    auto files = open_map_packages(map);
    if (!files)
        return std::nullopt;
    return read_radar_in(*files, map);
}

std::optional<std::string> desktop::game_art::GameArtService::radar_level(std::string_view map, std::string_view level)
{
    auto files = open_map_packages(map);
    if (!files)
        return std::nullopt;
    auto picture = read_radar_picture(*files, radar_picture_name(map, level), map);
    if (!picture)
        return std::nullopt;
    return std::move(picture->png);
}
