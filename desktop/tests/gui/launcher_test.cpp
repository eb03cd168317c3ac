// The real quarro_launcher, started as its own process on the test's private X display, with every per-user
// folder in a temporary folder and the web API pointed at a closed port.
#include "desktop/tests/gui/launcher_home.h"
#include "desktop/tests/gui/polling.h"
#include "desktop/tests/gui/read_only_mounts.h"
#include "desktop/tests/gui/x_window.h"

#include "platform/process.h"
#include "platform/unique_fd.h"

#include "base/file.h"
#include "platform/tests/stop_process.h"
#include "platform/tests/temp_folder.h"
#include "test-support/loopback_server.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <iterator>
#include <array>
#include <atomic>
#include <fcntl.h>
#include <thread>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string invite = "Ab3-_xY9Ab3-_xY9";

class Launcher : public ::testing::Test {
protected:
    platform::Process start(std::vector<std::string> args)
    {
        // Nothing listens on port 1: every web API call fails at once.
        return start_with(std::move(args), home_.env("http://127.0.0.1:1"));
    }

    static platform::Process start_with(std::vector<std::string> args, std::vector<platform::EnvChange> env,
                                        platform::Stdio out = platform::Stdio::null)
    {
        auto process = platform::Process::start(LAUNCHER_PROGRAM, {.args = std::move(args),
                                                                    .env = std::move(env),
                                                                    .stdin_mode = platform::Stdio::null,
                                                                    .stdout_mode = out,
                                                                    .stderr_mode = platform::Stdio::null});
        if (!process)
            throw std::runtime_error(process.error().to_string());
        return std::move(*process);
    }

    std::string log() const { return home_.log(); }
    bool wait_for_log(const std::string& line, std::size_t times = 1) const { return home_.wait_for_log(line, times); }

    // A launcher that cannot run says why in a window of its own, not only on a terminal nobody reads: a small
    // window with the product's title, drawn, and the launcher waits for the player to close it, then ends with
    // the status of a failed build. The screen is kept as <shot>.png.
    static void expect_the_reason_in_a_window(platform::Process& launcher, const std::string& shot)
    {
        std::optional<desktop::testing::Placement> placement;
        ASSERT_TRUE(desktop::testing::poll_until(
            [&] { return (placement = desktop::testing::window_placement("Marrowfin")).has_value(); }, 60s))
            << "no window says why";
        EXPECT_LT(placement->width, 1024) << "a message, not the launcher's window";
        EXPECT_TRUE(desktop::testing::poll_until(
            [] { return desktop::testing::window_colours("Marrowfin").value_or(0) > 2; }, 30s))
            << "the window draws its text";
        EXPECT_EQ(launcher.try_wait().value(), std::nullopt) << "the launcher waits until the window is closed";
        fs::create_directories(DESKTOP_ARTIFACTS);
        auto import = platform::Process::start(
            "/usr/bin/import", {.args = {"-window", "root", std::string(DESKTOP_ARTIFACTS "/") + shot + ".png"}});
        ASSERT_TRUE(import.has_value()) << import.error().to_string();
        EXPECT_TRUE(import->wait().value().success());
        ASSERT_TRUE(desktop::testing::close_window("Marrowfin"));
        auto status = launcher.wait_for(30s);
        ASSERT_TRUE(status.has_value() && status->has_value());
        EXPECT_EQ(**status, platform::ExitStatus::exited(101));
    }
    std::size_t count(const std::string& line) const { return home_.count(line); }

    desktop::testing::LauncherHome home_;
};

