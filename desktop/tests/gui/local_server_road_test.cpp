// The player's road to playing on the local server, end to end with the web API stand-in, a fake CS2 install, a
// published add-ons release and the stand-in dedicated server: the set-up's server choice, the preparation's
// steps, the dashboard with the server pill going from starting to ready, Play on a set with the launch question,
// the token and play commands in the stand-in's log and the game client joining through Steam's link; then the
// launcher killed while its server runs and started again, which ends the orphaned server and starts its own;
// the game card's stop, and the close of the launcher.
#include "desktop/tests/gui/road_launcher.h"

#include "cs2-server-link/paths.h"
#include "cs2-server-link/state.h"

#include "tools/fake_cs2/feed.h"
#include "tools/fake_cs2/install.h"

#include "test-support/loopback_server.h"

#include "platform/process.h"

#include "base/file.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <csignal>
#include <fstream>
#include <mutex>
#include <poll.h>
#include <thread>

namespace {

namespace fs = std::filesystem;
namespace state = server_link::state;
using namespace std::chrono_literals;
using desktop::testing::DrivenLauncher;
using desktop::testing::RoadLauncher;
using desktop::testing::Session;

class LocalServerRoad : public RoadLauncher {
protected:
    LocalServerRoad() : RoadLauncher("local-server-") {}

    void SetUp() override
    {
        auto root = home_.root();
        fs::create_directories(root / "home" / ".steam" / "sdk64");
        std::ofstream(root / "home" / ".steam" / "sdk64" / "steamclient.so") << "so";
        auto install = fake_cs2::make_steam_library(root / "home" / ".steam" / "steam", FAKE_CS2_PROGRAM);
        ASSERT_TRUE(install.has_value()) << install.error().to_string();
        // The game client is the stand-in started through a link named like the game, which the game watch knows.
        fs::create_directories(root / "game");
        fs::create_symlink(FAKE_CS2_PROGRAM, root / "game" / "cs2");
        game_ = root / "game" / "cs2";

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
            auto bytes = base::read_file(file);
            if (request.target.find("..") != std::string::npos || !bytes)
                return test_support::http_answer(404);
            return test_support::http_answer(200, {}, *bytes);
        });
        commands_ = root / "fake_cs2_commands.log";
        control_ = root / "fake_cs2_control.json";
        extra_env_ = {{"TOLVO_RELEASE_URL", releases_->base_url("/")},
                      {"TOLVO_PLUGIN_PUBLIC_KEY", key->public_text},
                      {"FAKE_CS2_LOG", commands_.string()},
                      {"FAKE_CS2_CONTROL", control_.string()}};
        DrivenLauncher::SetUp();
    }

    void TearDown() override
    {
        release_downloads();
        DrivenLauncher::TearDown();
        // A server or game client left by a failed test goes with the test's folder.
        for (const auto& pid : leftover_pids())
            ::kill(pid, SIGKILL);
        releases_.reset();
    }

    // Waits until no stand-in dedicated server of this test runs; false after 30 s.
    bool wait_for_no_server() const
    {
        for (int tries = 0; tries < 300; ++tries) {
            bool running = false;
            for (pid_t pid : leftover_pids()) {
                auto command = base::read_file("/proc/" + std::to_string(pid) + "/cmdline").value_or("");
                if (command.find("-dedicated") != std::string::npos)
                    running = true;
            }
            if (!running)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    std::vector<pid_t> leftover_pids() const
    {
        std::vector<pid_t> pids;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator("/proc", ec)) {
            auto name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos)
                continue;
            // This test's stand-ins: the program, with this test's command log in their environment.
            auto exe = fs::read_symlink(entry.path() / "exe", ec);
            if (ec || exe != fs::path(FAKE_CS2_PROGRAM))
                continue;
            auto environment = base::read_file(entry.path() / "environ").value_or("");
            if (environment.find("FAKE_CS2_LOG=" + commands_.string()) != std::string::npos)
                pids.push_back(std::stoi(name));
        }
        return pids;
    }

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

    std::string commands() const { return base::read_file(commands_).value_or(""); }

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
    fs::path commands_;
    fs::path control_;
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
    EXPECT_NE(log.find("tolvo_token set"), std::string::npos) << log;
    EXPECT_NE(log.find("tolvo_play set"), std::string::npos) << log;
    shot(*session, "5-playing");

    // The launcher is killed while its server runs; started again, it finds the server its dead owner left,
    // ends it and starts its own.
    ASSERT_EQ(::kill(static_cast<pid_t>(first->owner_pid), SIGKILL), 0);
    (void)session->end();
    ASSERT_TRUE(wait_for_launcher_exit());
    auto orphan = server_state();
    ASSERT_TRUE(orphan.has_value()) << "the server outlives its launcher";
    auto again = start_launcher();
    ASSERT_TRUE(again.has_value()) << again.error().message;
    ASSERT_TRUE(wait_for_path(*again, "/dashboard", 90s).has_value());
    EXPECT_TRUE(home_.wait_for_log("server.stop: a server whose owner is gone was stopped code=owner_gone"))
        << diagnostics();
    ASSERT_TRUE(wait_for_pill(*again, "ready")) << diagnostics();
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

