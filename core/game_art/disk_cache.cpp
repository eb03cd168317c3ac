/*
 * Answers reads of map artwork, radars and single radar levels from files kept between runs, and
 * asks the port when the files give no answer. Each read finds the stamp's folder, tries the kept
 * picture, then the empty marker of a negative answer, and last asks the port and keeps what it
 * said. Artwork and levels share one path; a radar has its own, because its picture and
 * description count only together. The code takes no lock and relies on its callers to run one
 * read at a time.
 */
#include "core/game_art/disk_cache.h"

#include "base/file.h"

#include <spdlog/spdlog.h>

#include <fmt/format.h>

namespace fs = std::filesystem;

namespace {

// Level names become part of file names, as in <map>.<level>.png, so neither a dot nor a path
// separator may pass. An empty name is refused too.
bool is_name(std::string_view name)
{
    if (name.empty() || name.size() > 64)
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

// The stamp's folder below the cache folder with `kind` below it; nothing without a cache folder or for a stamp
// whose safe form names no folder.
std::optional<fs::path> stamp_folder(
    const std::optional<fs::path>& folder, std::string_view stamp, std::string_view kind)
{
    if (!folder)
        return std::nullopt;
    // The stamp is made safe first, because it becomes a single path component. The characters "."
    // and ".." survive that step, and would name the cache folder itself or its parent.
    std::string safe = game_art::safe_file_name(stamp);
    if (safe == "." || safe == "..")
        return std::nullopt;
    return *folder / safe / kind;
}

bool present(const fs::path& file)
{
    // With the error code, a failed check does not throw but counts as absent, and the read goes
    // on to ask the port.
    std::error_code ec;
    return fs::exists(file, ec);
}

std::string write_error(const base::IoError& error)
{
    return error.to_string();
}

// Why bytes longer than their reader's limit are not kept: the file would be refused at every read and written again.
std::optional<std::string> too_long(std::string_view bytes, std::uintmax_t limit)
{
    // The limit itself is still allowed, so an empty text passes even a limit of 0.
    if (bytes.size() <= limit)
        return std::nullopt;
    return fmt::format("it takes {} bytes, more than the {} its reader takes", bytes.size(), limit);
}

// Creates the folder and writes the file whole, unless it is longer than `limit`; the failure's text.
std::optional<std::string> keep(const fs::path& folder, const std::string& name, std::string_view bytes,
                                std::uintmax_t limit)
{
    // The length is checked before the disk is touched, so a refused file leaves no new folder
    // behind.
    if (auto refused = too_long(bytes, limit))
        return refused;
    std::error_code ec;
    // A folder that already exists is no error here. This is also where the cache folder itself
    // comes into being on the first write.
    fs::create_directories(folder, ec);
    if (ec)
        return fmt::format("creating {}: {}", folder.string(), ec.message());
    // The temporary name is built from the file's own name, "de_nuke.png.tmp" for "de_nuke.png",
    // so the different files of one folder do not share one.
    auto written = base::write_file_atomic(folder / name, bytes, name + ".tmp");
    if (!written)
        return write_error(written.error());
    return std::nullopt;
}

// The artwork and level reads: <name>.png or <name>.none in the folder, else the port's answer, kept there.
template <typename Ask, typename Warn>
std::optional<game_art::Picture> picture_cached(
    const std::optional<fs::path>& folder, const std::string& name, Ask ask, Warn warn)
{
    if (folder) {
        // The picture is tried before the marker, so a readable picture wins if both exist. A
        // missing, unreadable or overlong file is not an error and falls through to the next step.
        if (auto bytes = base::read_file(*folder / (name + ".png"), game_art::picture_file_limit))
            return std::make_shared<const std::string>(std::move(*bytes));
        if (present(*folder / (name + ".none")))
            return std::nullopt;
    }
    // If the port throws, the exception leaves before anything is kept, so no marker is written
    // for a picture that merely failed to decode.
    std::optional<std::string> answer = ask();
    if (folder) {
        // A missing picture is kept as an empty marker file, which the limit of 0 lets through.
        // The next run then finds the answer without asking the port.
        auto failed = answer ? keep(*folder, name + ".png", *answer, game_art::picture_file_limit)
                             : keep(*folder, name + ".none", "", 0);
        if (failed)
            warn(*failed);
    }
    if (!answer)
        return std::nullopt;
    // The bytes are moved out only now, because keep above still had to read them.
    return std::make_shared<const std::string>(std::move(*answer));
}

} // namespace

std::vector<game_art::RadarLevel> game_art::filter_levels(std::vector<RadarLevel> levels)
{
    // Dropping a level leaves the others in their order: of "upper" and "Lower" only "upper"
    // stays, since capitals are not allowed.
    std::erase_if(levels, [](const RadarLevel& level) { return !is_name(level.name); });
    if (levels.empty())
        levels.push_back({ "default", -16384.0, 16384.0 });
    return levels;
}

std::optional<game_art::Picture> game_art::read_picture_cached(
    ports::MapArt& port, const std::optional<fs::path>& folder, std::string_view stamp, std::string_view map)
{
    return picture_cached(
        stamp_folder(folder, stamp, "maps"), std::string(map), [&] { return port.artwork(map); },
        [&](const std::string& error) {
            spdlog::warn("game_art.cache: a decoded game picture could not be kept error={} map={}", error, map);
        });
}

std::optional<game_art::Picture> game_art::read_radar_level_cached(ports::MapArt& port,
    const std::optional<fs::path>& folder, std::string_view stamp, std::string_view map, std::string_view level)
{
    // The level is joined to the map name, so "de_nuke" and "lower" give "de_nuke.lower.png", next
    // to the radar's own "de_nuke.png" in the same folder.
    return picture_cached(
        stamp_folder(folder, stamp, "radar"), fmt::format("{}.{}", map, level),
        [&] { return port.radar_level(map, level); },
        [&](const std::string& error) {
            spdlog::warn(
                "game_art.cache: a decoded radar level could not be kept error={} map={} level={}", error, map, level);
        });
}

std::optional<game_art::Radar> game_art::read_radar_cached(
    ports::MapArt& port, const std::optional<fs::path>& folder, std::string_view stamp, std::string_view map)
{
    auto radar_folder = stamp_folder(folder, stamp, "radar");
    const std::string name(map);
    if (radar_folder) {
        // Picture and description must both be read and the description must parse. If one step
        // fails, the other's result is dropped and the marker and then the port are tried.
        if (auto png = base::read_file(*radar_folder / (name + ".png"), game_art::picture_file_limit)) {
            if (auto json = base::read_file(*radar_folder / (name + ".json"), game_art::radar_info_limit)) {
                if (auto info = parse_radar_info(*json)) {
                    // Levels read from disk pass the same filter as fresh ones, so callers can
                    // rely on valid names and at least one level whatever the file holds.
                    info->levels = filter_levels(std::move(info->levels));
                    return std::make_shared<const ports::MapRadar>(
                        ports::MapRadar { std::move(*png), std::move(*info) });
                }
            }
        }
        if (present(*radar_folder / (name + ".none")))
            return std::nullopt;
    }
    std::optional<ports::MapRadar> answer = port.radar(map);
    // Filtering comes before the description is written, so the kept file and the returned radar
    // hold the same levels.
    if (answer)
        answer->info.levels = filter_levels(std::move(answer->info.levels));
    if (radar_folder) {
        std::optional<std::string> failed;
        // The description is turned into text before the picture is written, so a radar whose text
        // cannot be made leaves no files.
        if (!answer) {
            failed = keep(*radar_folder, name + ".none", "", 0);
        } else if (auto json = to_json(answer->info); !json) {
            failed = json.error().to_string();
        } else {
            // Both or neither: a picture kept without its description is read whole, then made again.
            failed = too_long(*json, game_art::radar_info_limit);
            if (!failed)
                failed = keep(*radar_folder, name + ".png", answer->png, game_art::picture_file_limit);
            // The description goes last. If only this write fails, the picture stays alone, and
            // the next read treats the radar as not kept.
            if (!failed)
                failed = keep(*radar_folder, name + ".json", *json, game_art::radar_info_limit);
        }
        if (failed)
            spdlog::warn("game_art.cache: a decoded radar could not be kept error={} map={}", *failed, map);
    }
    if (!answer)
        return std::nullopt;
    return std::make_shared<const ports::MapRadar>(std::move(*answer));
}

// The name to keep is compared with the folder names on disk, so it must be the safe form of the
// stamp, not the stamp as the port gave it.
void game_art::remove_old_cache_folders(const fs::path& folder, std::string_view kept)
{
    std::error_code ec;
    fs::directory_iterator entries(folder, ec);
    if (ec)
        return;
    // The increment with an error code replaces ++, which would throw when the listing fails
    // midway.
    for (auto entry = fs::begin(entries); entry != fs::end(entries); entry.increment(ec)) {
        if (ec)
            break;
        const fs::path path = entry->path();
        if (path.filename().string() == kept)
            continue;
        // Each entry has its own error code, so one that cannot be removed does not end the loop
        // over the rest.
        std::error_code removed;
        // Anything but a folder (a file, or a link, which is removed as itself) is left and reported: the cache
        // writes only stamp folders here.
        auto status = fs::symlink_status(path, removed);
        // A plain file is not deleted; setting an error by hand sends it to the same warning as a
        // failed removal.
        if (!removed && fs::is_regular_file(status))
            removed = std::make_error_code(std::errc::not_a_directory);
        else if (!removed && fs::is_symlink(status))
            fs::remove(path, removed);
        else if (!removed)
            fs::remove_all(path, removed);
        if (removed)
            spdlog::warn("game_art.cache: an old game cache folder could not be removed error={} path={}",
                removed.message(), path.string());
    }
}
