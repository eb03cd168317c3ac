// The player's road to playing on the local server, end to end with the web API stand-in, a fake CS2 install, a
// published add-ons release and the stand-in dedicated server: the set-up's server choice, the preparation's
// steps, the dashboard with the server pill going from starting to ready, Play on a set with the launch question,
// the token and play commands in the stand-in's log and the game client joining through Steam's link; then the
// launcher killed while its server runs and started again, which ends the orphaned server and starts its own;
// the game card's stop, and the close of the launcher. And the same road from scripts/run, as a newcomer takes it.
#include "desktop/tests/gui/orca.h"
#include "desktop/tests/gui/polling.h"
#include "desktop/tests/gui/road_launcher.h"
#include "desktop/tests/gui/screen_reader.h"

#include "cs2-server-link/paths.h"
#include "cs2-server-link/state.h"

#include "tools/fake_cs2/feed.h"
#include "tools/fake_cs2/install.h"

#include "test-support/loopback_server.h"

#include "base/file.h"
#include "platform/process.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <csignal>
#include <fstream>
#include <mutex>
#include <sys/resource.h>
#include <thread>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

namespace fs = std::filesystem;
namespace state = server_link::state;
using namespace std::chrono_literals;
using desktop::testing::DrivenLauncher;
using desktop::testing::RoadLauncher;
using desktop::testing::Session;

// The game's stand-ins of one test: the Steam runtime the dedicated server needs, the game client that the browser
// stand-in starts for Steam's connect links, and the stand-in's command log and control file.
class GameStandInRoad : public RoadLauncher {
protected:
    GameStandInRoad() : RoadLauncher("local-server-") {}

    // Sets up the stand-ins and hands their environment to the launchers; a test's SetUp adds its own, then calls
    // DrivenLauncher::SetUp. Without `steam_client`, Steam's client library is left to whoever gives the Steam.
    void set_up_game(bool steam_client = true)
    {
        auto root = home_.root();
        if (steam_client) {
            fs::create_directories(root / "home" / ".steam" / "sdk64");
            std::ofstream(root / "home" / ".steam" / "sdk64" / "steamclient.so") << "so";
        }
        // The game client is the stand-in started through a link named like the game, which the game watch knows.
        fs::create_directories(root / "game");
        fs::create_symlink(FAKE_CS2_PROGRAM, root / "game" / "cs2");
        game_ = root / "game" / "cs2";
        commands_ = root / "fake_cs2_commands.log";
        control_ = root / "fake_cs2_control.json";
        extra_env_.push_back({"FAKE_CS2_LOG", commands_.string()});
        extra_env_.push_back({"FAKE_CS2_CONTROL", control_.string()});
    }

    void TearDown() override
    {
        DrivenLauncher::TearDown();
        // A server or game client left by a failed test goes with the test's folder.
        for (const auto& pid : leftover_pids())
            ::kill(pid, SIGKILL);
    }

    // Waits until no stand-in dedicated server of this test runs; false after 30 s.
    bool wait_for_no_server() const
    {
        for (int tries = 0; tries < 300; ++tries) {
            bool running = false;
            for (pid_t pid : leftover_pids()) {
                auto command
                    = base::read_file("/proc/" + std::to_string(pid) + "/cmdline", test_file_limit).value_or("");
                if (command.find("-dedicated") != std::string::npos)
                    running = true;
            }
            if (!running)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    // The running processes of `program` that carry this test's command log in their environment.
    std::vector<pid_t> processes_of(const fs::path& program) const
    {
        std::vector<pid_t> pids;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator("/proc", ec)) {
            auto name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos)
                continue;
            auto exe = fs::read_symlink(entry.path() / "exe", ec);
            if (ec || exe != program)
                continue;
            auto environment = base::read_file(entry.path() / "environ", test_file_limit).value_or("");
            if (environment.find("FAKE_CS2_LOG=" + commands_.string()) != std::string::npos)
                pids.push_back(std::stoi(name));
        }
        return pids;
    }

    // This test's stand-ins of the game.
    std::vector<pid_t> leftover_pids() const { return processes_of(FAKE_CS2_PROGRAM); }

    std::optional<state::ServerState> server_state() const
    {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(home_.root(), ec); it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (it->path().filename() == "server-nightly.json")
                return state::load_state(it->path());
        }
        return std::nullopt;
    }

    std::string commands() const { return base::read_file(commands_, test_file_limit).value_or(""); }

    fs::path commands_;
    fs::path control_;
};

// The local server with a fake install in the player's Steam library and an add-ons release that the test publishes
// and serves itself, its downloads held on request.
class LocalServerRoad : public GameStandInRoad {
protected:
    void SetUp() override
    {
        set_up_game();
        auto root = home_.root();
        auto install = fake_cs2::make_steam_library(root / "home" / ".steam" / "steam", FAKE_CS2_PROGRAM);
        ASSERT_TRUE(install.has_value()) << install.error().to_string();
        install_ = *install;

        storage_ = root / "releases";
        fs::create_directories(storage_);
        auto key = fake_cs2::make_feed_key(root);
        ASSERT_TRUE(key.has_value()) << key.error();
        auto published = fake_cs2::publish_feed(storage_, *key, {});
        ASSERT_TRUE(published.has_value()) << published.error();
        releases_ = std::make_unique<test_support::LoopbackServer>([this](const test_support::RecordedRequest& request) {
            if (!request.target.ends_with("latest.json")) {
                // A held download keeps the preparation on its first step until the test has seen it there; the
                // limit only keeps a failed test from hanging, well inside the fetcher's own time-out.
                std::unique_lock lock(hold_mutex_);
                hold_changed_.wait_for(lock, 30s, [this] { return !hold_downloads_; });
            }
            auto file = storage_ / fs::path(request.target).relative_path();
            auto bytes = base::read_file(file, test_file_limit);
            if (request.target.find("..") != std::string::npos || !bytes)
                return test_support::http_answer(404);
            return test_support::http_answer(200, {}, *bytes);
        });
        extra_env_.push_back({"TOLVO_RELEASE_URL", releases_->base_url("/")});
        extra_env_.push_back({"TOLVO_PLUGIN_PUBLIC_KEY", key->public_text});
        DrivenLauncher::SetUp();
    }

    void TearDown() override
    {
        release_downloads();
        GameStandInRoad::TearDown();
        releases_.reset();
    }

    void release_downloads()
    {
        {
            std::lock_guard lock(hold_mutex_);
            hold_downloads_ = false;
        }
        hold_changed_.notify_all();
    }

    std::mutex hold_mutex_;
    std::condition_variable hold_changed_;
    bool hold_downloads_ = false;
    fs::path storage_;
    fs::path install_; // the fake CS2 install the set-up names
    std::unique_ptr<test_support::LoopbackServer> releases_;
};

