#include "tools/fake_cs2/install.h"

#include "tools/cs2_files/map_pictures.h"
#include "tools/cs2_files/map_writer.h"
#include "tools/cs2_files/texture_writer.h"
#include "tools/cs2_files/vpk_writer.h"

#include "cs2-assets/discovery.h"

#include "base/file.h"

#include <fmt/format.h>

#include <map>
#include <set>

namespace fs = std::filesystem;

namespace {

base::Result<void, base::IoError> write(const fs::path& file, std::string_view text, mode_t mode = 0644)
{
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec)
        return base::unexpected(base::IoError { "create folder", file.parent_path(), ec });
    return base::write_file_atomic(file, text, file.filename().string() + ".tmp", { .mode = mode });
}

base::Result<void, base::IoError> write_program(
    const fs::path& file, const fs::path& program, fake_cs2::StartScript script = fake_cs2::StartScript::exec)
{
    // The game's server program lies in its folder, and the launcher knows its server by that; the stand-in lies
    // elsewhere, so it carries the script's own path in the folder as its name (bash's exec -a).
    switch (script) {
    case fake_cs2::StartScript::exec:
        return write(file, fmt::format("#!/bin/bash\nexec -a \"$0\" \"{}\" \"$@\"\n", program.string()), 0755);
    case fake_cs2::StartScript::background:
        return write(
            file, fmt::format("#!/bin/bash\nexec -a \"$0\" \"{}\" \"$@\" &\nexit 0\n", program.string()), 0755);
    }
    return {};
}

base::Result<void, base::IoError> write_package(const fs::path& folder, const std::string& stem, bool dir_name,
    std::vector<cs2_files::VpkFile> files = {})
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        return base::unexpected(base::IoError { "create folder", folder, ec });
    std::string readme = "stand-in package";
    files.insert(files.begin(), { "readme.txt", cs2_files::Bytes(readme.begin(), readme.end()) });
    auto image = cs2_files::build_vpk(files);
    cs2_files::write_vpk(image, folder, stem, dir_name);
    return {};
}

// The radars, levels, overviews and artwork of the install's maps, as the game's shared package holds them: each
// map shows the synthetic room; only de_mirage has a lower level, whose plain texture is large.
std::vector<cs2_files::VpkFile> map_pictures()
{
    std::vector<cs2_files::VpkFile> files;
    for (std::string_view map : fake_cs2::install_maps) {
        auto pictures = cs2_files::synthetic_map_pictures(
            { .map = std::string(map), .lower_level = map == "de_mirage" ? "lower" : "" });
        files.insert(files.end(), std::make_move_iterator(pictures.begin()), std::make_move_iterator(pictures.end()));
    }
    return files;
}

// A single-level RGBA texture of one colour.
cs2_files::Bytes plain_texture(std::array<std::uint8_t, 4> colour)
{
    cs2_files::TextureFile t;
    t.width = t.height = 4;
    cs2_files::Bytes level;
    for (int i = 0; i < 16; ++i)
        level.insert(level.end(), colour.begin(), colour.end());
    t.levels = { level };
    return cs2_files::build_texture(t);
}

// Every map of the install is the synthetic room under its own name, so that the showcase can draw its arenas:
// each map's own files (its world, nodes and entities) for its package, and the models, materials and textures they
// share, once, for the game's shared package, with the default agents and weapons.
struct MapGeometry {
    std::vector<cs2_files::VpkFile> shared;
    std::map<std::string, std::vector<cs2_files::VpkFile>> own;
};

MapGeometry map_geometry()
{
    using Names = cs2_files::SyntheticNames;
    MapGeometry geometry;
    std::set<std::string> shared_names;
    for (std::string_view map : fake_cs2::install_maps) {
        const std::string prefix = "maps/" + std::string(map) + "/";
        for (auto& file : cs2_files::synthetic_map_files({ .map = std::string(map) })) {
            if (file.name.starts_with(prefix))
                geometry.own[std::string(map)].push_back(std::move(file));
            else if (shared_names.insert(file.name).second)
                geometry.shared.push_back(std::move(file));
        }
    }
    const std::pair<const char*, std::array<std::uint8_t, 4>> colours[] = {
        { Names::light_material, { 200, 196, 184, 255 } },
        { Names::dark_material, { 92, 96, 104, 255 } },
        { Names::wall_material, { 176, 150, 120, 255 } },
        { Names::crate_material, { 150, 96, 52, 255 } },
        { Names::agent_material, { 200, 60, 50, 255 } },
    };
    for (const auto& [material, colour] : colours) {
        std::string name(material);
        name = name.substr(0, name.size() - std::string_view(".vmat").size()) + "_color.vtex_c";
        geometry.shared.push_back({ name, plain_texture(colour) });
    }
    // The agents and weapons the editor asks for at start, so that it opens on the install without a failed load.
    auto characters = cs2_files::default_character_files();
    geometry.shared.insert(geometry.shared.end(), std::make_move_iterator(characters.begin()),
        std::make_move_iterator(characters.end()));
    return geometry;
}

