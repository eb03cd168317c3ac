// The launcher's window moving its pages to fresh web processes, as it does once its web process holds more than its
// limit; here at nearly every page, through the growth of 0 that a test build may set. The player signs in across
// those moves, and every page after one is served to the signed-in player (the launch cookie and the session kept)
// and its script talks to the launcher as before.
#include "desktop/tests/gui/road_launcher.h"

#include "tools/fake_cs2/install.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using desktop::testing::RoadLauncher;
using desktop::testing::Session;

class FreshProcessRoad : public RoadLauncher {
protected:
    FreshProcessRoad() : RoadLauncher("fresh-process-road-") {}

    void SetUp() override
    {
        auto install = fake_cs2::make_steam_library(home_.root() / "home" / ".steam" / "steam", "/bin/true");
        ASSERT_TRUE(install.has_value()) << install.error().to_string();
        extra_env_.push_back({"MARROWFIN_WEB_PROCESS_GROWTH", "0"});
        DrivenLauncher::SetUp();
    }
};

TEST_F(FreshProcessRoad, PagesAfterAMoveAreServedToTheSignedInPlayerAndTheirScriptsTalkToTheLauncher)
{
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_TRUE(wait_for_path(*session, "/login").has_value()) << diagnostics();
    click(*session, "form[action$='/login/steam'] button");
    ASSERT_TRUE(browser_->wait_for_log("handed over status=0")) << browser_->log();
    ASSERT_TRUE(wait_for_path(*session, "/setup/cs2").has_value()) << diagnostics();
    click(*session, "form[action$='/setup/cs2'] button[type=submit]");
    ASSERT_TRUE(wait_for_path(*session, "/setup/server").has_value()) << diagnostics();
    click(*session, "form[action$='/setup/later'] button");
    ASSERT_TRUE(wait_for_path(*session, "/dashboard").has_value()) << diagnostics();

    for (std::string_view path : {"/dashboard/matches", "/dashboard/academy", "/dashboard"}) {
        SCOPED_TRACE(std::string(path));
        std::vector<pid_t> before = web_processes();
        open(*session, path);
        // A player who lost the session or the launch cookie would stand on the sign-in or the error page.
        ASSERT_TRUE(wait_for_path(*session, path).has_value()) << diagnostics();
        EXPECT_TRUE(session->wait_for_element(".titlebar", 30s).has_value()) << diagnostics();
        // The title bar's script asks the window through the shell's call object, as every page's does.
        EXPECT_EQ(script_text(*session, "return marrowfinShell.isMaximized().then((m) => typeof m);"), "boolean");
        // The process that showed the page before is gone: the page runs in a fresh one. The old view goes once its
        // held navigation has ended, and its process after it, which on a loaded machine took more than 5 s.
        bool moved = false;
        for (int attempt = 0; attempt < 600 && !moved; ++attempt) {
            std::vector<pid_t> now = web_processes();
            moved = std::any_of(before.begin(), before.end(),
                                [&](pid_t pid) { return std::find(now.begin(), now.end(), pid) == now.end(); });
            if (!moved)
                std::this_thread::sleep_for(50ms);
        }
        EXPECT_TRUE(moved) << diagnostics();
    }
}

} // namespace
