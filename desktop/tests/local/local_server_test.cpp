// The local server worker against the stand-in dedicated server started from a fake CS2 install, as real
// processes: a play request starts the server, waits until it is ready, hands the token and the target to the
// plugin and sends the game there; a stop ends it; another program's server is taken over or used; and the
// failures of a start reach the status as their kinds.
#include "desktop/local/local_server.h"
#include "desktop/server_port.h"
#include "desktop/tests/local/server_home_test.h"
#include "desktop/tests/local/worker_stand_ins.h"

#include "cs2-local-server/play/start.h"
#include "cs2-local-server/process/processes.h"

#include "cs2-server-link/paths.h"
#include "cs2-server-link/state.h"

#include "tools/fake_cs2/harness.h"
#include "tools/fake_cs2/install.h"

#include "base/base64.h"
#include "base/file.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <fstream>
#include <limits>
#include <thread>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

namespace fs = std::filesystem;
namespace local = desktop::local;
namespace state = server_link::state;
using namespace std::chrono_literals;

constexpr std::string_view token_text = "tok-Secret-0042";

// A minisign public key of made-up bytes: the worker only needs to read it.
std::string made_up_key()
{
    std::string bytes = "Ed";
    for (int i = 0; i < 40; ++i)
        bytes.push_back(static_cast<char>(i + 1));
    return base::base64_encode(base::ByteView(bytes));
}

class SignedIn final : public local::SessionPort {
public:
    std::optional<std::uint64_t> signed_in() override { return signed_in_ ? std::optional<std::uint64_t>(7) : std::nullopt; }
    base::Result<local::SessionToken, server::ServerFailure> server_token() override
    {
        ++asked;
        return local::SessionToken{token, base::parse_rfc3339("2030-01-01T00:00:00Z").value(), 7};
    }
    std::string api_base() override { return "http://127.0.0.1:8000"; }
    bool signed_in_ = true;
    std::string token{token_text};
    std::atomic<int> asked{0};
};

class Present final : public local::Cs2FolderProbe {
public:
    local::Cs2Presence probe(const fs::path& folder) override
    {
        return fs::exists(folder) ? local::Cs2Presence::present : local::Cs2Presence::gone;
    }
};

class RecordingGame final : public local::GamePort {
public:
    bool is_cs2_running() override { return false; }
    base::Result<void, std::string> connect(const std::string& host, std::uint16_t port) override
    {
        std::lock_guard lock(mutex);
        connects.push_back(host + ":" + std::to_string(port));
        return {};
    }
    std::vector<std::string> seen()
    {
        std::lock_guard lock(mutex);
        return connects;
    }
    std::mutex mutex;
    std::vector<std::string> connects;
};

// The release is already whole in the home; an installation finds it up to date.
class InstalledAddons final : public local::AddonsPort {
public:
    bool whole_release() override { return true; }
    local_server::feed::AddonsOutcome install(std::uint64_t, const local_server::feed::AddonsProgress& progress) override
    {
        progress(0);
        return local_server::feed::UpToDate{};
    }
};

// The system's process table, in which this test program counts as a running editor: the editor's servers of these
// tests are "started" by it.
class TestIsTheEditor final : public local_server::process::Processes {
public:
    using Pid = local_server::process::Pid;
    bool owner_alive(Pid pid, state::Owner kind, std::optional<base::Timestamp> recorded_start) override
    {
        if (kind == state::Owner::editor && pid == static_cast<Pid>(::getpid()))
            return true;
        return system_.owner_alive(pid, kind, recorded_start);
    }
    std::optional<base::Timestamp> start_time(Pid pid) override { return system_.start_time(pid); }
    std::vector<Pid> pids_in_folder(const fs::path& folder) override { return system_.pids_in_folder(folder); }
    std::vector<Pid> filter_in_folder(const fs::path& folder, const std::vector<Pid>& pids) override
    {
        return system_.filter_in_folder(folder, pids);
    }
    bool is_dedicated(Pid pid) override { return system_.is_dedicated(pid); }
    std::size_t kill_in_folder(const fs::path& folder, bool dedicated_only, const std::vector<Pid>& pids) override
    {
        return system_.kill_in_folder(folder, dedicated_only, pids);
    }
    std::unique_ptr<Processes> fresh() const override { return std::make_unique<TestIsTheEditor>(); }

private:
    local_server::process::SystemProcesses system_;
};