// The lines the server's gameinfo.gi needs: the search paths with the low-violence line the add-on loader's line
// goes after.
constexpr std::string_view gameinfo = R"("GameInfo"
{
	game		"Counter-Strike 2"
	FileSystem
	{
		SearchPaths
		{
			Game_LowViolence	csgo_lv // Perfect World content override
			Game	csgo
			Game	csgo_imported
			Game	csgo_core
			Game	core
		}
	}
}
)";

} // namespace

fs::path fake_cs2::this_program()
{
    std::error_code ec;
    auto path = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path("fake_cs2") : path;
}

base::Result<fs::path, base::IoError> fake_cs2::make_steam_library(
    const fs::path& steam, const fs::path& program, StartScript script)
{
    std::string folder(assets::default_install_folder);
    TRY(write(steam / "steamapps/libraryfolders.vdf",
        fmt::format("\"libraryfolders\"\n{{\n\t\"0\"\n\t{{\n\t\t\"path\"\t\t\"{}\"\n\t\t\"apps\"\n\t\t{{\n"
                    "\t\t\t\"730\"\t\t\"1\"\n\t\t}}\n\t}}\n}}\n",
            steam.string())));
    TRY(write(steam / "steamapps/appmanifest_730.acf",
        fmt::format("\"AppState\"\n{{\n\t\"appid\"\t\t\"730\"\n\t\"StateFlags\"\t\t\"4\"\n"
                    "\t\"installdir\"\t\t\"{}\"\n}}\n",
            folder)));
    auto root = steam / "steamapps/common" / folder;
    auto game = assets::game_folder(root);
    MapGeometry geometry = map_geometry();
    auto shared = map_pictures();
    shared.insert(shared.end(), std::make_move_iterator(geometry.shared.begin()),
        std::make_move_iterator(geometry.shared.end()));
    TRY(write_package(game / "csgo", "pak01", true, std::move(shared)));
    for (const char* map : install_maps)
        TRY(write_package(assets::maps_folder(root), map, false, std::move(geometry.own[map])));
    TRY(write(game / "csgo/steam.inf", fmt::format("ClientVersion=2000\nPatchVersion={}\nProductName=csgo\n", patch_version)));
    TRY(write(game / "csgo/gameinfo.gi", gameinfo));
    TRY(write(game / "csgo/cfg/config_default.cfg", "// the game's default settings\n"));
    TRY(write(game / "bin/linuxsteamrt64/steam_appid.txt", "730\n"));
    TRY(write_program(game / "cs2.sh", program, script));
    TRY(write_program(game / "bin/linuxsteamrt64/cs2", program));
    // Steam's client library, which the dedicated server loads through ~/.steam/sdk64 (a link to this folder, as
    // Steam makes it); the stand-in server loads nothing, so a placeholder stands for it.
    TRY(write(steam / "linux64/steamclient.so", "stand-in steamclient\n"));
    return root;
}

base::Result<void, base::IoError> fake_cs2::write_addons(const fs::path& folder, const AddonRelease& release)
{
    auto files = addon_files(release.platform);
    // In order: the loader file, the plugin binary, the gamedata file, the manifest, the loader binary.
    TRY(write(folder / files[0],
        "\"Metamod Plugin\"\n{\n\t\"alias\"\t\"tolvo\"\n\t\"file\"\t\"addons/tolvo/bin/tolvo\"\n}\n"));
    TRY(write(folder / files[1], "stand-in plugin binary\n"));
    TRY(write(folder / files[2], fmt::format("{{\"revision\":{}}}\n", release.gamedata)));
    TRY(write(folder / files[3],
        fmt::format("{{\"version\":\"{}\",\"channel\":\"{}\",\"platform\":\"{}\",\"metamod\":\"{}\",\"gamedata_revision\":{}}}\n",
            release.version, release.channel, release.platform == AddonPlatform::Linux ? "linux" : "windows",
            release.metamod, release.gamedata)));
    TRY(write(folder / files[4], "stand-in loader binary\n"));
    return {};
}

base::Result<void, base::IoError> fake_cs2::write_addons_release(const fs::path& root, const AddonRelease& release)
{
    auto name = fmt::format("{}-gd{}", release.version, release.gamedata);
    TRY(write_addons(root / "addons" / name, release));
    TRY(write(root / "addons/current", name + "\n"));
    TRY(write(root / "addons/installed", name + "\n"));
    return {};
}
