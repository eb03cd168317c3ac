// The launcher's window under the WebDriver service (the road the window tests and the accessibility checkers
// take) when one of the web engine's processes dies as the kernel's out-of-memory killer takes it: the network
// process that holds the launch cookie, the page's web process, or both. The service's next request for the window
// (its list of windows, a click, the end of the session) finds the same launcher running, and a click on the
// sidebar's Matches shows the match library.
#include "desktop/tests/gui/road_launcher.h"
#include "desktop/tests/gui/polling.h"
#include "desktop/tests/gui/x_window.h"

#include "base/file.h"
#include "platform/process_list.h"
#include "platform/shell/web_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <csignal>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using desktop::testing::RoadLauncher;
using desktop::testing::Session;

constexpr const char* network_process_name = "WebKitNetworkPr";
constexpr const char* window_title = "Marrowfin";
// The match library has its heading, rows and buttons in many colours; a window that draws no page has one.
constexpr std::size_t least_page_colours = 16;
constexpr const char* network_ended = "shell.web: the web engine's network process ended;";
constexpr const char* web_process_ended = "shell.web: the page's web process ended; loading the page again label=main ";
constexpr const char* restarted = "launcher.crash:";
// What the service answers for a session the engine ended.
constexpr const char* session_ended = "invalid session id";
constexpr const char* matches_link = "a.nav-item[href$='/dashboard/matches']";

// Which of the engine's processes die.
enum class Killed { network, web, both };

const char* name_of(Killed killed)
{
    return killed == Killed::network ? "the network process" : killed == Killed::web ? "the web process" : "both";
}

class EngineKillRoad : public RoadLauncher {
protected:
    EngineKillRoad() : RoadLauncher("engine-kill-road-") {}

    pid_t launcher() const
    {
        auto started = driver_->started_processes();
        return started.empty() ? 0 : started.front();
    }

    static bool runs(pid_t pid)
    {
        // A launcher that ended stays a zombie until the service reaps it.
        auto stat = base::read_file(std::filesystem::path("/proc") / std::to_string(pid) / "stat", 4096);
        if (!stat)
            return false;
        auto close = stat->rfind(')');
        return close != std::string::npos && close + 2 < stat->size() && (*stat)[close + 2] != 'Z';
    }

    std::vector<pid_t> engine_processes(pid_t below, const char* name) const
    {
        return platform::find_descendants_by_name(below, name).value_or(std::vector<pid_t>{});
    }

    // Kills what `killed` names below the launcher and waits until the window has heard of each end.
    void kill(pid_t below, Killed killed)
    {
        std::vector<pid_t> doomed;
        if (killed != Killed::web) {
            auto network = engine_processes(below, network_process_name);
            ASSERT_EQ(network.size(), 1u) << diagnostics();
            doomed.push_back(network.front());
        }
        if (killed != Killed::network) {
            // The main window's and the overlay's, as the out-of-memory killer takes the largest.
            auto web = web_processes();
            ASSERT_FALSE(web.empty()) << diagnostics();
            doomed.insert(doomed.end(), web.begin(), web.end());
        }
        const std::size_t network_ends = home_.count(network_ended);
        const std::size_t web_ends = home_.count(web_process_ended);
        ASSERT_TRUE(wait_past_first_moments(doomed)) << diagnostics();
        for (pid_t pid : doomed)
            ASSERT_EQ(::kill(pid, SIGKILL), 0) << pid;
        if (killed != Killed::web) {
            ASSERT_TRUE(home_.wait_for_log(network_ended, network_ends + 1, 30s)) << diagnostics();
        }
        if (killed != Killed::network) {
            ASSERT_TRUE(home_.wait_for_log(web_process_ended, web_ends + 1, 30s)) << diagnostics();
        }
    }

    // The launcher that the service started is the one that answers: no crash, no start again by the watcher.
    void same_launcher(pid_t first)
    {
        EXPECT_EQ(launcher(), first) << diagnostics();
        EXPECT_TRUE(runs(first)) << "the launcher runs on\n" << diagnostics();
        EXPECT_EQ(home_.count(restarted), 0u) << diagnostics();
    }

    // A click on the sidebar's Matches shows the match library, drawn.
    void matches_by_a_click(Session& session)
    {
        ASSERT_NO_FATAL_FAILURE(click(session, matches_link));
        ASSERT_TRUE(wait_for_path(session, "/dashboard/matches", 60s).has_value()) << diagnostics();
        EXPECT_TRUE(wait_for_text(session, "return document.querySelector('h1.page-title')?.textContent ?? '';",
                                  "Matches"))
            << diagnostics();
        EXPECT_TRUE(desktop::testing::poll_until(
            [] { return desktop::testing::window_colours(window_title).value_or(0) >= least_page_colours; }, 15s))
            << "the library is drawn, colours=" << desktop::testing::window_colours(window_title).value_or(0) << "\n"
            << diagnostics();
    }

