// The local server worker's decisions, driven by a clock that moves only when the test moves it: which commands
// are carried out after a shutdown, what a Stop does with each kind of server, when a starting or a silent server
// times out, the wait for an update, the retry after CS2 updated, a state file written again, and the token kept
// current for the signed-in session. The worker record is built over stand-ins and no worker thread runs, so each
// test calls the command or the tick itself; the server is a made-up process in the home that RCON cannot reach.
#include "desktop/local/worker.h"
#include "desktop/server_port.h"
#include "desktop/tests/local/server_home_test.h"
#include "desktop/tests/local/worker_stand_ins.h"

#include "cs2-server-link/paths.h"
#include "cs2-server-link/state.h"
#include "cs2-local-server/play/game_layer.h"

#include "tools/fake_cs2/harness.h"

#include "base/base64.h"
#include "base/file.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

namespace fs = std::filesystem;
namespace feed = local_server::feed;
namespace local = desktop::local;
namespace state = server_link::state;
using desktop::testing::CapturedLog;
using desktop::testing::describe;
using namespace std::chrono_literals;

// The setup, whose reading the worker's tick can be made to wait on: a worker that does not answer.
class HeldSetup final : public ports::MemorySetup {
public:
    using ports::MemorySetup::MemorySetup;
    ports::ServerSetup current() override
    {
        std::unique_lock lock(mutex_);
        ++entries_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return !held_; });
        lock.unlock();
        return ports::MemorySetup::current();
    }
    void hold()
    {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void release()
    {
        {
            std::lock_guard lock(mutex_);
            held_ = false;
        }
        changed_.notify_all();
    }
    // Waits until the worker has begun reading the setup `count` times in all.
    void wait_entered(int count = 1)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return entries_ >= count; });
    }
    int entries()
    {
        std::lock_guard lock(mutex_);
        return entries_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    int entries_ = 0;
};

// A setup whose file was changed behind the launcher (by hand, or by another program): the held copy says one
// thing until it is read again.
class ChangedBehind final : public ports::MemorySetup {
public:
    ChangedBehind(ports::ServerSetup held, ports::ServerSetup on_disk)
        : ports::MemorySetup(std::move(held)), on_disk_(std::move(on_disk))
    {
    }
    void reload() override
    {
        auto on_disk = on_disk_;
        (void)update([&](ports::ServerSetup& setup) { setup = on_disk; });
    }

private:
    ports::ServerSetup on_disk_;
};

class WorkerDecisions : public desktop::testing::ServerHomeTest {
protected:
    void SetUp() override
    {
        make_server_home("local-decide-");
        if (HasFatalFailure())
            return;
        fs::create_directories(data_);
        // Nothing listens here, so every RCON connection to the made-up server fails at once.
        silent_port_ = fake_cs2::free_port();
    }
    void TearDown() override
    {
        worker_.reset();
        fs::remove_all(folder_);
    }

    local::Worker& worker(bool chooses_local = true)
    {
        ports::ServerSetup setup;
        setup.cs2_root = install_;
        if (chooses_local)
            setup.server = ports::LocalServer{};
        setup.done = true;
        setup.autostart = false;
        setup_ = std::make_shared<ports::MemorySetup>(setup);
        local::Ports p;
        p.setup = setup_;
        p.session = session_;
        p.cs2 = cs2_probe_ ? cs2_probe_ : cs2_;
        p.game = game_;
        p.clock = clock_;
        p.addons = addons_;
        p.processes = std::make_shared<desktop::testing::HomeProcesses>(home_, made_);
        p.launcher = launcher_;
        p.home_variable = folder_ / "user";
        auto pid = static_cast<std::uint32_t>(::getpid());
        local::Identity identity{pid, p.processes->start_time(pid)};
        auto shared = std::make_shared<local::LocalShared>(local::Locations{data_, state_file_, home_}, identity,
                                                           clock_, game_);
        local::Settings settings{.addons_channel = 1,
                                 .release_base = "http://127.0.0.1:9/",
                                 .key_text = std::nullopt,
                                 .data_folder = data_,
                                 .channel = 1};
        worker_.emplace(shared, settings, std::move(p));
        return *worker_;
    }

    // This launcher's own server in the home, as its state file names it.
    state::ServerState own_state()
    {
        auto found = state::ServerState::make(state::Owner::launcher, worker_->shared->identity.pid,
                                              state::Layout::home, "127.0.0.1", silent_port_, "Secret-Pass_1", home_,
                                              base::parse_rfc3339("2026-03-01T11:00:00Z").value());
        found.owner_started_at = worker_->shared->identity.started_at;
        return found;
    }

