// The real quarro_launcher's window when the web engine's own processes die under it: the page's web process and
// the network process that holds the launch cookie, each killed as the kernel's out-of-memory killer would. The
// window is looked at on the screen after each crash; a window that draws nothing but its background has one colour.
#include "desktop/tests/gui/launcher_home.h"
#include "desktop/tests/gui/polling.h"
#include "desktop/tests/gui/x_window.h"

#include "platform/process.h"
#include "platform/process_list.h"
#include "platform/shell/web_process.h"
#include "platform/tests/stop_process.h"

#include <gtest/gtest.h>

#include "base/file.h"
#include "platform/unique_fd.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* window_title = "Marrowfin";
const std::string sign_in_loaded = "shell.page: a page finished loading path=/login\n";

// The sign-in page has its mark, texts and button in many colours; a window that draws no page has one.
constexpr std::size_t least_page_colours = 16;

class LauncherWindowCrash : public ::testing::Test {
protected:
    // `stderr_fd`: where the launcher's standard error goes (the engine's own last words), /dev/null without one.
    platform::Process start(std::vector<std::string> args, std::vector<platform::EnvChange> more_env = {},
                            int stderr_fd = -1)
    {
        // Nothing listens on port 1: every web API call fails at once, and the sign-in page is the first page.
        auto env = home_.env("http://127.0.0.1:1");
        env.insert(env.end(), more_env.begin(), more_env.end());
        // The launcher chooses how its pages are drawn, as on a player's machine.
        env.push_back({"WEBKIT_DISABLE_COMPOSITING_MODE", std::nullopt});
        auto process = platform::Process::start(LAUNCHER_PROGRAM, {.args = std::move(args),
                                                                    .env = std::move(env),
                                                                    .stdin_mode = platform::Stdio::null,
                                                                    .stdout_mode = platform::Stdio::null,
                                                                    .stderr_mode = stderr_fd >= 0
                                                                                       ? platform::Stdio::descriptor
                                                                                       : platform::Stdio::null,
                                                                    .stderr_descriptor = stderr_fd});
        if (!process)
            throw std::runtime_error(process.error().to_string());
        return std::move(*process);
    }

    std::vector<pid_t> engine_processes(std::string_view name) const
    {
        return platform::find_descendants_by_name(launcher_->pid(), name).value_or(std::vector<pid_t>{});
    }

    // Whether the window shows a page, within a while: the engine paints a moment after the load has finished.
    static bool page_drawn()
    {
        return desktop::testing::poll_until(
            [] { return desktop::testing::window_colours(window_title).value_or(0) >= least_page_colours; }, 10s);
    }

    static void save_screen(const std::string& name)
    {
        fs::create_directories(DESKTOP_ARTIFACTS);
        auto import = platform::Process::start(
            "/usr/bin/import", {.args = {"-window", "root", std::string(DESKTOP_ARTIFACTS "/") + name + ".png"}});
        ASSERT_TRUE(import.has_value()) << import.error().to_string();
        EXPECT_TRUE(import->wait().value().success());
    }

    std::string log() const { return home_.log(); }

    // A second start hands the running launcher a link, which shows the sign-in page again; gives that start.
    platform::Process hand_over_link() { return start({"tolvo://team/join/Ab3-_xY9Ab3-_xY9"}, growth_env_); }

    static void handed_over(platform::Process& second)
    {
        auto handed = second.wait_for(30s);
        ASSERT_TRUE(handed.has_value() && handed->has_value() && handed->value().success());
    }

    // A growth of 0 moves nearly every page to a fresh web process.
    std::vector<platform::EnvChange> growth_env_;

    desktop::testing::LauncherHome home_;
    std::optional<platform::Process> launcher_;
};

