// The start of the launcher's server against the stand-in's fake CS2 install, run as real processes: the server
// runs from its game layer, the state and token files appear private, the console masks secrets, "quit" stops it,
// a crash leaves a dump that lands in the home's crashes folder, each refusal leaves no state file, and a server
// that the start script leaves behind is ended with the handle.
#include "cs2-local-server/play/crash_dumps.h"
#include "cs2-local-server/play/game_layer.h"
#include "cs2-local-server/play/start.h"
#include "cs2-local-server/token.h"

#include "cs2-server-link/paths.h"
#include "cs2-server-link/rcon.h"

#include "tools/fake_cs2/install.h"

#include "platform/process.h"

#include "test-support/planted_files.h"
#include "test-support/weighing.h"

#include "base/file.h"

#include "test-support/temp_folders.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
namespace play = local_server::play;
namespace process = local_server::process;
namespace state = server_link::state;
using namespace std::chrono_literals;

// Goes into the token file and is said over RCON, so that the console's masking has something to
// hide.
constexpr std::string_view token = "tok-Secret-0042";

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

// Permission bits alone, without the file type. A file that cannot be looked up gives 0, so a
// missing file fails a comparison with 0600 instead of passing it.
unsigned mode_of(const fs::path& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

// Answers every port as given.
class FixedPorts final : public process::PortProbe {
public:
    // Ports below `first_free` are busy, that one and those above are free. With 27114 a start
    // still finds a port; with 27115 it finds none, since 27114 is the highest it tries.
    explicit FixedPorts(std::uint16_t first_free) : first_free_(first_free) {}
    bool tcp_free(std::uint16_t port) override { return port >= first_free_; }
    bool udp_free(std::uint16_t port) override { return port >= first_free_; }

private:
    std::uint16_t first_free_;
};

// SetUp builds the installation, the user's folder and the servers folder below one temp path, and
// TearDown removes them. Tests with a table of cases call both again for each case, so neither may
// rely on running only once.
class Start : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = temp_.path();
        fs::create_directories(folder_ / "user" / ".steam" / "sdk64");
        // Any content will do: the start asks for the file below the user's home, and without it
        // is refused as steamclient_missing.
        std::ofstream(folder_ / "user" / ".steam" / "sdk64" / "steamclient.so") << "so";
        // The kind of start script is read here, so a test that wants another one has to set
        // start_script_ before it calls SetUp.
        install_ = fake_cs2::make_steam_library(folder_ / "steam", FAKE_CS2_PROGRAM, start_script_).value();
        options_.servers_folder = folder_ / "data";
        options_.cs2_folder = install_;
        options_.home_variable = folder_ / "user";
        options_.channel = 3;
        options_.token_file_bytes = local_server::token::encode_token_file(
            "http://127.0.0.1:8000/", token, base::parse_rfc3339("2030-01-01T00:00:00Z").value());
        home_ = server_link::paths::home_for_channel(options_.servers_folder, options_.channel);
        state_file_ = server_link::paths::state_file_for_channel(options_.servers_folder, options_.channel);
        // Without a release under the home's addons folder the start ends in no_addons.
        ASSERT_TRUE(fake_cs2::write_addons_release(home_, {}).has_value());
        control_ = folder_ / "control.json";
        ::setenv("FAKE_CS2_CONTROL", control_.c_str(), 1);
        ::setenv("FAKE_CS2_LOG", (folder_ / "commands.log").c_str(), 1);
    }
    void TearDown() override
    {
        ::unsetenv("FAKE_CS2_CONTROL");
        ::unsetenv("FAKE_CS2_LOG");
        // Removes the folder while temp_ lives on; a later SetUp makes the same path anew with
        // create_directories.
        fs::remove_all(folder_);
    }

    // Takes options_ as they are at the call, so a test changes them after SetUp and before this.
    base::Result<play::StartedServer, play::StartError> start(process::PortProbe& ports)
    {
        return play::start_server(local_server::Layer::Linux, launcher_, ports, processes_, options_);
    }
    void control(std::string_view json) const { std::ofstream(control_) << json; }

    // The start returns before the server answers on its port, so a failed connection is tried
    // again every 100 ms for up to 15 seconds.
    server_link::rcon::Rcon connect(const state::ServerState& server) const
    {
        auto deadline = std::chrono::steady_clock::now() + 15s;
        for (;;) {
            auto rcon = server_link::rcon::connect(server.host, server.port, server.rcon_password, 1s);
            if (rcon || std::chrono::steady_clock::now() > deadline)
                return std::move(rcon.value());
            std::this_thread::sleep_for(100ms);
        }
    }

    // Only polling records an end, so exit() would stay empty here without the call in the loop.
    // After 15 seconds the result may still be empty; callers check it before they read the kind.
    std::optional<process::ExitState> wait_exit(process::ServerProcess& server) const
    {
        auto deadline = std::chrono::steady_clock::now() + 15s;
        while (!server.exit() && std::chrono::steady_clock::now() < deadline) {
            server.poll_exit();
            std::this_thread::sleep_for(50ms);
        }
        return server.exit();
    }