class LocalServerTest : public desktop::testing::ServerHomeTest {
protected:
    void SetUp() override
    {
        make_server_home("local-worker-");
        if (HasFatalFailure())
            return;
        control_ = folder_ / "control.json";
        log_ = folder_ / "commands.log";
        ::setenv("FAKE_CS2_CONTROL", control_.c_str(), 1);
        ::setenv("FAKE_CS2_LOG", log_.c_str(), 1);
        ports::ServerSetup setup;
        setup.cs2_root = install_;
        setup.server = ports::LocalServer{};
        setup.done = true;
        setup.autostart = false;
        setup_ = std::make_shared<ports::MemorySetup>(setup);
    }
    void TearDown() override
    {
        handle_.reset();
        ::unsetenv("FAKE_CS2_CONTROL");
        ::unsetenv("FAKE_CS2_LOG");
        fs::remove_all(folder_);
    }

    local::Settings settings() const
    {
        return {.addons_channel = 1,
                .release_base = "http://127.0.0.1:9/",
                .key_text = made_up_key(),
                .data_folder = data_,
                .channel = 1};
    }
    local::Ports ports()
    {
        local::Ports p;
        p.setup = setup_;
        p.session = session_;
        p.cs2 = std::make_shared<Present>();
        p.game = game_;
        p.addons = std::make_shared<InstalledAddons>();
        p.processes = std::make_shared<TestIsTheEditor>();
        p.home_variable = folder_ / "user";
        return p;
    }
    local::LocalServer& handle()
    {
        if (!handle_)
            handle_ = std::move(local::LocalServer::create(settings(), ports()).value());
        return *handle_;
    }
    void control(std::string_view json) const { std::ofstream(control_) << json; }
    std::string log_text() const { return base::read_file(log_, test_file_limit).value_or(""); }

    template <typename Done> bool wait_for(Done done, std::chrono::seconds limit = 30s)
    {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (done())
                return true;
            std::this_thread::sleep_for(100ms);
        }
        return done();
    }
    bool play_ends()
    {
        return wait_for([&] { return handle().play_status().phase != local::PlayPhase::working; }, 60s);
    }
    // A play of a set that starts the server, run to its end; the request, for plays after it.
    local::PlayRequest play_starting_the_server()
    {
        local::PlayRequest request;
        request.target = server_link::plugin::PlaySet{"0b9f2c5e-6a43-4d1f-9a7e-3c1d2b4a5f60"};
        request.connect = true;
        request.starting = true;
        control(R"({"play_result": "ready", "load_ms": 100})");
        handle().start_play_thread(request);
        EXPECT_TRUE(play_ends());
        return request;
    }

    fs::path control_, log_;
    std::shared_ptr<ports::MemorySetup> setup_;
    std::shared_ptr<SignedIn> session_ = std::make_shared<SignedIn>();
    std::shared_ptr<RecordingGame> game_ = std::make_shared<RecordingGame>();
    std::unique_ptr<local::LocalServer> handle_;
};

