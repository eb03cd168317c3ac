// A few rounds of the kill storm a player's desktop deals the launcher: a change the page says was made, a kill -9
// at a random moment after that, a start again, and the change found as it was made. The change is the language of
// the sign-in page, kept in the data folder before the page in the new language is answered. The moments are drawn
// from a seed that a failure names, so that a failed round can be run again.
//
// The storms after it kill the engine under the window instead, as the kernel's out-of-memory killer takes the
// desktop's largest processes: every web process of the launcher and its network process in the same moment, while
// a page loads, while a change the page asked for is saved, or while a page moves to a fresh web process. The
// launcher runs on and draws its window again, and the change is kept as far as the page was answered.
#include "desktop/tests/gui/road_launcher.h"
#include "desktop/tests/gui/polling.h"
#include "desktop/tests/gui/x_window.h"

#include "base/file.h"
#include "platform/process.h"
#include "platform/process_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <optional>
#include <random>
#include <thread>

#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using desktop::testing::RoadLauncher;
using desktop::testing::Session;

class KillStormRoad : public RoadLauncher {
protected:
    KillStormRoad() : RoadLauncher("kill-storm-road-") {}

    std::string page_language(Session& session)
    {
        return script_text(session, "return document.documentElement.lang;");
    }
    // Kills the launcher the driver started, as a crash or kill -9 would, and waits until it and its children are
    // gone.
    void kill_launcher(Session& session)
    {
        auto started = driver_->started_processes();
        ASSERT_FALSE(started.empty());
        ASSERT_EQ(::kill(started.front(), SIGKILL), 0);
        (void)session.end();
        ASSERT_TRUE(wait_for_launcher_exit()) << diagnostics();
    }

    // When in the page's life the engine's processes die.
    enum class Moment { page_load, save, move, crash_reload };

