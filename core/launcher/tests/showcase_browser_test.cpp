// The showcase's posters in headless Chromium: the arenas list asks the showcase about its cards while it builds
// the page, the showcase fetches the arena's document in the background, and the page's script follows the states
// until the poster of the arena whose pictures are in the cache appears on its card. The checks are in
// browser/showcase.mjs; screenshots go to <build>/artifacts/showcase. The slots' waiting and failed states are
// checked in WebKitGTK, the window's engine (browser/showcase_waiting_webkit.mjs), and so is a redraw that finds the
// session ended (browser/showcase_signed_out_webkit.mjs).
#include "core/launcher/tests/browser_script.h"
#include "core/launcher/tests/page_server.h"
#include "core/launcher/tests/showcase_ports.h"

#include "core/page/loading.h"
#include "core/page/render.h"
#include "core/showcase/cache_folders.h"
#include "core/showcase/showcase.h"
#include "core/showcase/worker.h"

#include "cs2-assets/texture/png.h"
#include "i18n/texts.h"
#include "platform/tests/temp_folder.h"
#include "web/router.h"
#include "web/web_error.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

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

// A page server whose showcase has the fixture's arena of revision 7 in the cache of this build, with its worker
// held: no helper can be started here, so the other arenas' entries wait instead of failing.
class ShowcaseBrowser : public ::testing::Test {
protected:
    void SetUp() override
    {
        ports::ServerSetup setup;
        setup.later = true;
        setup.cs2_root = temp_.path() / "cs2";
        options_.setup = std::make_shared<ports::MemorySetup>(setup);
        options_.map_art = std::make_shared<StampedArt>();
        showcase_ = showcase::new_showcase(std::make_shared<DrawingPort>(), std::make_shared<ports::NoGameWatch>(),
                                           temp_.path());
        options_.showcase = showcase_;
        auto lock = showcase_->lock_state();
        showcase_->work().holds = 1;
    }
    // Writes the entry's plan and each still's picture and thumbnail; the fixture's Mirage arena of revision 7
    // unless another arena is named.
    void cache_pictures(const std::string& plan, std::initializer_list<const char*> stills)
    {
        cache_pictures_of(arena_, 7, plan, stills);
    }
    void cache_pictures_of(const std::string& arena, std::int32_t revision, const std::string& plan,
                           std::initializer_list<const char*> stills)
    {
        fs::path entry = showcase::cache::entry_folder(*showcase_->folder(), "1.40.8.5", 8, arena, revision, std::nullopt);
        fs::create_directories(entry);
        std::ofstream(entry / "plan.json") << plan;
        for (const char* still : stills) {
            std::ofstream(entry / (std::string(still) + ".jpg"), std::ios::binary) << poster_picture(640, 360);
            std::ofstream(entry / (std::string(still) + ".thumb.jpg"), std::ios::binary) << poster_picture();
        }
    }
    using Runner = void (*)(std::string_view, std::string_view, std::string_view, std::string_view);
    void run(const char* script, Runner runner = test::run_browser_script)
    {
        test::PageServer server{options_};
        state::set_locale(server.state(), "en");
        runner(script, server.bridge().boot_url, "en", "showcase");
        showcase::stop_worker_at_exit(showcase_);
    }

    const std::string arena_ = "5b1e2c3d-4a5f-4e6d-8c7b-9a0b1c2d3e4f";
    platform::testing::TempFolder temp_;
    test::PageServerOptions options_;
    std::shared_ptr<showcase::Showcase> showcase_;
};

TEST_F(ShowcaseBrowser, AnArenaCardsPosterAppearsOnceItsPicturesAreThere)
{
    cache_pictures(R"({"stills":[{"id":"start","kind":"start"}],"poster":"start"})", {"start"});
    run("showcase.mjs");
}

TEST_F(ShowcaseBrowser, TheArenaPagesViewerShowsTheStillsOnceTheyAreThere)
{
    cache_pictures(R"({"stills":[{"id":"start","kind":"start"},{"id":"overview","kind":"overview"}],"poster":"start"})",
                   {"start", "overview"});
    run("showcase_viewer.mjs");
}

TEST_F(ShowcaseBrowser, TheSetPagesViewerLeadsWithTheFirstArenasStart)
{
    cache_pictures(R"({"stills":[{"id":"start","kind":"start"},{"id":"overview","kind":"overview"}],"poster":"overview"})",
                   {"start", "overview"});
    run("showcase_set_viewer.mjs");
}