TEST_F(Launcher, OpensItsWindowOnTheLocalServerAndHandlesItsStartLink)
{
    auto launcher = start({"tolvo://team/join/" + invite});
    ASSERT_TRUE(wait_for_log("launcher.start: launcher starting version=0.2.0-staging.127 channel=Staging")) << log();

    // The boot address's answer set the launch cookie and sent the window on to "/", the front door, which sends
    // a player without a session on to the sign-in page: the first page.
    ASSERT_TRUE(wait_for_log("shell.page: a page finished loading path=/login\n")) << log();
    EXPECT_EQ(count("http: finished processing request method=GET path=/ "), 1u);
    EXPECT_NE(log().find("path=/ request_id="), std::string::npos);
    EXPECT_NE(log().find(" status=303 "), std::string::npos) << "the front door's answer";
    EXPECT_EQ(log().find("/__boot/"), std::string::npos) << "the boot token never reaches the log";

    // The window opens in the middle of the screen at its capped size, also where no window manager places it.
    auto placement = desktop::testing::window_placement("Marrowfin");
    ASSERT_TRUE(placement.has_value());
    EXPECT_EQ(placement->width, std::min(placement->screen_width, 1280));
    EXPECT_EQ(placement->height, std::min(placement->screen_height, 800));
    EXPECT_LE(std::abs(2 * placement->x + placement->width - placement->screen_width), 1) << placement->x;
    EXPECT_LE(std::abs(2 * placement->y + placement->height - placement->screen_height), 1) << placement->y;

    // The invitation of the start link waits for a sign-in: the window goes to the sign-in page once more.
    ASSERT_TRUE(wait_for_log("shell.page: a page finished loading path=/login\n", 2)) << log();

    fs::create_directories(DESKTOP_ARTIFACTS);
    auto import = platform::Process::start("/usr/bin/import",
                                           {.args = {"-window", "root", DESKTOP_ARTIFACTS "/launcher-first-page.png"}});
    ASSERT_TRUE(import.has_value()) << import.error().to_string();
    EXPECT_TRUE(import->wait().value().success());

    ASSERT_TRUE(desktop::testing::close_window("Marrowfin"));
    auto status = launcher.wait_for(30s);
    ASSERT_TRUE(status.has_value() && status->has_value()) << "closing the main window ends the launcher\n" << log();
    EXPECT_EQ(**status, platform::ExitStatus::exited(0)) << (*status)->to_string();
}

TEST_F(Launcher, ASecondStartHandsItsLinkToTheRunningLauncher)
{
    auto first = start({});
    ASSERT_TRUE(wait_for_log("shell.page: a page finished loading path=/login\n")) << log();

    auto second = start({"quarro://team/join/" + invite});
    auto handed = second.wait_for(30s);
    ASSERT_TRUE(handed.has_value() && handed->has_value());
    EXPECT_EQ(**handed, platform::ExitStatus::exited(0));
    EXPECT_TRUE(wait_for_log("shell.page: a page finished loading path=/login\n", 2)) << log();

    // "--render-helper" after the first argument is no switch: this start is a launcher start like the others.
    auto third = start({"tolvo://settings/unknown", "--render-helper", "https://example.com/"});
    auto ignored = third.wait_for(30s);
    ASSERT_TRUE(ignored.has_value() && ignored->has_value());
    EXPECT_EQ(**ignored, platform::ExitStatus::exited(0));
    EXPECT_TRUE(wait_for_log("deeplink.open: ignored deep link")) << log();
    EXPECT_EQ(count("deeplink.open: ignored deep link"), 1u) << "only the link of a program scheme is looked at";
    // The link that was not understood is said on a page of its own, as the outcome of one understood is.
    EXPECT_TRUE(wait_for_log("shell.page: a page finished loading path=/login\n", 3)) << log();

    EXPECT_EQ(count("launcher.start: launcher starting"), 1u) << "later starts never became launchers";
    EXPECT_EQ(first.try_wait().value(), std::nullopt) << "the first launcher still runs";
    (void)platform::testing::stop(first, 5s);
}

// Everything a child wrote on the pipe until it closed it.
std::string read_all(platform::UniqueFd& pipe)
{
    std::string text;
    char chunk[4096];
    for (ssize_t got; (got = ::read(pipe.get(), chunk, sizeof chunk)) > 0;)
        text.append(chunk, static_cast<std::size_t>(got));
    return text;
}

// The launcher's environment without a runtime folder from the session, and with this temporary folder.
std::vector<platform::EnvChange> with_temporary_folder(std::vector<platform::EnvChange> env, const fs::path& temp)
{
    for (auto& change : env) {
        if (change.name == "XDG_RUNTIME_DIR")
            change.value = std::nullopt;
    }
    env.push_back({"TMPDIR", temp.string()});
    return env;
}