TEST_F(LocalServerRoad, AServerThatEndsAtStartAndOneThatRefusesItsPasswordShowTheirFailures)
{
    // The stand-in ends at once with an error: the game card shows the failure with the server's last lines.
    std::ofstream(control_) << R"({"exit_at_start": 3})";
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_TRUE(wait_for_path(*session, "/login").has_value());
    click(*session, "form[action$='/login/steam'] button");
    ASSERT_TRUE(wait_for_path(*session, "/setup/cs2").has_value()) << diagnostics();
    click(*session, "form[action$='/setup/cs2'] button[type=submit]");
    ASSERT_TRUE(wait_for_path(*session, "/setup/server").has_value());
    click(*session, "form[data-choice=local] button");
    ASSERT_TRUE(wait_for_path(*session, "/dashboard", 120s).has_value()) << diagnostics();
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

// The road of a newcomer who runs scripts/run: the add-ons release comes from "fake_cs2 serve-feed", started and
// read as scripts/run does (its "url" and "key" lines become TOLVO_RELEASE_URL and TOLVO_PLUGIN_PUBLIC_KEY), and an
// arena is played on the local server it prepares.
class RunScriptRoad : public LocalServerRoad {
protected:
    void SetUp() override
    {
        LocalServerRoad::SetUp();
        if (HasFatalFailure())
            return;
        auto folder = home_.root() / "fake-feed";
        fs::create_directories(folder);
        auto feed = platform::Process::start(FAKE_CS2_PROGRAM, {.args = {"serve-feed", folder.string()},
                                                                .stdout_mode = platform::Stdio::pipe});
        ASSERT_TRUE(feed.has_value()) << feed.error().to_string();
        feed_.emplace(std::move(*feed));
        std::string output;
        pollfd watch{feed_->stdout_pipe().get(), POLLIN, 0};
        char c = 0;
        while (output.find("\nkey ") == std::string::npos || output.back() != '\n') {
            if (::poll(&watch, 1, 20000) <= 0 || ::read(feed_->stdout_pipe().get(), &c, 1) != 1)
                break;
            output.push_back(c);
        }
        auto value = [&](std::string_view word) {
            auto at = output.find(std::string(word) + " ");
            if (at == std::string::npos)
                return std::string();
            at += word.size() + 1;
            return output.substr(at, output.find('\n', at) - at);
        };
        ASSERT_TRUE(value("url").starts_with("http://127.0.0.1:")) << output;
        auto key = base::read_file(value("key"));
        ASSERT_TRUE(key.has_value()) << output;
        for (auto& change : extra_env_) {
            if (change.name == "TOLVO_RELEASE_URL")
                change.value = value("url");
            if (change.name == "TOLVO_PLUGIN_PUBLIC_KEY")
                change.value = *key;
        }
    }
    void TearDown() override
    {
        if (feed_)
            (void)feed_->stop(std::chrono::seconds(2));
        LocalServerRoad::TearDown();
    }
    std::optional<platform::Process> feed_;
};

TEST_F(RunScriptRoad, TheRunScriptsReleaseFeedPreparesTheLocalServerAndAnArenaIsPlayedOnIt)
{
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_TRUE(wait_for_path(*session, "/login").has_value());
    click(*session, "form[action$='/login/steam'] button");
    ASSERT_TRUE(wait_for_path(*session, "/setup/cs2").has_value());
    click(*session, "form[action$='/setup/cs2'] button[type=submit]");
    ASSERT_TRUE(wait_for_path(*session, "/setup/server").has_value());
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
    (void)session->end();
    ASSERT_TRUE(wait_for_launcher_exit());
}

} // namespace