TEST_F(LocalServerRoad, ChooseTheLocalServerPlayASetAndTakeTheServerBackAfterAKill)
{
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_TRUE(wait_for_path(*session, "/login").has_value());
    click(*session, "form[action$='/login/steam'] button");
    ASSERT_TRUE(browser_->wait_for_log("handed over status=0")) << browser_->log();

    // Step 1 finds the fake install; step 2 offers the local server.
    ASSERT_TRUE(wait_for_path(*session, "/setup/cs2").has_value());
    click(*session, "form[action$='/setup/cs2'] button[type=submit]");
    ASSERT_TRUE(wait_for_path(*session, "/setup/server").has_value());
    shot(*session, "1-server-choice");
    // The add-ons' download is held, and the plugin's answers are late, so that the preparation's first step and
    // the starting server are on screen until the test has seen them.
    {
        std::lock_guard lock(hold_mutex_);
        hold_downloads_ = true;
    }
    std::ofstream(control_) << R"({"answer_delay_ms": 60000})";
    click(*session, "form[data-choice=local] button");
    ASSERT_TRUE(wait_for_path(*session, "/setup/server/local").has_value());
    EXPECT_TRUE(session->wait_for_element("li[data-step-state=current]:first-child", 60s).has_value())
        << diagnostics();
    shot(*session, "2-preparing");
    release_downloads();

    // The preparation ends in the dashboard once the add-ons are installed; the server then starts by itself.
    ASSERT_TRUE(wait_for_path(*session, "/dashboard", 120s).has_value()) << diagnostics();
    EXPECT_TRUE(home_.wait_for_log("setup.addons: the addons are installed code=ok")) << diagnostics();
    ASSERT_TRUE(wait_for_pill(*session, "starting")) << diagnostics();
    shot(*session, "3-dashboard-starting");
    std::ofstream(control_) << "{}";
    ASSERT_TRUE(wait_for_pill(*session, "ready")) << diagnostics();
    EXPECT_TRUE(home_.wait_for_log("server.start: the server was started code=spawned"));
    EXPECT_TRUE(home_.wait_for_log("server.start: the server is ready code=ready"));
    shot(*session, "3-dashboard-ready");
    auto first = server_state();
    ASSERT_TRUE(first.has_value());

    // Play on a set: nobody is on the server, so the launcher asks whether to start the game.
    click(*session, "form[action$='/dashboard/play'] button");
    ASSERT_TRUE(session->wait_for_element("dialog[data-launch-ask]", 30s).has_value()) << diagnostics();
    shot(*session, "4-launch-question");
    click(*session, "dialog[data-launch-ask] button[type=submit]");
    EXPECT_TRUE(browser_->wait_for_log("steam steam://connect/127.0.0.1:" + std::to_string(first->port)))
        << browser_->log();
    EXPECT_TRUE(home_.wait_for_log("server.play: the request on the local server ended code=ok")) << diagnostics();
    EXPECT_TRUE(home_.wait_for_log("server.play: the player is on the server code=joined")) << diagnostics();
    auto log = commands();
    // The plugin reads its token from the file beside it; the console carries the target alone.
    EXPECT_EQ(log.find("tolvo_token"), std::string::npos) << log;
    EXPECT_NE(log.find("tolvo_play set"), std::string::npos) << log;
    // The open page follows the player onto the server: the pill says so, and the header no longer offers to
    // launch the game.
    EXPECT_TRUE(session->wait_for_element("[data-server-pill][data-presence=on_server]", 30s).has_value())
        << diagnostics();
    EXPECT_TRUE(session->wait_for_element("[data-play-button] button[disabled]", 30s).has_value()) << diagnostics();
    shot(*session, "5-playing");

    // The launcher is killed while its server runs: nothing brings it back, so its crash watcher ends the server
    // it left, and nothing runs on until the next start. Started again, it starts its own.
    ASSERT_EQ(::kill(static_cast<pid_t>(first->owner_pid), SIGKILL), 0);
    (void)session->end();
    ASSERT_TRUE(wait_for_launcher_exit());
    EXPECT_TRUE(home_.wait_for_log("server.stop: the launcher ended without its orderly end and does not come back; "
                                   "its server was stopped code=owner_gone pid=" +
                                   std::to_string(first->owner_pid)))
        << diagnostics();
    EXPECT_TRUE(wait_for_no_server()) << diagnostics();
    EXPECT_FALSE(server_state().has_value()) << "the state file names no server that is gone";
    auto again = start_launcher();
    ASSERT_TRUE(again.has_value()) << again.error().message;
    ASSERT_TRUE(wait_for_path(*again, "/dashboard", 90s).has_value());
    ASSERT_TRUE(wait_for_pill(*again, "ready")) << diagnostics();
    EXPECT_EQ(home_.count("server.stop: a server whose owner is gone was stopped"), 0u) << diagnostics();
    auto second = server_state();
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(second->owner_pid, first->owner_pid);
    shot(*again, "6-started-again");

    // "Stop the server" on the game card stops it.
    submit(*again, "[data-game-card] form[action$='/dashboard/game/server/stop'] button",
           "/dashboard/game/server/stop");
    ASSERT_TRUE(wait_for_pill(*again, "stopped")) << diagnostics();
    EXPECT_TRUE(home_.wait_for_log("server.stop: the server was stopped code=ok result=quit why=stop")) << diagnostics();
    EXPECT_FALSE(server_state().has_value());
    shot(*again, "7-stopped");

    // Started again from the card, the server is stopped by the launcher's close.
    submit(*again, "[data-game-card] form[action$='/dashboard/game/server/start'] button",
           "/dashboard/game/server/start");
    ASSERT_TRUE(wait_for_pill(*again, "ready")) << diagnostics();
    (void)again->end();
    ASSERT_TRUE(wait_for_launcher_exit());
    EXPECT_TRUE(home_.wait_for_log("server.stop: the server was stopped code=ok result=quit why=shutdown"))
        << diagnostics();
    EXPECT_TRUE(home_.wait_for_log("server.stop: the local server's shutdown ended code=ok")) << diagnostics();
    EXPECT_FALSE(server_state().has_value());
}

// A log-out, a kill from a shell and a closed terminal end the launcher as its close button does: the orderly end
// runs, its server is stopped, and nothing is left for the next start to find.
TEST_F(LocalServerRoad, ALogOutAKillOrAHangUpEndsTheLauncherInOrderAndStopsItsServer)
{
    auto first = start_launcher();
    ASSERT_TRUE(first.has_value()) << first.error().message;
    ASSERT_TRUE(wait_for_path(*first, "/login").has_value());
    click(*first, "form[action$='/login/steam'] button");
    ASSERT_TRUE(wait_for_path(*first, "/setup/cs2").has_value()) << diagnostics();
    click(*first, "form[action$='/setup/cs2'] button[type=submit]");
    ASSERT_TRUE(wait_for_path(*first, "/setup/server").has_value());
    click(*first, "form[data-choice=local] button");
    ASSERT_TRUE(wait_for_path(*first, "/dashboard", 120s).has_value()) << diagnostics();

    const struct {
        int signal;
        const char* name;
    } signals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    std::optional<desktop::testing::WebDriverResult<Session>> again;
    std::size_t ended = 0;
    for (const auto& sent : signals) {
        SCOPED_TRACE(sent.name);
        Session* session = &*first;
        if (ended > 0) {
            again.reset();
            again.emplace(start_launcher());
            ASSERT_TRUE(again->has_value()) << again->error().message;
            session = &**again;
            ASSERT_TRUE(wait_for_path(*session, "/dashboard", 90s).has_value()) << diagnostics();
        }
        ASSERT_TRUE(wait_for_pill(*session, "ready")) << diagnostics();
        auto running = server_state();
        ASSERT_TRUE(running.has_value());
        ASSERT_EQ(::kill(static_cast<pid_t>(running->owner_pid), sent.signal), 0);
        ++ended;
        EXPECT_TRUE(home_.wait_for_log(std::string("launcher.exit: the launcher was asked to end signal=") + sent.name))
            << diagnostics();
        EXPECT_TRUE(home_.wait_for_log("server.stop: the local server's shutdown ended code=ok", ended)) << diagnostics();
        (void)session->end();
        ASSERT_TRUE(wait_for_launcher_exit()) << diagnostics();
        EXPECT_TRUE(wait_for_no_server()) << diagnostics();
        EXPECT_FALSE(server_state().has_value()) << "the next start would find the server as one whose owner is gone";
    }
    EXPECT_EQ(home_.count("code=owner_gone"), 0u) << diagnostics();
}