public:
    // Public, because the case tables reach these through a plain Start&. A test body belongs to a
    // class derived from Start, and C++ gives such a class no access to protected members through
    // a reference to the base.
    test_support::TempFolder temp_{"local-start"};
    fs::path folder_;
    fs::path install_;
    fs::path home_;
    fs::path state_file_;
    fs::path control_;
    fake_cs2::StartScript start_script_ = fake_cs2::StartScript::exec;
    play::StartOptions options_;
    process::SystemLauncher launcher_;
    process::SystemProcesses processes_;
    process::SystemPortProbe ports_;
};

TEST_F(Start, RunsTheServerFromItsHomeAndQuitStopsIt)
{
    control("{\"echo_commands\": true}");
    auto started = start(ports_);
    ASSERT_TRUE(started.has_value()) << play::reason(started.error());
    auto& server = started->process;
    const auto& record = started->state;

    auto on_disk = state::load_state(state_file_);
    ASSERT_TRUE(on_disk.has_value());
    // The caller gets the very record that was written, so later steps can use it without loading
    // the file again.
    EXPECT_EQ(*on_disk, record);
    EXPECT_EQ(record.server_pid, server.pid());
    EXPECT_EQ(record.layout, state::Layout::home);
    EXPECT_EQ(record.home, home_);
    // Only a lower bound: this test probes the machine's real ports, and 27015 may be taken.
    EXPECT_GE(record.port, 27015);
    // The state file holds the RCON password, so nobody but its owner may read it.
    EXPECT_EQ(mode_of(state_file_), 0600u);
    auto token_file = home_ / "data" / "gameserver.json";
    EXPECT_EQ(base::read_file(token_file, test_file_limit).value(), *options_.token_file_bytes);
    EXPECT_EQ(mode_of(token_file), 0600u);
    EXPECT_EQ(mode_of(token_file.parent_path()), 0700u);
    auto rcon_config = home_ / "game" / "csgo" / "cfg" / "tolvo_rcon.cfg";
    EXPECT_EQ(mode_of(rcon_config), 0600u);
    // The plugin reads the token through the layer, which links the home's data folder.
    EXPECT_EQ(
        base::read_file(home_ / "game" / "csgo" / "addons" / "tolvo" / "data" / "gameserver.json", test_file_limit)
            .value(),
        *options_.token_file_bytes);
    // Other users of the machine can commonly read a process's command line, so the password
    // reaches the server through the private config file instead.
    EXPECT_EQ(server.command().find(record.rcon_password), std::string::npos);
    // The start script replaces itself with the server by exec, so one process runs from the home
    // and it has the pid that was started. The background script further down breaks exactly this.
    EXPECT_EQ(process::pids_in_home(processes_, home_, false), std::vector{server.pid()});

    auto rcon = connect(record);
    EXPECT_NE(rcon.command("tolvo_info").value().find("tolvo"), std::string::npos);
    // The handle has to know the token before the command below echoes it. The RCON password needs
    // no such call: the start already knows it.
    server.remember_secret(std::string(token));
    ASSERT_TRUE(rcon.command("say " + std::string(token) + " " + record.rcon_password).has_value());
    std::string echoed;
    // The echo arrives some time after the command's reply, so the console is pulled until the
    // line shows up. The tolvo_info command may be echoed too, hence the search for "say" as well.
    for (auto deadline = std::chrono::steady_clock::now() + 10s; echoed.empty() && std::chrono::steady_clock::now() < deadline;) {
        server.pull_console();
        for (const auto& line : server.console_tail(process::ServerProcess::console_lines))
            if (line.find("rcon from") != std::string::npos && line.find("say") != std::string::npos)
                echoed = line;
        std::this_thread::sleep_for(50ms);
    }
    // Each secret becomes eight asterisks, whatever its length: the token has 15 characters, and
    // the line does not give that away.
    EXPECT_EQ(echoed, "rcon from 127.0.0.1: command \"say ******** ********\"");
    // The echoed line is not the only place a secret could turn up, so the other lines kept are
    // searched as well.
    for (const auto& line : server.console_tail(process::ServerProcess::console_lines)) {
        EXPECT_EQ(line.find(token), std::string::npos) << line;
        EXPECT_EQ(line.find(record.rcon_password), std::string::npos) << line;
    }
    // The console opens with the command that was run, and it names the script in the home's
    // layer, not the one in the installation.
    EXPECT_TRUE(server.console_tail(1000).front().starts_with("> " + (home_ / "game" / "cs2.sh").string()));

    // This only asks; the process ends later, and wait_exit polls until that end is recorded.
    server.request_quit();
    auto ended = wait_exit(server);
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(ended->kind, process::ExitState::Kind::clean);
    EXPECT_FALSE(fs::exists(rcon_config)); // the password's file goes with the server
    EXPECT_TRUE(fs::exists(home_ / "server.log"));
}

