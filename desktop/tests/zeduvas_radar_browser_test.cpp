// The zeduvas page with the real radar of the fake CS2 install, in headless Chromium: the launcher's pages against
// the web API stand-in, with the desktop's map art service reading the install's shared package and the core's
// cache keeping the pictures in a data folder, as the launcher runs them. The checks are in
// core/launcher/tests/browser/zeduvas_radar.mjs; screenshots go to <build>/artifacts/zeduvas_radar.
#include "desktop/game_art/game_art_service.h"

#include "core/launcher/tests/browser_script.h"
#include "core/launcher/tests/page_server.h"

#include "tools/fake_cs2/install.h"

#include "platform/tests/temp_folder.h"

#include "base/json/value.h"

#include <gtest/gtest.h>

#include <array>

namespace {

namespace fs = std::filesystem;

base::json::Array position(std::initializer_list<double> values)
{
    base::json::Array out;
    for (double value : values)
        out.emplace_back(value);
    return out;
}

// A public zeduva of the test's arena on `map`, thrown from `stand` (world x, y, z) to `target`.
base::json::Object zeduva_on(std::string_view map, std::string_view id, std::string_view name,
                             std::array<double, 3> stand, std::array<double, 3> target)
{
    base::json::Object zeduva;
    zeduva.insert_or_assign("arena_id", "d4c3b2a1-0f9e-4d8c-8b7a-6f5e4d3c2b1a");
    zeduva.insert_or_assign("zeduva_id", std::string(id));
    zeduva.insert_or_assign("name", std::string(name));
    zeduva.insert_or_assign("grenade", "smoke");
    zeduva.insert_or_assign("technique", "Stand");
    zeduva.insert_or_assign("map", std::string(map));
    zeduva.insert_or_assign("arena_name", "Radar walk");
    zeduva.insert_or_assign("category", "utility");
    zeduva.insert_or_assign("owner", nullptr);
    zeduva.insert_or_assign("owner_name", nullptr);
    zeduva.insert_or_assign("official", true);
    zeduva.insert_or_assign("stand", position({stand[0], stand[1], stand[2]}));
    zeduva.insert_or_assign("target", position({target[0], target[1], target[2]}));
    zeduva.insert_or_assign("updated_at", "2025-02-20T09:30:00Z");
    zeduva.insert_or_assign("team", nullptr);
    return zeduva;
}

TEST(ZeduvasRadarBrowser, TheZeduvasPageDrawsTheFakeInstallsRadarWithItsThrows)
{
    platform::testing::TempFolder temp;
    fs::path root = fake_cs2::make_steam_library(temp.path() / "steam", "/bin/true").value();
    // The player put the set-up off after pointing the launcher at the install, so the pages open at once.
    ports::ServerSetup setup;
    setup.later = true;
    setup.cs2_root = root;
    auto shared_setup = std::make_shared<ports::MemorySetup>(setup);

    test::PageServerOptions options;
    options.setup = shared_setup;
    options.map_art = std::make_shared<desktop::game_art::GameArtService>(shared_setup, nullptr);
    options.data_folder = temp.path() / "data";
    test::PageServer server(std::move(options));
    state::set_locale(server.state(), "en");
    // Throws inside the synthetic radar's square (-640..640 on both axes; the fixtures' own throws lie outside it):
    // one on the upper level of de_mirage and one below its split height, so each level draws a mark, and one on
    // de_dust2.
    server.api().add_zeduva(zeduva_on("de_mirage", "r1", "Upper window smoke", {-320, 320, 40}, {160, -80, 20}));
    server.api().add_zeduva(zeduva_on("de_mirage", "r2", "Tunnel flash", {240, 360, -260}, {-200, -240, -250}));
    server.api().add_zeduva(zeduva_on("de_dust2", "r3", "Short smoke", {-400, -300, 0}, {300, 420, 0}));

    test::run_browser_script("zeduvas_radar.mjs", server.bridge().boot_url, "en", "zeduvas_radar");

    // The pictures came through the cache: they are kept for the install's build.
    fs::path build = temp.path() / "data" / "game-cache" / fake_cs2::patch_version / "radar";
    for (const char* file : {"de_mirage.png", "de_mirage.lower.png", "de_dust2.png"})
        EXPECT_TRUE(fs::is_regular_file(build / file)) << file;
}

} // namespace
