/*
 * Builds a second game tree out of links to the CS2 installation and copies of the files that must
 * be its own, then puts the add-ons into it. build_game_layer checks the release and takes the
 * downloads lock; build_under_lock drops the old layer, chooses a place and fills it folder by
 * folder. A layer outside the home is found again through the home's game-at file, which
 * game_at_target checks before trusting the path to removal. clear_game_layer probes for a running
 * server and rescues dumps before it deletes. The last two functions work on the text of
 * gameinfo.gi alone.
 */
#include "cs2-local-server/play/game_layer.h"

#include "cs2-local-server/feed/release.h"
#include "cs2-local-server/lock.h"
#include "cs2-local-server/play/crash_dumps.h"

#include "cs2-server-link/fs.h"

#include "base/ascii.h"
#include "base/file.h"
#include "base/overloaded.h"
#include "base/utf8.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
namespace play = local_server::play;
using local_server::Layer;

namespace {

using Built = base::Result<void, play::HomeError>;

// Linux names are compared exactly; for the Windows build "GameInfo.gi" and "gameinfo.gi" are one
// file.
bool same_name(std::string_view a, std::string_view b, bool any_case)
{
    return any_case ? base::ascii_iequals(a, b) : a == b;
}

// Reports a link as a link. A missing entry is not_found, while another failure, such as a folder
// that may not be searched, is none.
fs::file_type own_kind(const fs::path& path)
{
    std::error_code error;
    return fs::symlink_status(path, error).type();
}

// Compares part by part, so "/a//b" equals "/a/b". A trailing slash adds an empty part and makes
// two paths differ.
bool same_path(const fs::path& a, const fs::path& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// Follows links, unlike own_kind, so an installation made of links still counts as present.
bool is_file_followed(const fs::path& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error);
}

base::IoError io_error(std::string operation, const fs::path& path, std::error_code code)
{
    return base::IoError{std::move(operation), path, code};
}

// Only the kind of failure goes on to the caller, full disk or write denied; the path and the
// operation are dropped.
Built by_kind(const base::IoError& error)
{
    return base::unexpected(play::home_error(error));
}

Built make_folder(const fs::path& folder)
{
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        return by_kind(io_error("create folder", folder, error));
    return {};
}

// A folder (links followed) becomes a symbolic link, anything else a hard link; the Windows build's junctions and
// hard links have the same meaning. A link that cannot be made is NoLinks, or DiskFull for a full disk.
Built link_entry(Layer layer, const fs::path& source, const fs::path& target)
{
    if (layer == Layer::CrossOver)
        return base::unexpected(play::HomeError(play::NoLinks{}));
    std::error_code error;
    bool folder = fs::is_directory(source, error);
    // A hard link works only within one file system, which is what choose_game_layer probes for. A
    // symbolic link has no such limit, but a relative target would be resolved from the link's own
    // folder, so source must be absolute.
    int made = folder ? ::symlink(source.c_str(), target.c_str()) : ::link(source.c_str(), target.c_str());
    if (made == 0)
        return {};
    if (errno == ENOSPC || errno == EDQUOT)
        return base::unexpected(play::HomeError(play::DiskFull{}));
    return base::unexpected(play::HomeError(play::NoLinks{}));
}

Built copy_layer_file(const fs::path& source, const fs::path& target)
{
    std::error_code error;
    // Overwriting is needed when a plugin override is copied over the release's files.
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, error);
    if (error)
        return by_kind(io_error("copy", source, error));
    // A copy of a read-only file must stay writable, or the next start could not replace it.
    fs::permissions(target, fs::perms::owner_write, fs::perm_options::add, error);
    return {};
}

Built write_new_file(const fs::path& path, std::string_view bytes)
{
    // O_EXCL refuses a name that exists. Opening an existing hard link for writing would change
    // the installation's file too, so the mirror calls must leave out the names written here.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return by_kind(base::io_error_from_errno("create", path));
    bool whole = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    // errno is captured before close, which may change it.
    auto error = base::io_error_from_errno("write", path);
    ::close(fd);
    if (!whole)
        return by_kind(error);
    return {};
}