// The crash watchers' process ids, in the order the launchers logged them.
std::vector<pid_t> watchers_in(const std::string& log)
{
    std::vector<pid_t> pids;
    const std::string mark = "launcher.start: the crash watcher runs pid=";
    for (auto at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1))
        pids.push_back(std::stoi(log.substr(at + mark.size())));
    return pids;
}

// A crash of the launcher while its server runs (a fatal error inside the web engine, say), after its crash watcher
// was killed from outside: the launcher noticed and is watched by a new one, comes back by itself, finds the server
// its crashed run left (its crashed process a zombie or gone), ends it and starts its own, as a start by the player
// does; the launcher that came back ends in order and stops its server.
TEST_F(LocalServerRoad, ACrashWhileTheServerRunsBringsTheLauncherBackAndItTakesTheServerOver)
{
    // The crash writes no core file into the test's working folder.
    const rlimit no_core{0, 0};
    ASSERT_EQ(::setrlimit(RLIMIT_CORE, &no_core), 0);
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_NO_FATAL_FAILURE(sign_in_choosing_the_local_server(*session));
    ASSERT_TRUE(wait_for_pill(*session, "ready")) << diagnostics();
    auto first = server_state();
    ASSERT_TRUE(first.has_value());

    const std::vector<pid_t> watchers = watchers_in(home_.log());
    ASSERT_EQ(watchers.size(), 1u) << diagnostics();
    ASSERT_EQ(::kill(watchers.front(), SIGKILL), 0);
    ASSERT_TRUE(home_.wait_for_log("launcher.crash: the launcher's crash watcher ended unexpectedly; a new one "
                                   "watches pid=" +
                                   std::to_string(watchers.front())))
        << diagnostics();

    // The crashed launcher stays a zombie while the service that started it has not reaped it: the launcher that
    // comes back must not take its server for another program's.
    ASSERT_EQ(::kill(static_cast<pid_t>(first->owner_pid), SIGABRT), 0);
    ASSERT_TRUE(home_.wait_for_log("launcher.crash: the launcher stopped unexpectedly and is started again "
                                   "signal=SIGABRT restart=1 limit=3\n"))
        << diagnostics();
    EXPECT_TRUE(home_.wait_for_log("server.stop: a server whose owner is gone was stopped code=owner_gone"))
        << diagnostics();
    EXPECT_EQ(home_.count("code=used"), 0u) << "the server of the crashed run is no other program's" << diagnostics();
    (void)session->end();
    ASSERT_TRUE(wait_for_launcher_exit()) << diagnostics();
    ASSERT_TRUE(home_.wait_for_log("server.start: the server is ready code=ready", 2, 120s)) << diagnostics();
    auto second = server_state();
    ASSERT_TRUE(second.has_value());
    const pid_t again = home_.instance_holder();
    EXPECT_NE(second->owner_pid, first->owner_pid);
    EXPECT_EQ(second->owner_pid, static_cast<std::uint32_t>(again)) << "the launcher that came back owns the server";

    ASSERT_GT(again, 0);
    ASSERT_EQ(::kill(again, SIGTERM), 0);
    EXPECT_TRUE(home_.wait_for_log("server.stop: the local server's shutdown ended code=ok")) << diagnostics();
    EXPECT_TRUE(desktop::testing::poll_until([again] { return desktop::testing::process_gone(again); }, 60s))
        << diagnostics();
    EXPECT_TRUE(wait_for_no_server()) << diagnostics();
    EXPECT_FALSE(server_state().has_value());
    EXPECT_EQ(home_.count("launcher.crash: the launcher stopped"), 1u) << "an end asked for brings nothing back"
                                                                         << diagnostics();
}

// A launcher started again as often as the limit allows, which crashes once more while its server runs: nothing
// comes back, and the server ends with the launcher's run instead of running on for whichever start comes next.
// The next start by the player finds nothing left behind and plays on a server of its own.
class LocalServerRoadAtTheRestartLimit : public LocalServerRoad {
protected:
    void SetUp() override
    {
        const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        extra_env_.push_back({"QUARRO_LAUNCHER_RESTARTS", "3," + std::to_string(now - 60)});
        LocalServerRoad::SetUp();
    }
};

TEST_F(LocalServerRoadAtTheRestartLimit, ACrashThatBringsNothingBackEndsTheServerAndTheNextStartPlaysOnItsOwn)
{
    const rlimit no_core{0, 0};
    ASSERT_EQ(::setrlimit(RLIMIT_CORE, &no_core), 0);
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_NO_FATAL_FAILURE(sign_in_choosing_the_local_server(*session));
    ASSERT_TRUE(wait_for_pill(*session, "ready")) << diagnostics();
    auto first = server_state();
    ASSERT_TRUE(first.has_value());

    ASSERT_EQ(::kill(static_cast<pid_t>(first->owner_pid), SIGABRT), 0);
    ASSERT_TRUE(home_.wait_for_log("launcher.crash: the launcher stopped unexpectedly and is not started again: it "
                                   "was started again 3 times within 10 minutes signal=SIGABRT\n"))
        << diagnostics();
    EXPECT_TRUE(home_.wait_for_log("server.stop: the launcher ended without its orderly end and does not come back; "
                                   "its server was stopped code=owner_gone pid=" +
                                   std::to_string(first->owner_pid)))
        << diagnostics();
    EXPECT_TRUE(wait_for_no_server()) << diagnostics();
    EXPECT_FALSE(server_state().has_value()) << diagnostics();
    (void)session->end();
    ASSERT_TRUE(wait_for_launcher_exit()) << diagnostics();

    // The player starts it again: the dashboard, and a server of its own, with nothing of the crashed run to clear.
    auto again = start_launcher();
    ASSERT_TRUE(again.has_value()) << again.error().message;
    ASSERT_TRUE(wait_for_path(*again, "/dashboard", 90s).has_value()) << diagnostics();
    ASSERT_TRUE(wait_for_pill(*again, "ready")) << diagnostics();
    auto second = server_state();
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(second->owner_pid, first->owner_pid);
    EXPECT_EQ(home_.count("server.stop: a server whose owner is gone was stopped"), 0u) << diagnostics();
    shot(*again, "restart-limit-next-start");
    ASSERT_TRUE(again->end().has_value());
    ASSERT_TRUE(wait_for_launcher_exit());
    EXPECT_TRUE(wait_for_no_server()) << diagnostics();
}

