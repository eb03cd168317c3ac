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

#include "platform/process_list.h"
#include "tools/fake_cs2/install.h"

#include <algorithm>
#include <csignal>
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

    static std::string finished(std::string_view path)
    {
        return "shell.page: a page finished loading path=" + std::string(path) + "\n";
    }

    // Opens `path` through the session and reads the page back through it: its address, its title bar and its
    // title.
    void open_and_read(Session& session, std::string_view path)
    {
        const std::size_t loads = home_.count(finished(path));
        open(session, path);
        auto shown = wait_for_path(session, path);
        ASSERT_TRUE(shown.has_value()) << shown.error().message << diagnostics();
        ASSERT_TRUE(home_.wait_for_log(finished(path), loads + 1, 30s)) << diagnostics();
        auto bar = session.wait_for_element(".titlebar", 30s);
        EXPECT_TRUE(bar.has_value()) << bar.error().message << diagnostics();
        auto title = session.title();
        ASSERT_TRUE(title.has_value()) << title.error().message << diagnostics();
        EXPECT_FALSE(title->empty());
    }

    pid_t network_process() const
    {
        auto started = driver_->started_processes();
        if (started.empty())
            return 0;
        auto found = platform::find_descendants_by_name(started.front(), "WebKitNetworkPr");
        return found && found->size() == 1 ? found->front() : 0;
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
        const std::size_t loads = home_.count(finished(path));
        open(*session, path);
        // A player who lost the session or the launch cookie would stand on the sign-in or the error page.
        ASSERT_TRUE(wait_for_path(*session, path).has_value()) << diagnostics();
        // The limit is answered as the page before is left, before this one loads; a moved page finishes loading
        // in its fresh view once that view has taken the old one's place, so that what follows asks the page shown.
        ASSERT_TRUE(home_.wait_for_log(finished(path), loads + 1, 30s)) << diagnostics();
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

// The session that drives the window keeps it while what is behind it changes: the pages move to fresh web
// processes, and the engine's web process and network process are killed as the kernel's out-of-memory killer
// would. Each command after a move or a kill works on the page the window shows, as the window tests and the
// accessibility sweeps rely on for hundreds of pages. (The engine ends the driving session when a process of its
// page dies; the session goes on in a new one on the same launcher.)
TEST_F(FreshProcessRoad, TheSessionKeepsItsWindowAcrossMovesToFreshProcessesAndKilledEngineProcesses)
{
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_NO_FATAL_FAILURE(sign_in_leaving_the_setup(*session));

    const std::string moved = "shell.memory: the next page loads in a fresh web process label=main";
    const std::vector<std::string_view> paths = {"/dashboard/matches", "/dashboard/academy", "/dashboard"};
    // Which pages move is the launcher's to tell (a fresh process's size as its first page is left falls on either
    // side of a growth of 0); the pages go round until three have moved.
    constexpr std::size_t wanted_moves = 3;
    constexpr std::size_t most_pages = 12;
    const std::size_t moves_before = home_.count(moved);
    for (std::size_t page = 0; page < most_pages && home_.count(moved) < moves_before + wanted_moves; ++page) {
        std::string_view path = paths[page % paths.size()];
        SCOPED_TRACE(std::string(path) + " (page " + std::to_string(page + 1) + ")");
        ASSERT_NO_FATAL_FAILURE(open_and_read(*session, path));
    }
    EXPECT_GE(home_.count(moved), moves_before + wanted_moves) << diagnostics();

    // The page's web process: the window loads its page again. The network process: the window puts the launch
    // cookie back into the next one.
    const std::string reloaded = "shell.web: the page's web process ended; loading the page again label=main";
    const std::string network_ended = "shell.web: the web engine's network process ended;";
    for (bool network : {false, true}) {
        SCOPED_TRACE(network ? "the network process killed" : "the web process killed");
        const std::string& told = network ? network_ended : reloaded;
        const std::size_t before = home_.count(told);
        std::vector<pid_t> doomed = web_processes();
        if (network) {
            const pid_t pid = network_process();
            ASSERT_GT(pid, 0) << diagnostics();
            doomed = {pid};
        }
        ASSERT_TRUE(wait_past_first_moments(doomed)) << diagnostics();
        for (pid_t pid : doomed)
            ::kill(pid, SIGKILL);
        ASSERT_TRUE(home_.wait_for_log(told, before + 1, 30s)) << diagnostics();
        for (std::string_view path : {"/dashboard/matches", "/dashboard"}) {
            SCOPED_TRACE(std::string(path));
            ASSERT_NO_FATAL_FAILURE(open_and_read(*session, path));
        }
    }
}

} // namespace