// Collects all names before a caller acts on any, so the folder may be changed during the caller's
// loop. `listed` tells an empty folder from an unreadable one; when the listing breaks off midway
// it is false and the names read so far are still returned.
std::vector<std::string> entry_names(const fs::path& folder, bool& listed)
{
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    listed = !error;
    for (; !error && entries != fs::directory_iterator(); entries.increment(error))
        names.push_back(entries->path().filename().string());
    if (error)
        listed = false;
    std::sort(names.begin(), names.end());
    return names;
}

// How mirror treats an entry: link links everything, examine links folders and copies plain files,
// and examine_vpk does the same but also links files ending in ".vpk".
enum class Rule { link, examine, examine_vpk };

// Mirrors `source` into `target`, skipping `skip(name)`; entries are linked, or, when examined, copied when they are
// plain files.
template <typename Skip> Built mirror(Layer layer, const fs::path& source, const fs::path& target, Rule rule, Skip skip)
{
    bool listed = false;
    auto names = entry_names(source, listed);
    if (!listed)
        return base::unexpected(play::HomeError(play::Cs2Missing{}));
    for (const auto& name : names) {
        if (skip(name))
            continue;
        bool linked = rule == Rule::link;
        if (rule == Rule::examine_vpk && base::ascii_lower(name).ends_with(".vpk"))
            linked = true;
        else if (!linked) {
            std::error_code error;
            // Links are followed here, so a link to a folder is linked and not copied.
            auto kind = fs::status(source / name, error).type();
            linked = error || kind == fs::file_type::directory;
        }
        if (linked)
            TRY(link_entry(layer, source / name, target / name));
        else
            TRY(copy_layer_file(source / name, target / name));
    }
    return {};
}

// Copies the release's add-on tree, leaving out its data folder and every link.
Built copy_tree(const fs::path& source, const fs::path& target, const fs::path& left_out)
{
    TRY(make_folder(target));
    bool listed = false;
    auto names = entry_names(source, listed);
    if (!listed)
        return base::unexpected(play::HomeError(play::AddonsMissing{}));
    for (const auto& name : names) {
        auto from = source / name;
        // The whole path is compared, so only that one folder is left out and not another of the
        // same name deeper down.
        if (from == left_out)
            continue;
        auto kind = own_kind(from);
        if (kind == fs::file_type::symlink)
            continue;
        // An entry that vanished after the listing, or cannot be examined, makes the tree
        // incomplete and ends the copy.
        if (kind == fs::file_type::directory)
            TRY(copy_tree(from, target / name, left_out));
        else if (kind == fs::file_type::not_found || kind == fs::file_type::none)
            return base::unexpected(play::HomeError(play::AddonsMissing{}));
        else
            TRY(copy_layer_file(from, target / name));
    }
    return {};
}