// CS2 removed while the server runs from it (uninstalled, its drive unplugged): the dashboard no longer says ready;
// the server is stopped, and the set-up asks for CS2's folder again.
TEST_F(LocalServerRoad, ACs2FolderRemovedWhileTheServerRunsStopsItAndTheSetUpAsksAgain)
{
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_NO_FATAL_FAILURE(sign_in_choosing_the_local_server(*session));
    ASSERT_TRUE(wait_for_pill(*session, "ready")) << diagnostics();

    fs::remove_all(install_);
    EXPECT_TRUE(home_.wait_for_log("server.stop: the CS2 folder the server runs from is gone saved=true "
                                   "code=cs2_missing"))
        << diagnostics();
    EXPECT_TRUE(wait_for_no_server()) << diagnostics();
    for (int i = 0; i < 300 && server_state().has_value(); ++i)
        std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(server_state().has_value()) << "no state file names a server that is gone\n" << diagnostics();
    // The dashboard is not offered on a server that is gone: the set-up asks for CS2's folder again.
    open(*session, "/dashboard");
    EXPECT_TRUE(wait_for_path(*session, "/setup/cs2").has_value()) << diagnostics();
    shot(*session, "cs2-gone");

    ASSERT_TRUE(session->end().has_value());
    EXPECT_TRUE(wait_for_launcher_exit());
}

TEST_F(LocalServerRoad, AServerThatEndsAtStartAndOneThatRefusesItsPasswordShowTheirFailures)
{
    // The stand-in ends at once with an error: the game card shows the failure with the server's last lines.
    std::ofstream(control_) << R"({"exit_at_start": 3})";
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_NO_FATAL_FAILURE(sign_in_choosing_the_local_server(*session));
    ASSERT_TRUE(wait_for_pill(*session, "failed")) << diagnostics();
    EXPECT_TRUE(home_.wait_for_log("server.start: the server ended while starting code=exited"));
    auto card = session->find("[data-game-card] pre");
    ASSERT_TRUE(card.has_value()) << "the card shows the server's last lines";
    auto lines = session->text(*card);
    ASSERT_TRUE(lines.has_value());
    EXPECT_NE(lines->find("-dedicated"), std::string::npos) << *lines;
    auto status = session->find("[data-game-card] [role=status]");
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(session->text(*status).value_or("?"), "The server ended while starting. The last lines of its log:");
    shot(*session, "8-exited");

    // "Try again" starts it once more; this time it comes up.
    std::ofstream(control_) << "{}";
    submit(*session, "[data-game-card] form[action$='/dashboard/game/server/start'] button",
           "/dashboard/game/server/start");
    ASSERT_TRUE(wait_for_pill(*session, "ready")) << diagnostics();

    // Another program changed the server's RCON password: the launcher ends its server and says so.
    std::ofstream(control_) << R"({"rcon_password": "changed-by-someone"})";
    (void)session->end();
    ASSERT_TRUE(wait_for_launcher_exit());
    // The next server takes the same port: the one just stopped must be gone first, or the new one cannot start.
    ASSERT_TRUE(wait_for_no_server()) << diagnostics();
    auto again = start_launcher();
    ASSERT_TRUE(again.has_value()) << again.error().message;
    ASSERT_TRUE(wait_for_path(*again, "/dashboard", 90s).has_value());
    ASSERT_TRUE(wait_for_pill(*again, "failed")) << diagnostics();
    EXPECT_TRUE(home_.wait_for_log(
        "server.start: RCON refused the server's own password; it is ended and not asked again code=password_overridden"))
        << diagnostics();
    shot(*again, "9-password-overridden");
    (void)again->end();
    ASSERT_TRUE(wait_for_launcher_exit());
    EXPECT_TRUE(leftover_pids().empty()) << "the refused server was ended";
}

// The local server's road as a screen reader meets it: the game card's Stop and Start bring the focus back to the
// card on the page that follows, each state the server goes through on the way is spoken, and the polls that bring
// the states keep the focus where it is.
class LocalServerRoadHeard : public LocalServerRoad {
protected:
    void SetUp() override
    {
        reader_ = desktop::testing::join_the_screen_reader(extra_env_);
        ASSERT_NE(reader_, nullptr);
        LocalServerRoad::SetUp();
    }

    // What the card's control `css` does, as the keyboard does it (the control focused, then pressed), and what a
    // screen reader hears of it: the focus back on a named control of the card on the page that follows, and every
    // state the server shows from then until it is `until`, spoken as the pill says it.
    void press_and_hear(Session& session, const test_support::atspi::Object& window, const std::string& css,
                        std::string_view path, const std::string& until, std::vector<std::string>* states = nullptr)
    {
        base::json::Array args;
        args.push_back(base::json::Value(css));
        ASSERT_TRUE(session.execute("document.querySelector(arguments[0]).focus(); return true;", std::move(args)).has_value());
        reader_->clear_events();
        submit(session, css, path);
        ASSERT_TRUE(wait_for_path(session, "/dashboard/game").has_value());
        (void)reader_->tree(window);
        std::vector<std::string> shown;
        auto seen = [&] {
            std::string title = script_text(session, "return document.querySelector('[data-server-pill]')?.title ?? '';");
            if (!title.empty() && (shown.empty() || shown.back() != title))
                shown.push_back(title);
            return script_text(session, "return document.querySelector('[data-server-pill]')?.dataset.state ?? '';");
        };
        ASSERT_TRUE(reader_->pump_until([&] { return seen() == until; }, 120s))
            << "the server never became " << until << diagnostics();
        ASSERT_NO_FATAL_FAILURE(expect_status_line_read(session, window));
        auto in_card = script_text(session, "return String(!!document.activeElement?.closest('[data-game-card]'));");
        EXPECT_EQ(in_card, "true") << "after " << path << " the focus is on "
                                   << script_text(session, "return document.activeElement?.outerHTML.slice(0, 120);");
        auto focused = reader_->focused(window);
        EXPECT_TRUE(focused && !focused->name.empty())
            << "after " << path << " the screen reader finds the focus on "
            << (focused ? focused->role + " \"" + focused->name + "\"" : "nothing");
        for (const std::string& state : shown)
            EXPECT_TRUE(reader_->wait_for([&](const test_support::atspi::Event& event) {
                return event.announcement() == state;
            }, 15s)) << "\"" << state << "\" was shown after " << path << " and not spoken; heard:\n"
                     << reader_->event_log();
        if (states != nullptr)
            *states = std::move(shown);
    }

    // What Orca said from its `from`th utterance on: each of `lines` once, in a notification of the window; the
    // test fails for a line unsaid or said again. A line is said within 15 s; a second saying would follow within
    // the page's polls, which the wait for the next step covers.
    void expect_said_once(const desktop::testing::Orca& orca, std::size_t from, const std::vector<std::string>& lines,
                          std::string_view after)
    {
        for (const std::string& line : lines)
            EXPECT_TRUE(orca.wait_for([&](const std::string& words) { return words.find(line) != std::string::npos; },
                                      from, 15s))
                << "Orca did not say \"" << line << "\" after " << after << "; it said:\n" << orca.log();
        // Two polls of the server's status, in which a line said again would come.
        std::this_thread::sleep_for(4s);
        const auto said = orca.spoken();
        const std::vector<std::string> since(said.begin() + static_cast<std::ptrdiff_t>(std::min(from, said.size())),
                                             said.end());
        for (const std::string& line : lines)
            EXPECT_LE(desktop::testing::times_said(since, line), 1u)
                << "Orca said \"" << line << "\" more than once after " << after << "; it said:\n" << orca.log();
    }