TEST(LocalServerHandle, NoHandleWithoutItsSettings)
{
    struct Case {
        const char* name;
        local::Settings settings;
    };
    local::Settings whole{.addons_channel = 3,
                          .release_base = "https://releases.example///",
                          .key_text = made_up_key(),
                          .data_folder = fs::temp_directory_path(),
                          .channel = 1};
    auto changed = [&](auto change) {
        local::Settings s = whole;
        change(s);
        return s;
    };
    const Case cases[] = {
        {"no channel", changed([](local::Settings& s) { s.addons_channel.reset(); })},
        {"no key", changed([](local::Settings& s) { s.key_text.reset(); })},
        {"unreadable key", changed([](local::Settings& s) { s.key_text = "not a key"; })},
        {"no base", changed([](local::Settings& s) { s.release_base.reset(); })},
        {"ftp base", changed([](local::Settings& s) { s.release_base = "ftp://releases.example/"; })},
        {"no data folder", changed([](local::Settings& s) { s.data_folder.reset(); })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(local::LocalServer::create(c.settings, local::Ports{}).has_value());
    }
}

// The pages see a stopped local server as failing because CS2 updates while the CS2 folder detection says so.
TEST_F(LocalServerTest, AStoppedServerFailsAsCs2UpdatingWhileCs2Updates)
{
    auto readiness = std::make_shared<desktop::cs2::ReadinessCell>(2);
    desktop::ServerPort port(setup_, std::move(local::LocalServer::create(settings(), ports()).value()), nullptr,
                             nullptr, readiness);
    auto updating = port.server_status();
    ASSERT_TRUE(std::holds_alternative<server::Failed>(updating)) << updating.index();
    EXPECT_EQ(std::get<server::Failed>(updating).failure, server::ServerFailure::Cs2Updating);
    readiness->store(0);
    EXPECT_TRUE(std::holds_alternative<server::Stopped>(port.server_status()));
}

// A request to prepare the add-ons on a launcher without a local server is said in the log, not dropped unseen.
TEST_F(LocalServerTest, PreparingTheAddonsWithoutALocalServerIsSaid)
{
    desktop::ServerPort port(setup_, nullptr);
    desktop::testing::CapturedLog log;
    port.prepare_local();
    EXPECT_TRUE(log.has("info setup.addons: no local server on this computer code=unavailable")) << log.lines().size();
}

TEST_F(LocalServerTest, PlayStartsTheServerHandsOverAndStops)
{
    play_starting_the_server();
    auto status = handle().status();
    ASSERT_TRUE(std::holds_alternative<server::Ready>(status)) << status.index();
    auto play = handle().play_status();
    EXPECT_EQ(play.phase, local::PlayPhase::idle) << static_cast<int>(play.failure);

    auto found = state::load_state(state_file_);
    ASSERT_TRUE(found);
    EXPECT_EQ(std::get<server::Ready>(status).port, found->port);
    EXPECT_EQ(game_->seen(), std::vector<std::string>{"127.0.0.1:" + std::to_string(found->port)});
    // The plugin reads its token from the file the start wrote; none of it crosses the console.
    auto log = log_text();
    EXPECT_EQ(log.find("tolvo_token"), std::string::npos) << log;
    EXPECT_NE(log.find("tolvo_play set"), std::string::npos) << log;
    EXPECT_EQ(log.find(token_text), std::string::npos) << log;
    EXPECT_TRUE(fs::exists(state::token_file_path(*found)));

    handle().stop();
    ASSERT_TRUE(wait_for([&] { return std::holds_alternative<server::Stopped>(handle().status()); }));
    EXPECT_FALSE(fs::exists(state_file_));
    local_server::process::SystemProcesses processes;
    EXPECT_TRUE(local_server::process::pids_in_home(processes, home_, false).empty());
}

// The service's tokens are far longer than the console line a command may fill; the play does not depend on it.
TEST_F(LocalServerTest, APlayWithALongTokenIsHandedOver)
{
    session_->token = std::string(600, 'T');
    play_starting_the_server();
    auto play = handle().play_status();
    EXPECT_EQ(play.phase, local::PlayPhase::idle) << static_cast<int>(play.failure);
    auto found = state::load_state(state_file_);
    ASSERT_TRUE(found);
    auto file = base::read_file(state::token_file_path(*found), test_file_limit);
    ASSERT_TRUE(file);
    EXPECT_NE(file->find(session_->token), std::string::npos);
    auto log = log_text();
    EXPECT_EQ(log.find("tolvo_token"), std::string::npos) << log;
    EXPECT_NE(log.find("tolvo_play set"), std::string::npos) << log;
}

TEST_F(LocalServerTest, TakesTheEditorsServerOverAndStopsItAtExit)
{
    local_server::play::StartOptions options;
    options.token_file_bytes = std::nullopt;
    options.home_variable = folder_ / "user";
    options.servers_folder = data_;
    options.cs2_folder = install_;
    options.channel = 1;
    options.owner = state::Owner::editor;
    local_server::process::SystemLauncher launcher;
    local_server::process::SystemPortProbe probe;
    local_server::process::SystemProcesses processes;
    auto started = local_server::play::start_server(local_server::Layer::Linux, launcher, probe, processes, options);
    ASSERT_TRUE(started.has_value()) << local_server::play::reason(started.error());
    // The editor is gone; its server keeps running.
    started->process.detach();
    ASSERT_TRUE(wait_for([&] {
        auto link = server_link::rcon::connect("127.0.0.1", started->state.port, started->state.rcon_password, 1s);
        if (!link)
            return false;
        auto info = server_link::plugin::info_command(*link);
        return info && info->ready;
    }));

    handle().begin();
    ASSERT_TRUE(wait_for([&] { return std::holds_alternative<server::Ready>(handle().status()); }));
    auto found = state::load_state(state_file_);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->owner, state::Owner::launcher);
    EXPECT_EQ(found->owner_pid, static_cast<std::uint32_t>(::getpid()));
    EXPECT_EQ(found->port, started->state.port);

    handle().stop_server();
    EXPECT_FALSE(fs::exists(state_file_));
    EXPECT_TRUE(wait_for([&] { return local_server::process::pids_in_home(processes, home_, false).empty(); }));
}