// Expects the downloads lock to be held and `release` to have been found whole. The checks of the
// installation and of gameinfo.gi come before the old layer is dropped, so a start that fails on
// them leaves that layer in place. A failure later on leaves a partly built layer, which the next
// build drops.
Built build_under_lock(Layer layer, const fs::path& cs2_folder, const fs::path& home, const std::string& release,
    const std::optional<fs::path>& plugin_override)
{
    std::error_code error;
    if (cs2_folder.empty())
        return base::unexpected(play::HomeError(play::Cs2Missing{}));
    // The paths are made absolute because they end up as targets of symbolic links.
    auto cs2 = fs::absolute(cs2_folder, error);
    if (error)
        return base::unexpected(play::HomeError(play::Cs2Missing{}));
    auto h = fs::absolute(home, error);
    if (error)
        return by_kind(io_error("resolve", home, error));
    auto s = cs2 / "game";
    auto platform = layer == Layer::Linux ? std::string("linuxsteamrt64") : std::string("win64");
    auto program = layer == Layer::Linux ? std::string("cs2") : std::string("cs2.exe");
    bool any_case = layer != Layer::Linux;
    // cs2.sh is required for Linux only; the program and gameinfo.gi are required for every layer.
    if ((layer == Layer::Linux && !is_file_followed(s / "cs2.sh")) || !is_file_followed(s / "bin" / platform / program)
        || !is_file_followed(s / "csgo" / "gameinfo.gi"))
        return base::unexpected(play::HomeError(play::Cs2Missing{}));

    auto gameinfo_path = s / "csgo" / "gameinfo.gi";
    auto gameinfo = base::read_file(gameinfo_path, play::gameinfo_limit);
    if (!gameinfo || !base::is_valid_utf8(*gameinfo))
        return base::unexpected(play::HomeError(play::FileMissing{gameinfo_path}));
    std::string text = std::move(*gameinfo);
    // A text that already names the loader is used unchanged. One that has no place for the line
    // is reported as a missing gameinfo.gi.
    if (!play::has_metamod_line(text)) {
        auto inserted = play::insert_metamod_line(text);
        if (!inserted)
            return base::unexpected(play::HomeError(play::FileMissing{gameinfo_path}));
        text = std::move(*inserted);
    }
    // The data folder holds the token file: private to its owner.
    if (own_kind(h / "data") == fs::file_type::not_found)
        if (auto made = server_link::fs::create_parent_folders(h / "data" / "gameserver.json"); !made)
            return by_kind(made.error());
    // A server still running from the old layer keeps it: the build fails instead of pulling files from under it.
    if (auto dropped = play::drop_game_layer(h, play::program_probe(layer)); !dropped)
        return by_kind(dropped.error());

    auto place = play::choose_game_layer(layer, cs2, h);
    if (!place)
        return base::unexpected(play::HomeError(play::NoLinks{}));
    auto l = *place;
    // Only a layer outside the home needs a record of where it is.
    if (!same_path(l, h / "game")) {
        // game_at_target refuses text that is not UTF-8, so such a path could be recorded but
        // never found again.
        if (!base::is_valid_utf8(l.string()))
            return base::unexpected(play::HomeError(play::NoLinks{}));
        // The drop above cleared only the places this home had on record; an unrecorded leftover
        // may still stand at the chosen one.
        if (auto cleared = play::clear_game_layer(l, play::program_probe(layer), h / "crashes"); !cleared)
            return by_kind(cleared.error());
        // The place is recorded before anything is put there, so a build that breaks off can still
        // be found and dropped.
        if (auto written = server_link::fs::write_atomically(h / "game-at", l.string() + "\n"); !written)
            return by_kind(written.error());
    }
    TRY(make_folder(l));
    // The left-out folders are made as real folders below. If "csgo" or "bin" were linked here,
    // the files written later would land in the installation itself.
    TRY(mirror(layer, s, l, Rule::link, [&](const std::string& name) {
        return same_name(name, "csgo", any_case) || same_name(name, "bin", any_case)
            || (layer == Layer::Linux && name == "cs2.sh");
    }));
    if (layer == Layer::Linux)
        TRY(copy_layer_file(s / "cs2.sh", l / "cs2.sh"));
    TRY(make_folder(l / "bin"));
    TRY(mirror(layer, s / "bin", l / "bin", Rule::link,
        [&](const std::string& name) { return same_name(name, platform, any_case); }));
    TRY(make_folder(l / "bin" / platform));
    // Old dumps are left out, or they would be collected from the layer as if its own server had
    // crashed.
    TRY(mirror(layer, s / "bin" / platform, l / "bin" / platform, Rule::link, [&](const std::string& name) {
        return same_name(name, program, any_case) || same_name(name, "steam_appid.txt", any_case)
            || base::ascii_lower(name).ends_with(".mdmp");
    }));
    // As a copy the program is a file of the layer's own, so probe_in_use answers for this layer
    // and not for a server started from the installation.
    TRY(copy_layer_file(s / "bin" / platform / program, l / "bin" / platform / program));
    TRY(make_folder(l / "csgo"));
    // The large archives stay links while other plain files are copied, so a change to such a file
    // in the layer does not reach the installation.
    TRY(mirror(layer, s / "csgo", l / "csgo", Rule::examine_vpk, [&](const std::string& name) {
        return same_name(name, "gameinfo.gi", any_case) || same_name(name, "addons", any_case)
            || same_name(name, "cfg", any_case) || same_name(name, "ServerConfig.vdf", any_case);
    }));
    TRY(make_folder(l / "csgo" / "cfg"));
    if (fs::is_directory(s / "csgo" / "cfg", error))
        TRY(mirror(layer, s / "csgo" / "cfg", l / "csgo" / "cfg", Rule::examine, [](const std::string& name) {
            // "gamemode_" has 9 characters and "_server.cfg" has 11, so the minimum of 20 stops
            // one underscore from serving both: "gamemode_server.cfg" has 19 and is kept, while
            // "gamemode_casual_server.cfg" is left out.
            auto key = base::ascii_lower(name);
            return key == "tolvo_rcon.cfg" || key == "server.cfg" || key == "autoexec.cfg"
                || (key.size() >= 20 && key.starts_with("gamemode_") && key.ends_with("_server.cfg"));
        }));
    // The installation's server.cfg was left out above, so the name is free for this one.
    TRY(write_new_file(l / "csgo" / "cfg" / "server.cfg", "exec tolvo_rcon.cfg\n"));
    TRY(write_new_file(l / "csgo" / "gameinfo.gi", text));
    auto addons = h / "addons" / release / "addons";
    // The release's data folder is left out because the link made at the end takes its name.
    TRY(copy_tree(addons, l / "csgo" / "addons", addons / "tolvo" / "data"));
    // A developer's own plugin build, laid out like a release folder, replaces the release's files of the same name;
    // the add-on files must still all be there afterwards.
    if (plugin_override) {
        auto own = *plugin_override / "addons";
        if (own_kind(own) != fs::file_type::directory)
            return base::unexpected(play::HomeError(play::AddonsMissing{}));
        TRY(copy_tree(own, l / "csgo" / "addons", own / "tolvo" / "data"));
    }
    // This check covers the merged result: copy_tree skips links, and an override may have
    // replaced a good file with an empty one.
    for (const auto& file : local_server::feed::addon_files(layer)) {
        auto path = l / "csgo" / file;
        if (own_kind(path) != fs::file_type::regular || fs::file_size(path, error) == 0)
            return base::unexpected(play::HomeError(play::AddonsMissing{}));
    }
    if (own_kind(l / "csgo" / "addons" / "tolvo") != fs::file_type::directory)
        return base::unexpected(play::HomeError(play::AddonsMissing{}));
    // The data itself stays in the home, and the layer holds only a link to it, so removing the
    // layer removes the link and keeps the data.
    return link_entry(layer, h / "data", l / "csgo" / "addons" / "tolvo" / "data");
}

} // namespace

