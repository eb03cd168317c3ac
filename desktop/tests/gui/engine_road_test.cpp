// The launcher's window driven through WebKitWebDriver while its engine is under strain: every page a player may be
// sent to reports its load as finished, also when it moves to a fresh web process, and kills of the engine's
// processes during those moves leave the launcher running.
#include "desktop/tests/gui/polling.h"
#include "desktop/tests/gui/road_launcher.h"

#include "platform/process_list.h"
#include "tools/fake_cs2/install.h"

#include <csignal>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using desktop::testing::RoadLauncher;
using desktop::testing::Session;

class EngineRoad : public RoadLauncher {
protected:
    EngineRoad() : RoadLauncher("engine-road-") {}

    void SetUp() override
    {
        auto install = fake_cs2::make_steam_library(home_.root() / "home" / ".steam" / "steam", "/bin/true");
        ASSERT_TRUE(install.has_value()) << install.error().to_string();
        // A growth of 0 moves nearly every page to a fresh web process.
        extra_env_.push_back({"MARROWFIN_WEB_PROCESS_GROWTH", "0"});
        DrivenLauncher::SetUp();
    }

    static std::string finished(std::string_view path)
    {
        return "shell.page: a page finished loading path=" + std::string(path) + "\n";
    }
};

TEST_F(EngineRoad, EveryPageAPlayerIsSentToFinishesLoading)
{
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_TRUE(wait_for_path(*session, "/login").has_value()) << diagnostics();
    ASSERT_TRUE(home_.wait_for_log(finished("/login"))) << diagnostics();

    for (std::string_view path : {"/offline", "/update-required", "/no-such-page", "/login"}) {
        SCOPED_TRACE(std::string(path));
        std::size_t before = home_.count(finished(path));
        open(*session, path);
        ASSERT_TRUE(wait_for_path(*session, path).has_value()) << diagnostics();
        EXPECT_TRUE(home_.wait_for_log(finished(path), before + 1, 30s)) << diagnostics();
    }
    click(*session, "form[action$='/login/steam'] button");
    ASSERT_TRUE(wait_for_path(*session, "/setup/cs2").has_value()) << diagnostics();
    EXPECT_TRUE(home_.wait_for_log(finished("/setup/cs2"), 1, 30s)) << diagnostics();
    click(*session, "form[action$='/setup/cs2'] button[type=submit]");
    ASSERT_TRUE(wait_for_path(*session, "/setup/server").has_value()) << diagnostics();
    EXPECT_TRUE(home_.wait_for_log(finished("/setup/server"), 1, 30s)) << diagnostics();
    for (std::string_view path : {"/setup/cs2", "/setup/server"}) {
        SCOPED_TRACE(std::string(path));
        std::size_t before = home_.count(finished(path));
        open(*session, path);
        ASSERT_TRUE(wait_for_path(*session, path).has_value()) << diagnostics();
        EXPECT_TRUE(home_.wait_for_log(finished(path), before + 1, 30s)) << diagnostics();
    }
}

// The engine's processes killed while the window moves its pages to fresh web processes, under the driver as in
// the tests: the launcher runs on and shows its page. The driver's own session ends with the network process (the
// engine ends an automation session whose network process ended), so the later pages are asked for by links a
// second start hands over, as a player's would.
TEST_F(EngineRoad, KillsDuringMovesUnderTheDriverLeaveTheLauncherRunning)
{
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_TRUE(wait_for_path(*session, "/login").has_value()) << diagnostics();
    const std::string moved = "shell.memory: the next page loads in a fresh web process label=main";
    auto hand_over = [&] {
        auto env = home_.env(devapi_->origin());
        auto second = platform::Process::start(LAUNCHER_PROGRAM, {.args = {"tolvo://team/join/Ab3-_xY9Ab3-_xY9"},
                                                                  .env = std::move(env),
                                                                  .stdin_mode = platform::Stdio::null,
                                                                  .stdout_mode = platform::Stdio::null,
                                                                  .stderr_mode = platform::Stdio::null});
        ASSERT_TRUE(second.has_value()) << second.error().to_string();
        auto handed = second->wait_for(30s);
        ASSERT_TRUE(handed.has_value() && handed->has_value()) << diagnostics();
    };
    for (int round = 1; round <= 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<pid_t> before = web_processes();
        std::size_t moves = home_.count(moved);
        ASSERT_NO_FATAL_FAILURE(hand_over());
        // Killed as the move begins, or as its page loads, or with the network process beside them; a process the
        // engine has just started is killed only once past its first moments (least_child_age says why).
        desktop::testing::poll_until([&] { return home_.count(moved) > moves; }, 2s);
        std::this_thread::sleep_for(std::chrono::milliseconds(20 * (round % 4)));
        std::vector<pid_t> killed = round % 2 == 0 ? before : web_processes();
        if (round % 3 == 0) {
            auto started = driver_->started_processes();
            if (!started.empty()) {
                auto network = platform::find_descendants_by_name(started.front(), "WebKitNetworkPr");
                if (network && network->size() == 1)
                    killed.push_back(network->front());
            }
        }
        ASSERT_TRUE(wait_past_first_moments(killed)) << diagnostics();
        for (pid_t pid : killed)
            ::kill(pid, SIGKILL);
        std::this_thread::sleep_for(1500ms);
        ASSERT_FALSE(driver_->started_processes().empty()) << "the launcher runs on\n" << diagnostics();
    }
    std::size_t loads = home_.count(finished("/login"));
    ASSERT_NO_FATAL_FAILURE(hand_over());
    EXPECT_TRUE(home_.wait_for_log(finished("/login"), loads + 1, 30s)) << diagnostics();
    EXPECT_EQ(driver_->output().find("Segmentation"), std::string::npos) << diagnostics();
    EXPECT_FALSE(driver_->started_processes().empty()) << "the launcher runs on\n" << diagnostics();
}

} // namespace