    // A launcher signed in with the local server ready, on the game page, and its window as the reader meets it.
    void open_the_game_page_heard(std::optional<Session>& session, std::optional<test_support::atspi::Object>& window)
    {
        auto started = start_launcher();
        ASSERT_TRUE(started.has_value()) << started.error().message;
        session.emplace(std::move(*started));
        ASSERT_NO_FATAL_FAILURE(sign_in_choosing_the_local_server(*session));
        ASSERT_TRUE(wait_for_pill(*session, "ready")) << diagnostics();
        ASSERT_NO_FATAL_FAILURE(open(*session, "/dashboard/game"));
        ASSERT_TRUE(wait_for_path(*session, "/dashboard/game").has_value());
        window = desktop::testing::launcher_window(*reader_, *driver_);
        ASSERT_TRUE(window.has_value()) << "the launcher's window is not on the accessibility bus\n" << diagnostics();
    }

    // The game card's status line, as the page shows it now, is read in the tree as the text of a status.
    void expect_status_line_read(Session& session, const test_support::atspi::Object& window)
    {
        const std::string shown =
            script_text(session, "return document.querySelector('[data-game-card] p[role=status]')?.textContent"
                                 ".replace(/\\s+/g, ' ').trim() ?? '';");
        ASSERT_FALSE(shown.empty()) << "the game card shows no status line";
        // Inside the card: the page's spoken region says the same words as the server's state changes.
        const std::string card = script_text(session, "return document.getElementById('game-card-heading')"
                                                      "?.textContent.trim() ?? '';");
        ASSERT_FALSE(card.empty()) << "the game card has no heading";
        auto squeezed = [](const std::string& text) {
            std::string out;
            for (char c : text)
                if (c != ' ' && c != '\n' && c != '\t')
                    out += c;
            return out;
        };
        // The tree follows the page a moment after it changed.
        EXPECT_TRUE(reader_->pump_until(
            [&] {
                const test_support::atspi::Node tree = reader_->tree(window);
                const test_support::atspi::Node* section = tree.find([&](const test_support::atspi::Node& node) {
                    return node.role == "landmark" && node.name == card;
                });
                const test_support::atspi::Node* status =
                    section ? section->find([&](const test_support::atspi::Node& node) {
                        return node.role == "status bar" &&
                               squeezed(node.spoken()).find(squeezed(shown)) != std::string::npos;
                    })
                            : nullptr;
                return status != nullptr;
            },
            15s))
            << "the status line \"" << shown << "\" is not read in the card \"" << card << "\"; the tree holds:\n"
            << reader_->tree(window).outline();
    }

    test_support::atspi::AccessibilityReader* reader_ = nullptr;
};

TEST_F(LocalServerRoadHeard, StopAndStartOnTheCardAreHeardAndKeepTheFocusOnIt)
{
    std::optional<Session> session;
    std::optional<test_support::atspi::Object> window;
    ASSERT_NO_FATAL_FAILURE(open_the_game_page_heard(session, window));
    ASSERT_NO_FATAL_FAILURE(expect_status_line_read(*session, *window));

    ASSERT_NO_FATAL_FAILURE(press_and_hear(*session, *window,
                                           "[data-game-card] form[action$='/dashboard/game/server/stop'] button",
                                           "/dashboard/game/server/stop", "stopped"));
    ASSERT_NO_FATAL_FAILURE(press_and_hear(*session, *window,
                                           "[data-game-card] form[action$='/dashboard/game/server/start'] button",
                                           "/dashboard/game/server/start", "ready"));
    (void)session->end();
    ASSERT_TRUE(wait_for_launcher_exit());
}

// The same road with the screen reader a blind player here has: Orca speaks each state of a Stop and a Start once,
// and the game joining the server, which changes what the pill says while the server stays ready.
TEST_F(LocalServerRoadHeard, OrcaSaysEachStateOfAStopAndAStartAndTheGameJoiningOnce)
{
    auto orca = desktop::testing::Orca::start(home_.root() / "orca");
    ASSERT_TRUE(orca.has_value()) << orca.error();
    std::optional<Session> session;
    std::optional<test_support::atspi::Object> window;
    ASSERT_NO_FATAL_FAILURE(open_the_game_page_heard(session, window));

    std::vector<std::string> states;
    std::size_t from = orca->spoken().size();
    ASSERT_NO_FATAL_FAILURE(press_and_hear(*session, *window,
                                           "[data-game-card] form[action$='/dashboard/game/server/stop'] button",
                                           "/dashboard/game/server/stop", "stopped", &states));
    ASSERT_NO_FATAL_FAILURE(expect_said_once(*orca, from, states, "Stop"));
    from = orca->spoken().size();
    ASSERT_NO_FATAL_FAILURE(press_and_hear(*session, *window,
                                           "[data-game-card] form[action$='/dashboard/game/server/start'] button",
                                           "/dashboard/game/server/start", "ready", &states));
    ASSERT_NO_FATAL_FAILURE(expect_said_once(*orca, from, states, "Start"));
    // The card's control the focus came back to is said once, not again when a poll of the server's state draws the
    // card anew.
    const std::string control = script_text(*session, "const c = document.activeElement; return (c?.getAttribute("
                                                      "'aria-label') || c?.textContent || '').replace(/\\s+/g, ' ').trim();");
    ASSERT_FALSE(control.empty());
    ASSERT_NO_FATAL_FAILURE(expect_said_once(*orca, from, {control}, "Start"));

    // Play on the dashboard's set: the game stand-in joins, and the pill, the server still ready, says so.
    ASSERT_NO_FATAL_FAILURE(open(*session, "/dashboard"));
    ASSERT_TRUE(wait_for_path(*session, "/dashboard").has_value());
    from = orca->spoken().size();
    click(*session, "form[action$='/dashboard/play'] button");
    ASSERT_TRUE(session->wait_for_element("dialog[data-launch-ask]", 30s).has_value()) << diagnostics();
    click(*session, "dialog[data-launch-ask] button[type=submit]");
    ASSERT_TRUE(session->wait_for_element("[data-server-pill][data-presence=on_server]", 90s).has_value())
        << diagnostics();
    const std::string joined = script_text(*session, "return document.querySelector('[data-server-pill]').title;");
    ASSERT_FALSE(joined.empty());
    ASSERT_NO_FATAL_FAILURE(expect_said_once(*orca, from, {joined}, "the game joined"));

    (void)session->end();
    ASSERT_TRUE(wait_for_launcher_exit());
}