// Missing add-ons and a missing file share the code "file_missing", so the code alone does not
// tell them apart.
std::string_view play::outcome_code(const HomeError& error)
{
    return std::visit(base::Overloaded{
                          [](const NoLinks&) { return std::string_view("no_links"); },
                          [](const WriteDenied&) { return std::string_view("write_denied"); },
                          [](const DiskFull&) { return std::string_view("disk_full"); },
                          [](const FileMissing&) { return std::string_view("file_missing"); },
                          [](const Cs2Missing&) { return std::string_view("cs2_missing"); },
                          [](const AddonsMissing&) { return std::string_view("file_missing"); },
                      },
        error);
}

play::HomeError play::home_error(const base::IoError& error)
{
    if (server_link::fs::is_storage_full(error))
        return DiskFull{};
    return WriteDenied{};
}

base::Result<void, play::HomeError> play::build_game_layer(Layer layer, const fs::path& cs2_folder, const fs::path& home,
    const std::optional<fs::path>& plugin_override)
{
    // This first check spares a home without a whole release the wait for the lock, which can take
    // 5 seconds.
    if (!feed::whole_current_release(layer, home))
        return base::unexpected(HomeError(AddonsMissing{}));
    auto lock = lock::lock_downloads(home, std::chrono::seconds(5));
    if (!lock)
        return std::visit(base::Overloaded{
                              [](const lock::Busy&) -> Built { return base::unexpected(HomeError(WriteDenied{})); },
                              [](const base::IoError& error) -> Built { return by_kind(error); },
                          },
            lock.error());
    // The release is read again because another holder of the lock may have changed it during the
    // wait. The lock object lives until the function returns and so covers the whole build.
    auto release = feed::whole_current_release(layer, home);
    if (!release)
        return base::unexpected(HomeError(AddonsMissing{}));
    return build_under_lock(layer, cs2_folder, home, release->to_string(), plugin_override);
}

