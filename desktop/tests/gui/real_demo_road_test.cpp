// A demo the game itself recorded (de_nuke, from the shared real demos beside the project, never in its tree), found
// by the Matches page's scan in the Downloads folder, read by the launcher's own demo reader and opened in the replay
// viewer: its one round is shown, with its players, and plays.
#include "desktop/tests/gui/road_launcher.h"

#include "tools/fake_cs2/install.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using desktop::testing::RoadLauncher;
using desktop::testing::WebDriverResult;

const fs::path real_demo = fs::path(REAL_DEMOS_DIR) / "14065.dem";

class RealDemoRoad : public RoadLauncher {
protected:
    RealDemoRoad() : RoadLauncher("real-demo-") {}

    void SetUp() override
    {
        if (!fs::exists(real_demo))
            GTEST_SKIP() << "SKIPPED: the real demo " << real_demo.string()
                         << " is absent (the shared folder beside the project holds it)";
        auto root = home_.root();
        auto install = fake_cs2::make_steam_library(root / "home" / ".steam" / "steam", FAKE_CS2_PROGRAM);
        ASSERT_TRUE(install.has_value()) << install.error().to_string();
        fs::path downloads = root / "home" / "Downloads";
        fs::create_directories(downloads);
        // The scan takes demos named as FACEIT names them from the Downloads folder; a file must have settled.
        auto demo = downloads / "1-5e6f7a8b-9c0d-4e1f-8a2b-3c4d5e6f7a8b-1-1.dem";
        fs::copy_file(real_demo, demo);
        fs::last_write_time(demo, fs::file_time_type::clock::now() - 1h);
        RoadLauncher::SetUp();
    }
};

TEST_F(RealDemoRoad, TheReplayOfARecordedDemoOpensAndPlays)
{
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_TRUE(wait_for_path(*session, "/login").has_value());
    click(*session, "form[action$='/login/steam'] button");
    ASSERT_TRUE(wait_for_path(*session, "/setup/cs2").has_value()) << diagnostics();
    click(*session, "form[action$='/setup/later'] button");
    ASSERT_TRUE(wait_for_path(*session, "/dashboard").has_value()) << diagnostics();

    open(*session, "/dashboard/matches");
    submit(*session, "form[action$='/dashboard/matches/scan'] button", "/dashboard/matches/scan");
    auto link = desktop::testing::wait_until("the replay link", 90s, [&]() -> WebDriverResult<bool> {
        open(*session, "/dashboard/matches");
        return session->find("a.app-btn[href*='/dashboard/matches/']:not([href*='overlays'])").has_value();
    });
    ASSERT_TRUE(link.has_value()) << link.error().message << "\n"
                                   << script_text(*session, "return document.querySelector('main').innerText;")
                                   << diagnostics();
    // The list names the map as players know it.
    EXPECT_NE(script_text(*session, "return document.querySelector('main').innerText;").find("Nuke"),
              std::string::npos);
    shot(*session, "1-library");
    click(*session, "a.app-btn[href*='/dashboard/matches/']:not([href*='overlays'])");
    ASSERT_TRUE(session->wait_for_element("main[data-replay] [data-replay-loading][hidden]", 120s).has_value())
        << diagnostics();
    EXPECT_EQ(script_text(*session, "return document.querySelector('[data-replay-error]').hidden ? 'ok' : 'failed';"),
              "ok");
    EXPECT_EQ(script_text(*session, "return document.querySelector('[data-replay-round][aria-current=true]')"
                                    "?.dataset.replayRound ?? '';"),
              "1");
    // The recording's ten players are on the page (its one human among them).
    EXPECT_NE(script_text(*session, "return document.querySelector('main').innerText;").find("Partridge"),
              std::string::npos)
        << script_text(*session, "return document.querySelector('main').innerText;");
    shot(*session, "2-opened");

    const std::string playhead = "return document.querySelector('[data-replay-lanes]').getAttribute('aria-valuenow');";
    std::string start = script_text(*session, playhead);
    press(*session, "[data-replay-act='play']");
    auto moved = desktop::testing::wait_until("the playhead moves", 30s, [&]() -> WebDriverResult<bool> {
        return script_text(*session, playhead) != start;
    });
    EXPECT_TRUE(moved.has_value());
    shot(*session, "3-playing");
}

} // namespace
