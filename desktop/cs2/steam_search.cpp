/*
 * Finds CS2 installs by walking from the home folder to Steam's folders, from each to the
 * libraries in its libraryfolders.vdf, and from each library to the install its app manifest
 * names. Steam's files are parsed into trees of nodes, and a missing or unreadable one leads to a
 * default or an undetermined state, not to an error. find_installs joins these steps;
 * check_install and steam_present answer narrower questions about one folder and about Steam
 * itself.
 */
#include "desktop/cs2/steam_search.h"

#include "desktop/cs2/steam_text.h"

#include "base/utf8.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

using desktop::cs2::SteamTextNode;

constexpr const char* default_install = "Counter-Strike Global Offensive";

// The error_code overload does not throw for a path that cannot be looked at; such a path counts
// as no file. is_dir does the same for folders.
bool is_file(const fs::path& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool is_dir(const fs::path& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

// The whole file as UTF-8 text; none when it cannot be read or is not UTF-8.
std::optional<std::string> read_text(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad() || !base::is_valid_utf8(text))
        return std::nullopt;
    return text;
}

// Resolves symbolic links, so that two ways to one folder compare equal; a path that cannot be
// resolved is only tidied as text.
fs::path canonical_or_plain(const fs::path& path)
{
    std::error_code error;
    fs::path found = fs::canonical(path, error);
    return error ? path.lexically_normal() : found;
}

std::optional<std::vector<SteamTextNode>> read_app_manifest(const fs::path& library)
{
    auto text = read_text(library / "steamapps" / "appmanifest_730.acf");
    if (!text)
        return std::nullopt;
    return desktop::cs2::parse_steam_text(*text);
}

// Takes null and gives null for a node of the other kind, so lookups can be chained with one check
// at the end. The pointer leads into the parsed tree, which must outlive it; text_of works alike.
const std::vector<SteamTextNode>* object_of(const SteamTextNode* node)
{
    return node ? std::get_if<std::vector<SteamTextNode>>(&node->value) : nullptr;
}

const std::string* text_of(const SteamTextNode* node)
{
    return node ? std::get_if<std::string>(&node->value) : nullptr;
}

// The install's folder name from the manifest when it is one plain name, else the usual one.
std::string installdir_of(const fs::path& library)
{
    auto manifest = read_app_manifest(library);
    if (!manifest)
        return default_install;
    const auto* app = object_of(desktop::cs2::find_node(*manifest, "AppState"));
    const std::string* name = app ? text_of(desktop::cs2::find_node(*app, "installdir")) : nullptr;
    // The name is joined to steamapps/common, and a separator or ".." would lead out of that
    // folder: "../other" gives the usual name instead.
    if (!name || name->empty() || *name == "." || *name == ".." || name->find_first_of("/\\:") != std::string::npos)
        return default_install;
    return *name;
}

std::string_view trim(std::string_view text)
{
    constexpr std::string_view white = " \t\n\v\f\r";
    auto start = text.find_first_not_of(white);
    if (start == std::string_view::npos)
        return {};
    return text.substr(start, text.find_last_not_of(white) - start + 1);
}

// Reads a whole decimal number: " +4 " gives 4, while "4x", an empty text and 4294967296, which
// does not fit 32 bits, give none. The plus sign is dropped by hand because from_chars does not
// accept one.
std::optional<std::uint32_t> read_state_flags(std::string_view text)
{
    text = trim(text);
    if (text.starts_with('+'))
        text.remove_prefix(1);
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A library of libraryfolders.vdf: its path text, and whether its "apps" list names CS2 (none: not stated).
struct Listed {
    std::string path;
    std::optional<bool> lists_cs2;
};

// Reads both forms of the list: a number with the path as its text, or an object with "path" and
// perhaps "apps". An entry that fits neither is passed over.
std::vector<Listed> listed_libraries(const std::vector<SteamTextNode>& folders)
{
    std::vector<Listed> listed;
    for (const auto& child : folders) {
        if (const auto* text = std::get_if<std::string>(&child.value)) {
            // Old lists name a library by a number alone.
            bool numbered = std::all_of(child.key.begin(), child.key.end(), [](char c) { return c >= '0' && c <= '9'; });
            if (numbered)
                listed.push_back({*text, std::nullopt});
            continue;
        }
        const auto& entry = std::get<std::vector<SteamTextNode>>(child.value);
        const std::string* path = text_of(desktop::cs2::find_node(entry, "path"));
        if (!path)
            continue;
        const auto* apps = object_of(desktop::cs2::find_node(entry, "apps"));
        // Stays without a value when there is no "apps" object; an empty one gives false.
        std::optional<bool> lists;
        if (apps)
            lists = std::any_of(apps->begin(), apps->end(), [](const SteamTextNode& app) { return app.key == "730"; });
        listed.push_back({*path, lists});
    }
    return listed;
}

// A Windows path of a library inside a Wine prefix ("C:\..."), found below the prefix's "drive_c" folder that
// holds the Steam folder.
std::optional<fs::path> below_drive_c(const fs::path& steam, const std::string& text)
{
    // With Steam in "/p/drive_c/Steam", the text "C:\Games\Lib" becomes "/p/drive_c/Games/Lib".
    // Other drive letters are not translated.
    if (!(text.starts_with("C:\\") || text.starts_with("c:\\")))
        return std::nullopt;
    for (fs::path folder = steam; !folder.empty(); folder = folder.parent_path()) {
        if (folder.filename() == "drive_c") {
            std::string rest = text.substr(3);
            std::replace(rest.begin(), rest.end(), '\\', '/');
            return folder / rest;
        }
        // The root is its own parent, so without this check the walk up would never end.
        if (folder == folder.parent_path())
            break;
    }
    return std::nullopt;
}

// The path without "." parts, repeated separators or a trailing separator.
fs::path plain(const fs::path& path)
{
    // Works on the text alone and leaves symbolic links as they are, unlike canonical_or_plain.
    fs::path normal = path.lexically_normal();
    if (!normal.has_filename() && normal.has_relative_path())
        normal = normal.parent_path();
    return normal;
}

bool same_path(const fs::path& a, const fs::path& b)
{
    return plain(a) == plain(b);
}

} // namespace

// The order matters: find_installs keeps the first way it meets to an install that several of
// these folders lead to.
std::vector<fs::path> desktop::cs2::steam_folders(const std::optional<fs::path>& home)
{
    if (!home)
        return {};
    return {*home / ".steam/steam", *home / ".steam/root", *home / ".local/share/Steam",
            *home / ".var/app/com.valvesoftware.Steam/.local/share/Steam", *home / "snap/steam/common/.local/share/Steam"};
}

// The Steam folder itself comes first and is returned even when its list cannot be read.
std::vector<fs::path> desktop::cs2::steam_libraries(const fs::path& steam)
{
    std::vector<fs::path> libraries{steam};
    auto text = read_text(steam / "steamapps" / "libraryfolders.vdf");
    if (!text)
        return libraries;
    auto document = parse_steam_text(*text);
    const auto* folders = object_of(find_node(document, "libraryfolders"));
    if (!folders)
        return libraries;
    for (const auto& listed : listed_libraries(*folders)) {
        fs::path library = listed.path;
        // The path is tried as written first; only one that is no folder here is taken for a
        // Windows path. The translated folder is not checked here, but find_installs looks for the
        // game's files in it.
        if (!is_dir(library)) {
            auto translated = below_drive_c(steam, listed.path);
            if (!translated)
                continue;
            library = *translated;
        }
        // A missing value is not equal to false, so a library whose list says nothing about its
        // apps is kept. One said to lack CS2 is still kept when its manifest is there.
        if (listed.lists_cs2 == false && !is_file(library / "steamapps" / "appmanifest_730.acf"))
            continue;
        // The list may name the Steam folder itself, which is already in the result.
        bool known = std::any_of(libraries.begin(), libraries.end(),
                                 [&](const fs::path& seen) { return same_path(seen, library); });
        if (!known)
            libraries.push_back(std::move(library));
    }
    return libraries;
}

// The flags 4 give Installed, and so do 6, since bit 0x2 lies outside the mask. 1028 (0x404) keeps
// 0x400 and gives Updating, as does 0, which lacks 0x4.
desktop::cs2::UpdateState desktop::cs2::cs2_update_state(const fs::path& library)
{
    auto manifest = read_app_manifest(library);
    if (!manifest)
        return UpdateState::Undetermined;
    const auto* app = object_of(find_node(*manifest, "AppState"));
    const std::string* flags = app ? text_of(find_node(*app, "StateFlags")) : nullptr;
    auto value = flags ? read_state_flags(*flags) : std::nullopt;
    if (!value)
        return UpdateState::Undetermined;
    // Of the download and update bits, "fully installed" (0x4) must be the only one set.
    return (*value & 0xff0fa4u) == 4u ? UpdateState::Installed : UpdateState::Updating;
}

std::vector<desktop::cs2::Cs2Candidate> desktop::cs2::find_installs(const std::optional<fs::path>& home)
{
    std::vector<Cs2Candidate> found;
    std::vector<fs::path> seen;
    for (const auto& steam : steam_folders(home)) {
        if (!is_dir(steam))
            continue;
        for (const auto& library : steam_libraries(steam)) {
            fs::path root = library / "steamapps" / "common" / installdir_of(library);
            if (!is_file(root / "game/csgo/pak01_dir.vpk") || !is_dir(root / "game/csgo/maps"))
                continue;
            fs::path real = canonical_or_plain(root);
            // Links can lead to one install through several Steam folders, so the resolved paths
            // are compared, while the result keeps the path as it was found.
            if (std::find(seen.begin(), seen.end(), real) != seen.end())
                continue;
            seen.push_back(real);
            found.push_back({root, library, cs2_update_state(library)});
        }
    }
    // Installed ones move to the front; updating and undetermined ones follow together, both
    // groups in the order of the search.
    std::stable_partition(found.begin(), found.end(),
                          [](const Cs2Candidate& c) { return c.update_state == UpdateState::Installed; });
    return found;
}

// The first two checks are those of find_installs; the program is checked only here, so a
// candidate from the search can still fail with NoProgram.
base::Result<fs::path, ports::FolderProblem> desktop::cs2::check_install(const fs::path& folder)
{
    if (!is_file(folder / "game/csgo/pak01_dir.vpk"))
        return base::unexpected(ports::FolderProblem::NoPak);
    if (!is_dir(folder / "game/csgo/maps"))
        return base::unexpected(ports::FolderProblem::NoMaps);
    // The Linux build of the game; the Windows one would be game/bin/win64/cs2.exe.
    if (!is_file(folder / "game/bin/linuxsteamrt64/cs2"))
        return base::unexpected(ports::FolderProblem::NoProgram);
    return folder;
}

// Without a home there are no folders to look in, and the answer is false.
bool desktop::cs2::steam_present(const std::optional<fs::path>& home)
{
    auto folders = steam_folders(home);
    return std::any_of(folders.begin(), folders.end(), [](const fs::path& steam) { return is_dir(steam / "steamapps"); });
}