namespace {

constexpr std::size_t max_game_at = 4096;

// Gives the spellings of a path one form for hashing: "/srv/cs2/" and "/srv/cs2" both become
// "\srv\cs2". Letter case is kept.
std::string path_key(const fs::path& path)
{
    auto text = base::utf8_replace_invalid(path.string());
    std::replace(text.begin(), text.end(), '/', '\\');
    if (text.starts_with("\\\\?\\"))
        text.erase(0, 4);
    while (!text.empty() && text.back() == '\\')
        text.pop_back();
    return text;
}

// The 64-bit FNV-1a hash; the unsigned product wraps as the algorithm intends. Link folder names
// contain the result and game_at_target computes it again, so a change here would orphan layers
// already recorded.
std::uint64_t fnv1a(std::string_view bytes)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// Neither the folder above `layer` nor the one above that is a symbolic link.
bool no_link_above(const fs::path& layer)
{
    // Only the two levels that choose_game_layer creates are examined; links higher up are
    // accepted.
    auto parent = layer.parent_path();
    return own_kind(parent) != fs::file_type::symlink && own_kind(parent.parent_path()) != fs::file_type::symlink;
}

// Removes the link folder above `layer` when empty, then "tolvo" above it when empty too.
void remove_link_parents(const fs::path& layer)
{
    auto parent = layer.parent_path();
    // rmdir refuses a folder that is not empty, so "tolvo" stays while another home still has a
    // layer in it.
    if (::rmdir(parent.c_str()) == 0)
        (void)::rmdir(parent.parent_path().c_str());
}

} // namespace

std::optional<std::string> play::link_folder_name(const fs::path& home)
{
    std::error_code error;
    auto absolute = fs::absolute(home, error);
    if (error)
        absolute = home;
    // A trailing slash leaves the normal form without a file name, so the parent's name is taken:
    // "/srv/home/" gives "home". The root folder has no name and gives nothing.
    auto clean = absolute.lexically_normal();
    auto name = (clean.has_filename() ? clean.filename() : clean.parent_path().filename()).string();
    if (name.empty() || !base::is_valid_utf8(name))
        return std::nullopt;
    // The hash tells homes with the same last name apart, such as "/a/home" and "/b/home".
    return fmt::format("{}-{:016x}", name, fnv1a(path_key(absolute)));
}

// The path returned here may later be deleted with all it holds, so the recorded text is not taken
// at its word: it must have the shape that choose_game_layer builds for this very home.
std::optional<fs::path> play::game_at_target(const fs::path& home)
{
    auto file = home / "game-at";
    std::error_code error;
    if (own_kind(file) != fs::file_type::regular || fs::file_size(file, error) > max_game_at || error)
        return std::nullopt;
    auto text = base::read_file(file, max_game_at);
    if (!text || !base::is_valid_utf8(*text))
        return std::nullopt;
    std::string target = *text;
    while (!target.empty() && (target.back() == '\n' || target.back() == '\r'))
        target.pop_back();
    fs::path path(target);
    auto name = link_folder_name(home);
    if (!path.is_absolute() || !name)
        return std::nullopt;
    // A ".." inside the path could let its last names match while it leads somewhere else.
    for (const auto& part : path) {
        if (part == "." || part == "..")
            return std::nullopt;
    }
    // Accepts only a path ending in "tolvo/<link folder name>/game". A home copied to another path
    // computes another name and so ignores the record of the original.
    if (path.filename() != "game" || path.parent_path().filename() != *name
        || path.parent_path().parent_path().filename() != "tolvo" || !no_link_above(path))
        return std::nullopt;
    return path;
}

