// The running launcher's map pictures when the game's shared package holds pictures whose size alone would take
// gigabytes: de_dust2's radar one DXT1 level of 32768 x 32768 packed into 16 KB (it took the launcher to 6 GB), and
// de_mirage's artwork a PNG whose header claims 20000 x 20000 pixels (it took the window's web process to 2.28 GB).
// The page asks for them as the cards and radars do: both are answered as missing pictures, the log says what was
// refused, and neither the launcher nor its web process passes 1 GB.
#include "desktop/tests/gui/road_launcher.h"
#include "test-support/weighing.h"

#include "tools/cs2_files/map_pictures.h"
#include "tools/cs2_files/texture_writer.h"
#include "tools/cs2_files/vpk_writer.h"
#include "tools/fake_cs2/install.h"

#include "base/file.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

namespace fs = std::filesystem;
using desktop::testing::RoadLauncher;

class GameArtRoad : public RoadLauncher {
protected:
    GameArtRoad() : RoadLauncher("game-art-road-") {}

    void SetUp() override
    {
        auto install = fake_cs2::make_steam_library(home_.root() / "home" / ".steam" / "steam", "/bin/true");
        ASSERT_TRUE(install.has_value()) << install.error().to_string();
        // The shared package holds the maps' pictures only, two of them hostile.
        std::vector<cs2_files::VpkFile> files;
        for (const char* map : fake_cs2::install_maps) {
            auto pictures = cs2_files::synthetic_map_pictures({.map = map});
            for (auto& file : pictures) {
                if (file.name == "panorama/images/overheadmaps/de_dust2_radar_psd.vtex_c") {
                    cs2_files::TextureFile radar;
                    radar.format_code = 1;
                    radar.width = radar.height = 32768;
                    file.contents = cs2_files::run_packed_texture(radar, std::uint64_t{8192} * 8192 * 8);
                }
                if (file.name == "panorama/images/map_icons/screenshots/360p/de_mirage_png.vtex_c")
                    file.contents = cs2_files::png_texture(cs2_files::png_claiming(20000, 20000), 20000, 20000);
                files.push_back(std::move(file));
            }
        }
        cs2_files::write_vpk(cs2_files::build_vpk(files), *install / "game" / "csgo", "pak01");
        DrivenLauncher::SetUp();
    }
};

TEST_F(GameArtRoad, PicturesTooLargeToShowAreAnsweredAsMissingAndTheLauncherStaysSmall)
{
    WEIGHS_MEMORY();
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_NO_FATAL_FAILURE(sign_in_with_the_install(*session));

    // The hostile pictures as missing ones; the other pictures of the same maps as before.
    EXPECT_EQ(script_text(*session,
                          "return Promise.all(['/game/maps/de_dust2/radar.png', '/game/maps/de_mirage/art.png',"
                          " '/game/maps/de_mirage/radar.png', '/game/maps/de_dust2/art.png']"
                          ".map((u) => fetch(u).then((r) => String(r.status)))).then((s) => s.join(' '));"),
              "404 404 200 200")
        << diagnostics();
    // The artwork as a card shows it, in the page.
    EXPECT_EQ(script_text(*session, "return new Promise((done) => { const art = new Image();"
                                    " art.onload = () => done('shown'); art.onerror = () => done('missing');"
                                    " art.src = '/game/maps/de_mirage/art.png?b=road'; document.body.append(art); });"),
              "missing");
    EXPECT_TRUE(home_.wait_for_log("game_art.radar: the map's radar is too large to show error=texture of "
                                   "32768x32768 has no level of at most 4096 pixels a side map=de_dust2"))
        << diagnostics();
    EXPECT_TRUE(home_.wait_for_log("game_art.artwork: the map's artwork is too large to show error=the texture's PNG "
                                   "is 20000x20000 pixels, more than the 67108864 bytes a picture may take "
                                   "map=de_mirage"))
        << diagnostics();

    auto started = driver_->started_processes();
    ASSERT_FALSE(started.empty());
    const long launcher = test_support::status_kib_of(started.front(), "VmHWM");
    long web = 0;
    for (pid_t pid : web_processes())
        web = std::max(web, test_support::status_kib_of(pid, "VmHWM"));
    std::cout << "peak resident size: launcher " << launcher / 1024 << " MiB, web process " << web / 1024 << " MiB\n";
    EXPECT_GT(launcher, 0);
    EXPECT_LT(launcher, 1024 * 1024) << "KiB";
    EXPECT_LT(web, 1024 * 1024) << "KiB";
}

} // namespace