TEST_F(Launcher, AStartForAnotherDataFolderIsALauncherOfItsOwnAndNoneLeavesItsInstanceBehind)
{
    // No runtime folder from the session: the fallback in the temporary folder, recorded in each home's data
    // folder, serves every session of that home.
    platform::testing::TempFolder temp;
    auto without_runtime_folder = [&](std::vector<platform::EnvChange> env) {
        return with_temporary_folder(std::move(env), temp.path());
    };
    // The other session has only its home: every folder follows from it.
    desktop::testing::LauncherHome other_home;
    auto other_env = without_runtime_folder(other_home.env("http://127.0.0.1:1"));
    for (auto& change : other_env) {
        if (change.name != "HOME" && (change.name.starts_with("XDG_") || change.name.ends_with("APPDATA")))
            change.value = std::nullopt;
    }
    const auto env = without_runtime_folder(home_.env("http://127.0.0.1:1"));

    auto first = start_with({}, env);
    ASSERT_TRUE(wait_for_log("shell.page: a page finished loading path=/login\n")) << log();
    auto other = start_with({}, other_env);
    EXPECT_TRUE(other_home.wait_for_log("shell.page: a page finished loading path=/login\n", 1, 60s))
        << "a start with another home works in its own folders\n"
        << other_home.log();

    // A start for the first one's folders hands over to it, and says so.
    auto again = start_with({}, env, platform::Stdio::pipe);
    auto handed = again.wait_for(30s);
    ASSERT_TRUE(handed.has_value() && handed->has_value());
    EXPECT_EQ(**handed, platform::ExitStatus::exited(0));
    EXPECT_EQ(read_all(again.stdout_pipe()),
              "quarro_launcher: the launcher already runs for " + (home_.root() / "local" / "app.tolvo.launcher").string() +
                  "; this start handed its arguments to it\n");
    EXPECT_TRUE(wait_for_log("shell.instance: a later start handed its arguments over args=")) << log();
    EXPECT_EQ(count("launcher.start: launcher starting"), 1u);

    // One window at a time: a window that is closing still has its title until its launcher ends, so the second
    // close waits for the first launcher to end and then finds the other window.
    std::optional<platform::ExitStatus> ended[2];
    const auto launchers = std::array{&first, &other};
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(desktop::testing::close_window("Marrowfin"));
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        const auto ended_count = [&] { return int(ended[0].has_value()) + int(ended[1].has_value()); };
        while (ended_count() <= round && std::chrono::steady_clock::now() < deadline)
            for (int i = 0; i < 2; ++i)
                if (!ended[i]) {
                    auto status = launchers[i]->wait_for(100ms);
                    if (status.has_value() && status->has_value())
                        ended[i] = **status;
                }
        ASSERT_GT(ended_count(), round) << log() << other_home.log();
    }
    for (const auto& status : ended)
        EXPECT_EQ(status, platform::ExitStatus::exited(0)) << status->to_string();
    std::size_t runtime_folders = 0;
    for (const auto& entry : fs::directory_iterator(temp.path())) {
        if (!entry.path().filename().string().starts_with("marrowfin-" + std::to_string(::getuid()) + "-"))
            continue;
        ++runtime_folders;
        EXPECT_FALSE(fs::exists(entry.path() / "app.tolvo.launcher")) << "the lock and socket are removed at exit";
    }
    EXPECT_EQ(runtime_folders, 2u) << "one for each home";
}

// A start from another session (a second login, ssh, a service manager) has a runtime folder of its own, and the
// same data folder: it hands over to the launcher that works there, or says which one holds it, and never opens a
// second window on the same files.
TEST_F(Launcher, AStartWithAnotherRuntimeFolderHandsOverToTheLauncherOfItsDataFolder)
{
    auto first = start({});
    ASSERT_TRUE(wait_for_log("shell.page: a page finished loading path=/login\n")) << log();
    const fs::path other_run = home_.root() / "run-other";
    fs::create_directory(other_run);
    fs::permissions(other_run, fs::perms::owner_all, fs::perm_options::replace);
    auto env = home_.env("http://127.0.0.1:1");
    for (auto& change : env) {
        if (change.name == "XDG_RUNTIME_DIR")
            change.value = other_run.string();
    }
    const std::string data_folder = (home_.root() / "local" / "app.tolvo.launcher").string();

    auto second = start_with({"quarro://team/join/" + invite}, env, platform::Stdio::pipe);
    auto handed = second.wait_for(30s);
    ASSERT_TRUE(handed.has_value() && handed->has_value());
    EXPECT_EQ(**handed, platform::ExitStatus::exited(0));
    EXPECT_EQ(read_all(second.stdout_pipe()), "quarro_launcher: the launcher already runs for " + data_folder +
                                                  "; this start handed its arguments to it\n");
    EXPECT_TRUE(wait_for_log("shell.instance: a later start handed its arguments over args=")) << log();

    // The first launcher's runtime folder emptied (its session ended) while it runs on: the start says who holds
    // the data folder.
    for (const auto& entry : fs::directory_iterator(home_.root() / "run" / "app.tolvo.launcher"))
        if (entry.path().extension() == ".sock")
            fs::remove(entry.path());
    auto shut_out = start_with({}, env);
    auto refused = shut_out.wait_for(30s);
    ASSERT_TRUE(refused.has_value() && refused->has_value());
    EXPECT_EQ(**refused, platform::ExitStatus::exited(101));
    EXPECT_TRUE(wait_for_log("launcher.start: the launcher already runs for " + data_folder + " as process " +
                             std::to_string(first.pid()) + ", and its socket "))
        << log();

    EXPECT_EQ(count("launcher.start: launcher starting"), 1u) << "later starts never became launchers";
    EXPECT_EQ(first.try_wait().value(), std::nullopt) << "the first launcher still runs";
    (void)platform::testing::stop(first, 5s);
}