TEST_F(LauncherWindowCrash, ThePageIsDrawnAgainAfterTheEnginesProcessesDie)
{
    launcher_.emplace(start({}));
    ASSERT_TRUE(home_.wait_for_log(sign_in_loaded)) << log();
    ASSERT_TRUE(page_drawn()) << "the first page, colours=" << desktop::testing::window_colours(window_title).value_or(0);
    save_screen("window-crash-0-first");

    // Each window (the launcher's and the hidden overlay) has a web process of its own; both die, and each loads its
    // page again in a new one, as often as the reload limit lets it.
    std::size_t loads = 1;
    for (int crash = 1; crash <= platform::shell::most_crash_reloads; ++crash) {
        std::vector<pid_t> web;
        ASSERT_TRUE(desktop::testing::poll_until(
            [&] { return (web = engine_processes(platform::shell::web_process_name)).size() == 2; }, 20s))
            << crash;
        for (pid_t pid : web)
            ASSERT_EQ(::kill(pid, SIGKILL), 0);
        ASSERT_TRUE(home_.wait_for_log(sign_in_loaded, ++loads)) << crash << "\n" << log();
        EXPECT_TRUE(page_drawn()) << "the page is drawn again after web process crash " << crash
                                  << ", colours=" << desktop::testing::window_colours(window_title).value_or(0);
        save_screen("window-crash-" + std::to_string(crash) + "-web-process");
    }

    // The network process holds the launch cookie, which the page server asks of every page: its end is noticed,
    // the cookie goes to the next one, and the next page (a link handed over by a second start) is let in.
    std::vector<pid_t> network = engine_processes("WebKitNetworkPr");
    ASSERT_EQ(network.size(), 1u);
    ASSERT_EQ(::kill(network[0], SIGKILL), 0);
    EXPECT_TRUE(home_.wait_for_log("shell.web: the web engine's network process ended; its cookies are put back in a "
                                   "new one pid=" +
                                   std::to_string(network[0]) + " cookies=1\n"))
        << log();
    EXPECT_TRUE(home_.wait_for_log("shell.web: the cookies are back in the new network process cookies=1\n")) << log();
    EXPECT_TRUE(page_drawn()) << "the shown page stays";
    auto second = start({"tolvo://team/join/Ab3-_xY9Ab3-_xY9"});
    auto handed = second.wait_for(30s);
    ASSERT_TRUE(handed.has_value() && handed->has_value());
    ASSERT_TRUE(home_.wait_for_log(sign_in_loaded, ++loads)) << log();
    EXPECT_TRUE(page_drawn()) << "the next page is drawn after the network process died, colours="
                              << desktop::testing::window_colours(window_title).value_or(0);
    save_screen("window-crash-4-network-process");

    ASSERT_TRUE(desktop::testing::close_window(window_title));
    auto status = launcher_->wait_for(30s);
    ASSERT_TRUE(status.has_value() && status->has_value()) << "closing the window ends the launcher\n" << log();
    EXPECT_EQ(**status, platform::ExitStatus::exited(0)) << (*status)->to_string();
}

// The kernel's out-of-memory killer takes the desktop's largest processes, which are the engine's web processes and
// its network process with the launch cookie: in the same moment, or the network process a moment after the web
// process's reload went to it. The page comes back each time, let in with the cookie.
TEST_F(LauncherWindowCrash, ThePageIsDrawnAgainAfterTheWebAndTheNetworkProcessDieTogether)
{
    launcher_.emplace(start({}));
    ASSERT_TRUE(home_.wait_for_log(sign_in_loaded)) << log();
    ASSERT_TRUE(page_drawn()) << "the first page, colours=" << desktop::testing::window_colours(window_title).value_or(0);

    std::size_t loads = 1;
    std::size_t round = 0;
    for (std::chrono::milliseconds network_later : {0ms, 0ms, 40ms}) {
        ++round;
        SCOPED_TRACE("round " + std::to_string(round) + ", the network process " +
                     std::to_string(network_later.count()) + " ms after the web processes");
        std::vector<pid_t> web;
        ASSERT_TRUE(desktop::testing::poll_until(
            [&] { return (web = engine_processes(platform::shell::web_process_name)).size() == 2; }, 20s))
            << log();
        std::vector<pid_t> network;
        ASSERT_TRUE(desktop::testing::poll_until(
            [&] { return (network = engine_processes("WebKitNetworkPr")).size() == 1; }, 20s))
            << log();
        for (pid_t pid : web)
            ASSERT_EQ(::kill(pid, SIGKILL), 0);
        std::this_thread::sleep_for(network_later);
        ASSERT_EQ(::kill(network.front(), SIGKILL), 0);
        EXPECT_TRUE(home_.wait_for_log("shell.web: the cookies are back in the new network process cookies=1\n",
                                       round))
            << log();
        ASSERT_TRUE(home_.wait_for_log(sign_in_loaded, ++loads)) << log();
        EXPECT_TRUE(page_drawn()) << "the page is drawn again, colours="
                                  << desktop::testing::window_colours(window_title).value_or(0) << "\n"
                                  << log();
        save_screen("window-crash-both-" + std::to_string(round));
        auto running = launcher_->wait_for(0ms);
        ASSERT_TRUE(running.has_value() && !running->has_value()) << "the launcher runs on\n" << log();
    }

    ASSERT_TRUE(desktop::testing::close_window(window_title));
    auto status = launcher_->wait_for(30s);
    ASSERT_TRUE(status.has_value() && status->has_value()) << "closing the window ends the launcher\n" << log();
    EXPECT_EQ(**status, platform::ExitStatus::exited(0)) << (*status)->to_string();
}