fs::path play::game_dir(const fs::path& home)
{
    if (auto target = game_at_target(home))
        return *target;
    return home / "game";
}

bool play::can_hard_link(const fs::path& file, const fs::path& folder)
{
    // The process number keeps two running programs from using the same probe name. The unlink
    // before the attempt clears a leftover that would make the link fail.
    auto probe = folder / (".tolvo-link-" + std::to_string(::getpid()));
    (void)::unlink(probe.c_str());
    bool made = ::link(file.c_str(), probe.c_str()) == 0;
    (void)::unlink(probe.c_str());
    return made;
}

std::optional<fs::path> play::choose_game_layer(Layer layer, const fs::path& cs2_folder, const fs::path& home,
    HardLinkProbe probe)
{
    // The Windows build in a bottle gets no links at all; the others need hard links to the installation's files.
    if (layer == Layer::CrossOver)
        return home / "game";
    // gameinfo.gi stands in for the whole installation: if it can be linked into a folder, its
    // neighbours are expected to be linkable too.
    auto gameinfo = cs2_folder / "game" / "csgo" / "gameinfo.gi";
    if (probe(gameinfo, home))
        return home / "game";
    // The second choice lies beside the installation, where hard links are likelier to work. An
    // installation at the root has no folder beside it.
    auto base = cs2_folder.parent_path();
    if (base.empty() || same_path(base, cs2_folder))
        return std::nullopt;
    // Moves out of a Steam library's own folders: "/games/steamapps/common/CS2" gives the base
    // "/games" and the place "/games/tolvo/<name>/game", while "/opt/cs2" keeps the base "/opt".
    if (base::ascii_lower(base.filename().string()) == "common"
        && base::ascii_lower(base.parent_path().filename().string()) == "steamapps") {
        base = base.parent_path().parent_path();
        if (base.empty())
            return std::nullopt;
    }
    auto name = link_folder_name(home);
    if (!name)
        return std::nullopt;
    auto place = base / "tolvo" / *name / "game";
    std::error_code error;
    // Only the folders above the layer are made; the layer itself is left to the build. The probe
    // needs an existing folder to try a link in.
    fs::create_directories(place.parent_path(), error);
    if (error || !no_link_above(place) || !probe(gameinfo, place.parent_path())) {
        // Takes back the folders made for this attempt as far as they are empty.
        remove_link_parents(place);
        return std::nullopt;
    }
    return place;
}

base::Result<void, base::IoError> play::remove_tree(const fs::path& path)
{
    struct stat info {};
    // lstat looks at a link itself, so a link is unlinked below and never entered. Following it
    // would delete the installation's files or the home's data. A path that does not exist counts
    // as removed.
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return {};
        return base::unexpected(base::io_error_from_errno("look at", path));
    }
    if (!S_ISDIR(info.st_mode)) {
        if (::unlink(path.c_str()) != 0)
            return base::unexpected(base::io_error_from_errno("remove", path));
        return {};
    }
    bool listed = false;
    // The first entry that cannot be removed ends the work, and what was removed before it stays
    // removed.
    for (const auto& name : entry_names(path, listed))
        TRY(remove_tree(path / name));
    // Tested after the loop, so the entries that could be listed are already gone when the failure
    // is reported.
    if (!listed)
        return base::unexpected(io_error("list", path, std::make_error_code(std::errc::io_error)));
    if (::rmdir(path.c_str()) != 0)
        return base::unexpected(base::io_error_from_errno("remove", path));
    return {};
}

fs::path play::program_probe(Layer layer)
{
    return layer == Layer::Linux ? fs::path("bin/linuxsteamrt64/cs2") : fs::path("bin/win64/cs2.exe");
}