// A start while the running launcher is stopped (SIGSTOP) gets no confirmation, yet its arguments are sent: it says
// that the launcher does not answer and that they wait for it, not that they were refused, and the launcher takes
// them once it runs on (SIGCONT). A hand-over's outcome is no failure of a build, and is not said as one.
TEST_F(Launcher, AStartWhileTheLauncherIsStoppedSaysItsArgumentsWaitForIt)
{
    auto first = start({});
    ASSERT_TRUE(wait_for_log("shell.page: a page finished loading path=/login\n")) << log();
    ASSERT_EQ(::kill(first.pid(), SIGSTOP), 0);
    auto second = start_with({"quarro://team/join/" + invite}, home_.env("http://127.0.0.1:1"));
    auto ended = second.wait_for(60s);
    ::kill(first.pid(), SIGCONT);
    ASSERT_TRUE(ended.has_value() && ended->has_value());
    EXPECT_EQ(**ended, platform::ExitStatus::exited(101));
    EXPECT_TRUE(wait_for_log("launcher.start: the running instance does not answer; this start's arguments wait for "
                             "it and reach it once it runs on\n"))
        << log();
    EXPECT_EQ(count("did not take the arguments"), 0u) << log();
    EXPECT_EQ(count("the launcher builds"), 0u) << log();
    EXPECT_TRUE(wait_for_log("shell.instance: a later start handed its arguments over args=")) << log();
    EXPECT_EQ(count("launcher.start: launcher starting"), 1u) << "the later start never became a launcher";
    (void)platform::testing::stop(first, 5s);
}

bool wait_until_gone(pid_t pid, std::chrono::milliseconds timeout)
{
    return desktop::testing::poll_until([pid] { return desktop::testing::process_gone(pid); }, timeout);
}

// The process ids of the crash watchers the launchers logged, in order.
std::vector<pid_t> watchers_in(const std::string& log)
{
    const std::string said = "launcher.start: the crash watcher runs pid=";
    std::vector<pid_t> pids;
    for (auto at = log.find(said); at != std::string::npos; at = log.find(said, at + 1))
        pids.push_back(static_cast<pid_t>(std::stoi(log.substr(at + said.size()))));
    return pids;
}