// A page moving to a fresh web process while the shown page's process is killed, and two moves asked for in a row:
// one of them goes on and the other waits or is dropped, the window shows the page after, and the launcher runs on.
TEST_F(LauncherWindowCrash, AKillDuringAMoveAndTwoMovesInARowLeaveThePageShown)
{
    growth_env_ = {{"MARROWFIN_WEB_PROCESS_GROWTH", "0"}};
    launcher_.emplace(start({}, growth_env_));
    ASSERT_TRUE(home_.wait_for_log(sign_in_loaded)) << log();
    std::size_t loads = 1;
    // The first page left sets the figure the limit grows from; the pages after it move.
    auto first = hand_over_link();
    ASSERT_NO_FATAL_FAILURE(handed_over(first));
    ASSERT_TRUE(home_.wait_for_log(sign_in_loaded, ++loads)) << log();
    ASSERT_TRUE(page_drawn()) << "colours=" << desktop::testing::window_colours(window_title).value_or(0);

    {
        SCOPED_TRACE("a kill during a move");
        std::vector<pid_t> before;
        ASSERT_TRUE(desktop::testing::poll_until(
            [&] { return (before = engine_processes(platform::shell::web_process_name)).size() == 2; }, 20s))
            << log();
        const std::string moved = "shell.memory: the next page loads in a fresh web process label=main";
        const std::string reloaded = "shell.web: the page's web process ended; loading the page again label=main";
        const std::size_t moves = home_.count(moved);
        const std::size_t reloads = home_.count(reloaded);
        auto second = hand_over_link();
        // The fresh view's process is there once the move has begun: the shown page's process (and the overlay's)
        // die under it.
        bool fresh = false;
        for (int look = 0; look < 3000 && !fresh; ++look) {
            for (pid_t pid : engine_processes(platform::shell::web_process_name))
                fresh = fresh || std::find(before.begin(), before.end(), pid) == before.end();
            if (!fresh)
                std::this_thread::sleep_for(5ms);
        }
        ASSERT_TRUE(fresh) << log();
        for (pid_t pid : before)
            ASSERT_EQ(::kill(pid, SIGKILL), 0);
        ASSERT_NO_FATAL_FAILURE(handed_over(second));
        ASSERT_TRUE(home_.wait_for_log(sign_in_loaded, ++loads)) << log();
        EXPECT_TRUE(page_drawn()) << "colours=" << desktop::testing::window_colours(window_title).value_or(0) << "\n"
                                  << log();
        // The move shows the page; a reload of the killed page beside it would race it for the window.
        EXPECT_EQ(home_.count(moved), moves + 1) << log();
        EXPECT_EQ(home_.count(reloaded), reloads) << log();
        auto running = launcher_->wait_for(0ms);
        ASSERT_TRUE(running.has_value() && !running->has_value()) << "the launcher runs on\n" << log();
    }
    save_screen("window-crash-kill-during-move");

    {
        SCOPED_TRACE("two moves in a row");
        auto one = hand_over_link();
        auto two = hand_over_link();
        ASSERT_NO_FATAL_FAILURE(handed_over(one));
        ASSERT_NO_FATAL_FAILURE(handed_over(two));
        ASSERT_TRUE(home_.wait_for_log(sign_in_loaded, ++loads)) << log();
        EXPECT_TRUE(page_drawn()) << "colours=" << desktop::testing::window_colours(window_title).value_or(0) << "\n"
                                  << log();
        save_screen("window-crash-two-moves");
    }

    ASSERT_TRUE(desktop::testing::close_window(window_title));
    auto status = launcher_->wait_for(30s);
    ASSERT_TRUE(status.has_value() && status->has_value()) << "closing the window ends the launcher\n" << log();
    EXPECT_EQ(**status, platform::ExitStatus::exited(0)) << (*status)->to_string();
}