std::optional<fs::path> play::aside_name(const fs::path& layer)
{
    auto above = layer.parent_path();
    if (above.empty() || above == layer)
        return std::nullopt;
    for (int n = 0; n < 1000; ++n) {
        // The name stays in the same folder so that a rename is enough, and its "game.old-" start
        // is what clear_game_layer looks for later.
        auto name = above / ("game.old-" + std::to_string(::getpid()) + "-" + std::to_string(n));
        if (own_kind(name) == fs::file_type::not_found)
            return name;
    }
    return std::nullopt;
}

namespace {

// Opens the layer's server program for writing and closes it again. A server running from the layer holds its
// program, so the open fails (ETXTBSY) and the layer counts as in use. Anything along the way that is missing, a
// link or of the wrong kind ends the probe quietly: then no server can be running that program from here.
base::Result<void, base::IoError> probe_in_use(const fs::path& layer, const fs::path& probe)
{
    auto path = layer;
    std::vector<fs::path> parts(probe.begin(), probe.end());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        path /= parts[i];
        auto kind = own_kind(path);
        bool last = i + 1 == parts.size();
        if (kind == fs::file_type::not_found || kind == fs::file_type::symlink || kind == fs::file_type::none
            || kind == fs::file_type::unknown)
            return {};
        if (!last && kind != fs::file_type::directory)
            return {};
        if (last && kind != fs::file_type::regular)
            return {};
    }
    // Without O_TRUNC the open leaves the program's bytes unchanged. A failure to open it is
    // passed on as busy whatever the cause, and the caller then leaves the layer alone.
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return base::unexpected(io_error("open for writing", path, std::make_error_code(std::errc::device_or_resource_busy)));
    ::close(fd);
    return {};
}

} // namespace

// With a probe this serves a start: a running server stops it, but leftovers that cannot be
// removed do not. Without a probe nothing is tested for use and each failed removal is returned.
base::Result<void, base::IoError> play::clear_game_layer(
    const fs::path& layer, const std::optional<fs::path>& probe, const std::optional<fs::path>& crashes)
{
    bool listed = false;
    auto above = layer.parent_path();
    // Layers set aside earlier are tried again first, and their dumps are collected before they
    // go. A parent folder that is missing simply yields no names.
    for (const auto& name : entry_names(above, listed)) {
        if (!name.starts_with("game.old-"))
            continue;
        if (crashes)
            collect_crash_dumps(above / name, *crashes);
        auto removed = remove_tree(above / name);
        if (!removed && !probe)
            return removed;
    }
    // This comes before the layer is touched, so a running server keeps all its files.
    if (probe)
        TRY(probe_in_use(layer, *probe));
    // The dumps lie inside the layer and would be deleted with it.
    if (crashes)
        collect_crash_dumps(layer, *crashes);
    auto removed = remove_tree(layer);
    if (removed || !probe)
        return removed;
    // A layer that will not go does not stop a start: it waits under another name for a later clear.
    auto aside = aside_name(layer);
    // When the layer cannot be renamed either, the error of the removal is the one returned.
    if (!aside || ::rename(layer.c_str(), aside->c_str()) != 0)
        return removed;
    return {};
}

base::Result<void, base::IoError> play::drop_game_layer(const fs::path& home, const std::optional<fs::path>& probe)
{
    // The place is read first because game-at, which may name it, is deleted at the end.
    auto layer = game_dir(home);
    TRY(clear_game_layer(layer, probe, home / "crashes"));
    // With a recorded layer elsewhere, the home may still hold one from a time when links worked
    // there, so both places are cleared.
    if (!same_path(layer, home / "game")) {
        remove_link_parents(layer);
        TRY(clear_game_layer(home / "game", probe, home / "crashes"));
    }
    // The record goes last: if clearing fails, game-at remains and the next attempt finds the
    // layer again. Having no record is no error.
    if (::unlink((home / "game-at").c_str()) != 0 && errno != ENOENT)
        return base::unexpected(base::io_error_from_errno("remove", home / "game-at"));
    return {};
}

// Collects the dumps and leaves the layer standing.
void play::rescue_crash_dumps(const fs::path& home)
{
    collect_crash_dumps(game_dir(home), home / "crashes");
}