TEST_F(Start, ACrashLeavesADumpThatTheHomeCollects)
{
    auto started = start(ports_);
    ASSERT_TRUE(started.has_value()) << play::reason(started.error());
    auto& server = started->process;
    auto rcon = connect(started->state);
    // Given only once the server answers, so that it dies as a running server and not during its
    // start. The reply to the next command is ignored, since the crash may cut it off.
    control("{\"crash\": true}");
    (void)rcon.command("status");
    auto ended = wait_exit(server);
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(ended->kind, process::ExitState::Kind::code);
    // The dump's name carries the pid of the process that crashed, which is the started one
    // because the script uses exec.
    auto dump_name = "cs2_crash_" + std::to_string(server.pid()) + ".mdmp";
    ASSERT_TRUE(fs::exists(home_ / "game" / "bin" / "linuxsteamrt64" / dump_name));

    // The dump lies inside the layer that this call removes, so it has to reach the crashes folder
    // before the layer goes.
    play::abandon_start(state_file_, started->state, true);
    EXPECT_TRUE(fs::exists(home_ / "crashes" / dump_name));
    EXPECT_FALSE(fs::exists(home_ / "game"));
    EXPECT_FALSE(fs::exists(state_file_));
    EXPECT_FALSE(fs::exists(home_ / "data" / "gameserver.json"));
    // The installation is untouched: its files were linked, never entered on removal.
    EXPECT_TRUE(fs::exists(install_ / "game" / "cs2.sh"));
    EXPECT_TRUE(fs::exists(install_ / "game" / "csgo" / "gameinfo.gi"));
}