TEST_F(ShowcaseBrowser, TheSetPagesPlayerOpensOnTheChapterTheViewNamesAndPlaysOnToTheNext)
{
    const char* plan = R"({"stills":[{"id":"start","kind":"start"},{"id":"overview","kind":"overview"}],"poster":"overview"})";
    cache_pictures(plan, {"start", "overview"});
    cache_pictures_of("7d3a4e5f-6c7b-4a8f-ae9d-1c2d3e4f5a6b", 3, plan, {"start", "overview"});
    run("showcase_set_player.mjs");
}

// In the window's own engine: the slots of the arenas list say that pictures are coming until they come, and the
// fixture's Inferno arena, whose map the showcase gave up on, says why it has none.
TEST_F(ShowcaseBrowser, TheArenasSlotsSayAPictureIsComingAndWhyNoneCameInWebKit)
{
    cache_pictures(R"({"stills":[{"id":"start","kind":"start"}],"poster":"start"})", {"start"});
    const std::string inferno = "6c2f3d4e-5b6a-4f7e-9d8c-0b1c2d3e4f5a";
    const fs::path& root = *showcase_->folder();
    std::string entry = showcase::cache::key_of_path(
        root, showcase::cache::entry_folder(root, "1.40.8.5", 8, inferno, 4, std::nullopt));
    {
        auto lock = showcase_->lock_state();
        showcase_->work().given_up[entry] = showcase::ShowcaseReason::no_map;
    }
    ::setenv("SHOWCASE_READY", arena_.c_str(), 1);
    ::setenv("SHOWCASE_FAILED", inferno.c_str(), 1);
    run("showcase_waiting_webkit.mjs", test::run_webkit_script);
}

// In the window's own engine: a page whose poster slot waits for the cached arena's picture is drawn again once it is
// there, after the player's session ended. The redraw finds the session refused and the page is loaded again, which
// leads to the sign-in, where the player reads that the session expired.
TEST_F(ShowcaseBrowser, ARedrawThatFindsTheSessionEndedLeadsToTheSignInThatSaysSoInWebKit)
{
    cache_pictures(R"({"stills":[{"id":"start","kind":"start"}],"poster":"start"})", {"start"});
    const std::string ask = R"({&#34;arena&#34;:&#34;)" + arena_ + R"(&#34;,&#34;zeduva&#34;:null,&#34;part&#34;:&#34;poster&#34;})";
    const std::string page = "<!doctype html><html lang=\"en\"><head><title>poster</title></head><body>"
                             "<a href=\"/dashboard/arenas\" data-showcase-slot=\"arena:" + arena_ +
                             "\" data-showcase-poster=\"" + ask +
                             "\" data-showcase-status=\"preparing\" data-showcase-ready=\"false\">Preparing</a>"
                             "<script src=\"/assets/js/showcase.js\"></script></body></html>";
    options_.extra_routes = [page](web::RouteSet& routes, const state::AppState& state) {
        routes.get("/dashboard/test/poster-page", [page, state](web::Request& request) {
            // Refused as the service refuses an ended session: the error layer ends it and leads to the sign-in.
            if (!state.session->token() || web::page::is_redraw(request))
                return web::into_response(web::Unauthorized{});
            return web::page::html_answer(page);
        });
    };
    test::PageServer server{options_};
    state::set_locale(server.state(), "en");
    auto texts = i18n::texts::current_texts(*server.state().texts);
    ::setenv("SIGNED_OUT_NOTICE",
             i18n::localizer::text(*i18n::texts::localizer_for(*texts, "en"), "flash-session-expired").c_str(), 1);
    test::run_webkit_script("showcase_signed_out_webkit.mjs", server.bridge().boot_url, "en", "showcase");
    // Signing in again comes back to the page, not to where its redraw was sent.
    EXPECT_EQ(server.state().pending->lock()->after_sign_in, std::optional<std::string>("/dashboard/test/poster-page"));
    showcase::stop_worker_at_exit(showcase_);
}

// The script alone against a page, its states and its redraw served by the browser script itself: a play pressed
// under reduced motion holds for the stage drawn again, a hidden window pauses the stage until it shows again, and
// an answer without a list backs off instead of ending the asks.
TEST(ShowcaseScript, ReducedMotionHiddenWindowAndAnswersWithoutAList)
{
    test::run_browser_script("showcase_script.mjs", "http://showcase.test/", "en", "showcase_script");
}

// The player's time text: a clip shorter than a second shows its length as a second, not "0:00 / 0:00".
TEST(ShowcaseScript, TheTimeTextRoundsTheLengthUp)
{
    test::run_browser_script("showcase_clock.mjs", "http://showcase.test/", "en", "showcase_clock");
}

} // namespace