// The game server killed under the player (the system's memory killer, a crash of its own): the pill says that it
// ended; Play on a set starts it again, and the set is played on the server that came back, through the launch
// question the page asks, whose state line then says that the server is on its way rather than that it ended.
TEST_F(LocalServerRoad, PlayAfterTheServerWasKilledStartsItAgainAndPlaysOnIt)
{
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_NO_FATAL_FAILURE(sign_in_choosing_the_local_server(*session));
    ASSERT_TRUE(wait_for_pill(*session, "ready")) << diagnostics();
    // The start that comes with the sign-in finds the server the set-up started; only then is it killed, so that no
    // start but the player's Play takes its end in.
    ASSERT_TRUE(home_.wait_for_log("server.start: a server is already there code=running")) << diagnostics();
    auto first = server_state();
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(first->server_pid.has_value());
    ASSERT_EQ(::kill(static_cast<pid_t>(*first->server_pid), SIGKILL), 0);
    ASSERT_TRUE(wait_for_pill(*session, "failed")) << diagnostics();
    EXPECT_TRUE(home_.wait_for_log("server.stop: the server ended by itself code=ended how=signal SIGKILL"))
        << diagnostics();
    shot(*session, "10-killed");

    click(*session, "form[action$='/dashboard/play'] button");
    auto ask = session->wait_for_element("dialog[data-launch-ask]", 30s);
    ASSERT_TRUE(ask.has_value()) << diagnostics();
    auto state_line = session->find("dialog[data-launch-ask] [data-launch-ask-state]");
    ASSERT_TRUE(state_line.has_value()) << diagnostics();
    auto said = session->text(*state_line).value_or("?");
    EXPECT_TRUE(said == "The server is starting…" || said == "The server is ready") << said;
    shot(*session, "11-killed-launch-question");
    click(*session, "dialog[data-launch-ask] button[type=submit]");

    EXPECT_TRUE(home_.wait_for_log("server.start: the server is ready code=ready", 2, 120s)) << diagnostics();
    EXPECT_TRUE(home_.wait_for_log("server.play: the request on the local server ended code=ok")) << diagnostics();
    auto second = server_state();
    ASSERT_TRUE(second.has_value()) << diagnostics();
    EXPECT_NE(second->server_pid, first->server_pid);
    EXPECT_TRUE(browser_->wait_for_log("steam steam://connect/127.0.0.1:" + std::to_string(second->port)))
        << browser_->log();
    EXPECT_NE(commands().find("tolvo_play set"), std::string::npos) << commands();
    EXPECT_TRUE(session->wait_for_element("[data-server-pill][data-presence=on_server]", 60s).has_value())
        << diagnostics();
    shot(*session, "12-played-again");

    (void)session->end();
    ASSERT_TRUE(wait_for_launcher_exit());
}

// The road of a newcomer who runs scripts/run, as the README says: the WebDriver service starts the script itself
// as the window's program, and the script starts the launcher in its place after serving its stand-ins. It is told
// to take the programs this build made instead of building, and to keep its files in the test's folder. The Steam
// the launcher finds, with the client library the local server needs, is the stand-in the script makes in a home of
// its own: nothing of Steam is in the test's home. The add-ons release is the one the script serves, and an arena is
// played on the local server that release prepares.
class RunScriptRoad : public GameStandInRoad {
protected:
    void SetUp() override
    {
        set_up_game(false);
        auto root = home_.root();
        run_state_ = root / "run-state";
        // Nothing of the test's own web API, release feed or editor feed: what the launcher gets comes from the
        // script.
        extra_env_.insert(extra_env_.end(), {{"RUN_PROGRAMS", TEST_BUILD_FOLDER},
                                             {"RUN_STATE", run_state_.string()},
                                             {"RUN_API_PORT", "0"},
                                             // The editor of a sanitizer build is hundreds of MB to pack, and
                                             // this road does not open it.
                                             {"RUN_EDITOR_FEED", "0"},
                                             {"QUARRO_API_URL", std::nullopt},
                                             {"TOLVO_RELEASE_URL", std::nullopt},
                                             {"TOLVO_PLUGIN_PUBLIC_KEY", std::nullopt},
                                             {"QUARRO_EDITOR_URL", std::nullopt},
                                             {"QUARRO_UPDATE_PUBLIC_KEY", std::nullopt}});
        DrivenLauncher::SetUp();
    }

    void TearDown() override
    {
        GameStandInRoad::TearDown();
        // The script's web API stand-in, should a failed test leave it.
        for (pid_t pid : processes_of(DEVAPI_PROGRAM))
            ::kill(pid, SIGKILL);
    }

    // The rest of the line of the script's output that starts with `start`, up to `end`; empty when there is none.
    std::string printed(std::string_view start, std::string_view end = "") const
    {
        std::string output = driver_->output();
        auto at = output.find(start);
        if (at == std::string::npos)
            return {};
        at += start.size();
        auto stop = output.find('\n', at);
        std::string line = output.substr(at, stop == std::string::npos ? std::string::npos : stop - at);
        if (!end.empty()) {
            auto cut = line.rfind(end);
            if (cut == std::string::npos)
                return {};
            line.resize(cut);
        }
        return line;
    }

    // The launcher's environment entry `name`, read from the process the service started.
    static std::optional<std::string> env_of(pid_t pid, const std::string& name)
    {
        auto environment = base::read_file("/proc/" + std::to_string(pid) + "/environ", test_file_limit).value_or("");
        std::size_t start = 0;
        while (start < environment.size()) {
            auto stop = environment.find('\0', start);
            if (stop == std::string::npos)
                stop = environment.size();
            std::string_view entry(environment.data() + start, stop - start);
            if (entry.starts_with(name + "="))
                return std::string(entry.substr(name.size() + 1));
            start = stop + 1;
        }
        return std::nullopt;
    }

    fs::path run_state_;
};