TEST_F(LocalServerTest, AServerThatEndsAtStartFailsWithItsLastLines)
{
    control(R"({"exit_at_start": 3})");
    handle().begin();
    ASSERT_TRUE(wait_for([&] { return std::holds_alternative<server::Failed>(handle().status()); }));
    auto failed = std::get<server::Failed>(handle().status());
    EXPECT_EQ(failed.failure, server::ServerFailure::Exited);
    EXPECT_FALSE(failed.lines.empty());
    EXPECT_FALSE(fs::exists(state_file_));
}

// Other programs that take the first `most` ports the system's probe finds free (both ways, on every address) before
// the server opens them. Later looks are the system's own.
class TakenMeanwhile final : public local_server::process::PortProbe {
public:
    explicit TakenMeanwhile(std::size_t most = 1) : most_(most) {}
    ~TakenMeanwhile()
    {
        for (int fd : held_)
            ::close(fd);
    }
    bool tcp_free(std::uint16_t port) override { return local_server::process::tcp_port_free(port); }
    bool udp_free(std::uint16_t port) override
    {
        if (!local_server::process::udp_port_free(port))
            return false;
        if (taken.size() < most_) {
            taken.push_back(port);
            take(SOCK_DGRAM, port);
            take(SOCK_STREAM, port);
        }
        return true;
    }
    std::vector<std::uint16_t> taken;

private:
    void take(int type, std::uint16_t port)
    {
        int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        if (type == SOCK_STREAM) {
            ASSERT_EQ(::listen(fd, 1), 0);
        }
        held_.push_back(fd);
    }
    std::size_t most_;
    std::vector<int> held_;
};

// The port was free a moment before the start and another program took it before the server opened it: the server
// says it could not open the port and ends, and the start is made again on the next free port, where the server is
// ready.
TEST_F(LocalServerTest, AStartWhosePortAnotherProgramTookMeanwhileTakesTheNextFreeOne)
{
    auto probe = std::make_shared<TakenMeanwhile>();
    auto p = ports();
    p.port_probe = probe;
    handle_ = std::move(local::LocalServer::create(settings(), std::move(p)).value());
    handle().begin();
    ASSERT_TRUE(wait_for([&] {
        auto now = handle().status();
        return std::holds_alternative<server::Ready>(now) || std::holds_alternative<server::Failed>(now);
    }, 60s)) << log_text();
    auto now = handle().status();
    ASSERT_TRUE(std::holds_alternative<server::Ready>(now)) << desktop::testing::describe(now) << "\n" << log_text();
    ASSERT_EQ(probe->taken.size(), 1u);
    EXPECT_NE(std::get<server::Ready>(now).port, probe->taken.front());
    EXPECT_NE(log_text().find("port taken port=" + std::to_string(probe->taken.front())), std::string::npos)
        << log_text();
    auto found = state::load_state(state_file_);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->port, std::get<server::Ready>(now).port);
}

// Other programs take every port the start finds free: the start is made again three times, each on the next free
// port, and then fails as having no free port.
TEST_F(LocalServerTest, AStartWhosePortIsTakenEveryTimeFailsAfterThreeMoreAsHavingNoFreePort)
{
    auto probe = std::make_shared<TakenMeanwhile>(std::numeric_limits<std::size_t>::max());
    auto p = ports();
    p.port_probe = probe;
    handle_ = std::move(local::LocalServer::create(settings(), std::move(p)).value());
    handle().begin();
    ASSERT_TRUE(wait_for([&] { return std::holds_alternative<server::Failed>(handle().status()); }, 60s))
        << desktop::testing::describe(handle().status()) << "\n" << log_text();
    auto failed = std::get<server::Failed>(handle().status());
    EXPECT_EQ(failed.failure, server::ServerFailure::PortBusy) << log_text();
    ASSERT_EQ(probe->taken.size(), 4u) << log_text();
    for (std::uint16_t port : probe->taken)
        EXPECT_NE(log_text().find("port taken port=" + std::to_string(port)), std::string::npos) << log_text();
    EXPECT_FALSE(fs::exists(state_file_));
}

