// The zeduva page's viewer in headless Chromium: the zeduva's steps and its throw clip are in the cache, the page
// shows them and its script plays the clip on the canvas with its controls and shot names. The checks are in
// browser/zeduva_viewer.mjs; screenshots go to <build>/artifacts/showcase.
#include "core/launcher/tests/browser_script.h"
#include "core/launcher/tests/page_server.h"
#include "core/launcher/tests/showcase_ports.h"

#include "core/showcase/cache_folders.h"
#include "core/showcase/showcase.h"
#include "core/showcase/worker.h"

#include "cs2-assets/texture/png.h"
#include "platform/tests/temp_folder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

// A 320 by 180 picture: a bar whose place moves with `step`, so that frames of the clip tell apart on screen.
std::string moving_bar(std::uint32_t step, std::uint32_t steps)
{
    constexpr std::uint32_t width = 320;
    constexpr std::uint32_t height = 180;
    std::vector<std::uint8_t> pixels;
    const std::uint32_t bar = step * (width - 40) / std::max<std::uint32_t>(steps, 1);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            bool lit = x >= bar && x < bar + 40;
            pixels.insert(pixels.end(), {std::uint8_t(lit ? 200 : 30), std::uint8_t(lit ? 245 : 40),
                                         std::uint8_t(lit ? 60 : 70), 255});
        }
    auto png = assets::encode_png(width, height, pixels).value();
    return std::string(png.begin(), png.end());
}

TEST(ZeduvaBrowser, TheStepsAndTheThrowClipPlay)
{
    platform::testing::TempFolder temp;
    ports::ServerSetup setup;
    setup.later = true;
    setup.cs2_root = temp.path() / "cs2";
    test::PageServerOptions options;
    options.setup = std::make_shared<ports::MemorySetup>(setup);
    options.map_art = std::make_shared<test::StampedArt>();
    auto showcase = showcase::new_showcase(std::make_shared<test::DrawingPort>(),
                                           std::make_shared<ports::NoGameWatch>(), temp.path());
    {
        // No helper can be started here: the other entries wait instead of failing.
        auto lock = showcase->lock_state();
        showcase->work().holds = 1;
    }
    options.showcase = showcase;

    const std::string arena = "5b1e2c3d-4a5f-4e6d-8c7b-9a0b1c2d3e4f";
    fs::path entry = showcase::cache::entry_folder(*showcase->folder(), "1.40.8.5", 8, arena, 7, "z1");
    fs::create_directories(entry / "gameplay");
    constexpr std::uint32_t frames = 24;
    std::ofstream(entry / "plan.json") << fmt::format(
        R"({{"stills":[{{"id":"stand","kind":"stand"}},{{"id":"aim","kind":"aim"}},{{"id":"landing","kind":"landing"}}],)"
        R"("poster":"aim","gameplay":{{"frames":{0},"fps":8,"seconds":3,"cut":{{"first":0,"frames":{0}}},)"
        R"("marks":[0.9,1.9],"difficulty":"","kills":0}}}})",
        frames);
    for (const char* still : {"stand", "aim", "landing"}) {
        std::ofstream(entry / (std::string(still) + ".jpg"), std::ios::binary) << moving_bar(still[0] % 7, 7);
        std::ofstream(entry / (std::string(still) + ".thumb.jpg"), std::ios::binary) << moving_bar(still[0] % 7, 7);
    }
    // The flash's entry has its poster drawn: its row among the others shows it.
    fs::path flash = showcase::cache::entry_folder(*showcase->folder(), "1.40.8.5", 8, arena, 7, "z2");
    fs::create_directories(flash);
    std::ofstream(flash / "plan.json") << R"({"stills":[{"id":"aim","kind":"aim"}],"poster":"aim"})";
    std::ofstream(flash / "aim.jpg", std::ios::binary) << moving_bar(6, 7);
    std::ofstream(flash / "aim.thumb.jpg", std::ios::binary) << moving_bar(6, 7);
    for (std::uint32_t n = 0; n < frames; ++n)
        std::ofstream(entry / "gameplay" / fmt::format("{:06}.jpg", n), std::ios::binary) << moving_bar(n, frames);

    {
        test::PageServer server{options};
        state::set_locale(server.state(), "en");
        test::run_browser_script("zeduva_viewer.mjs", server.bridge().boot_url, "en", "showcase");
    }
    showcase::stop_worker_at_exit(showcase);
}

} // namespace