    // Where the centre of what `css` finds lies on the screen: the window has no frame of its own, so its page begins
    // at its corner.
    std::optional<std::pair<int, int>> on_screen(Session& session, const std::string& css)
    {
        const std::string centre = script_text(
            session, "const box = document.querySelector(\"" + css + "\").getBoundingClientRect(); "
                     "return Math.round(box.left + box.width / 2) + ',' + Math.round(box.top + box.height / 2);");
        auto placement = desktop::testing::window_placement(window_title);
        int x = 0;
        int y = 0;
        if (!placement || std::sscanf(centre.c_str(), "%d,%d", &x, &y) != 2)
            return std::nullopt;
        return std::pair{placement->x + x, placement->y + y};
    }

    // The path of the last page the window finished loading in the log after `from`; empty when none.
    std::string last_page_after(std::size_t from) const
    {
        const std::string text = home_.log();
        const std::string mark = "shell.page: a page finished loading path=";
        auto at = text.rfind(mark);
        if (at == std::string::npos || at < from)
            return {};
        at += mark.size();
        return text.substr(at, text.find('\n', at) - at);
    }

    // A new session on the launcher that runs on after the engine ended its session. The sessions here are left
    // ended when the engine ends them, for the test to see the end and open the next itself.
    void drive_again(pid_t first)
    {
        session_.reset();
        auto again = driver_->session_on(first);
        ASSERT_TRUE(again.has_value()) << again.error().message << diagnostics();
        session_.emplace(std::move(*again));
        session_->keep_across_ends(false);
    }

    std::optional<Session> session_;
};

// The engine ends the automation session whose network process ended (its cookies went with it), and the service
// the one whose page crashed; a session on the same launcher leads on to the library.
TEST_F(EngineKillRoad, TheDrivenWindowLeadsOnToTheMatchesAfterAnEngineProcessDies)
{
    auto started = start_launcher();
    ASSERT_TRUE(started.has_value()) << started.error().message;
    session_.emplace(std::move(*started));
    session_->keep_across_ends(false);
    ASSERT_NO_FATAL_FAILURE(sign_in_leaving_the_setup(*session_));
    const pid_t first = launcher();
    ASSERT_GT(first, 0);

    for (Killed killed : {Killed::network, Killed::web, Killed::both}) {
        SCOPED_TRACE(name_of(killed));
        ASSERT_NO_FATAL_FAILURE(kill(first, killed));
        // The service may not have heard yet of a page's crash, and then lists the window.
        auto handles = session_->window_handles();
        if (handles) {
            EXPECT_NE(killed, Killed::network);
            EXPECT_EQ(handles->size(), 1u);
        } else {
            // The engine ends the session; a request it was answering as a process of the page died, the web
            // process as well as the network process, is answered with its plain "unknown error" instead.
            const std::string& said = handles.error().message;
            EXPECT_TRUE(said.find(session_ended) != std::string::npos ||
                        said.find("(HTTP 500): unknown error") != std::string::npos)
                << said;
        }
        ASSERT_NO_FATAL_FAILURE(same_launcher(first));
        if (!handles) {
            ASSERT_NO_FATAL_FAILURE(drive_again(first));
        }
        ASSERT_NO_FATAL_FAILURE(matches_by_a_click(*session_));
        ASSERT_NO_FATAL_FAILURE(same_launcher(first));
        // Back on the dashboard for the next round's click.
        ASSERT_NO_FATAL_FAILURE(open(*session_, "/dashboard"));
        ASSERT_TRUE(wait_for_path(*session_, "/dashboard").has_value()) << diagnostics();
    }
}