    // Takes this launcher's own server back into the slot, as after a restart: a starting one when the plugin has
    // not answered, else a running one (or one whose plugin waits for an update).
    void take_back(local::Worker& w, std::optional<bool> plugin_ready)
    {
        made_->running = true;
        auto found = own_state();
        fs::remove_all(state_file_);
        ASSERT_EQ(state::write_state_file(state_file_, found).kind, state::WriteKind::written);
        std::optional<server_link::plugin::PluginInfo> info;
        if (plugin_ready) {
            info.emplace();
            info->ready = *plugin_ready;
            info->version = "1.0.0";
        }
        local::adopt_server(w, found, info);
    }

    void tick_at(local::Worker& w, std::chrono::seconds since_origin)
    {
        clock_->set(desktop::testing::TestClock::origin + since_origin);
        local::run_tick(w);
    }

    std::string status() { return describe(worker_->shared->status()); }
    static std::string status(local::LocalShared& shared) { return describe(shared.status()); }
    std::string token_file_text()
    {
        return base::read_file(state::token_file_path(own_state()), test_file_limit).value_or("");
    }

    std::uint16_t silent_port_ = 0;
    std::shared_ptr<desktop::testing::TestClock> clock_ = std::make_shared<desktop::testing::TestClock>();
    std::shared_ptr<desktop::testing::ScriptedSession> session_ = std::make_shared<desktop::testing::ScriptedSession>();
    std::shared_ptr<desktop::testing::ScriptedCs2> cs2_ = std::make_shared<desktop::testing::ScriptedCs2>();
    // The probe the worker gets instead of the scripted one, when a test sets it.
    std::shared_ptr<local::Cs2FolderProbe> cs2_probe_;
    std::shared_ptr<desktop::testing::ScriptedGame> game_ = std::make_shared<desktop::testing::ScriptedGame>();
    std::shared_ptr<desktop::testing::ScriptedAddons> addons_ = std::make_shared<desktop::testing::ScriptedAddons>();
    std::shared_ptr<desktop::testing::RefusingLauncher> launcher_ =
        std::make_shared<desktop::testing::RefusingLauncher>();
    std::shared_ptr<desktop::testing::HomeProcesses::Made> made_ =
        std::make_shared<desktop::testing::HomeProcesses::Made>();
    std::shared_ptr<ports::MemorySetup> setup_;
    std::optional<local::Worker> worker_;
};