// A crash of the launcher (a real crash signal: the web engine's aborts raise SIGABRT) brings it back as a new
// process that takes the instance, serves its pages and says on its first page that it was started again; the
// crash still ends the old one with its signal. An end the player asked for (SIGTERM) brings nothing back.
TEST_F(Launcher, ACrashBringsTheLauncherBackAndAnEndAskedForDoesNot)
{
    // The crash writes no core file into the test's working folder.
    const rlimit no_core{0, 0};
    ASSERT_EQ(::setrlimit(RLIMIT_CORE, &no_core), 0);
    // A link the start was given is its errand, done once: the launcher that comes back is not handed it again.
    auto launcher = start({"tolvo://no-such-errand"});
    ASSERT_TRUE(wait_for_log("shell.page: a page finished loading path=/login\n")) << log();
    EXPECT_EQ(count("launcher.start: the crash watcher runs pid="), 1u) << log();
    EXPECT_EQ(home_.instance_holder(), launcher.pid());
    ASSERT_EQ(::kill(launcher.pid(), SIGABRT), 0);
    auto status = launcher.wait_for(60s);
    ASSERT_TRUE(status.has_value() && status->has_value()) << log();
    EXPECT_EQ(**status, platform::ExitStatus::killed(SIGABRT)) << (*status)->to_string();

    ASSERT_TRUE(wait_for_log("launcher.crash: the launcher stopped unexpectedly and is started again signal=SIGABRT "
                             "restart=1 limit=3\n"))
        << log();
    ASSERT_TRUE(wait_for_log("launcher.start: launcher starting", 2)) << log();
    EXPECT_TRUE(wait_for_log("launcher.start: the launcher was started again after it stopped unexpectedly\n"))
        << log();
    ASSERT_TRUE(wait_for_log("shell.page: a page finished loading path=/login\n", 2)) << log();
    const pid_t again = home_.instance_holder();
    EXPECT_NE(again, launcher.pid());
    ASSERT_GT(again, 0) << log();
    EXPECT_FALSE(desktop::testing::process_gone(again));
    EXPECT_TRUE(home_.instance_held()) << "the launcher that came back holds the instance";
    ASSERT_TRUE(wait_for_log("launcher.start: the crash watcher runs pid=", 2)) << "it is watched in turn\n" << log();
    std::ifstream cmdline("/proc/" + std::to_string(again) + "/cmdline", std::ios::binary);
    std::string line((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
    EXPECT_EQ(line.find("tolvo://"), std::string::npos) << "the start's link is not handed on";

    fs::create_directories(DESKTOP_ARTIFACTS);
    auto import = platform::Process::start(
        "/usr/bin/import", {.args = {"-window", "root", DESKTOP_ARTIFACTS "/launcher-started-again.png"}});
    ASSERT_TRUE(import.has_value()) << import.error().to_string();
    EXPECT_TRUE(import->wait().value().success());

    ASSERT_EQ(::kill(again, SIGTERM), 0);
    ASSERT_TRUE(wait_until_gone(again, 60s)) << log();
    EXPECT_TRUE(wait_for_log("launcher.exit: the launcher was asked to end signal=SIGTERM")) << log();
    const std::vector<pid_t> watchers = watchers_in(log());
    ASSERT_EQ(watchers.size(), 2u) << log();
    EXPECT_TRUE(wait_until_gone(watchers.back(), 30s)) << "the watcher ends with the launcher's orderly end";
    EXPECT_TRUE(desktop::testing::process_gone(watchers.front()))
        << "the first watcher ended once it had started the launcher again";
    EXPECT_EQ(count("launcher.start: launcher starting"), 2u) << "an end asked for brings nothing back\n" << log();
    EXPECT_EQ(count("launcher.crash:"), 1u) << log();
    EXPECT_FALSE(home_.instance_held());
}

// A launcher that was started again as often as the limit allows within its window (three times in ten minutes)
// does not come back from one more crash: the watcher says why in the log, and nothing holds the instance after.
TEST_F(Launcher, ACrashPastTheRestartLimitBringsNothingBack)
{
    const rlimit no_core{0, 0};
    ASSERT_EQ(::setrlimit(RLIMIT_CORE, &no_core), 0);
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    auto env = home_.env("http://127.0.0.1:1");
    env.push_back({"QUARRO_LAUNCHER_RESTARTS", "3," + std::to_string(now - 60)});
    auto launcher = start_with({}, env);
    ASSERT_TRUE(wait_for_log("shell.page: a page finished loading path=/login\n")) << log();
    EXPECT_EQ(count("launcher.start: the launcher was started again after it stopped unexpectedly\n"), 1u) << log();
    const std::vector<pid_t> watchers = watchers_in(log());
    ASSERT_EQ(watchers.size(), 1u) << log();
    ASSERT_EQ(::kill(launcher.pid(), SIGABRT), 0);
    auto status = launcher.wait_for(60s);
    ASSERT_TRUE(status.has_value() && status->has_value()) << log();
    EXPECT_EQ(**status, platform::ExitStatus::killed(SIGABRT)) << (*status)->to_string();
    EXPECT_TRUE(wait_for_log("launcher.crash: the launcher stopped unexpectedly and is not started again: it was "
                             "started again 3 times within 10 minutes signal=SIGABRT\n"))
        << log();
    EXPECT_TRUE(wait_until_gone(watchers.front(), 30s));
    EXPECT_EQ(count("launcher.start: launcher starting"), 1u) << log();
    EXPECT_FALSE(home_.instance_held());
}

// The children of `parent` whose program is named `name`, as the process table has them.
std::vector<pid_t> children_named(pid_t parent, const std::string& name)
{
    std::vector<pid_t> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // "<pid> (<name>) <state> <parent> ...": the name may hold blanks and brackets, so it ends at the last ")".
        const auto open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open)
            continue;
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        pid_t parent_of = 0;
        rest >> state >> parent_of;
        if (parent_of == parent && line.substr(open + 1, close - open - 1) == name)
            found.push_back(static_cast<pid_t>(std::stoi(pid)));
    }
    return found;
}