// A storm of kills, each followed by the player's click on Matches through the display, as a mouse clicks (the
// engine and the service end the driving session at each kill; a new one only reads what the window shows). The
// network process dies and the player clicks at once, while the window puts the launch cookie back into the new one:
// the click's page is the one shown once the cookie is back, not the page it was clicked on, and not an empty one.
// The page's web process dies and the player clicks once the page is back: the library is shown.
TEST_F(EngineKillRoad, AClickOnMatchesAfterEachKillOfAStormShowsTheLibrary)
{
    auto started = start_launcher();
    ASSERT_TRUE(started.has_value()) << started.error().message;
    session_.emplace(std::move(*started));
    session_->keep_across_ends(false);
    ASSERT_NO_FATAL_FAILURE(sign_in_leaving_the_setup(*session_));
    const pid_t first = launcher();
    ASSERT_GT(first, 0);
    const std::string cookies_back = "shell.web: the cookies are back in the new network process";
    const std::string dashboard_loaded = "shell.page: a page finished loading path=/dashboard\n";

    // Ten network processes; between them as many web processes as the window loads its page again for within a
    // while (past that a page whose process keeps dying stays blank).
    std::vector<Killed> storm;
    for (int network = 1; network <= 10; ++network) {
        storm.push_back(Killed::network);
        if (network % 3 == 0 && network / 3 <= platform::shell::most_crash_reloads)
            storm.push_back(Killed::web);
    }
    for (std::size_t round = 1; round <= storm.size(); ++round) {
        const Killed killed = storm[round - 1];
        SCOPED_TRACE("round " + std::to_string(round) + ", " + name_of(killed));
        auto matches = on_screen(*session_, matches_link);
        ASSERT_TRUE(matches.has_value()) << diagnostics();
        const std::size_t backs = home_.count(cookies_back);
        std::size_t clicked_at = 0;
        if (killed == Killed::network) {
            auto network = engine_processes(first, network_process_name);
            ASSERT_EQ(network.size(), 1u) << diagnostics();
            ASSERT_TRUE(wait_past_first_moments(network)) << diagnostics();
            ASSERT_EQ(::kill(network.front(), SIGKILL), 0);
            clicked_at = home_.log().size();
            ASSERT_TRUE(desktop::testing::click_at(matches->first, matches->second));
            ASSERT_TRUE(home_.wait_for_log(cookies_back, backs + 1, 30s)) << diagnostics();
        } else {
            const std::size_t loads = home_.count(dashboard_loaded);
            ASSERT_NO_FATAL_FAILURE(kill(first, Killed::web));
            ASSERT_TRUE(home_.wait_for_log(dashboard_loaded, loads + 1, 30s)) << diagnostics();
            EXPECT_TRUE(desktop::testing::poll_until(
                [] { return desktop::testing::window_colours(window_title).value_or(0) >= least_page_colours; }, 15s))
                << "the dashboard is drawn again, colours="
                << desktop::testing::window_colours(window_title).value_or(0);
            clicked_at = home_.log().size();
            ASSERT_TRUE(desktop::testing::click_at(matches->first, matches->second));
        }

        ASSERT_NO_FATAL_FAILURE(same_launcher(first));
        ASSERT_NO_FATAL_FAILURE(drive_again(first));
        // The page the window settles on: the library, loaded after the click (and after the cookie was back).
        const std::size_t settled_after = killed == Killed::network ? home_.log().rfind(cookies_back) : clicked_at;
        EXPECT_TRUE(desktop::testing::poll_until(
            [&] {
                auto url = session_->current_url();
                return url && url->ends_with("/dashboard/matches") &&
                       script_text(*session_, "return document.readyState;") == "complete" &&
                       last_page_after(settled_after) == "/dashboard/matches";
            },
            30s))
            << "the window shows " << session_->current_url().value_or("nothing") << ", last loaded "
            << last_page_after(settled_after) << "\n"
            << diagnostics();
        EXPECT_EQ(script_text(*session_, "return document.querySelector('h1.page-title')?.textContent ?? '';"),
                  "Matches");
        EXPECT_TRUE(desktop::testing::poll_until(
            [] { return desktop::testing::window_colours(window_title).value_or(0) >= least_page_colours; }, 15s))
            << "the library is drawn, colours=" << desktop::testing::window_colours(window_title).value_or(0);
        if (HasFailure())
            break;
        ASSERT_NO_FATAL_FAILURE(open(*session_, "/dashboard"));
        ASSERT_TRUE(wait_for_path(*session_, "/dashboard").has_value()) << diagnostics();
    }
}

// The end of a session the engine ended already, and of the next one on the same launcher, leave the window to the
// player; its close button then ends the launcher of itself, and its watcher finds no crash to start it again for.
TEST_F(EngineKillRoad, EndingTheSessionAfterTheNetworkProcessDiedLeavesTheLauncherWhole)
{
    auto started = start_launcher();
    ASSERT_TRUE(started.has_value()) << started.error().message;
    session_.emplace(std::move(*started));
    session_->keep_across_ends(false);
    ASSERT_NO_FATAL_FAILURE(sign_in_leaving_the_setup(*session_));
    const pid_t first = launcher();
    ASSERT_GT(first, 0);
    // The watcher is the launcher's one child of its own program; it ends after the launcher, once it has said
    // whether the launcher crashed.
    auto watchers = engine_processes(first, "quarro_launcher");
    ASSERT_EQ(watchers.size(), 1u) << diagnostics();

    ASSERT_NO_FATAL_FAILURE(kill(first, Killed::network));
    auto ended = session_->end();
    EXPECT_TRUE(ended.has_value()) << ended.error().message << diagnostics();
    ASSERT_NO_FATAL_FAILURE(same_launcher(first));
    ASSERT_NO_FATAL_FAILURE(drive_again(first));
    ASSERT_NO_FATAL_FAILURE(matches_by_a_click(*session_));
    ended = session_->end();
    EXPECT_TRUE(ended.has_value()) << ended.error().message << diagnostics();
    ASSERT_NO_FATAL_FAILURE(same_launcher(first));

    ASSERT_TRUE(desktop::testing::close_window(window_title));
    ASSERT_TRUE(wait_for_launcher_exit()) << diagnostics();
    ASSERT_TRUE(desktop::testing::poll_until([&] { return desktop::testing::process_gone(watchers.front()); }, 30s))
        << diagnostics();
    EXPECT_EQ(home_.count(restarted), 0u) << diagnostics();
    EXPECT_FALSE(home_.instance_held()) << "a launcher started again holds the instance\n" << diagnostics();
}

} // namespace