TEST_F(WorkerDecisions, ACommandGivenBeforeTheShutdownIsDroppedWithItsAnswer)
{
    using local::CommandKind;
    struct Case {
        const char* name;
        CommandKind kind;
        std::uint64_t stamp; // the generation is 1
        bool carried_out;
    };
    const Case cases[] = {
        {"a Start from before", CommandKind::Start, 0, false},
        {"a Stop from before", CommandKind::Stop, 0, false},
        {"a Start of now", CommandKind::Start, 1, true},
        {"a Stop of now", CommandKind::Stop, 1, true},
        {"a Shutdown from before", CommandKind::Shutdown, 0, true},
        {"a Shutdown of now", CommandKind::Shutdown, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CapturedLog log;
        // A setup without the local server: a Start that is carried out ends at once without an event.
        auto& w = worker(false);
        w.shared->generation = 1;
        auto channel = std::make_shared<local::CommandChannel>();
        local::OneShot<std::monostate> signal;
        local::OneShot<bool> shutdown;
        {
            local::CommandSender sender(channel);
            local::Command command;
            command.generation = c.stamp;
            command.kind = c.kind;
            if (c.kind == CommandKind::Shutdown)
                command.shutdown.emplace(shutdown.sender());
            else
                command.signal.emplace(signal.sender());
            ASSERT_TRUE(sender.send(std::move(command)));
        }
        // The command is queued and its sender gone: the loop takes it, then ends as the channel closed.
        local::run_worker(w, *channel);

        bool answered = c.kind == CommandKind::Shutdown ? shutdown.wait(0ms).has_value()
                                                        : signal.wait(0ms).has_value();
        EXPECT_EQ(answered, c.carried_out) << "a dropped command's answer channel is closed without an answer";
        EXPECT_EQ(log.has("info server.stop: a command given before the shutdown was dropped code=dropped"),
                  !c.carried_out)
            << log.text();
        if (c.kind == CommandKind::Shutdown) {
            EXPECT_EQ(shutdown.wait(0ms), std::optional<bool>(true)) << "no own server is left running";
        }
    }
}

TEST_F(WorkerDecisions, AStopActsByWhatTheSlotHolds)
{
    enum class Slot { none, other, own, own_unreadable_file };
    struct Case {
        const char* name;
        Slot slot;
        std::string after; // the status once the Stop is done
        std::vector<std::string> lines;
        bool state_file_left;
    };
    const Case cases[] = {
        {"nothing held", Slot::none, "Stopped", {}, false},
        {"another program's server",
         Slot::other,
         "Ready 27015",
         {"info server.stop: the server is another program's; it is not stopped code=not_ours why=stop"},
         true},
        {"its own server",
         Slot::own,
         "Stopped",
         {"info server.stop: the server was stopped code=ok result=ended why=stop"},
         false},
        {"its own server with a state file that cannot be read",
         Slot::own_unreadable_file,
         "Ready 27015",
         {"warning server.stop: the state file cannot be read; the server is kept and the stop is tried again "
          "code=state_file why=stop"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(state_file_);
        auto& w = worker();
        if (c.slot == Slot::other) {
            w.other.emplace();
            std::ofstream(state_file_) << "another program's";
        }
        if (c.slot == Slot::own || c.slot == Slot::own_unreadable_file) {
            take_back(w, true);
            ASSERT_TRUE(w.own.has_value());
        }
        if (c.slot == Slot::own_unreadable_file) {
            fs::remove(state_file_);
            fs::create_directory(state_file_);
        }
        w.shared->set_status(server::Ready{27015});
        CapturedLog log;
        local::OneShot<std::monostate> signal;
        local::Command command;
        command.generation = 0;
        command.kind = local::CommandKind::Stop;
        command.signal.emplace(signal.sender());

        local::carry_out(w, command);

        EXPECT_TRUE(signal.wait(0ms).has_value()) << "the Stop is acknowledged";
        EXPECT_EQ(status(), c.after);
        EXPECT_EQ(log.lines(), c.lines) << log.text();
        EXPECT_EQ(fs::exists(state_file_), c.state_file_left);
        switch (c.slot) {
        case Slot::none:
            EXPECT_FALSE(w.own || w.other);
            break;
        case Slot::other:
            EXPECT_TRUE(w.other.has_value()) << "another program's server stays in use";
            break;
        case Slot::own:
            EXPECT_FALSE(w.own.has_value());
            EXPECT_FALSE(made_->running) << "the server's process was ended";
            break;
        case Slot::own_unreadable_file:
            ASSERT_TRUE(w.own.has_value()) << "the server is kept";
            ASSERT_TRUE(w.own->pending_stop.has_value());
            EXPECT_EQ(w.own->pending_stop->reason, "stop") << "and the next tick tries the stop again";
            EXPECT_TRUE(made_->running);
            break;
        }
        worker_.reset();
        made_->running = false;
    }
}

TEST_F(WorkerDecisions, AServerThatDoesNotAnswerTimesOut)
{
    struct Case {
        const char* name;
        bool running;             // the plugin had answered ready before
        std::chrono::seconds limit; // after the take-back (starting) or the first silent tick (running)
        const char* line;
        std::string before; // the status until then
    };
    const Case cases[] = {
        {"a starting server", false, 180s, "warning server.start: the server did not answer code=timeout",
         "Starting"},
        {"a running server", true, 60s, "warning server.stop: the server has not answered for a minute code=timeout",
         "Ready 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clock_->set(desktop::testing::TestClock::origin);
        auto& w = worker();
        take_back(w, c.running ? std::optional<bool>(true) : std::nullopt);
        ASSERT_TRUE(w.own.has_value());
        auto before = c.before == "Ready 0" ? "Ready " + std::to_string(silent_port_) : c.before;
        CapturedLog log;

        tick_at(w, 0s); // the first tick without an answer
        tick_at(w, c.limit - 1s);
        EXPECT_EQ(status(), before);
        EXPECT_TRUE(w.own.has_value());
        EXPECT_EQ(log.count(c.line), 0u) << log.text();

        tick_at(w, c.limit);
        EXPECT_TRUE(log.has(c.line)) << log.text();
        EXPECT_EQ(status(), "Failed timeout lines=0");
        EXPECT_FALSE(w.own.has_value());
        EXPECT_FALSE(made_->running) << "the server's process was ended";
        EXPECT_FALSE(fs::exists(state_file_));
        worker_.reset();
    }
}

TEST_F(WorkerDecisions, APluginThatWaitsForAnUpdateIsStoppedAndTheFeedReadAgainTenMinutesLater)
{
    const feed::AddonsRelease release{feed::parse_version("1.0.1").value(), 1};
    struct Case {
        const char* name;
        feed::AddonsOutcome answer;
        int spawns;
        std::string status;
        std::optional<std::chrono::seconds> next_read;
    };
    const Case cases[] = {
        {"nothing newer", feed::UpToDate{release}, 0, "WaitingForUpdate", 1200s},
        {"a newer release", feed::Installed{release}, 1, "Failed exited lines=0", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clock_->set(desktop::testing::TestClock::origin);
        launcher_->spawns = 0;
        addons_->installs = 0;
        addons_->answer = c.answer;
        CapturedLog log;
        auto& w = worker();
        take_back(w, false);
        EXPECT_TRUE(log.has("info server.stop: the server was stopped code=ok result=ended why=waiting_for_update"))
            << log.text();
        EXPECT_EQ(status(), "WaitingForUpdate");
        EXPECT_FALSE(w.own.has_value());
        EXPECT_FALSE(made_->running);

        tick_at(w, 599s);
        EXPECT_EQ(addons_->installs, 0) << "the feed is not read before ten minutes have passed";
        EXPECT_EQ(status(), "WaitingForUpdate");

        tick_at(w, 600s);
        EXPECT_EQ(addons_->installs, 1);
        // The stand-in launcher refuses the spawn that a start with a new release asks for.
        EXPECT_EQ(launcher_->spawns, c.spawns);
        EXPECT_EQ(status(), c.status);
        if (c.next_read) {
            EXPECT_EQ(w.recheck_at, desktop::testing::TestClock::origin + *c.next_read);
        } else {
            EXPECT_FALSE(w.recheck_at.has_value());
        }
        worker_.reset();
    }
}

TEST_F(WorkerDecisions, WhileSteamUpdatesCs2TheStartIsTriedAgainAMinuteLater)
{
    CapturedLog log;
    auto& w = worker();
    cs2_->presence = local::Cs2Presence::updating;
    local::start(w);
    EXPECT_EQ(status(), "Failed cs2_updating lines=0");
    EXPECT_TRUE(log.has("warning server.start: the server was not started code=cs2_updating")) << log.text();
    EXPECT_EQ(cs2_->asked, 1);

    tick_at(w, 59s);
    EXPECT_EQ(cs2_->asked, 1) << "not asked again within the minute";
    EXPECT_EQ(launcher_->spawns, 0);

    cs2_->presence = local::Cs2Presence::present;
    tick_at(w, 60s);
    EXPECT_EQ(cs2_->asked, 2);
    EXPECT_EQ(launcher_->spawns, 1) << "the start went all the way to the spawn";
    EXPECT_FALSE(w.cs2_retry_at.has_value());
}

// The probe the launcher itself gives the worker: while CS2 updates, as the CS2 folder detection's readiness or
// Steam's manifest of the install's library says, the start fails as cs2_updating and is tried again a minute later.
TEST_F(WorkerDecisions, TheLaunchersCs2ProbeHoldsTheStartWhileCs2Updates)
{
    struct Case {
        const char* name;
        std::uint8_t readiness;
        const char* state_flags;
    };
    const Case cases[] = {
        {"the readiness cell says updating", 2, "4"},
        {"Steam's manifest says updating", 0, "1030"},
    };
    const fs::path manifest = install_.parent_path().parent_path() / "appmanifest_730.acf";
    auto write_manifest = [&](const char* flags) {
        std::ofstream(manifest) << "\"AppState\"\n{\n\t\"appid\"\t\t\"730\"\n\t\"StateFlags\"\t\t\"" << flags
                                << "\"\n\t\"installdir\"\t\t\"" << install_.filename().string() << "\"\n}\n";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clock_->set(desktop::testing::TestClock::origin);
        auto readiness = std::make_shared<desktop::cs2::ReadinessCell>(c.readiness);
        cs2_probe_ = std::make_shared<desktop::Cs2FolderCheck>(readiness);
        write_manifest(c.state_flags);
        int spawns = launcher_->spawns;
        auto& w = worker();
        local::start(w);
        EXPECT_EQ(status(), "Failed cs2_updating lines=0");
        tick_at(w, 59s);
        EXPECT_EQ(launcher_->spawns, spawns) << "not tried again within the minute";

        readiness->store(0);
        write_manifest("4");
        tick_at(w, 60s);
        EXPECT_EQ(launcher_->spawns, spawns + 1) << "the start went all the way to the spawn";
        EXPECT_FALSE(w.cs2_retry_at.has_value());
        worker_.reset();
    }
}

// A CS2 folder removed while the server runs (uninstalled, its drive gone) is noticed at the next look: the server
// is stopped, its status says the CS2 folder is missing rather than ready, and the set-up forgets the folder, as a
// start that finds it gone does. While the folder is there the server runs on.
TEST_F(WorkerDecisions, ACs2FolderGoneWhileTheServerRunsStopsItAndIsSaid)
{
    // The pages may find the folder gone first and have the set-up forget it: the server still goes.
    for (const bool pages_forgot_it : {false, true}) {
        SCOPED_TRACE(pages_forgot_it ? "the pages forgot it first" : "the worker finds it gone");
        fs::path kept = folder_ / "kept-install";
        fs::remove_all(kept);
        fs::copy(install_, kept, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        cs2_probe_ = std::make_shared<desktop::Cs2FolderCheck>(std::make_shared<desktop::cs2::ReadinessCell>(0));
        clock_->set(desktop::testing::TestClock::origin);
        auto& w = worker();
        take_back(w, true);
        ASSERT_TRUE(w.own.has_value());
        tick_at(w, 1s);
        EXPECT_EQ(status(), "Ready " + std::to_string(silent_port_));
        EXPECT_TRUE(w.own.has_value());

        fs::remove_all(install_);
        if (pages_forgot_it) {
            ASSERT_TRUE(setup_->forget_cs2_root().has_value());
        }
        CapturedLog log;
        tick_at(w, 2s);
        EXPECT_TRUE(
            log.has("warning server.stop: the CS2 folder the server runs from is gone saved=true code=cs2_missing"))
            << log.text();
        EXPECT_EQ(status(), "Failed cs2_missing lines=0");
        EXPECT_FALSE(w.own.has_value());
        EXPECT_FALSE(made_->running) << "the server's process was ended";
        EXPECT_FALSE(fs::exists(state_file_));
        EXPECT_EQ(setup_->current().cs2_root, std::nullopt) << "the set-up asks for the folder again";
        worker_.reset();
        fs::rename(kept, install_);
    }
}

TEST_F(WorkerDecisions, AStateFileDeletedWhileTheServerRunsIsWrittenAgain)
{
    struct Case {
        const char* name;
        bool token_file_deleted;
        bool token_renewed;
    };
    const Case cases[] = {
        {"the state file alone", false, false},
        {"the state file and the token file", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clock_->set(desktop::testing::TestClock::origin);
        auto& w = worker();
        take_back(w, true);
        ASSERT_TRUE(w.own.has_value());
        auto written = state::read_state_file(state_file_);
        ASSERT_TRUE(written.has_value());
        ASSERT_FALSE(token_file_text().empty());
        fs::remove(state_file_);
        if (c.token_file_deleted)
            fs::remove(state::token_file_path(own_state()));
        CapturedLog log;

        tick_at(w, 1s);

        EXPECT_TRUE(log.has("warning server.start: the state file was gone; it was written again code=state_file"))
            << log.text();
        EXPECT_EQ(state::read_state_file(state_file_).value_or(state::ServerState{}), *written);
        EXPECT_EQ(log.has("info server.token: the server's token was renewed code=renewed"), c.token_renewed)
            << log.text();
        EXPECT_FALSE(token_file_text().empty()) << "the plugin has its token";
        EXPECT_TRUE(w.own.has_value());
        worker_.reset();
        made_->running = false;
    }
}

TEST_F(WorkerDecisions, TheTokenFollowsTheSignedInSession)
{
    // A changed session: the old token goes and the new session's is written in the same call.
    {
        CapturedLog log;
        auto& w = worker();
        take_back(w, true);
        ASSERT_TRUE(w.own.has_value());
        EXPECT_NE(token_file_text().find("tok-Session-7-1"), std::string::npos);
        session_->session = 8;
        session_->token_session = 8;
        local::renew_token(w, *w.own, 8);
        auto lines = log.lines();
        ASSERT_GE(lines.size(), 2u) << log.text();
        EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
                  (std::vector<std::string>{"info server.token: the other session's token was removed code=cleared",
                                            "info server.token: the session's token was written code=written"}));
        EXPECT_NE(token_file_text().find("tok-Session-8-2"), std::string::npos);
        EXPECT_EQ(w.own->token_session, 8u);
        worker_.reset();
    }
    // A token the service issued for another session is never written.
    {
        CapturedLog log;
        session_->session = 7;
        session_->token_session = 9;
        auto& w = worker();
        take_back(w, true);
        ASSERT_TRUE(w.own.has_value());
        EXPECT_EQ(token_file_text(), "");
        EXPECT_FALSE(w.own->tokens.has_value());
        EXPECT_EQ(log.count("info server.token"), 0u) << log.text();
        worker_.reset();
    }
}

TEST_F(WorkerDecisions, ARenewedTokenForAnotherSessionIsDroppedAndAskedForAgain)
{
    // Due for renewal as soon as the hold-off of its own write has passed.
    session_->expires_at = base::parse_rfc3339("2026-03-01T13:00:00Z").value();
    auto& w = worker();
    take_back(w, true);
    ASSERT_TRUE(w.own.has_value());
    CapturedLog log;
    session_->token_session = 9;
    tick_at(w, 300s);
    EXPECT_EQ(session_->asked, 2);
    EXPECT_NE(token_file_text().find("tok-Session-7-1"), std::string::npos) << "the other session's token is dropped";
    EXPECT_EQ(log.count("info server.token"), 0u) << log.text();

    session_->token_session = 7;
    tick_at(w, 301s);
    EXPECT_EQ(session_->asked, 3) << "the dropped token holds nothing off";
    EXPECT_NE(token_file_text().find("tok-Session-7-3"), std::string::npos);
    EXPECT_TRUE(log.has("info server.token: the server's token was renewed code=renewed")) << log.text();
}

TEST_F(WorkerDecisions, NoTokenIsAskedForFiveMinutesAfterTheServiceGaveNone)
{
    struct Case {
        const char* name;
        bool cached; // the server already holds a token that is due for renewal
    };
    const Case cases[] = {
        {"the session's first token", false},
        {"a renewal", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clock_->set(desktop::testing::TestClock::origin);
        session_->failure.reset();
        session_->asked = 0;
        // Due for renewal as soon as the hold-off of its own write has passed.
        session_->expires_at = base::parse_rfc3339("2026-03-01T13:00:00Z").value();
        if (!c.cached)
            session_->failure = server::ServerFailure::ApiUnreachable;
        auto& w = worker();
        CapturedLog log;
        take_back(w, true);
        ASSERT_TRUE(w.own.has_value());
        auto start = c.cached ? 300s : 0s;
        if (c.cached) {
            session_->failure = server::ServerFailure::ApiUnreachable;
            clock_->set(desktop::testing::TestClock::origin + start);
            local::renew_token(w, *w.own, 7);
        }
        EXPECT_EQ(session_->asked, c.cached ? 2 : 1);
        EXPECT_TRUE(log.has("warning server.token: the API did not give a token code=api_unreachable"))
            << log.text();
        for (auto later : {1s, 60s, 299s}) {
            clock_->set(desktop::testing::TestClock::origin + start + later);
            local::renew_token(w, *w.own, 7);
        }
        EXPECT_EQ(session_->asked, c.cached ? 2 : 1) << "held off";
        session_->failure.reset();
        clock_->set(desktop::testing::TestClock::origin + start + 300s);
        local::renew_token(w, *w.own, 7);
        EXPECT_EQ(session_->asked, c.cached ? 3 : 2) << "asked again after five minutes";
        EXPECT_NE(token_file_text().find("tok-Session-7-"), std::string::npos);
        worker_.reset();
    }
}

// The server runs without the service: a service that gave no token (out of reach, an answer of another version)
// holds back no start, and the token is asked for again after the hold-off. A service that asks something of the
// player (to sign in again, to update) stops the start.
TEST_F(WorkerDecisions, AStartGoesOnWithoutATokenTheServiceFailedToGive)
{
    struct Case {
        const char* name;
        server::ServerFailure failure;
        bool spawned;
        const char* status;
    };
    const Case cases[] = {
        {"the service failed", server::ServerFailure::ApiUnreachable, true, "Starting"},
        {"the session ended", server::ServerFailure::SignedOut, false, "Failed signed_out lines=0"},
        {"the launcher is too old", server::ServerFailure::UpgradeRequired, false, "Failed upgrade_required lines=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clock_->set(desktop::testing::TestClock::origin);
        session_->failure = c.failure;
        session_->asked = 0;
        auto starting = std::make_shared<desktop::testing::StartingLauncher>();
        auto& w = worker();
        w.ports.launcher = starting;
        CapturedLog log;
        local::start(w);
        EXPECT_EQ(status(), c.status) << log.text();
        EXPECT_EQ(starting->spawns, c.spawned ? 1 : 0);
        EXPECT_EQ(session_->asked, 1);
        if (!c.spawned) {
            EXPECT_FALSE(w.own.has_value());
            worker_.reset();
            continue;
        }
        ASSERT_TRUE(w.own.has_value()) << log.text();
        EXPECT_TRUE(log.has("warning server.start: the service gave no token; the server starts without it "
                            "code=api_unreachable"))
            << log.text();
        const auto token_file = server_link::state::token_file_path(w.own->state);
        EXPECT_FALSE(fs::exists(token_file)) << "a token file with no token";
        EXPECT_FALSE(w.own->tokens.has_value());

        session_->failure.reset();
        clock_->set(desktop::testing::TestClock::origin + 299s);
        local::renew_token(w, *w.own, 7);
        EXPECT_EQ(session_->asked, 1) << "held off";
        clock_->set(desktop::testing::TestClock::origin + 300s);
        local::renew_token(w, *w.own, 7);
        EXPECT_EQ(session_->asked, 2) << "asked again after five minutes";
        EXPECT_NE(base::read_file(token_file, test_file_limit).value_or("").find("tok-Session-7-2"), std::string::npos);
        *starting->running = false;
        worker_.reset();
    }
}

TEST_F(WorkerDecisions, ATokenIsRenewedWhenLessThanTwoHoursAreLeft)
{
    struct Case {
        const char* name;
        const char* expires_at; // the wall clock reads 2026-03-01T12:00:00Z
        bool renewed;
    };
    const Case cases[] = {
        {"7,199 s left", "2026-03-01T13:59:59Z", true},
        {"7,200 s left", "2026-03-01T14:00:00Z", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clock_->set(desktop::testing::TestClock::origin);
        session_->asked = 0;
        session_->expires_at = base::parse_rfc3339(c.expires_at).value();
        auto& w = worker();
        take_back(w, true);
        ASSERT_TRUE(w.own.has_value());
        CapturedLog log;
        // The tick after the hold-off that follows every write.
        tick_at(w, 300s);
        EXPECT_EQ(session_->asked, c.renewed ? 2 : 1);
        EXPECT_EQ(log.has("info server.token: the server's token was renewed code=renewed"), c.renewed)
            << log.text();
        worker_.reset();
        made_->running = false;
    }
}

TEST_F(WorkerDecisions, TheLaunchersExitEndsItsServerItselfWhenTheWorkerDoesNotAnswer)
{
    enum class Worker { answers, held, keeps_its_server };
    struct Case {
        const char* name;
        Worker worker;
        std::vector<std::string> lines; // from the exit on
        std::string status;
        bool server_left;
    };
    const Case cases[] = {
        {"the worker answers", Worker::answers, {"info server.stop: the local server's shutdown ended code=ok"},
         "Stopped", false},
        {"the worker does not answer",
         Worker::held,
         {"warning server.stop: the local task did not answer the shutdown; its server was ended code=timeout ended=1",
          "info server.stop: the local server's shutdown ended code=timeout"},
         "Stopped", false},
        // The state file cannot be read: the worker keeps the server it took back, and the exit, which cannot read
        // the file either, ends nothing.
        {"the worker keeps its server",
         Worker::keeps_its_server,
         {"warning server.stop: the state file cannot be read; the server is kept and the stop is tried again "
          "code=state_file why=shutdown",
          "info server.stop: the local server's shutdown ended code=not_stopped"},
         "Starting", true},
    };
    std::string key = "Ed";
    for (int i = 0; i < 40; ++i)
        key.push_back(static_cast<char>(i + 1));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ports::ServerSetup chosen;
        chosen.cs2_root = install_;
        chosen.server = ports::LocalServer{};
        auto setup = std::make_shared<HeldSetup>(chosen);
        if (c.worker == Worker::held)
            setup->hold();
        local::Ports p;
        p.setup = setup;
        p.session = session_;
        p.cs2 = cs2_;
        p.game = game_;
        p.clock = clock_;
        p.addons = addons_;
        p.processes = std::make_shared<desktop::testing::HomeProcesses>(home_, made_);
        p.launcher = launcher_;
        local::Settings settings{.addons_channel = 1,
                                 .release_base = "http://127.0.0.1:9/",
                                 .key_text = base::base64_encode(base::ByteView(key)),
                                 .data_folder = data_,
                                 .channel = 1};
        // This launcher's server, which only the worker knows of: the held worker cannot stop it, the other one
        // takes it back at its first tick.
        auto pid = static_cast<std::uint32_t>(::getpid());
        auto found = state::ServerState::make(state::Owner::launcher, pid, state::Layout::home, "127.0.0.1",
                                              silent_port_, "Secret-Pass_1", home_,
                                              base::parse_rfc3339("2026-03-01T11:00:00Z").value());
        found.owner_started_at = p.processes->start_time(pid);
        if (c.worker != Worker::answers) {
            made_->running = true;
            ASSERT_EQ(state::write_state_file(state_file_, found).kind, state::WriteKind::written);
        }
        // Captured before the worker starts and after it ended, so that nothing logs while the log is swapped.
        CapturedLog log;
        auto handle = std::move(local::LocalServer::create(settings, p).value());
        auto shared = handle->shared();
        setup->wait_entered();
        if (c.worker == Worker::held)
            shared->set_status(server::Ready{silent_port_});
        if (c.worker == Worker::keeps_its_server) {
            {
                std::unique_lock lock(shared->status_mutex);
                shared->changed.wait(lock, [&] { return std::holds_alternative<server::Starting>(shared->status_value); });
            }
            // Swapped while the worker waits at the start of a tick, so that no tick writes the file again between.
            setup->hold();
            setup->wait_entered(setup->entries() + 1);
            fs::remove(state_file_);
            fs::create_directory(state_file_);
            setup->release();
        }
        auto before = log.lines().size();

        handle->stop_server();

        auto lines = log.lines();
        EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end()), c.lines)
            << log.text();
        EXPECT_EQ(status(*shared), c.status);
        EXPECT_EQ(made_->running.load(), c.server_left);
        EXPECT_EQ(fs::exists(state_file_), c.server_left);
        EXPECT_EQ(shared->generation.load(), 1u);
        setup->release();
        handle.reset();
        made_->running = false;
        fs::remove_all(state_file_);
    }
}

} // namespace

TEST_F(WorkerDecisions, AServerWhoseOwnerIsGoneIsEndedAndTheEventCountsTheProcessesEnded)
{
    auto& w = worker();
    made_->running = true;
    // An owner process id that no process holds: the launcher that started this server is gone.
    auto found = state::ServerState::make(state::Owner::launcher, 0x7ffffffe, state::Layout::home, "127.0.0.1",
                                          silent_port_, "Secret-Pass_1", home_,
                                          base::parse_rfc3339("2026-03-01T11:00:00Z").value());
    ASSERT_EQ(state::write_state_file(state_file_, found).kind, state::WriteKind::written);
    CapturedLog log;

    EXPECT_TRUE(local::stop_ownerless(w, found));

    EXPECT_FALSE(made_->running) << "the server's process was ended";
    EXPECT_EQ(made_->killed, 1);
    EXPECT_FALSE(fs::exists(state_file_)) << "the state file still named that server";
    EXPECT_TRUE(log.has("info server.stop: a server whose owner is gone was stopped code=owner_gone result=Ended (1)"))
        << log.text();
}

TEST_F(WorkerDecisions, AServerTakenBackThatEndsLeavesNoRconConfigurationInItsGameLayerElsewhere)
{
    auto& w = worker();
    // The home's game layer lies on another file system, as when the home cannot hard-link to the installation.
    auto name = local_server::play::link_folder_name(home_);
    ASSERT_TRUE(name);
    auto layer = folder_ / "elsewhere" / "tolvo" / *name / "game";
    fs::create_directories(layer / "csgo" / "cfg");
    std::ofstream(home_ / "game-at") << layer.string() << "\n";
    ASSERT_EQ(local_server::play::game_dir(home_), layer);
    auto config = layer / "csgo" / "cfg" / "tolvo_rcon.cfg";
    std::ofstream(config) << state::rcon_config_text("Secret-Pass_1");
    take_back(w, true);
    ASSERT_TRUE(w.own.has_value());
    // A state file that cannot be read is not cleared: only the server's own files go with it.
    fs::remove(state_file_);
    fs::create_directory(state_file_);
    made_->running = false;
    CapturedLog log;

    // The process watch follows the server on a thread of its own: the end is seen within a few ticks.
    for (int i = 1; i <= 50 && w.own; ++i) {
        tick_at(w, std::chrono::seconds(i));
        std::this_thread::sleep_for(100ms);
    }

    EXPECT_FALSE(w.own.has_value()) << "the server ended\n" << log.text();
    EXPECT_FALSE(fs::exists(config)) << "the RCON password stayed behind in the game layer\n" << log.text();
}

TEST_F(WorkerDecisions, AStartReadsTheSetupAgainBeforeItDecides)
{
    struct Case {
        const char* name;
        bool held_local;
        bool disk_local;
        const char* status;
    };
    // Signed out, so a start that goes on ends at its sign-in check; one that ends at the setup changes nothing.
    const Case cases[] = {
        {"chosen on disk only", false, true, "Failed signed_out lines=0"},
        {"no longer chosen on disk", true, false, "Stopped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& w = worker(c.held_local);
        ports::ServerSetup held = setup_->current();
        ports::ServerSetup on_disk = held;
        if (c.disk_local)
            on_disk.server = ports::LocalServer{};
        else
            on_disk.server.reset();
        w.ports.setup = std::make_shared<ChangedBehind>(held, on_disk);
        session_->session.reset();
        local::start(w);
        EXPECT_EQ(status(), c.status);
        session_->session = 7;
    }
}
