// The showcase's posters in headless Chromium: the arenas list asks the showcase about its cards while it builds
// the page, the showcase fetches the arena's document in the background, and the page's script follows the states
// until the poster of the arena whose pictures are in the cache appears on its card. The checks are in
// browser/showcase.mjs; screenshots go to <build>/artifacts/showcase.
#include "core/launcher/tests/browser_script.h"
#include "core/launcher/tests/page_server.h"
#include "core/launcher/tests/showcase_ports.h"

#include "core/showcase/cache_folders.h"
#include "core/showcase/showcase.h"
#include "core/showcase/worker.h"

#include "cs2-assets/texture/png.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

using test::DrawingPort;
using test::StampedArt;

// A picture of stripes the screenshots show, 96 by 54 pixels unless asked otherwise.
std::string poster_picture(std::uint32_t width = 96, std::uint32_t height = 54)
{
    std::vector<std::uint8_t> pixels;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            bool stripe = (x / (width / 8)) % 2 == 0;
            pixels.insert(pixels.end(), {std::uint8_t(stripe ? 200 : 40), std::uint8_t(stripe ? 245 : 60),
                                         std::uint8_t(stripe ? 60 : 90), 255});
        }
    auto png = assets::encode_png(width, height, pixels).value();
    return std::string(png.begin(), png.end());
}

TEST(ShowcaseBrowser, AnArenaCardsPosterAppearsOnceItsPicturesAreThere)
{
    platform::testing::TempFolder temp;
    ports::ServerSetup setup;
    setup.later = true;
    setup.cs2_root = temp.path() / "cs2";
    test::PageServerOptions options;
    options.setup = std::make_shared<ports::MemorySetup>(setup);
    options.map_art = std::make_shared<StampedArt>();
    auto showcase = showcase::new_showcase(std::make_shared<DrawingPort>(), std::make_shared<ports::NoGameWatch>(),
                                           temp.path());
    options.showcase = showcase;
    // No helper can be started here: the worker is held, so the other cards' entries wait instead of failing.
    {
        auto lock = showcase->lock_state();
        showcase->work().holds = 1;
    }
    // The fixture's arena of revision 7 already has its pictures in the cache of this build.
    const std::string arena = "5b1e2c3d-4a5f-4e6d-8c7b-9a0b1c2d3e4f";
    fs::path entry = showcase::cache::entry_folder(*showcase->folder(), "1.40.8.5", 8, arena, 7, std::nullopt);
    fs::create_directories(entry);
    std::ofstream(entry / "plan.json") << R"({"stills":[{"id":"start","kind":"start"}],"poster":"start"})";
    std::ofstream(entry / "start.jpg", std::ios::binary) << poster_picture();
    std::ofstream(entry / "start.thumb.jpg", std::ios::binary) << poster_picture();
    {
        test::PageServer server{options};
        state::set_locale(server.state(), "en");
        test::run_browser_script("showcase.mjs", server.bridge().boot_url, "en", "showcase");
        showcase::stop_worker_at_exit(showcase);
    }
}

TEST(ShowcaseBrowser, TheArenaPagesViewerShowsTheStillsOnceTheyAreThere)
{
    platform::testing::TempFolder temp;
    ports::ServerSetup setup;
    setup.later = true;
    setup.cs2_root = temp.path() / "cs2";
    test::PageServerOptions options;
    options.setup = std::make_shared<ports::MemorySetup>(setup);
    options.map_art = std::make_shared<StampedArt>();
    auto showcase = showcase::new_showcase(std::make_shared<DrawingPort>(), std::make_shared<ports::NoGameWatch>(),
                                           temp.path());
    options.showcase = showcase;
    {
        auto lock = showcase->lock_state();
        showcase->work().holds = 1;
    }
    const std::string arena = "5b1e2c3d-4a5f-4e6d-8c7b-9a0b1c2d3e4f";
    fs::path entry = showcase::cache::entry_folder(*showcase->folder(), "1.40.8.5", 8, arena, 7, std::nullopt);
    fs::create_directories(entry);
    std::ofstream(entry / "plan.json")
        << R"({"stills":[{"id":"start","kind":"start"},{"id":"overview","kind":"overview"}],"poster":"start"})";
    for (const char* still : {"start", "overview"}) {
        std::ofstream(entry / (std::string(still) + ".jpg"), std::ios::binary) << poster_picture(640, 360);
        std::ofstream(entry / (std::string(still) + ".thumb.jpg"), std::ios::binary) << poster_picture();
    }
    {
        test::PageServer server{options};
        state::set_locale(server.state(), "en");
        test::run_browser_script("showcase_viewer.mjs", server.bridge().boot_url, "en", "showcase");
        showcase::stop_worker_at_exit(showcase);
    }
}

} // namespace