    // One round: the window on the sign-in page in `before`, a double kill at a moment drawn from `draw`, then the
    // window looked at and the kept language read by a new start, which is left in `session` for the next round;
    // the language kept after the round goes to kept_.
    void engine_storm_round(std::optional<Session>& session, Moment moment, const std::string& before,
                            std::mt19937& draw, int round, std::size_t& kills)
    {
        const char* const moment_name = moment == Moment::save           ? "save"
                                         : moment == Moment::move         ? "move"
                                         : moment == Moment::crash_reload ? "crash reload"
                                                                          : "load";
        std::uniform_int_distribution<int> after_ms(0, moment == Moment::move ? 60 : 2 * acts_after_ms + 20);
        const int wait_ms = after_ms(draw);
        const std::string language = before == "de" ? "en" : "de";
        SCOPED_TRACE(std::string("round ") + std::to_string(round) + " during a " + moment_name + ", kill after " +
                     std::to_string(wait_ms) + " ms");
        auto started = driver_->started_processes();
        ASSERT_FALSE(started.empty());
        const pid_t launcher = started.front();
        // The first page left sets the figure the limit grows from; the load after it moves.
        if (moment == Moment::move) {
            ASSERT_NO_FATAL_FAILURE(open(*session, "/login"));
        }
        // A fresh launcher's children settle first, so that the kill falls where it was drawn.
        ASSERT_TRUE(desktop::testing::poll_until(
            [&] {
                auto children = web_processes();
                auto network = platform::find_descendants_by_name(launcher, "WebKitNetworkPr");
                if (network)
                    children.insert(children.end(), network->begin(), network->end());
                return std::all_of(children.begin(), children.end(),
                                   [](pid_t pid) { return age(pid).value_or(least_child_age) >= least_child_age; });
            },
            20s))
            << diagnostics();
        const std::vector<pid_t> web_before = web_processes();
        const std::size_t answered = home_.count(locale_answered);
        const std::size_t network_ends = home_.count(network_ended);

        // A move's own load counts: on a loaded machine the fresh view may have shown the page before the kill, which
        // then spares its process and leaves nothing to load again.
        const std::size_t loads_before_act = home_.count(sign_in_loaded);
        std::size_t network_ends_wanted = network_ends + 1;
        if (moment == Moment::crash_reload) {
            // The first kill, then the second while the window reloads its page and puts the cookies back.
            ASSERT_NO_FATAL_FAILURE(kill_engine(launcher, kills));
            ASSERT_TRUE(home_.wait_for_log(network_ended, network_ends_wanted++, 30s)) << diagnostics();
        } else {
            // The page's own script acts, so that the driver does not wait for the load it starts.
            ASSERT_NO_FATAL_FAILURE(act(*session, moment, language, web_before));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(wait_ms));
        const std::size_t loads = moment == Moment::move ? loads_before_act : home_.count(sign_in_loaded);
        ASSERT_NO_FATAL_FAILURE(kill_engine(launcher, kills, moment == Moment::move));

        EXPECT_TRUE(home_.wait_for_log(network_ended, network_ends_wanted, 30s)) << diagnostics();
        // A page loaded after the window last heard of a dead web process: the reload, or the page a move shows.
        EXPECT_TRUE(desktop::testing::poll_until(
            [&] {
                std::string text = home_.log();
                auto crashed = text.rfind(main_page_crashed);
                return home_.count(sign_in_loaded) > loads &&
                       (crashed == std::string::npos || text.rfind(sign_in_loaded) > crashed);
            },
            30s))
            << "the page is loaded again\n"
            << diagnostics();
        // A window that draws nothing but its background has one colour; the sign-in page has many.
        EXPECT_TRUE(desktop::testing::poll_until(
            [] { return desktop::testing::window_colours(window_title).value_or(0) >= least_page_colours; }, 15s))
            << "the window is drawn again, colours=" << desktop::testing::window_colours(window_title).value_or(0)
            << "\n"
            << diagnostics();
        EXPECT_TRUE(runs(launcher)) << "the launcher runs on\n" << diagnostics();
        EXPECT_EQ(home_.count(page_left_blank), 0u) << diagnostics();
        if (round <= 2) {
            std::string name = std::string("kill-storm-road-engine-") + moment_name + "-" + std::to_string(round);
            std::replace(name.begin(), name.end(), ' ', '-');
            save_screen(name);
        }

        // The language is kept once the launcher answered its form, whatever became of the page after.
        // A form the launcher had begun on is answered before it is counted.
        EXPECT_TRUE(desktop::testing::poll_until(
            [&] { return home_.count(locale_begun) == home_.count(locale_answered); }, 10s))
            << diagnostics();
        const bool was_answered = home_.count(locale_answered) > answered;
        saves_answered_ += was_answered ? 1 : 0;
        const std::string kept = was_answered ? language : before;
        ASSERT_NO_FATAL_FAILURE(kill_launcher(*session));
        session.reset();
        auto again = start_launcher();
        ASSERT_TRUE(again.has_value()) << again.error().message;
        session.emplace(std::move(*again));
        ASSERT_TRUE(wait_for_path(*session, "/login").has_value()) << diagnostics();
        ASSERT_TRUE(session->wait_for_element("form[action$='/locale']", 30s).has_value()) << diagnostics();
        EXPECT_EQ(page_language(*session), kept) << diagnostics();
        kept_ = kept;
    }

    // Has the page act a moment later from its own script, so that the driver does not wait for the load it starts;
    // for a move, waits until the fresh view's process is there, which it is once the move has begun.
    void act(Session& session, Moment moment, const std::string& language, const std::vector<pid_t>& web_before)
    {
        const std::string action = moment == Moment::save
                                       ? "document.querySelector(\"form[action$='/locale'] button[value='" +
                                             language + "']\").click()"
                                       : std::string("location.assign('/login')");
        const int delay = moment == Moment::move ? 0 : acts_after_ms;
        ASSERT_EQ(script_text(session,
                              "setTimeout(() => " + action + ", " + std::to_string(delay) + "); return 'asked';"),
                  "asked");
        if (moment != Moment::move)
            return;
        ASSERT_TRUE(desktop::testing::poll_until(
            [&] {
                auto now = web_processes();
                return std::any_of(now.begin(), now.end(), [&](pid_t pid) {
                    return std::find(web_before.begin(), web_before.end(), pid) == web_before.end();
                });
            },
            15s))
            << diagnostics();
    }