TEST_F(LocalServerTest, AServerKilledWhileRunningIsShownAsEndedBySignalAtOnce)
{
    play_starting_the_server();
    ASSERT_TRUE(std::holds_alternative<server::Ready>(handle().status()));
    auto found = state::load_state(state_file_);
    ASSERT_TRUE(found && found->server_pid);

    ASSERT_EQ(::kill(static_cast<pid_t>(*found->server_pid), SIGKILL), 0);
    auto killed_at = std::chrono::steady_clock::now();
    ASSERT_TRUE(wait_for([&] { return std::holds_alternative<server::Failed>(handle().status()); }, 10s));
    EXPECT_LT(std::chrono::steady_clock::now() - killed_at, 5s);
    auto failed = std::get<server::Failed>(handle().status());
    EXPECT_EQ(failed.failure, server::ServerFailure::Ended) << "it had started: it ended, it did not fail to start";
    EXPECT_EQ(failed.ending, "signal SIGKILL");
}

// The server is killed after a play or while the plugin loads the play's target; the next Play, as the page makes
// it from the route the port gives, brings a server up again and plays on it, also when it comes before the
// launcher's next look at the server: it is neither held for a player who cannot be on a gone server nor left
// failed.
TEST_F(LocalServerTest, APlayAfterTheServerWasKilledStartsItAgain)
{
    struct Case {
        const char* name;
        const char* control;
        bool kill_while_playing;
        bool play_before_seen;
    };
    const Case cases[] = {
        {"killed after the play", R"({"play_result": "ready", "load_ms": 100})", false, false},
        {"killed while the target loads", R"({"play_result": "ready", "load_ms": 4000})", true, false},
        {"killed after the play, played at once", R"({"play_result": "ready", "load_ms": 100})", false, true},
        {"killed while the target loads, played at once", R"({"play_result": "ready", "load_ms": 4000})", true,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        local::PlayRequest first;
        first.target = server_link::plugin::PlaySet{"0b9f2c5e-6a43-4d1f-9a7e-3c1d2b4a5f60"};
        first.connect = true;
        first.starting = true;
        control(c.control);
        handle().start_play_thread(first);
        if (!c.kill_while_playing) {
            ASSERT_TRUE(play_ends());
        }
        ASSERT_TRUE(wait_for([&] { return std::holds_alternative<server::Ready>(handle().status()); }, 60s));
        std::optional<state::ServerState> killed;
        ASSERT_TRUE(wait_for([&] {
            killed = state::load_state(state_file_);
            return killed && killed->server_pid && (!c.kill_while_playing || log_text().find("tolvo_play set") !=
                                                                                  std::string::npos);
        }));
        ASSERT_EQ(::kill(static_cast<pid_t>(*killed->server_pid), SIGKILL), 0);
        ASSERT_TRUE(play_ends());
        if (c.play_before_seen) {
            // Dead, and not yet reaped by the launcher, which has not looked since.
            auto stat = "/proc/" + std::to_string(*killed->server_pid) + "/stat";
            ASSERT_TRUE(wait_for([&] {
                auto text = base::read_file(stat, test_file_limit).value_or("");
                auto close = text.rfind(')');
                return close != std::string::npos && text.compare(close, 3, ") Z") == 0;
            }, 5s));
        } else {
            ASSERT_TRUE(wait_for([&] { return std::holds_alternative<server::Failed>(handle().status()); }, 10s));
        }

        control(R"({"play_result": "ready", "load_ms": 100})");
        auto& local = handle();
        desktop::ServerPort port(setup_, std::move(handle_), nullptr, nullptr,
                                 std::make_shared<desktop::cs2::ReadinessCell>(0));
        auto route = port.play_route(std::nullopt);
        EXPECT_NE(route, ports::PlayRoute::Hold) << "nobody can be on a server that was killed";
        ports::PlayRequest request;
        request.target = ports::PlaySet{"0b9f2c5e-6a43-4d1f-9a7e-3c1d2b4a5f60"};
        // The page's launch question answers "launch" when asked; the other routes launch as they say.
        request.launch_game = route != ports::PlayRoute::Send && route != ports::PlayRoute::Hold;
        auto outcome = port.play(request);
        ASSERT_TRUE(outcome && *outcome);
        ASSERT_TRUE(wait_for([&] { return local.play_status().phase != local::PlayPhase::working; }, 60s));
        auto play = local.play_status();
        EXPECT_EQ(play.phase, local::PlayPhase::idle) << static_cast<int>(play.failure);
        auto status = port.server_status();
        ASSERT_TRUE(std::holds_alternative<server::Ready>(status)) << status.index();
        auto again = state::load_state(state_file_);
        ASSERT_TRUE(again && again->server_pid);
        EXPECT_NE(*again->server_pid, *killed->server_pid);
        port.stop_server();
        EXPECT_TRUE(wait_for([&] { return std::holds_alternative<server::Stopped>(local.status()); }));
        fs::remove(log_);
    }
}

// The running server drops RCON on every command: the play ends with a failure instead of waiting, the server is
// kept, and once it answers again a play goes through.
TEST_F(LocalServerTest, APlayOnAServerThatDropsRconFailsAndTheNextPlayGoesThrough)
{
    local::PlayRequest request = play_starting_the_server();
    ASSERT_TRUE(std::holds_alternative<server::Ready>(handle().status()));

    control(R"({"play_result": "ready", "load_ms": 100, "drop_connection": true})");
    request.starting = false;
    handle().start_play_thread(request);
    ASSERT_TRUE(play_ends());
    auto dropped = handle().play_status();
    EXPECT_EQ(dropped.phase, local::PlayPhase::failed);
    EXPECT_EQ(dropped.failure, server::ServerFailure::Unreachable) << static_cast<int>(dropped.failure);
    EXPECT_NE(log_text().find("connection dropped on command"), std::string::npos) << log_text();
    EXPECT_TRUE(std::holds_alternative<server::Ready>(handle().status())) << handle().status().index();

    control(R"({"play_result": "ready", "load_ms": 100})");
    handle().start_play_thread(request);
    ASSERT_TRUE(play_ends());
    EXPECT_EQ(handle().play_status().phase, local::PlayPhase::idle)
        << static_cast<int>(handle().play_status().failure);
    handle().stop();
    EXPECT_TRUE(wait_for([&] { return std::holds_alternative<server::Stopped>(handle().status()); }));
}

// A booting server refuses RCON until it has run the configuration that sets the password: the launcher asks once
// more a few seconds later and the server becomes ready.
TEST_F(LocalServerTest, APasswordRefusedWhileTheServerBootsIsAskedAgainAndTheServerIsReady)
{
    control(R"({"boot_refusal_ms": 4000})");
    handle().begin();
    ASSERT_TRUE(wait_for([&] { return std::holds_alternative<server::Ready>(handle().status()); }, 40s))
        << handle().status().index() << "\n" << log_text();
    const std::string log = log_text();
    const auto refused = log.find("auth refused");
    ASSERT_NE(refused, std::string::npos) << log;
    EXPECT_NE(log.find("auth accepted", refused), std::string::npos) << log;
    handle().stop();
    EXPECT_TRUE(wait_for([&] { return std::holds_alternative<server::Stopped>(handle().status()); }));
}

TEST_F(LocalServerTest, AChangedPasswordEndsTheServer)
{
    control(R"({"rcon_password": "someone-else"})");
    handle().begin();
    ASSERT_TRUE(wait_for([&] { return std::holds_alternative<server::Failed>(handle().status()); }, 40s));
    EXPECT_EQ(std::get<server::Failed>(handle().status()).failure, server::ServerFailure::PasswordOverridden);
    local_server::process::SystemProcesses processes;
    EXPECT_TRUE(wait_for([&] { return local_server::process::pids_in_home(processes, home_, false).empty(); }));
}

TEST_F(LocalServerTest, AnotherProgramsServerWithoutThePluginIsShown)
{
    // The stand-in keeps its log and control file in its own folder, where the harness reads them.
    ::unsetenv("FAKE_CS2_CONTROL");
    ::unsetenv("FAKE_CS2_LOG");
    auto other = fake_cs2::FakeServer::start({.program = FAKE_CS2_PROGRAM, .plugin = false});
    ASSERT_TRUE(other.has_value()) << other.error();
    // A running editor (this process) started it from its own folder.
    auto record = state::ServerState::make(state::Owner::editor, static_cast<std::uint32_t>(::getpid()),
                                           state::Layout::install, "127.0.0.1", other->port(), "Secret-Pass_1",
                                           other->game_folder().parent_path(), base::Timestamp::now());
    fs::create_directories(data_);
    ASSERT_EQ(state::write_state_file(state_file_, record).kind, state::WriteKind::written);

    handle().begin();
    ASSERT_TRUE(wait_for([&] { return std::holds_alternative<server::Failed>(handle().status()); }));
    EXPECT_EQ(std::get<server::Failed>(handle().status()).failure, server::ServerFailure::PluginMissing);
    handle().stop();
    EXPECT_TRUE(fs::exists(state_file_)) << "another program's server and file are left alone";
}

} // namespace
