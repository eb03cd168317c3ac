/*
 * Finds the current add-on release and hands back its folder name only when that folder is
 * complete. The text of addons/current is trimmed and checked as a single path part before it is
 * joined to the root; then the folder, its addons folder and each add-on file are examined. The
 * first failed check ends the search with nothing.
 */
#include "cs2-local-server/feed/whole_release.h"

#include "base/file.h"

namespace fs = std::filesystem;

namespace {

fs::file_type kind_of(const fs::path& path)
{
    std::error_code error;
    return fs::symlink_status(path, error).type();
}

} // namespace

std::vector<fs::path> local_server::feed::addon_files(Layer layer)
{
    if (layer == Layer::Linux)
        return {"addons/metamod/tolvo.vdf", "addons/tolvo/bin/linuxsteamrt64/tolvo.so", "addons/tolvo/gamedata.json",
            "addons/tolvo/manifest.json", "addons/metamod/bin/linuxsteamrt64/metamod.2.cs2.so"};
    return {"addons/metamod/tolvo.vdf", "addons/tolvo/bin/win64/tolvo.dll", "addons/tolvo/gamedata.json",
        "addons/tolvo/manifest.json", "addons/metamod/bin/win64/metamod.2.cs2.dll"};
}

std::optional<std::string> local_server::feed::whole_current_release(Layer layer, const fs::path& root)
{
    auto text = base::read_file(root / "addons" / "current");
    if (!text)
        return std::nullopt;
    auto name = *text;
    // A name ending in "\r\n" loses both characters. A file of line breaks alone becomes empty and
    // is refused below.
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
        name.pop_back();
    // The name becomes a folder name: nothing that could lead out of the addons folder.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos
        || name.find('\0') != std::string::npos)
        return std::nullopt;
    auto release = root / "addons" / name;
    if (kind_of(release) != fs::file_type::directory || kind_of(release / "addons") != fs::file_type::directory)
        return std::nullopt;
    for (const auto& file : addon_files(layer)) {
        std::error_code error;
        // A failed size query does not return 0, so the error is tested as well.
        if (kind_of(release / file) != fs::file_type::regular || fs::file_size(release / file, error) == 0 || error)
            return std::nullopt;
    }
    return name;
}