bool play::has_metamod_line(std::string_view text)
{
    while (!text.empty()) {
        auto end = std::min(text.find('\n'), text.size());
        auto line = text.substr(0, end);
        // The last line may have no line feed; the limit then keeps the cut from going past the
        // end of the text.
        text.remove_prefix(std::min(end + 1, text.size()));
        // The comment is cut off before the words are split, so a line that is commented out does
        // not count.
        line = line.substr(0, std::min(line.find("//"), line.size()));
        std::vector<std::string_view> words;
        while (!line.empty()) {
            auto start = std::find_if_not(line.begin(), line.end(), [](char c) { return base::is_ascii_white_space(c); });
            line.remove_prefix(static_cast<std::size_t>(start - line.begin()));
            auto stop = std::find_if(line.begin(), line.end(), [](char c) { return base::is_ascii_white_space(c); });
            // White space at the end of a line leaves an empty word, which is not kept.
            if (stop != line.begin())
                words.push_back(line.substr(0, static_cast<std::size_t>(stop - line.begin())));
            line.remove_prefix(static_cast<std::size_t>(stop - line.begin()));
        }
        // The key is compared without regard to case, while the path below must match exactly once
        // its quotes are gone: both Game csgo/addons/metamod and game "csgo/addons/metamod" count.
        if (words.size() < 2 || base::ascii_lower(words[0]) != "game")
            continue;
        auto path = words[1];
        while (!path.empty() && path.front() == '"')
            path.remove_prefix(1);
        while (!path.empty() && path.back() == '"')
            path.remove_suffix(1);
        if (path == "csgo/addons/metamod")
            return true;
    }
    return false;
}

std::optional<std::string> play::insert_metamod_line(std::string_view text)
{
    std::string out;
    bool inserted = false;
    while (!text.empty()) {
        auto newline = text.find('\n');
        auto line_length = newline == std::string_view::npos ? text.size() : newline + 1;
        auto whole = text.substr(0, line_length);
        text.remove_prefix(line_length);
        // Every line is copied unchanged, so the result is the input plus one line. After the
        // insertion the loop only copies.
        out += whole;
        if (inserted)
            continue;
        // The line's own ending is kept for the new line, so a text with "\r\n" stays uniform.
        auto ending = whole.ends_with("\r\n") ? std::string_view("\r\n") : whole.ends_with('\n') ? std::string_view("\n") : std::string_view();
        auto body = whole.substr(0, whole.size() - ending.size());
        auto indent_end = std::min(body.find_first_not_of(" \t\v\f\r"), body.size());
        auto indent = body.substr(0, indent_end);
        auto rest = body.substr(indent_end);
        constexpr std::string_view first = "Game_LowViolence";
        if (!rest.starts_with(first))
            continue;
        rest.remove_prefix(first.size());
        auto gap_end = std::min(rest.find_first_not_of(" \t\v\f\r"), rest.size());
        // Without a gap the word goes on, as in "Game_LowViolenceX", and is a different key.
        if (gap_end == 0)
            continue;
        auto gap = rest.substr(0, gap_end);
        rest.remove_prefix(gap_end);
        if (!rest.starts_with("csgo_lv"))
            continue;
        rest.remove_prefix(7);
        // The value must end here: "csgo_lv2" does not match, while "csgo_lv//note" does.
        if (!rest.empty() && !base::is_ascii_white_space(rest.front()) && !rest.starts_with("//"))
            continue;
        // A match on a last line without an ending needs a line break first; the new line then
        // ends the text without one, as the old one did.
        if (ending.empty())
            out += '\n';
        // Indent and gap are taken over from the line above: two tabs, "Game_LowViolence", a tab
        // and "csgo_lv" are followed by two tabs, "Game", a tab and "csgo/addons/metamod".
        out += std::string(indent) + "Game" + std::string(gap) + "csgo/addons/metamod" + std::string(ending);
        inserted = true;
    }
    // Without the line to follow there is no known place for the entry, so nothing is returned
    // instead of an unchanged text.
    if (!inserted)
        return std::nullopt;
    return out;
}