    // SIGKILLs every web process below the launcher and its network process in one moment; after a kill, the window
    // starts new ones for its reload, which are waited for. Each is killed past its first moments (least_child_age).
    // `spare_young`: a child in its first moments (the fresh view's of a move) is left alive rather than waited for.
    void kill_engine(pid_t launcher, std::size_t& kills, bool spare_young = false)
    {
        std::vector<pid_t> doomed;
        std::vector<pid_t> network;
        ASSERT_TRUE(desktop::testing::poll_until(
            [&] {
                auto live = [](std::vector<pid_t> pids) {
                    std::erase_if(pids, [](pid_t pid) { return !runs(pid); });
                    return pids;
                };
                doomed = live(web_processes());
                if (spare_young)
                    std::erase_if(doomed, [](pid_t pid) { return age(pid).value_or(0ms) < least_child_age; });
                network = live(platform::find_descendants_by_name(launcher, "WebKitNetworkPr")
                                   .value_or(std::vector<pid_t>{}));
                auto settled = [](pid_t pid) { return age(pid).value_or(0ms) >= least_child_age; };
                return !doomed.empty() && network.size() == 1 && std::all_of(doomed.begin(), doomed.end(), settled) &&
                       settled(network.front());
            },
            20s))
            << "web processes=" << doomed.size() << " network processes=" << network.size() << "\n"
            << diagnostics();
        doomed.push_back(network.front());
        for (pid_t pid : doomed) {
            // The old view's process may end by itself once a move is done.
            if (::kill(pid, SIGKILL) == 0)
                ++kills;
            else
                ASSERT_EQ(errno, ESRCH) << pid;
        }
    }

    // Rounds of one moment from a fresh start; the counts go to the test's record.
    void engine_storm(Moment moment, int rounds)
    {
        const unsigned seed = std::random_device{}();
        SCOPED_TRACE("seed=" + std::to_string(seed));
        std::mt19937 draw(seed);
        auto first = start_launcher();
        ASSERT_TRUE(first.has_value()) << first.error().message;
        std::optional<Session> session;
        session.emplace(std::move(*first));
        ASSERT_TRUE(wait_for_path(*session, "/login").has_value()) << diagnostics();
        ASSERT_TRUE(session->wait_for_element("form[action$='/locale']", 30s).has_value()) << diagnostics();
        kept_ = page_language(*session);
        std::size_t kills = 0;
        for (int round = 1; round <= rounds && !HasFatalFailure(); ++round)
            ASSERT_NO_FATAL_FAILURE(engine_storm_round(session, moment, kept_, draw, round, kills));
        RecordProperty("rounds", rounds);
        RecordProperty("kills", static_cast<int>(kills));
        std::printf("engine storm: rounds=%d kills=%zu saves answered before the kill=%d\n", rounds, kills,
                    saves_answered_);
    }

    static bool runs(pid_t pid)
    {
        // A launcher that ended stays a zombie until the driver reaps it.
        auto stat = base::read_file(std::filesystem::path("/proc") / std::to_string(pid) / "stat", 4096);
        if (!stat)
            return false;
        auto close = stat->rfind(')');
        return close != std::string::npos && close + 2 < stat->size() && (*stat)[close + 2] != 'Z';
    }

    static void save_screen(const std::string& name)
    {
        std::filesystem::create_directories(DESKTOP_ARTIFACTS);
        auto import = platform::Process::start(
            "/usr/bin/import", {.args = {"-window", "root", std::string(DESKTOP_ARTIFACTS "/") + name + ".png"}});
        ASSERT_TRUE(import.has_value()) << import.error().to_string();
        EXPECT_TRUE(import->wait().value().success());
    }

