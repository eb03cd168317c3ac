/*
 * Answers where CS2 is and whether it can be used, from Steam's manifests and the game's own
 * files. look() searches all libraries, while check_folder and check_remembered judge one given
 * folder; all three rely on check_install for the files. Only check_remembered writes the shared
 * readiness cell, so a search or a newly chosen folder leaves the game server's status as it was.
 */
#include "desktop/cs2/cs2_locator.h"

#include "cs2-assets/discovery.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// Whole names, ASCII letters in any case; a name that is not UTF-8 never matches.
bool is_named(const fs::path& folder, std::string_view name)
{
    const std::string text = folder.filename().native();
    if (text.size() != name.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only the folder's side is lowered, so `name` must be given in lower case: "SteamApps"
        // matches "steamapps".
        char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] + 32) : text[i];
        if (c != name[i])
            return false;
    }
    return true;
}

// The Steam library of a folder in its steamapps/common, or none.
std::optional<fs::path> library_of(const fs::path& folder)
{
    // Normalizing keeps a trailing separator, which would shift every parent by one level.
    // "/games/steamapps/common/CS2/" loses it first and then gives "/games".
    fs::path plain = folder.lexically_normal();
    if (!plain.has_filename() && plain.has_relative_path())
        plain = plain.parent_path();
    fs::path common = plain.parent_path();
    fs::path steamapps = common.parent_path();
    // The root folder is its own parent, so equal neighbours mean that the path is too short.
    if (common == plain || steamapps == common || !is_named(common, "common") || !is_named(steamapps, "steamapps"))
        return std::nullopt;
    return steamapps.parent_path();
}

// For the log line of a folder that is not ready; Ready itself has no code here.
std::string_view readiness_code(ports::Cs2Readiness readiness)
{
    return readiness == ports::Cs2Readiness::Cs2Updating ? "cs2_updating" : "cs2_missing";
}

} // namespace

desktop::cs2::Cs2Locator::Cs2Locator(std::optional<fs::path> home, std::shared_ptr<ReadinessCell> readiness)
    : home_(std::move(home)), readiness_(std::move(readiness))
{
}

ports::Cs2Search desktop::cs2::Cs2Locator::look()
{
    // The launcher runs on Linux: its Steam lives in the home folder, its game program is the Linux one.
    std::vector<fs::path> updating;
    ports::Cs2Search search{ports::Cs2Outcome::Ready, {}};
    for (auto& install : search_.find(files_, assets::HostKind::Linux, home_, env_)) {
        // An install without a manifest state counts as not busy and is judged by its files alone.
        if (install.manifest_state && install.manifest_state->busy)
            updating.push_back(std::move(install.game_root));
        else if (check_install(install.game_root))
            search.folders.push_back(std::move(install.game_root));
    }
    // Updating installs join only behind a ready one, and only with their files complete; on their
    // own they are returned unchecked, with the outcome Updating.
    if (!search.folders.empty()) {
        for (auto& root : updating)
            if (check_install(root))
                search.folders.push_back(std::move(root));
    } else if (!updating.empty()) {
        search.outcome = ports::Cs2Outcome::Updating;
        search.folders = std::move(updating);
    } else {
        // Also reached when installs were found but lack a needed file, such as the Linux program;
        // Steam then counts as being there without CS2.
        auto roots = assets::steam_roots(files_, assets::HostKind::Linux, home_, env_);
        bool steam = std::any_of(roots.begin(), roots.end(), [&](const fs::path& root) { return files_.is_dir(root / "steamapps"); });
        search.outcome = steam ? ports::Cs2Outcome::SteamWithoutCs2 : ports::Cs2Outcome::NoSteam;
    }
    spdlog::info("setup.cs2: looked for CS2 code={}", ports::outcome_text(search.outcome));
    return search;
}

base::Result<fs::path, ports::FolderProblem> desktop::cs2::Cs2Locator::check_folder(const fs::path& folder)
{
    auto checked = check_install(folder);
    if (!checked)
        spdlog::info("setup.cs2: the chosen folder is not CS2 code={}", ports::problem_code(checked.error()));
    return checked;
}

ports::Cs2Readiness desktop::cs2::Cs2Locator::check_remembered(const fs::path& folder)
{
    auto readiness = ports::Cs2Readiness::Ready;
    // The update is asked about first, because files may be missing while it runs and the folder
    // would be reported as missing.
    if (steam_updates(folder))
        readiness = ports::Cs2Readiness::Cs2Updating;
    else if (!check_install(folder))
        readiness = ports::Cs2Readiness::Cs2Missing;
    if (readiness != ports::Cs2Readiness::Ready)
        spdlog::info("setup.cs2: the remembered folder is not ready code={}", readiness_code(readiness));
    // The cell takes the enum's number, so the enum's order must match the codes given at
    // ReadinessCell.
    readiness_->exchange(static_cast<std::uint8_t>(readiness));
    return readiness;
}

bool desktop::cs2::steam_updates(const fs::path& folder)
{
    const assets::RealFiles files;
    auto library = library_of(folder);
    auto state = library ? assets::manifest_state(files, *library) : std::nullopt;
    return state && state->busy;
}

base::Result<fs::path, ports::FolderProblem> desktop::cs2::check_install(const fs::path& folder)
{
    const assets::RealFiles files;
    // The order decides which problem is reported when several pieces are missing: an empty folder
    // gives NoPak.
    if (!files.is_file(folder / "game/csgo/pak01_dir.vpk"))
        return base::unexpected(ports::FolderProblem::NoPak);
    if (!files.is_dir(folder / "game/csgo/maps"))
        return base::unexpected(ports::FolderProblem::NoMaps);
    // The Linux build of the game; the Windows one would be game/bin/win64/cs2.exe.
    if (!files.is_file(folder / "game/bin/linuxsteamrt64/cs2"))
        return base::unexpected(ports::FolderProblem::NoProgram);
    return folder;
}