// A web process the engine has just started, killed in its first moments (as an out-of-memory kill of a fresh web
// process is), makes the engine end the whole launcher with a fatal error of its own (GLib's, which traps with
// SIGTRAP), which no code of the launcher can catch. The launcher comes back, takes its instance and shows its
// first page again.
TEST_F(LauncherWindowCrash, TheLauncherComesBackWhenTheEngineAbortsOverAFreshWebProcessKilledAtOnce)
{
    const rlimit no_core{0, 0};
    ASSERT_EQ(::setrlimit(RLIMIT_CORE, &no_core), 0);
    const fs::path said = home_.root() / "launcher-stderr.txt";
    platform::UniqueFd out(::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    ASSERT_TRUE(out.valid());
    launcher_.emplace(start({}, {}, out.get()));
    ASSERT_TRUE(home_.wait_for_log(sign_in_loaded)) << log();

    // The web processes there now die at any age; each one the engine starts after them dies as soon as it is
    // seen, until the engine gives up the whole process.
    std::set<pid_t> seen;
    for (pid_t pid : engine_processes(platform::shell::web_process_name)) {
        seen.insert(pid);
        ::kill(pid, SIGKILL);
    }
    std::size_t young_kills = 0;
    for (auto deadline = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < deadline;) {
        if (launcher_->try_wait().value_or(std::nullopt))
            break;
        for (pid_t pid : engine_processes(platform::shell::web_process_name)) {
            if (seen.insert(pid).second && ::kill(pid, SIGKILL) == 0)
                ++young_kills;
        }
        std::this_thread::sleep_for(1ms);
    }
    auto status = launcher_->wait_for(30s);
    ASSERT_TRUE(status.has_value() && status->has_value())
        << "the launcher ran on after " << young_kills << " kills of fresh web processes\n"
        << log();
    EXPECT_EQ(**status, platform::ExitStatus::killed(SIGTRAP)) << (*status)->to_string();
    EXPECT_NE(base::read_file(said, 1 << 24).value_or("").find("readPIDFromPeer"), std::string::npos)
        << base::read_file(said, 1 << 24).value_or("");

    ASSERT_TRUE(home_.wait_for_log("launcher.crash: the launcher stopped unexpectedly and is started again "
                                   "signal=SIGTRAP restart=1 limit=3\n"))
        << log();
    ASSERT_TRUE(home_.wait_for_log("launcher.start: launcher starting", 2)) << log();
    ASSERT_TRUE(home_.wait_for_log(sign_in_loaded, 2)) << log();
    const pid_t again = home_.instance_holder();
    ASSERT_GT(again, 0);
    EXPECT_NE(again, launcher_->pid());
    EXPECT_TRUE(home_.instance_held());
    EXPECT_TRUE(page_drawn()) << "colours=" << desktop::testing::window_colours(window_title).value_or(0);
    save_screen("window-crash-engine-abort-started-again");

    ASSERT_EQ(::kill(again, SIGTERM), 0);
    EXPECT_TRUE(desktop::testing::poll_until([&] { return desktop::testing::process_gone(again); }, 60s)) << log();
}

} // namespace
