// The launcher's window moving its pages to fresh web processes, as it does once its web process holds more than its
// limit; here at nearly every page, through the growth of 0 that a test build may set. The player signs in across
// those moves, and every page after one is served to the signed-in player (the launch cookie and the session kept)
// and its script talks to the launcher as before.
//
// A growth of 0 makes the limit the start figure itself, and a fresh process's size as its first page is left falls
// on either side of it: the academy's, left for the dashboard, was 175.5 to 178.4 MB against start figures of 176.2
// to 176.8 MB, the lower more often on a loaded machine. Which pages move is the launcher's to tell (it logs each
// answer); the test goes round the pages until it has seen its moves.
#include "desktop/tests/gui/road_launcher.h"

#include "tools/fake_cs2/install.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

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

    const std::string moved = "shell.memory: the next page loads in a fresh web process label=main";
    const std::vector<std::string_view> paths = {"/dashboard/matches", "/dashboard/academy", "/dashboard"};
    // Round and round these pages until three have moved. A fresh process leaving the dashboard or the matches has
    // always been over the figure (180 MB and more); leaving the academy is the answer near it. Three rounds give
    // six near-certain moves for the three wanted.
    constexpr int wanted_moves = 3;
    constexpr std::size_t most_pages = 9;
    int moves_seen = 0;
    for (std::size_t page = 0; page < most_pages && moves_seen < wanted_moves; ++page) {
        std::string_view path = paths[page % paths.size()];
        SCOPED_TRACE(std::string(path) + " (page " + std::to_string(page + 1) + ")");
        std::vector<pid_t> before = web_processes();
        const std::size_t moves = home_.count(moved);
        const std::string finished = "shell.page: a page finished loading path=" + std::string(path) + "\n";
        const std::size_t loads = home_.count(finished);
        open(*session, path);
        // A player who lost the session or the launch cookie would stand on the sign-in or the error page.
        ASSERT_TRUE(wait_for_path(*session, path).has_value()) << diagnostics();
        // The limit is answered as the page before is left, before this one loads; a moved page finishes loading
        // in its fresh view once that view has taken the old one's place, so that what follows asks the page shown.
        ASSERT_TRUE(home_.wait_for_log(finished, loads + 1, 30s)) << diagnostics();
        EXPECT_TRUE(session->wait_for_element(".titlebar", 30s).has_value()) << diagnostics();
        // The title bar's script asks the window through the shell's call object, as every page's does.
        EXPECT_EQ(script_text(*session, "return marrowfinShell.isMaximized().then((m) => typeof m);"), "boolean");
        if (home_.count(moved) == moves)
            continue;
        ++moves_seen;
        // The process that showed the page before is gone: the page runs in a fresh one. The old view goes once its
        // held navigation has ended, and its process after it, which on a loaded machine took more than 5 s.
        bool gone = false;
        for (int attempt = 0; attempt < 600 && !gone; ++attempt) {
            std::vector<pid_t> now = web_processes();
            gone = std::any_of(before.begin(), before.end(),
                               [&](pid_t pid) { return std::find(now.begin(), now.end(), pid) == now.end(); });
            if (!gone)
                std::this_thread::sleep_for(50ms);
        }
        EXPECT_TRUE(gone) << diagnostics();
    }
    EXPECT_EQ(moves_seen, wanted_moves) << diagnostics();
}

} // namespace