TEST_F(RunScriptRoad, TheRunScriptStartsTheLauncherAndAnArenaIsPlayedOnTheLocalServerItPrepares)
{
    auto session = driver_->new_session(RUN_SCRIPT, {"--automation"});
    ASSERT_TRUE(session.has_value()) << session.error().message << diagnostics();

    // The script became the launcher of this build, and handed it what it printed.
    auto started = driver_->started_processes();
    ASSERT_EQ(started.size(), 1u) << diagnostics();
    pid_t launcher = started.front();
    std::error_code ec;
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(launcher) + "/exe", ec), fs::path(LAUNCHER_PROGRAM));
    auto install = printed("run: a stand-in CS2 install is at ", " (pick it as the CS2 folder)");
    ASSERT_FALSE(install.empty()) << diagnostics();
    EXPECT_TRUE(fs::path(install).lexically_relative(run_state_ / "fake-steam").string().starts_with("steamapps"))
        << install;
    auto feed = printed("run: the stand-in add-ons release is served at ");
    ASSERT_TRUE(feed.starts_with("http://127.0.0.1:")) << diagnostics();
    EXPECT_EQ(env_of(launcher, "TOLVO_RELEASE_URL"), feed);
    auto api = printed("run: the web API stand-in serves ");
    ASSERT_TRUE(api.starts_with("http://127.0.0.1:")) << diagnostics();
    EXPECT_EQ(env_of(launcher, "QUARRO_API_URL"), api);
    auto steam_home = printed("run: the launcher looks for Steam in ");
    EXPECT_EQ(steam_home, (run_state_ / "steam-home").string()) << diagnostics();
    EXPECT_EQ(env_of(launcher, "QUARRO_STEAM_HOME"), steam_home);
    // On a computer whose only GPU is the software one, the editor the launcher starts may still draw.
    EXPECT_NE(driver_->output().find("run: the arena editor and the render helper may draw in software"),
              std::string::npos)
        << diagnostics();
    EXPECT_EQ(env_of(launcher, "MARROWFIN_GPU_SOFTWARE"), "1");

    ASSERT_TRUE(wait_for_path(*session, "/login").has_value()) << diagnostics();
    click(*session, "form[action$='/login/steam'] button");
    // Step 1 offers the install the script made.
    ASSERT_TRUE(wait_for_path(*session, "/setup/cs2").has_value()) << diagnostics();
    auto shown = session->wait_for_element("[data-folder]", 30s);
    ASSERT_TRUE(shown.has_value()) << diagnostics();
    auto folder = session->text(*shown);
    ASSERT_TRUE(folder.has_value());
    EXPECT_TRUE(fs::equivalent(*folder, install, ec)) << *folder << " is not " << install;
    click(*session, "form[action$='/setup/cs2'] button[type=submit]");
    ASSERT_TRUE(wait_for_path(*session, "/setup/server").has_value()) << diagnostics();
    click(*session, "form[data-choice=local] button");
    ASSERT_TRUE(wait_for_path(*session, "/dashboard", 120s).has_value()) << diagnostics();
    EXPECT_TRUE(home_.wait_for_log("setup.addons: the addons are installed code=ok")) << diagnostics();
    ASSERT_TRUE(wait_for_pill(*session, "ready")) << diagnostics();
    auto state = server_state();
    ASSERT_TRUE(state.has_value());

    open(*session, "/dashboard/arenas");
    ASSERT_TRUE(session->wait_for_element("form[action$='/dashboard/play'] input[name=arena]", 30s).has_value())
        << diagnostics();
    click(*session, "form[action$='/dashboard/play'] button");
    ASSERT_TRUE(session->wait_for_element("dialog[data-launch-ask]", 30s).has_value()) << diagnostics();
    click(*session, "dialog[data-launch-ask] button[type=submit]");
    EXPECT_TRUE(browser_->wait_for_log("steam steam://connect/127.0.0.1:" + std::to_string(state->port)))
        << browser_->log();
    EXPECT_TRUE(home_.wait_for_log("server.play: the request on the local server ended code=ok")) << diagnostics();
    EXPECT_NE(commands().find("tolvo_play arena"), std::string::npos) << commands();
    shot(*session, "run-script-arena-played");

    // The script's stand-ins end with the launcher.
    (void)session->end();
    ASSERT_TRUE(wait_for_launcher_exit());
    auto feed_running = [&] {
        for (pid_t pid : leftover_pids()) {
            auto command = base::read_file("/proc/" + std::to_string(pid) + "/cmdline", test_file_limit).value_or("");
            if (command.find("serve-feed") != std::string::npos)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(desktop::testing::poll_until([&] { return !feed_running() && processes_of(DEVAPI_PROGRAM).empty(); },
                                             10s))
        << "the script's stand-ins outlive the launcher";

    // A second run of the script, as the player starts it the next day: the web API stand-in took up the sessions it
    // handed out, so the saved sign-in still holds; the player lands on the dashboard and the local server starts.
    const std::size_t signed_out_before = home_.count("code=signed_out");
    const std::size_t starts_before = home_.count("launcher.start: launcher starting");
    auto second = driver_->new_session(RUN_SCRIPT, {"--automation"});
    ASSERT_TRUE(second.has_value()) << second.error().message << diagnostics();
    ASSERT_TRUE(wait_for_path(*second, "/dashboard", 90s).has_value()) << diagnostics();
    ASSERT_TRUE(wait_for_pill(*second, "ready")) << diagnostics();
    EXPECT_EQ(home_.count("launcher.start: launcher starting"), starts_before + 1);
    EXPECT_EQ(home_.count("code=signed_out"), signed_out_before) << diagnostics();
    shot(*second, "run-script-second-run-signed-in");
    (void)second->end();
    ASSERT_TRUE(wait_for_launcher_exit());
}

// A crash of the launcher that scripts/run started (a fatal error inside the web engine, say): its crash watcher
// starts it again in a process of its own, and the script's stand-ins serve it as they served the first: the window
// that comes back shows the service's pages, not the offline page, and its local server gets its token and is
// ready. The run ends with the launcher that came back, and the stand-ins with it.
TEST_F(RunScriptRoad, ALauncherTheRunScriptStartedComesBackAfterACrashToTheServicesPages)
{
    const rlimit no_core{0, 0};
    ASSERT_EQ(::setrlimit(RLIMIT_CORE, &no_core), 0);
    auto session = driver_->new_session(RUN_SCRIPT, {"--automation"});
    ASSERT_TRUE(session.has_value()) << session.error().message << diagnostics();
    ASSERT_NO_FATAL_FAILURE(sign_in_choosing_the_local_server(*session));
    ASSERT_TRUE(wait_for_pill(*session, "ready")) << diagnostics();
    auto first = server_state();
    ASSERT_TRUE(first.has_value());
    const auto devapi = processes_of(DEVAPI_PROGRAM);
    ASSERT_EQ(devapi.size(), 1u) << diagnostics();

    const std::string loaded = "shell.page: a page finished loading path=";
    const std::size_t tokens = home_.count("server.token: the server's token was renewed");
    ASSERT_EQ(::kill(static_cast<pid_t>(first->owner_pid), SIGABRT), 0);
    ASSERT_TRUE(home_.wait_for_log("launcher.crash: the launcher stopped unexpectedly and is started again "
                                   "signal=SIGABRT restart=1 limit=3\n"))
        << diagnostics();
    ASSERT_TRUE(home_.wait_for_log("launcher.start: the launcher was started again after it stopped unexpectedly\n"))
        << diagnostics();
    const std::size_t restart_at = home_.log().rfind("launcher.start: the launcher was started again");
    // The window that came back loads the dashboard with the service's answers; its local server is started again
    // with a token the service handed out, and stays up.
    EXPECT_TRUE(desktop::testing::poll_until(
        [&] { return home_.log().find(loaded + "/dashboard", restart_at) != std::string::npos; }, 90s))
        << diagnostics();
    EXPECT_TRUE(home_.wait_for_log("server.token: the server's token was renewed", tokens + 1, 120s)) << diagnostics();
    EXPECT_TRUE(home_.wait_for_log("server.start: the server is ready code=ready", 2, 120s)) << diagnostics();
    EXPECT_EQ(processes_of(DEVAPI_PROGRAM), devapi) << "the web API stand-in serves the launcher that came back";
    const std::string after = home_.log().substr(restart_at);
    EXPECT_EQ(after.find(loaded + "/offline"), std::string::npos) << diagnostics();
    EXPECT_EQ(after.find("code=api_unreachable"), std::string::npos) << diagnostics();
    EXPECT_EQ(after.find("server.stop: the server was stopped"), std::string::npos) << diagnostics();
    fs::create_directories(DESKTOP_ARTIFACTS);
    auto import = platform::Process::start(
        "/usr/bin/import",
        {.args = {"-window", "root", DESKTOP_ARTIFACTS "/run-script-crash-came-back.png"}});
    ASSERT_TRUE(import.has_value()) << import.error().to_string();
    EXPECT_TRUE(import->wait().value().success());
    (void)session->end();

    // The launcher that came back ends in order; the run ends with it, and the stand-ins too.
    const pid_t again = home_.instance_holder();
    ASSERT_GT(again, 0) << diagnostics();
    ASSERT_EQ(::kill(again, SIGTERM), 0);
    EXPECT_TRUE(desktop::testing::poll_until([again] { return desktop::testing::process_gone(again); }, 60s))
        << diagnostics();
    EXPECT_TRUE(wait_for_no_server()) << diagnostics();
    EXPECT_TRUE(desktop::testing::poll_until([&] { return processes_of(DEVAPI_PROGRAM).empty(); }, 20s))
        << "the script's stand-ins outlive the run";
}

// The newcomer of a fresh account on a machine without a desktop session: nothing but an empty home (no per-user
// folder named, no language chosen, the C.UTF-8 locale of a fresh container), no desktop named in the environment,
// no gio on PATH, so that the launcher opens links with the machine's own xdg-open in its generic mode. The browser
// and Steam are the stand-in's desktop entries, set as the machine's defaults; the browser hands the sign-in link to
// xdg-open, which starts the handler the launcher registered. From scripts/run alone: the sign-in, the set-up finding
// the script's Steam, an arena played on the local server, and a demo the game recorded, put in the install's
// replays folder, read into the match library.
class NewcomerRoad : public RunScriptRoad {
protected:
    void SetUp() override
    {
        if (!fs::exists(real_demo_))
            GTEST_SKIP() << "SKIPPED: the real demo " << real_demo_.string()
                         << " is absent (the shared folder beside the project holds it)";
        if (!fs::exists("/usr/bin/xdg-open"))
            GTEST_SKIP() << "SKIPPED: this machine has no xdg-open (scripts/setup installs xdg-utils)";
        browser_road_ = desktop::testing::BrowserRoad::desktop_entries;
        auto root = home_.root();
        // The machine's programs without gio: a link to each, in a folder that stands for /usr/bin on PATH.
        fs::path machine = root / "machine-bin";
        fs::create_directories(machine);
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator("/usr/bin", ec)) {
            if (entry.path().filename() != "gio")
                fs::create_symlink(entry.path(), machine / entry.path().filename(), ec);
        }
        extra_env_.insert(extra_env_.end(),
                          {{"PATH", (root / "browser" / "bin").string() + ":" + machine.string()},
                           {"LANG", "C.UTF-8"},
                           {"LANGUAGE", std::nullopt},
                           {"LC_ALL", std::nullopt},
                           {"LC_MESSAGES", std::nullopt},
                           {"LOCALAPPDATA", std::nullopt},
                           {"APPDATA", std::nullopt},
                           {"XDG_DATA_HOME", std::nullopt},
                           {"XDG_CONFIG_HOME", std::nullopt},
                           {"XDG_STATE_HOME", std::nullopt},
                           {"XDG_CACHE_HOME", std::nullopt},
                           {"XDG_CURRENT_DESKTOP", std::nullopt},
                           {"XDG_SESSION_DESKTOP", std::nullopt},
                           {"DESKTOP_SESSION", std::nullopt},
                           {"GNOME_DESKTOP_SESSION_ID", std::nullopt},
                           {"KDE_FULL_SESSION", std::nullopt},
                           {"KDE_SESSION_VERSION", std::nullopt},
                           {"BROWSER", std::nullopt},
                           {"QUARRO_STEAM_HOME", std::nullopt}});
        RunScriptRoad::SetUp();
    }

    const fs::path real_demo_ = fs::path(REAL_DEMOS_DIR) / "14065.dem";
};