    // The page acts a moment after it was asked to, and the kill falls before, during or after what it does: the
    // launcher answers a form or a page in a millisecond or two.
    static constexpr int acts_after_ms = 40;
    static constexpr const char* window_title = "Marrowfin";
    static constexpr std::size_t least_page_colours = 16;
    static constexpr const char* sign_in_loaded = "shell.page: a page finished loading path=/login\n";
    static constexpr const char* main_page_crashed =
        "shell.web: the page's web process ended; loading the page again label=main ";
    static constexpr const char* page_left_blank = "the page stays blank";
    static constexpr const char* locale_begun = "http: started processing request method=POST path=/locale ";
    static constexpr const char* locale_answered = "http: finished processing request method=POST path=/locale ";
    static constexpr const char* network_ended = "shell.web: the web engine's network process ended;";
    std::string kept_;
    int saves_answered_ = 0;
};

// A growth of 0 moves nearly every page to a fresh web process.
class KillStormMoveRoad : public KillStormRoad {
protected:
    void SetUp() override
    {
        extra_env_.push_back({"MARROWFIN_WEB_PROCESS_GROWTH", "0"});
        KillStormRoad::SetUp();
    }
};

TEST_F(KillStormRoad, ALanguageChosenOnThePageOutlivesAKillAtAnyMoment)
{
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed=" + std::to_string(seed));
    std::mt19937 draw(seed);
    // After the page in the new language showed: at once, within a frame or two, or later.
    std::uniform_int_distribution<int> after_ms(0, 400);

    const char* const languages[] = {"de", "en", "de", "en"};
    auto first = start_launcher();
    ASSERT_TRUE(first.has_value()) << first.error().message;
    std::optional<Session> session;
    session.emplace(std::move(*first));
    ASSERT_TRUE(wait_for_path(*session, "/login").has_value()) << diagnostics();
    int round = 0;
    for (const char* language : languages) {
        ++round;
        int wait_ms = after_ms(draw);
        SCOPED_TRACE("round " + std::to_string(round) + " language=" + language + " kill after " +
                     std::to_string(wait_ms) + " ms");
        press(*session, std::string("form[action$='/locale'] button[value='") + language + "']");
        ASSERT_TRUE(wait_for_text(*session, "return document.documentElement.lang;", language)) << diagnostics();
        std::this_thread::sleep_for(std::chrono::milliseconds(wait_ms));
        ASSERT_NO_FATAL_FAILURE(kill_launcher(*session));

        auto again = start_launcher();
        ASSERT_TRUE(again.has_value()) << again.error().message;
        ASSERT_TRUE(wait_for_path(*again, "/login").has_value()) << diagnostics();
        ASSERT_TRUE(again->wait_for_element("form[action$='/locale']", 30s).has_value()) << diagnostics();
        EXPECT_EQ(page_language(*again), language) << diagnostics();
        session.reset();
        session.emplace(std::move(*again));
    }
    if (HasFailure())
        shot(*session, "last");
}

TEST_F(KillStormRoad, TheWindowComesBackWhenTheEnginesProcessesDieTogetherDuringALoad)
{
    engine_storm(Moment::page_load, 4);
}

TEST_F(KillStormRoad, AChangeThePageWasAnsweredForOutlivesTheEnginesProcessesDyingTogetherDuringItsSave)
{
    engine_storm(Moment::save, 4);
}

TEST_F(KillStormRoad, TheWindowComesBackWhenTheEnginesProcessesDieAgainDuringItsCrashReload)
{
    engine_storm(Moment::crash_reload, 4);
}

TEST_F(KillStormMoveRoad, TheWindowComesBackWhenTheEnginesProcessesDieTogetherDuringAMove)
{
    engine_storm(Moment::move, 4);
}

} // namespace