// The display the launcher's window is on goes away (its X server ends under it): the toolkit ends the launcher at
// once, and the launcher's log says so first, so that a support log tells a lost display from a kill.
TEST_F(Launcher, ALostDisplayIsSaidInTheLogBeforeTheLauncherEnds)
{
    // A display of the launcher's own, which the test can take away without taking its own.
    auto wrapper = platform::Process::start(HEADLESS_SCRIPT, {.args = {LAUNCHER_PROGRAM},
                                                              .env = home_.env("http://127.0.0.1:1"),
                                                              .stdin_mode = platform::Stdio::null,
                                                              .stdout_mode = platform::Stdio::null,
                                                              .stderr_mode = platform::Stdio::null});
    ASSERT_TRUE(wrapper.has_value()) << wrapper.error().to_string();
    ASSERT_TRUE(wait_for_log("shell.page: a page finished loading path=/login\n")) << log();
    const std::vector<pid_t> servers = children_named(wrapper->pid(), "Xvfb");
    ASSERT_EQ(servers.size(), 1u);
    ASSERT_EQ(::kill(servers.front(), SIGKILL), 0);

    auto status = wrapper->wait_for(60s);
    ASSERT_TRUE(status.has_value() && status->has_value()) << "the launcher ends with its display\n" << log();
    EXPECT_EQ(**status, platform::ExitStatus::exited(1)) << (*status)->to_string();
    EXPECT_EQ(count("shell.display: the connection to the display was lost; the program ends display=:"), 1u)
        << log();
}

// A log-out, `kill` and a closed terminal end the launcher as its close button does: its orderly end runs.
TEST_F(Launcher, TheSignalsThatAskAProgramToEndEndTheLauncherInOrder)
{
    const struct {
        int signal;
        const char* name;
    } signals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    std::size_t ended = 0;
    for (const auto& sent : signals) {
        SCOPED_TRACE(sent.name);
        auto launcher = start({});
        ASSERT_TRUE(wait_for_log("shell.page: a page finished loading path=/login\n", ended + 1)) << log();
        ASSERT_EQ(::kill(launcher.pid(), sent.signal), 0);
        auto status = launcher.wait_for(60s);
        ASSERT_TRUE(status.has_value() && status->has_value()) << log();
        EXPECT_EQ(**status, platform::ExitStatus::exited(0)) << (*status)->to_string();
        ++ended;
        EXPECT_EQ(count(std::string("launcher.exit: the launcher was asked to end signal=") + sent.name), 1u) << log();
        EXPECT_EQ(count("server.stop: what the launcher owns was stopped code=ok"), ended) << log();
    }
}

// SIGTERM while a call to the web service is in flight and the service takes it but never answers: the call is
// stopped and the launcher ends in order at once, not once the call's own time limit (10 seconds) has run out.
TEST_F(Launcher, SigtermStopsACallThatAServiceNeverAnswers)
{
    using Clock = std::chrono::steady_clock;
    std::atomic<Clock::rep> asked{0};
    test_support::LoopbackServer hung([&asked](const test_support::RecordedRequest&) {
        Clock::rep none = 0;
        asked.compare_exchange_strong(none, Clock::now().time_since_epoch().count());
        return test_support::CannedAnswer{"", std::chrono::minutes(5)};
    });
    auto launcher = start_with({}, home_.env("http://127.0.0.1:" + std::to_string(hung.port())));
    for (int i = 0; i < 600 && asked.load() == 0; ++i)
        std::this_thread::sleep_for(100ms);
    ASSERT_NE(asked.load(), 0) << "the launcher asked the service something at start\n" << log();
    const Clock::time_point call_began{Clock::duration(asked.load())};
    ASSERT_EQ(::kill(launcher.pid(), SIGTERM), 0);
    auto status = launcher.wait_for(60s);
    const auto ended = Clock::now();
    ASSERT_TRUE(status.has_value() && status->has_value()) << log();
    EXPECT_EQ(**status, platform::ExitStatus::exited(0));
    EXPECT_LT(ended - call_began, 10s) << "the launcher waited for the call's own time limit\n" << log();
    EXPECT_EQ(count("launcher.exit: the launcher was asked to end signal=SIGTERM"), 1u) << log();
}

// Another local user who makes the runtime folder's name first, as earlier launchers named it, stops no start.
TEST_F(Launcher, AFolderAnotherUserMadeInTheTemporaryFolderStopsNoStart)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making a folder of another user takes root";
    platform::testing::TempFolder temp;
    const fs::path taken = temp.path() / ("marrowfin-" + std::to_string(::getuid()));
    fs::create_directory(taken);
    ASSERT_EQ(::chown(taken.c_str(), 65534, 65534), 0);
    auto launcher = start_with({}, with_temporary_folder(home_.env("http://127.0.0.1:1"), temp.path()));
    EXPECT_TRUE(wait_for_log("shell.page: a page finished loading path=/login\n")) << log();
    (void)platform::testing::stop(launcher, 5s);
}

