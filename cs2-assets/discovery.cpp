/*
 * Finds CS2 by turning likely Steam folders into libraries, and libraries into game folders that
 * must pass one install check. Where to look depends on the host; the library list and the app
 * manifest are VDF texts read with a size limit through the caller's probe. A file that can't be
 * read leads to a default or a shorter result, not to an error. SharedInstallSearch lets
 * overlapping callers share one run under a mutex. A single given folder goes through find_cs2
 * instead, and map listing reads the maps folder directly, without a probe.
 */
#include "cs2-assets/discovery.h"

#include "platform/env.h"

#include "base/ascii.h"
#include "base/utf8.h"
#include "base/white_space.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view cs2_app_id = "730";

// Path parts split at "/" and "\", without empty and "." parts (a leading "." stays); a leading separator is kept
// as a part of its own so that absolute and relative paths differ.
std::vector<std::string_view> path_parts(std::string_view text)
{
    // The parts are views into `text`, which must outlive them. "/a//./b" gives "/", "a", "b", and
    // "./a" gives ".", "a". A ".." is kept as it is, not resolved.
    std::vector<std::string_view> parts;
    if (!text.empty() && (text.front() == '/' || text.front() == '\\'))
        parts.push_back("/");
    std::size_t at = 0;
    // The bound is inclusive so that text ending in a separator gets one last, empty part, which
    // is dropped; `at` then passes the size and the loop ends.
    while (at <= text.size()) {
        std::size_t end = text.find_first_of("/\\", at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view part = text.substr(at, end - at);
        if (!part.empty() && (part != "." || parts.empty()))
            parts.push_back(part);
        at = end + 1;
    }
    return parts;
}

bool is_drive(std::string_view part)
{
    return part.size() == 2 && part[1] == ':' && ((part[0] >= 'a' && part[0] <= 'z') || (part[0] >= 'A' && part[0] <= 'Z'));
}

const std::vector<assets::VdfNode>* object_of(const assets::VdfNode* node)
{
    return node ? std::get_if<std::vector<assets::VdfNode>>(&node->value) : nullptr;
}

const std::string* text_of(const assets::VdfNode* node)
{
    return node ? std::get_if<std::string>(&node->value) : nullptr;
}

// Empty text passes too, as there is no character to refuse.
bool only_digits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A library of libraryfolders.vdf: its path text, and whether its "apps" list names CS2 (nothing: not stated).
struct Listed {
    std::string path;
    std::optional<bool> lists_cs2;
};

// The library one child of "libraryfolders" names, if it names one.
std::optional<Listed> listed_library(const assets::VdfNode& child)
{
    // Two shapes are accepted: a number with the path as its text, or a number's block with "path"
    // and perhaps "apps" inside. The old shape can't say whether CS2 is there, so that stays
    // unstated.
    if (const auto* text = std::get_if<std::string>(&child.value)) {
        // Old lists name a library by a number alone; other text entries are stamps and identifiers.
        if (only_digits(child.key))
            return Listed{*text, std::nullopt};
        return std::nullopt;
    }
    const auto& entry = std::get<std::vector<assets::VdfNode>>(child.value);
    const std::string* path = text_of(assets::find_vdf_node(entry, "path"));
    if (!path)
        return std::nullopt;
    // Stays empty when the entry has no "apps" block, which is different from a block that leaves
    // CS2 out; steam_libraries treats the two differently.
    std::optional<bool> lists;
    if (const auto* apps = object_of(assets::find_vdf_node(entry, "apps")))
        lists = std::any_of(apps->begin(), apps->end(), [](const assets::VdfNode& app) { return app.key == cs2_app_id; });
    return Listed{*path, lists};
}

// The libraries the list names, the first `most_steam_libraries` of them; `left_out` counts the others.
std::vector<Listed> listed_libraries(const std::vector<assets::VdfNode>& folders, std::size_t& left_out)
{
    std::vector<Listed> listed;
    left_out = 0;
    for (const auto& child : folders) {
        auto library = listed_library(child);
        if (!library)
            continue;
        // The limit counts accepted libraries only, so stamps and other skipped entries use up no
        // place.
        if (listed.size() < assets::most_steam_libraries)
            listed.push_back(std::move(*library));
        else
            ++left_out;
    }
    return listed;
}

// A Windows path of a library inside a Wine prefix ("C:\..."), found below the prefix's "drive_c" folder that
// holds the Steam folder.
std::optional<fs::path> below_drive_c(const fs::path& steam, const std::string& text)
{
    if (!(text.starts_with("C:\\") || text.starts_with("c:\\")))
        return std::nullopt;
    // Walks up from the Steam folder to the nearest "drive_c". With Steam in "/w/drive_c/Program
    // Files/Steam", the text "C:\Games\Lib" becomes "/w/drive_c/Games/Lib". Without such a folder
    // above, there is no translation.
    for (fs::path folder = steam; !folder.empty(); folder = folder.parent_path()) {
        if (folder.filename() == "drive_c") {
            // Drops "C:\" so that the rest is relative to the folder it is joined to.
            std::string rest = text.substr(3);
            std::replace(rest.begin(), rest.end(), '\\', '/');
            return folder / rest;
        }
        // The parent of a root folder is the root itself, so without this stop an absolute path
        // would loop forever.
        if (folder == folder.parent_path())
            break;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> read_state_flags(std::string_view text)
{
    text = base::trim_white_space(text);
    // from_chars takes no leading plus sign, so one is removed first.
    if (text.starts_with('+'))
        text.remove_prefix(1);
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text and fit 32 bits: "1026" is read, while "4x", "-4" and
    // "4294967296" give nothing.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The name's extension is exactly "vpk" and its stem is text; a name whose only dot leads has no extension.
std::optional<std::string> vpk_stem(const std::string& name)
{
    // Takes the last dot and compares case exactly: "de_dust2.vpk" gives "de_dust2", while ".vpk",
    // "de_dust2.VPK" and "de_dust2.vpk.bak" give nothing.
    auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || name.compare(dot + 1, std::string::npos, "vpk") != 0)
        return std::nullopt;
    std::string stem = name.substr(0, dot);
    if (!base::is_valid_utf8(stem))
        return std::nullopt;
    return stem;
}

} // namespace

std::optional<fs::path> assets::home_dir()
{
    for (const char* name : {"HOME", "USERPROFILE"})
        if (auto value = platform::folder_env_var(name))
            return *value;
    return std::nullopt;
}

bool assets::same_path(const fs::path& a, const fs::path& b)
{
    auto left = path_parts(a.native());
    auto right = path_parts(b.native());
    if (left.size() != right.size())
        return false;
    for (std::size_t i = 0; i < left.size(); ++i) {
        // Drive letters are compared without regard to case, but only as the first part or, after
        // a leading separator, the second. "c:\Games" equals "C:/Games"; "C:\games" does not,
        // since other parts must match exactly.
        bool drives = i <= 1 && is_drive(left[i]) && is_drive(right[i]);
        if (drives ? (base::ascii_lower(left[i][0]) != base::ascii_lower(right[i][0])) : left[i] != right[i])
            return false;
    }
    return true;
}

// Lists candidates in order of preference without checking that they exist or differ;
// find_install_records skips absent folders and drops repeated installs, keeping the first.
// Without a home folder, Linux and Mac give none.
std::vector<fs::path> assets::steam_roots(const FileProbe& probe, HostKind host, const std::optional<fs::path>& home,
                                          const EnvSource& env)
{
    std::vector<fs::path> roots;
    switch (host) {
    case HostKind::Windows:
        if (auto registry = probe.steam_path_from_registry())
            roots.push_back(*registry);
        for (const char* name : {"ProgramFiles(x86)", "ProgramFiles"})
            if (auto value = env.var(name))
                roots.push_back(fs::path(*value) / "Steam");
        for (char letter = 'C'; letter <= 'Z'; ++letter) {
            // The trailing backslash matters: on Windows "C:" joined with "Steam" would mean a
            // path relative to the drive's current folder.
            fs::path drive = std::string{letter, ':', '\\'};
            roots.push_back(drive / "SteamLibrary");
            roots.push_back(drive / "Steam");
            roots.push_back(drive / "Games" / "Steam");
        }
        break;
    case HostKind::Linux:
        if (!home)
            break;
        for (const char* place : {".steam/steam", ".steam/root", ".local/share/Steam",
                                  ".var/app/com.valvesoftware.Steam/.local/share/Steam",
                                  "snap/steam/common/.local/share/Steam"})
            roots.push_back(*home / place);
        break;
    case HostKind::Mac: {
        if (!home)
            break;
        roots.push_back(*home / "Library/Application Support/Steam");
        const fs::path bottles = *home / "Library/Application Support/CrossOver/Bottles";
        for (const auto& bottle : probe.list_dir(bottles, most_listed_prefixes)) {
            roots.push_back(bottle / "drive_c" / "Program Files (x86)/Steam");
            roots.push_back(bottle / "drive_c" / "Program Files/Steam");
        }
        // Each place is tried both as a drive folder itself, which fits ".wine/drive_c", and as a
        // folder of prefixes, whose listing the probe is asked to limit.
        for (const fs::path& prefix : {*home / ".wine/drive_c", *home / "Library/Containers/com.isaacmarovitz.Whisky/Bottles",
                                       *home / "Games/Heroic/Prefixes"}) {
            roots.push_back(prefix / "Program Files (x86)/Steam");
            for (const auto& entry : probe.list_dir(prefix, most_listed_prefixes))
                roots.push_back(entry / "drive_c/Program Files (x86)/Steam");
        }
        break;
    }
    }
    return roots;
}

// Nothing is returned both when the probe gives no text and when the VDF parser refuses it; only
// the second is logged, as an absent file is ordinary for a guessed folder.
std::optional<std::vector<assets::VdfNode>> assets::read_steam_file(const FileProbe& probe, const fs::path& file,
                                                                    std::uintmax_t limit)
{
    auto text = probe.read_text(file, limit);
    if (!text)
        return std::nullopt;
    auto nodes = parse_vdf(*text);
    if (!nodes) {
        spdlog::warn("steam.files: a file of Steam's holds more than its size allows and is left out file={} error={}",
                     file.string(), nodes.error().to_string());
        return std::nullopt;
    }
    return std::move(*nodes);
}

std::vector<fs::path> assets::steam_libraries(const FileProbe& probe, const fs::path& steam)
{
    // The Steam folder is a library itself and stays first, even when the list is missing or has
    // no "libraryfolders" block.
    std::vector<fs::path> libraries{steam};
    auto document = read_steam_file(probe, steam / "steamapps" / "libraryfolders.vdf", max_library_list_bytes);
    if (!document)
        return libraries;
    const auto* folders = object_of(find_vdf_node(*document, "libraryfolders"));
    if (!folders)
        return libraries;
    std::size_t left_out = 0;
    auto listed_ones = listed_libraries(*folders, left_out);
    if (left_out > 0)
        spdlog::warn("steam.files: a library list names more libraries than a Steam folder holds; the first are taken "
                     "file={} most={} left_out={}",
                     (steam / "steamapps" / "libraryfolders.vdf").string(), most_steam_libraries, left_out);
    for (const auto& listed : listed_ones) {
        fs::path library = listed.path;
        // A path that isn't a folder here may be a Windows path written inside a Wine prefix. The
        // translated path is not checked at this point; is_install later decides whether a game is
        // there.
        if (!probe.is_dir(library)) {
            auto translated = below_drive_c(steam, listed.path);
            if (!translated)
                continue;
            library = *translated;
        }
        // Only a stated "no" needs the manifest as counter-evidence, since the list may lag behind
        // an install. An empty optional does not equal false, so a library with nothing stated
        // passes without this check.
        if (listed.lists_cs2 == false && !probe.is_file(library / "steamapps" / "appmanifest_730.acf"))
            continue;
        // Compares spelling only; two links to one folder both remain here, and
        // find_install_records merges them by canonical path.
        bool known = std::any_of(libraries.begin(), libraries.end(),
                                 [&](const fs::path& seen) { return same_path(seen, library); });
        if (!known)
            libraries.push_back(std::move(library));
    }
    return libraries;
}

std::optional<std::vector<assets::VdfNode>> assets::read_app_manifest(const FileProbe& probe, const fs::path& library)
{
    return read_steam_file(probe, library / "steamapps" / ("appmanifest_" + std::string(cs2_app_id) + ".acf"),
                           max_app_manifest_bytes);
}

// Always gives a single folder name: a missing manifest, a missing entry or a refused name such as
// "../x" falls back to the default folder name.
std::string assets::installdir_of(const FileProbe& probe, const fs::path& library)
{
    auto manifest = read_app_manifest(probe, library);
    const auto* app = manifest ? object_of(find_vdf_node(*manifest, "appstate")) : nullptr;
    const std::string* name = app ? text_of(find_vdf_node(*app, "installdir")) : nullptr;
    // A name that could lead out of steamapps/common is not Steam's doing; one longer than a folder's name names none,
    // and would be kept and shown whole.
    if (!name || name->empty() || *name == "." || *name == ".." || name->find_first_of("/\\:") != std::string::npos
        || name->size() > longest_install_folder)
        return std::string(default_install_folder);
    return *name;
}

std::optional<assets::ManifestState> assets::manifest_state(const FileProbe& probe, const fs::path& library)
{
    auto manifest = read_app_manifest(probe, library);
    const auto* app = manifest ? object_of(find_vdf_node(*manifest, "appstate")) : nullptr;
    const std::string* flags = app ? text_of(find_vdf_node(*app, "stateflags")) : nullptr;
    auto value = flags ? read_state_flags(*flags) : std::nullopt;
    // No readable flags means an unknown state, which callers must keep apart from a busy one.
    if (!value)
        return std::nullopt;
    // Of the download and update bits, "fully installed" (0x4) must be the only one set.
    return ManifestState{*value, (*value & 0xff0fa4u) != 4u};
}

fs::path assets::library_install_path(const FileProbe& probe, const fs::path& library)
{
    return library / "steamapps" / "common" / installdir_of(probe, library);
}

// Both the main package directory and the maps folder must exist, so a library folder left behind
// without game files does not count.
bool assets::is_install(const FileProbe& probe, const fs::path& folder)
{
    return probe.is_file(folder / "game/csgo/pak01_dir.vpk") && probe.is_dir(folder / "game/csgo/maps");
}

std::vector<assets::Cs2Install> assets::find_install_records(const FileProbe& probe, HostKind host,
                                                             const std::optional<fs::path>& home, const EnvSource& env)
{
    std::vector<Cs2Install> found;
    std::vector<fs::path> seen;
    for (const auto& steam : steam_roots(probe, host, home, env)) {
        if (!probe.is_dir(steam))
            continue;
        for (const auto& library : steam_libraries(probe, steam)) {
            fs::path game = library_install_path(probe, library);
            if (!is_install(probe, game))
                continue;
            // Several roots can lead to one folder through links, so repeats are found by the
            // resolved path, while the record keeps the path as it was reached.
            fs::path real = probe.canonical(game);
            if (std::any_of(seen.begin(), seen.end(), [&](const fs::path& s) { return same_path(s, real); }))
                continue;
            seen.push_back(real);
            found.push_back({game, library, manifest_state(probe, library)});
        }
    }
    // Installs with a known, idle manifest move to the front; busy and unknown ones follow
    // together. The partition is stable, so the preference order of steam_roots holds within both
    // groups.
    std::stable_partition(found.begin(), found.end(), [](const Cs2Install& install) {
        return install.manifest_state && !install.manifest_state->busy;
    });
    return found;
}

// The first caller searches with the lock released, and callers arriving meanwhile wait and get a
// copy of its result. Their own arguments then go unused, so overlapping calls must ask for the
// same thing. A call that finds no search running starts a new one, even when an earlier result is
// stored.
std::vector<assets::Cs2Install> assets::SharedInstallSearch::find(const FileProbe& probe, HostKind host,
                                                                  const std::optional<fs::path>& home,
                                                                  const EnvSource& env)
{
    std::unique_lock lock(mutex_);
    // After a search that failed, one of its waiters searches again and the others wait for that one.
    while (running_) {
        // Waiting for the count instead of for `running_` to turn false means a waiter that wakes
        // late still sees its search as ended, even if another has begun.
        const std::uint64_t awaited = ended_count_ + 1;
        ended_.wait(lock, [&] { return ended_count_ >= awaited; });
        if (last_)
            return *last_;
    }
    running_ = true;
    lock.unlock();
    std::shared_ptr<const std::vector<Cs2Install>> found;
    try {
        found = std::make_shared<const std::vector<Cs2Install>>(find_install_records(probe, host, home, env));
    } catch (...) {
        // The failed search must clear `running_` and wake the waiters before rethrowing, or they
        // would wait forever. Clearing the stored result keeps them from taking an older one for
        // the answer.
        lock.lock();
        last_.reset();
        running_ = false;
        ++ended_count_;
        ended_.notify_all();
        throw;
    }
    lock.lock();
    last_ = found;
    running_ = false;
    ++ended_count_;
    ended_.notify_all();
    return *found;
}

std::vector<fs::path> assets::find_installs()
{
    std::vector<fs::path> roots;
    for (auto& install : find_install_records(RealFiles(), this_host(), home_dir(), ProcessEnv()))
        roots.push_back(std::move(install.game_root));
    return roots;
}

std::optional<fs::path> assets::find_cs2(const FileProbe& probe, const fs::path& folder)
{
    // Covers a given folder that is the install, "common", "steamapps" or a library root, in that
    // order.
    for (const fs::path& candidate : {folder, folder / default_install_folder, folder / "common" / default_install_folder,
                                      folder / "steamapps" / "common" / default_install_folder})
        if (is_install(probe, candidate))
            return candidate;
    // Then the given folder may lie inside the install, such as its maps folder, so the parents
    // are tried up to the root.
    for (fs::path up = folder; !up.empty(); up = up.parent_path()) {
        if (is_install(probe, up))
            return up;
        if (up == up.parent_path())
            break;
    }
    // Last, the folder is taken as a Steam folder whose list may name libraries elsewhere. These
    // are tried under the default folder name, not the manifest's.
    for (const auto& library : steam_libraries(probe, folder)) {
        fs::path candidate = library / "steamapps" / "common" / default_install_folder;
        if (is_install(probe, candidate))
            return candidate;
    }
    return std::nullopt;
}

std::optional<fs::path> assets::find_cs2(const fs::path& folder)
{
    return find_cs2(RealFiles(), folder);
}

fs::path assets::game_folder(const fs::path& root)
{
    return root / "game";
}

fs::path assets::maps_folder(const fs::path& root)
{
    return root / "game" / "csgo" / "maps";
}

std::vector<std::string> assets::list_maps(const fs::path& root)
{
    std::vector<std::string> names;
    std::error_code error;
    // With an error code, a missing folder sets `error` and gives an empty list instead of
    // throwing. A failure further on ends the loop and keeps the names read so far.
    fs::directory_iterator it(maps_folder(root), error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        auto stem = vpk_stem(it->path().filename().native());
        if (!stem || !is_listed_map(*stem))
            continue;
        // Checked before adding, so exactly the limit passes without a warning. The folder's order
        // is unspecified, so which maps are kept beyond it is not alphabetical; the sort comes
        // afterwards.
        if (names.size() == most_listed_maps) {
            spdlog::warn("steam.files: the maps folder lists more maps than an install has; the others are left out "
                         "folder={} most={}",
                         maps_folder(root).string(), most_listed_maps);
            break;
        }
        names.push_back(std::move(*stem));
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool assets::is_listed_map(std::string_view name)
{
    if (name.size() < 3)
        return false;
    bool mode = false;
    // A name must start with one of these prefixes and contain none of the marks below, in
    // matching case: "de_dust2" is listed, "de_dust2_vanity" is not.
    for (std::string_view prefix : {"de_", "cs_", "ar_", "dz_", "gd_"})
        mode = mode || name.starts_with(prefix);
    if (!mode)
        return false;
    for (std::string_view mark : {"_vanity", "workshop_preview", "lobby_mapveto", "graphics_settings", "_preview"})
        if (name.find(mark) != std::string_view::npos)
            return false;
    return true;
}

bool assets::is_safe_game_name(std::string_view name)
{
    // Joining an absolute name to a folder path would replace the folder, so a leading separator
    // of either kind is refused.
    if (!name.empty() && (name.front() == '/' || name.front() == '\\'))
        return false;
    if (name.find(':') != std::string_view::npos)
        return false;
    std::size_t at = 0;
    while (at <= name.size()) {
        std::size_t end = name.find_first_of("/\\", at);
        if (end == std::string_view::npos)
            end = name.size();
        // Only a whole part equal to ".." is refused: "maps/../x" and "maps\..\x" fail, while
        // "a..b" passes. An empty name passes as well.
        if (name.substr(at, end - at) == "..")
            return false;
        at = end + 1;
    }
    return true;
}