TEST_F(Start, RefusalsLeaveNoStateFile)
{
    // `reason` and `code` are two separate mappings of one error and need not agree: a missing
    // program gives "home" and "cs2_missing", a bad map "command" and "exited".
    struct Case {
        std::string name;
        std::function<void(Start&)> arrange;
        std::uint16_t first_free_port;
        std::string_view reason;
        std::string_view code;
    };
    const std::vector<Case> cases{
        {"missingProgram",
            [](Start& t) {
                // Both the start script and the program behind it go, so neither is left to start.
                fs::remove(t.install_ / "game" / "cs2.sh");
                fs::remove(t.install_ / "game" / "bin" / "linuxsteamrt64" / "cs2");
            },
            27015, "home", "cs2_missing"},
        {"missingSteamClient", [](Start& t) { fs::remove(t.folder_ / "user" / ".steam" / "sdk64" / "steamclient.so"); },
            27015, "steamclient_missing", "steamclient_missing"},
        {"noHomeVariable", [](Start& t) { t.options_.home_variable.reset(); }, 27015, "steamclient_missing",
            "steamclient_missing"},
        {"noAddons", [](Start& t) { fs::remove(t.home_ / "addons" / "current"); }, 27015, "no_addons", "file_missing"},
        {"addonFileEmpty",
            [](Start& t) { std::ofstream(t.home_ / "addons" / "1.0.0-gd1" / "addons" / "tolvo" / "manifest.json"); },
            27015, "no_addons", "file_missing"},
        {"allPortsBusy", [](Start&) {}, 27115, "port_busy", "port_busy"},
        {"badMap", [](Start& t) { t.options_.map = "De_mirage"; }, 27015, "command", "exited"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once, and a case damages the installation, so each
        // case starts by clearing and rebuilding it. The framework's own TearDown clears up after
        // the last one.
        TearDown();
        SetUp();
        c.arrange(*this);
        // Fixed answers keep the machine's real ports out of it: 27015 means that each port tried
        // is free, so these cases fail for their own reason and not for a busy port.
        FixedPorts ports(c.first_free_port);
        auto started = start(ports);
        ASSERT_FALSE(started.has_value());
        EXPECT_EQ(play::reason(started.error()), c.reason);
        EXPECT_EQ(play::outcome_code(started.error()), c.code);
        EXPECT_FALSE(fs::exists(state_file_));
        // A refused start leaves no layer behind either, whichever step refused it.
        EXPECT_FALSE(fs::exists(home_ / "game"));
    }
}

TEST_F(Start, TakesTheLastFreePortAndNeverAnotherServersStateFile)
{
    // Every port from 27015 to 27113 is busy, so the search has to go on to the end of its range.
    FixedPorts last_free(27114);
    auto started = start(last_free);
    ASSERT_TRUE(started.has_value()) << play::reason(started.error());
    EXPECT_EQ(started->state.port, 27114);
    started->process.terminate(false);
    // An end made by the launcher has a kind of its own, neither clean nor code, and terminate has
    // recorded it by the time it returns.
    EXPECT_EQ(started->process.exit()->kind, process::ExitState::Kind::by_launcher);
    play::abandon_start(state_file_, started->state, true);
    EXPECT_FALSE(fs::exists(state_file_));

    // A state file of another server: refused, and the file is left exactly as it was.
    auto other = state::ServerState::make(state::Owner::editor, 1, state::Layout::install, "127.0.0.1", 27015, "pw",
        install_, base::Timestamp::now());
    // Works only because abandon_start has removed the first server's file; the assertion makes
    // sure that the refusal below meets this record.
    ASSERT_EQ(state::write_state_file(state_file_, other).kind, state::WriteKind::written);
    auto before = base::read_file(state_file_, test_file_limit).value();
    auto refused = start(ports_);
    ASSERT_FALSE(refused.has_value());
    EXPECT_TRUE(std::holds_alternative<play::StateFileTaken>(refused.error()));
    // Compares bytes, not loaded records, so a rewrite with the same meaning but another layout
    // would fail too.
    EXPECT_EQ(base::read_file(state_file_, test_file_limit).value(), before);
}

// Calls `done` every 50 ms until it holds, for up to 15 seconds. It is asked before the first
// wait, so a condition that already holds costs no time; it may run many times and must bear that.
bool eventually(const std::function<bool()>& done)
{
    for (auto deadline = std::chrono::steady_clock::now() + 15s; !done();) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// A process that runs from `folder` (its working folder) until it is ended.
// A copy of the system's sleep placed in `folder` and run from there.
platform::Process run_from(const fs::path& folder)
{
    fs::create_directories(folder);
    // The copy matters: a process counts for a folder by where its program lies, and /bin/sleep
    // merely started with this working folder would not be seen there.
    fs::copy_file("/bin/sleep", folder / "sleep", fs::copy_options::overwrite_existing);
    return platform::Process::start(folder / "sleep", {.args = {"600"}, .working_folder = folder,
                                                          .stdin_mode = platform::Stdio::null,
                                                          .stdout_mode = platform::Stdio::null})
        .value();
}

// Ends whatever still runs from a home's game layer when a case stops half-way, so that no stand-in outlives it.
class SweptOnExit {
public:
    // Keeps a reference to `processes`, which has to outlive this object, but its own copy of the
    // home's path.
    SweptOnExit(process::Processes& processes, fs::path home) : processes_(processes), home_(std::move(home)) {}
    SweptOnExit(const SweptOnExit&) = delete;
    SweptOnExit& operator=(const SweptOnExit&) = delete;
    ~SweptOnExit()
    {
        // An ASSERT that fails leaves the test by returning, so this destructor still runs then.
        // After a good run the list is empty and nothing is ended.
        if (auto pids = process::pids_in_home(processes_, home_, false); !pids.empty())
            process::kill_in_home(processes_, home_, false, pids);
    }

private:
    process::Processes& processes_;
    fs::path home_;
};

// The game's start script may start the real server and end at once. Whichever way the launcher lets the handle
// go (it sees the started program end, or it ends the server itself), the server left behind is ended too, while
// processes that run from the installation or from another server's home run on.
TEST_F(Start, TheServerTheStartScriptLeavesBehindEndsWithTheHandle)
{
    struct Case {
        std::string name;
        std::function<void(process::ServerProcess&)> end;
    };
    const std::vector<Case> cases{
        {"theStartedProgramEnds",
            [](process::ServerProcess& server) {
                // As the launcher's tick does: an end is due, and polling records it.
                ASSERT_TRUE(eventually([&] { return server.has_exited(); }));
                // has_exited only tells that an end is due; exit() stays empty until this call
                // records it.
                server.poll_exit();
                ASSERT_TRUE(server.exit().has_value());
                // The script itself ended well, so the recorded end is clean although the server
                // it started was still running.
                EXPECT_EQ(server.exit()->kind, process::ExitState::Kind::clean);
            }},
        {"terminated", [](process::ServerProcess& server) { server.terminate(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        // Has to stand between TearDown and SetUp, because SetUp writes the script of this kind
        // into the new installation.
        start_script_ = fake_cs2::StartScript::background;
        SetUp();
        auto install_game = install_ / "game";
        // Channel 2 in the same servers folder, while the fixture uses channel 3: a neighbouring
        // home that the sweep must leave alone.
        auto other_home = server_link::paths::home_for_channel(options_.servers_folder, 2);
        ASSERT_NE(other_home, home_);
        auto in_install = run_from(install_game);
        auto in_other_home = run_from(play::game_dir(other_home));
        auto in_install_pid = static_cast<process::Pid>(in_install.pid());
        auto in_other_home_pid = static_cast<process::Pid>(in_other_home.pid());
        // Both are seen from their folders, as the sweep would see them there.
        ASSERT_EQ(processes_.filter_in_folder(install_game, {in_install_pid}), std::vector{in_install_pid});
        ASSERT_EQ(process::pids_in_home(processes_, other_home, false), std::vector{in_other_home_pid});

        // Declared before `started`, so it is destroyed after it: the handle gets to end its
        // server first, and this takes only what is left.
        SweptOnExit swept(processes_, home_);
        auto started = start(ports_);
        ASSERT_TRUE(started.has_value()) << play::reason(started.error());
        auto& server = started->process;
        (void)connect(started->state);
        auto left_behind = process::pids_in_home(processes_, home_, false);
        // Takes out the started script, which may still be listed. What remains has to be the
        // server that has just answered, or the case would prove nothing.
        std::erase(left_behind, server.pid());
        ASSERT_FALSE(left_behind.empty()) << "the server that answers is another process than the one started";

        c.end(server);
        // Ending the leftover server takes a moment, so the home is looked at repeatedly instead
        // of once.
        EXPECT_TRUE(eventually([&] { return process::pids_in_home(processes_, home_, false).empty(); }))
            << "still running from the home: " << ::testing::PrintToString(process::pids_in_home(processes_, home_, false));
        // The outer value says that the look succeeded, the empty inner one that the process has
        // not ended.
        EXPECT_FALSE(in_install.try_wait().value().has_value());
        EXPECT_FALSE(in_other_home.try_wait().value().has_value());
        EXPECT_TRUE(fs::exists(install_game / "cs2.sh"));
    }
}

TEST(PortProbe, SeesAListeningSocket)
{
    std::uint16_t port = 0;
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, so the test cannot collide with a service of the
    // machine; getsockname below tells which one it was.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(fd, 1), 0);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    EXPECT_FALSE(process::tcp_port_free(port));
    ::close(fd);
    // No connection was ever accepted on the socket, so nothing lingers on the port after the
    // close and it is free at once.
    EXPECT_TRUE(process::tcp_port_free(port));
}

} // namespace

namespace {

// A pipe, a link to an endless device or a file longer than any game's, in place of the installation's gameinfo.gi:
// the layer is refused at once, with little memory; one at the limit is taken.
TEST_F(Start, WhatIsNoGameinfoFileIsRefusedAtOnce)
{
    WEIGHS_MEMORY();
    const fs::path gameinfo = install_ / "game" / "csgo" / "gameinfo.gi";
    // Read before the loop, since each planted case replaces the file; the good text is needed for
    // planting and again for the file at the limit.
    const std::string good = base::read_file(gameinfo, test_file_limit).value();
    for (const auto& planted : test_support::planted_files()) {
        SCOPED_TRACE(planted.name);
        planted.plant(gameinfo, play::gameinfo_limit, good);
        // The peak only ever rises, so without the reset an earlier, higher peak would hide what
        // this build takes.
        test_support::reset_peak();
        const long before = test_support::peak_kib();
        base::Result<void, play::HomeError> built;
        EXPECT_TRUE(test_support::returns_without_waiting(
            gameinfo, [&] { built = play::build_game_layer(local_server::Layer::Linux, install_, home_); }))
            << "the build waited on what is at gameinfo.gi";
        // 8 * 1024 KiB is 8 MiB, far too little to read an endless source into memory first and
        // judge it afterwards.
        EXPECT_LT(test_support::peak_kib() - before, 8 * 1024) << "KiB taken";
        ASSERT_FALSE(built);
        // Which of the two it is may depend on what was planted; either one refuses the layer.
        EXPECT_TRUE(std::holds_alternative<play::Cs2Missing>(built.error())
            || std::holds_alternative<play::FileMissing>(built.error()))
            << play::outcome_code(built.error());
    }
    // Padded to exactly gameinfo_limit, which shows that the limit itself is still allowed.
    test_support::write_padded(gameinfo, good, play::gameinfo_limit);
    ASSERT_TRUE(play::build_game_layer(local_server::Layer::Linux, install_, home_));
    // The layer's gameinfo.gi carries the metamod line, so the accepted file was really processed
    // and not just tolerated.
    EXPECT_TRUE(play::has_metamod_line(base::read_file(home_ / "game/csgo/gameinfo.gi", test_file_limit).value()));
}

TEST_F(Start, APluginOverrideIsLaidOverTheReleaseInTheLayer)
{
    auto own = folder_ / "own-build";
    // The override holds a single file, so whatever else the layer has of the plugin must come
    // from the release.
    fs::create_directories(own / "addons/tolvo/bin/linuxsteamrt64");
    std::ofstream(own / "addons/tolvo/bin/linuxsteamrt64/tolvo.so") << "own build\n";
    ASSERT_TRUE(play::build_game_layer(local_server::Layer::Linux, install_, home_, own));
    std::ifstream layered(home_ / "game/csgo/addons/tolvo/bin/linuxsteamrt64/tolvo.so");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(layered), {}), "own build\n");
    EXPECT_TRUE(fs::exists(home_ / "game/csgo/addons/tolvo/manifest.json")) << "the other files are the release's";
    std::ifstream release(home_ / "addons/1.0.0-gd1/addons/tolvo/bin/linuxsteamrt64/tolvo.so");
    // Laying the override over the release must replace the layer's file and not write through to
    // the release, which later layers are built from.
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(release), {}), "own build\n");

    // An override folder that does not exist is an error; the build does not quietly fall back to
    // the release.
    auto missing = play::build_game_layer(local_server::Layer::Linux, install_, home_, folder_ / "no-such-build");
    ASSERT_FALSE(missing);
    EXPECT_TRUE(std::holds_alternative<play::AddonsMissing>(missing.error()));
}

} // namespace