// What is truly wrong is still refused, and said in the launcher's log, not only on its error output: here a
// temporary folder in which other users may rename what it holds.
TEST_F(Launcher, ARefusedRuntimeFolderIsSaidInTheLog)
{
    platform::testing::TempFolder temp;
    const fs::path open = temp.path() / "open";
    fs::create_directory(open);
    fs::permissions(open, fs::perms::all, fs::perm_options::replace);
    auto launcher = start_with({}, with_temporary_folder(home_.env("http://127.0.0.1:1"), open));
    EXPECT_TRUE(wait_for_log("launcher.start: the launcher builds: refusing to use " + open.string() +
                             ": other users may rename what it holds"))
        << log();
    ASSERT_NO_FATAL_FAILURE(expect_the_reason_in_a_window(launcher, "launcher-refused-runtime-folder"));
    EXPECT_EQ(count("launcher.start: the launcher builds:"), 1u) << log();
}

TEST_F(Launcher, TheRenderHelperSwitchComesFirstAndOpensNoWindow)
{
    auto helper = start({"--render-helper", "tolvo://team/join/" + invite});
    auto status = helper.wait_for(30s);
    ASSERT_TRUE(status.has_value() && status->has_value());
    // The switch makes the process the render helper before anything of the launcher starts; its input is
    // empty, so the helper ends at once with its status for the end of input.
    EXPECT_EQ(**status, platform::ExitStatus::exited(0));
    EXPECT_EQ(log(), "");
}

