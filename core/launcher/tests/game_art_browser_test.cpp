// The map pictures in headless Chromium: the sets catalogue shows the artwork of each single-map set from the map
// picture route, and the radar, its lower level and its placement open at their own addresses. The port hands out
// the synthetic map's pictures as the game's packages store them. The checks are in browser/game_art.mjs;
// screenshots go to <build>/artifacts/game_art.
#include "core/launcher/tests/browser_script.h"
#include "core/launcher/tests/page_server.h"

#include "tools/cs2_files/map_pictures.h"

#include "cs2-assets/resource/resource.h"
#include "cs2-assets/texture/png.h"

#include <gtest/gtest.h>

namespace {

// The synthetic pictures of three maps, by their names in the packages.
class SyntheticArt : public ports::MapArt {
public:
    std::optional<std::string> package_stamp() override { return "1.40.8.5"; }
    std::optional<std::string> artwork(std::string_view map) override
    {
        return stored_png(map, "panorama/images/map_icons/screenshots/360p/" + std::string(map) + "_png.vtex_c");
    }
    std::optional<ports::MapRadar> radar(std::string_view map) override
    {
        auto png = stored_png(map, "panorama/images/overheadmaps/" + std::string(map) + "_radar_psd.vtex_c");
        if (!png)
            return std::nullopt;
        using Placement = cs2_files::RadarPlacement;
        auto info = ports::RadarInfo::with_default_level(512, 512, {Placement::pos_x, Placement::pos_y},
                                                         Placement::world_size / 512);
        info.levels = {{"default", -100, 10000}, {"lower", -10000, -100}};
        return ports::MapRadar{std::move(*png), std::move(info)};
    }
    std::optional<std::string> radar_level(std::string_view, std::string_view level) override
    {
        if (level != "lower")
            return std::nullopt;
        auto png = assets::encode_png(512, 512, cs2_files::radar_pixels(512, true)).value();
        return std::string(png.begin(), png.end());
    }
    std::optional<std::filesystem::path> install_folder() override { return std::nullopt; }

private:
    static std::optional<std::string> stored_png(std::string_view map, const std::string& name)
    {
        if (map != "de_mirage" && map != "de_inferno" && map != "de_dust2")
            return std::nullopt;
        for (auto& file : cs2_files::synthetic_map_pictures({.map = std::string(map)})) {
            if (file.name != name)
                continue;
            auto resource = assets::resource::parse_resource(std::move(file.contents)).value();
            auto png = assets::texture_png(resource).value().value();
            return std::string(png.begin(), png.end());
        }
        return std::nullopt;
    }
};

TEST(GameArtBrowser, SetCardsShowTheirMapsArtworkAndTheRadarOpens)
{
    test::PageServerOptions options;
    options.setup = test::put_off_setup();
    options.map_art = std::make_shared<SyntheticArt>();
    test::PageServer server{options};
    state::set_locale(server.state(), "en");
    test::run_browser_script("game_art.mjs", server.bridge().boot_url, "en", "game_art");
}

} // namespace