TEST_F(NewcomerRoad, FromAnEmptyHomeTheRunScriptSignsInFindsSteamPlaysAnArenaAndReadsARecordedDemo)
{
    ASSERT_TRUE(fs::is_empty(home_.root() / "home"));
    auto session = driver_->new_session(RUN_SCRIPT, {"--automation"});
    ASSERT_TRUE(session.has_value()) << session.error().message << diagnostics();
    auto install = printed("run: a stand-in CS2 install is at ", " (pick it as the CS2 folder)");
    ASSERT_FALSE(install.empty()) << diagnostics();

    // No language asked for: the pages are in the base language.
    ASSERT_TRUE(wait_for_path(*session, "/login").has_value()) << diagnostics();
    EXPECT_EQ(script_text(*session, "return document.documentElement.lang;"), "pl");
    shot(*session, "newcomer-1-login");
    click(*session, "form[action$='/login/steam'] button");
    // The machine's xdg-open started the browser, and the browser's xdg-open the launcher's own handler.
    EXPECT_TRUE(browser_->wait_for_log("handed over status=0")) << browser_->log() << diagnostics();

    ASSERT_TRUE(wait_for_path(*session, "/setup/cs2").has_value()) << diagnostics();
    auto shown = session->wait_for_element("[data-folder]", 30s);
    ASSERT_TRUE(shown.has_value()) << diagnostics();
    auto folder = session->text(*shown);
    ASSERT_TRUE(folder.has_value());
    std::error_code ec;
    EXPECT_TRUE(fs::equivalent(*folder, install, ec)) << *folder << " is not " << install;
    shot(*session, "newcomer-2-steam-found");
    click(*session, "form[action$='/setup/cs2'] button[type=submit]");
    ASSERT_TRUE(wait_for_path(*session, "/setup/server").has_value()) << diagnostics();
    click(*session, "form[data-choice=local] button");
    ASSERT_TRUE(wait_for_path(*session, "/dashboard", 120s).has_value()) << diagnostics();
    ASSERT_TRUE(wait_for_pill(*session, "ready")) << diagnostics();
    auto state = server_state();
    ASSERT_TRUE(state.has_value());

    open(*session, "/dashboard/arenas");
    ASSERT_TRUE(session->wait_for_element("form[action$='/dashboard/play'] input[name=arena]", 30s).has_value())
        << diagnostics();
    click(*session, "form[action$='/dashboard/play'] button");
    ASSERT_TRUE(session->wait_for_element("dialog[data-launch-ask]", 30s).has_value()) << diagnostics();
    click(*session, "dialog[data-launch-ask] button[type=submit]");
    // Steam's link went through xdg-open to the Steam handler, which started the game client.
    EXPECT_TRUE(browser_->wait_for_log("steam steam://connect/127.0.0.1:" + std::to_string(state->port)))
        << browser_->log();
    EXPECT_TRUE(home_.wait_for_log("server.play: the request on the local server ended code=ok")) << diagnostics();
    EXPECT_NE(commands().find("tolvo_play arena"), std::string::npos) << commands();
    shot(*session, "newcomer-3-arena-played");

    // A match the game recorded lands in the picked install's replays folder, settled, as the game leaves it.
    fs::path replays = fs::path(install) / "game" / "csgo" / "replays";
    fs::create_directories(replays);
    auto demo = replays / "match730_003705155412345678901_1234567890_181.dem";
    fs::copy_file(real_demo_, demo);
    fs::last_write_time(demo, fs::file_time_type::clock::now() - 1h);
    open(*session, "/dashboard/matches");
    submit(*session, "form[action$='/dashboard/matches/scan'] button", "/dashboard/matches/scan");
    auto link = desktop::testing::wait_until("the replay link", 90s, [&]() -> desktop::testing::WebDriverResult<bool> {
        open(*session, "/dashboard/matches");
        return session->find("a.app-btn[href*='/dashboard/matches/']:not([href*='overlays'])").has_value();
    });
    ASSERT_TRUE(link.has_value()) << link.error().message << "\n"
                                   << script_text(*session, "return document.querySelector('main').innerText;")
                                   << diagnostics();
    EXPECT_NE(script_text(*session, "return document.querySelector('main').innerText;").find("Nuke"),
              std::string::npos);
    shot(*session, "newcomer-4-library");
    (void)session->end();
    ASSERT_TRUE(wait_for_launcher_exit());
}

} // namespace