TEST_F(Launcher, AReadOnlyDataFolderStillOpensTheWindow)
{
    if (!desktop::testing::mount_namespaces_work())
        GTEST_SKIP() << "this system gives no mount namespace";
    // The data folder is there, empty, as after a clean exit, and then its disk is mounted read-only.
    const fs::path local = home_.root() / "local";
    const fs::path data_folder = local / "app.tolvo.launcher";
    fs::create_directories(data_folder);
    // No log file can be written: the lines on standard error are all there is.
    const fs::path said = home_.root() / "launcher-stderr.txt";
    platform::UniqueFd out(::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    ASSERT_TRUE(out.valid());
    auto launcher = platform::Process::start(
        "/usr/bin/unshare",
        {.args = desktop::testing::with_read_only_folders({local}, {LAUNCHER_PROGRAM}),
         .env = home_.env("http://127.0.0.1:1"),
         .stdin_mode = platform::Stdio::null,
         .stdout_mode = platform::Stdio::null,
         .stderr_mode = platform::Stdio::descriptor,
         .stderr_descriptor = out.get()});
    ASSERT_TRUE(launcher.has_value()) << launcher.error().to_string();
    auto stderr_text = [&] { return base::read_file(said, 1 << 24).value_or(""); };
    auto wait_for_said = [&](std::string_view line) {
        for (auto deadline = std::chrono::steady_clock::now() + 90s; std::chrono::steady_clock::now() < deadline;
             std::this_thread::sleep_for(100ms)) {
            if (stderr_text().find(line) != std::string::npos)
                return true;
            if (launcher->try_wait().value_or(std::nullopt))
                return false;
        }
        return false;
    };
    ASSERT_TRUE(wait_for_said("shell.page: a page finished loading path=/login\n")) << stderr_text();
    EXPECT_NE(stderr_text().find("launcher.start: the data folder takes no writes; nothing of this run is kept "
                                 "error=could not open " +
                                 (data_folder / "instance.lock").string() + ": Read-only file system"),
              std::string::npos)
        << stderr_text();
    EXPECT_NE(stderr_text().find("launcher.start: the log cannot be kept"), std::string::npos) << stderr_text();
    fs::create_directories(DESKTOP_ARTIFACTS);
    auto import = platform::Process::start(
        "/usr/bin/import", {.args = {"-window", "root", DESKTOP_ARTIFACTS "/launcher-read-only-data-folder.png"}});
    ASSERT_TRUE(import.has_value()) << import.error().to_string();
    EXPECT_TRUE(import->wait().value().success());

    ASSERT_TRUE(desktop::testing::close_window("Marrowfin"));
    auto status = launcher->wait_for(30s);
    ASSERT_TRUE(status.has_value() && status->has_value()) << stderr_text();
    EXPECT_EQ(**status, platform::ExitStatus::exited(0)) << (*status)->to_string();
    // The lock lay in the runtime folder and went with the launcher; the data folder holds nothing new.
    EXPECT_TRUE(fs::is_empty(data_folder));
    EXPECT_FALSE(fs::exists(home_.root() / "run" / "app.tolvo.launcher"));
}

// Neither the data folder nor the session's runtime folder takes a file (their disk mounted read-only): the
// instance's socket and lock go to the temporary folder, and the launcher opens its window and says that nothing
// of the run is kept. Where the temporary folder takes none either, no lock can be made anywhere: the launcher
// cannot run, and says why in a window.
TEST_F(Launcher, WithEveryFolderReadOnlyTheLauncherSaysWhyItCannotRunInAWindow)
{
    if (!desktop::testing::mount_namespaces_work())
        GTEST_SKIP() << "this system gives no mount namespace";
    platform::testing::TempFolder temp;
    const fs::path said = home_.root() / "launcher-stderr.txt";
    platform::UniqueFd out(::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    ASSERT_TRUE(out.valid());
    auto env = home_.env("http://127.0.0.1:1");
    env.push_back({"TMPDIR", temp.path().string()});
    auto launcher = platform::Process::start(
        "/usr/bin/unshare",
        {.args = desktop::testing::with_read_only_folders({home_.root() / "local", home_.root() / "run", temp.path()},
                                                          {LAUNCHER_PROGRAM}),
         .env = std::move(env),
         .stdin_mode = platform::Stdio::null,
         .stdout_mode = platform::Stdio::null,
         .stderr_mode = platform::Stdio::descriptor,
         .stderr_descriptor = out.get()});
    ASSERT_TRUE(launcher.has_value()) << launcher.error().to_string();
    ASSERT_NO_FATAL_FAILURE(expect_the_reason_in_a_window(*launcher, "launcher-cannot-run"));
    const std::string stderr_text = base::read_file(said, 1 << 24).value_or("");
    EXPECT_NE(stderr_text.find("quarro_launcher: the launcher builds: could not create " + temp.path().string() +
                               "/marrowfin-"),
              std::string::npos)
        << stderr_text;
    EXPECT_NE(stderr_text.find(": Read-only file system\n"), std::string::npos) << stderr_text;
    EXPECT_TRUE(fs::is_empty(temp.path()));
}

std::string octal(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof text, "%03o", static_cast<unsigned>(mode));
    return text;
}

// Every folder and file below `folder` whose mode is not its owner's alone (0700 folders, 0600 files), with that
// mode.
std::string open_to_others(const fs::path& folder)
{
    std::string found;
    auto look = [&](const fs::path& path) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0)
            return;
        const mode_t wanted = S_ISDIR(status.st_mode) ? 0700 : 0600;
        if ((status.st_mode & 0777) != wanted && !S_ISLNK(status.st_mode) && !S_ISSOCK(status.st_mode))
            found += path.string() + " " + octal(status.st_mode & 0777) + "\n";
    };
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec))
        look(entry.path());
    return found;
}

// On a shared machine another user reads nothing the launcher keeps: its data folder, its logs and its files in the
// per-user state folder are the player's alone, whatever the umask it was started with, and a data folder an
// earlier run left open is closed.
TEST_F(Launcher, WhatItKeepsIsThePlayersAlone)
{
    const fs::path data_folder = home_.root() / "local" / "app.tolvo.launcher";
    fs::create_directories(data_folder);
    fs::permissions(data_folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::replace);
    const mode_t before = ::umask(022);
    auto launcher = start({});
    ::umask(before);
    ASSERT_TRUE(wait_for_log("shell.page: a page finished loading path=/login\n")) << log();
    ASSERT_TRUE(desktop::testing::close_window("Marrowfin"));
    auto status = launcher.wait_for(30s);
    ASSERT_TRUE(status.has_value() && status->has_value()) << log();
    EXPECT_EQ(**status, platform::ExitStatus::exited(0));

    ASSERT_TRUE(fs::exists(data_folder / "logs"));
    EXPECT_FALSE(fs::is_empty(data_folder / "logs")) << "the run logged";
    EXPECT_EQ(fs::status(data_folder).permissions(), fs::perms::owner_all);
    // The whole per-user folder below, the data folder's neighbours included: the session, set-up and record files
    // the launcher made there (nothing else writes in this home).
    EXPECT_EQ(open_to_others(home_.root() / "local"), "");
}

} // namespace
