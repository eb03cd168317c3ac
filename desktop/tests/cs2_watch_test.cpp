// The CS2 watch: which processes count as the game client, and how the watch task turns checks into the state cell
// and its log lines, on a scripted finder and on real processes.
#include "desktop/game/watch.h"

#include "platform/process_list.h"
#include "platform/tests/temp_folder.h"

#include "base/file.h"
#include "base/locked.h"
#include "base/runtime.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <optional>
#include <mutex>
#include <signal.h>
#include <stdexcept>
#include <grp.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// GCC 12 takes Asio's recycling operator delete of coroutine frames for a mismatch with the operator new that
// allocated them (a known false positive of -Wmismatched-new-delete on awaitable frames).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using desktop::game::watch::Cs2State;
using desktop::game::watch::Cs2StateCell;

struct ClientCase {
    const char* name;
    platform::ProcessInfo process;
    bool expected;
};

platform::ProcessInfo process(std::string name, std::string exe, std::vector<std::string> command_line)
{
    platform::ProcessInfo info;
    info.pid = 42;
    info.name = std::move(name);
    info.exe_name = std::move(exe);
    info.command_line = std::move(command_line);
    return info;
}

const ClientCase client_cases[] = {
    {"GameClient", process("cs2", "cs2", {"/games/cs2/bin/linuxsteamrt64/cs2", "+connect", "1.2.3.4:27015"}), true},
    {"NameOnlyNoExeReadable", process("cs2", "", {"cs2"}), true},
    {"DedicatedServer", process("cs2", "cs2", {"cs2", "-dedicated", "+map", "de_dust2"}), false},
    {"DedicatedAnyPlace", process("cs2", "cs2", {"cs2", "-usercon", "-dedicated"}), false},
    {"DedicatedIsExactArgument", process("cs2", "cs2", {"cs2", "-dedicatedx", "+name", "-dedicated-ish"}), true},
    {"ProgramNamedDedicated", process("cs2", "cs2", {"-dedicated"}), true},
    {"OtherCase", process("CS2", "CS2", {"CS2"}), false},
    {"NamePrefix", process("cs2_helper", "cs2_helper", {"cs2_helper"}), false},
    {"NameSuffix", process("xcs2", "xcs2", {"xcs2"}), false},
    {"WindowsName", process("cs2.exe", "cs2.exe", {"cs2.exe"}), false},
    {"StartedThroughLinkNamedCs2", process("cs2", "fake_cs2", {"/tmp/cs2", "+connect", "h:1"}), true},
};

class GameClientRule : public ::testing::TestWithParam<ClientCase> {};

TEST_P(GameClientRule, Decides)
{
    EXPECT_EQ(desktop::game::watch::is_cs2_game_client(GetParam().process), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Processes, GameClientRule, ::testing::ValuesIn(client_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameClientRule, ZombieDoesNotCount)
{
    platform::ProcessInfo zombie = process("cs2", "", {});
    zombie.zombie = true;
    EXPECT_FALSE(desktop::game::watch::is_cs2_game_client(zombie));
}

// Keeps the log lines of one test.
class CapturedLog {
public:
    CapturedLog() : previous_(spdlog::default_logger())
    {
        auto logger = std::make_shared<spdlog::logger>("captured", sink_);
        logger->set_pattern("%l %v");
        spdlog::set_default_logger(logger);
    }
    ~CapturedLog() { spdlog::set_default_logger(previous_); }
    std::vector<std::string> lines() const
    {
        auto lines = sink_->last_formatted();
        for (std::string& line : lines) {
            if (line.ends_with('\n'))
                line.pop_back();
        }
        return lines;
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_ = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(32);
    std::shared_ptr<spdlog::logger> previous_;
};

// One answer of the finder: pids, a failure to list, or a throw.
struct Answer {
    enum Kind { pids, io_failure, thrown } kind = pids;
    std::vector<pid_t> found = {};
};

// Answers from a script and then repeats its last answer.
class ScriptedFinder {
public:
    explicit ScriptedFinder(std::vector<Answer> script) : script_(std::move(script)) {}

    base::Result<std::vector<pid_t>, base::IoError> operator()()
    {
        std::lock_guard lock(mutex_);
        const Answer& answer = script_[std::min(calls_++, script_.size() - 1)];
        if (answer.kind == Answer::thrown)
            throw std::runtime_error("the check broke");
        if (answer.kind == Answer::io_failure)
            return base::unexpected(base::IoError{"list", "/proc", std::make_error_code(std::errc::permission_denied)});
        return answer.found;
    }

    std::size_t calls() const
    {
        std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Answer> script_; // guarded by mutex_
    std::size_t calls_ = 0;      // guarded by mutex_
};

boost::asio::awaitable<void> run_and_mark(boost::asio::awaitable<void> task, std::shared_ptr<std::atomic<bool>> ended)
{
    co_await std::move(task);
    *ended = true;
}

class WatchTask : public ::testing::Test {
protected:
    void start(std::vector<Answer> script, std::chrono::milliseconds period = 5ms)
    {
        finder = std::make_shared<ScriptedFinder>(std::move(script));
        runtime.spawn("watch", run_and_mark(desktop::game::watch::run_watch(
                                                runtime, cell, [finder = finder] { return (*finder)(); }, period),
                                            ended));
    }

    // The values the cell takes until `count` changes were seen or a second passed.
    std::vector<Cs2State> changes(std::size_t count)
    {
        std::vector<Cs2State> seen;
        std::uint64_t version = 0;
        while (seen.size() < count) {
            auto next = cell->wait_changed(version, 1s);
            if (!next)
                break;
            version = next->version;
            seen.push_back(next->value);
        }
        return seen;
    }

    CapturedLog log;
    base::Runtime runtime{{.threads = 2, .blocking_threads = 1}};
    std::shared_ptr<Cs2StateCell> cell = std::make_shared<Cs2StateCell>(Cs2State::not_seen_yet);
    std::shared_ptr<std::atomic<bool>> ended = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<ScriptedFinder> finder;
};

TEST_F(WatchTask, AlreadyRunningIsSeenAtOnceAndLogged)
{
    start({{Answer::pids, {7}}}, 10s);
    EXPECT_EQ(changes(1), std::vector{Cs2State::running});
    EXPECT_EQ(log.lines(), std::vector<std::string>{"info game.watch: CS2 started"});
}

TEST_F(WatchTask, NotRunningAtStartClosesWithoutALogLine)
{
    start({{Answer::pids, {}}}, 10s);
    EXPECT_EQ(changes(1), std::vector{Cs2State::closed});
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(WatchTask, StartsAndStopsWakeReadersOnlyOnChanges)
{
    start({{Answer::pids, {}},
           {Answer::pids, {}},
           {Answer::pids, {7}},
           {Answer::pids, {7, 8}},
           {Answer::pids, {8}},
           {Answer::pids, {}}});
    for (int i = 0; i < 400 && finder->calls() < 8; ++i)
        std::this_thread::sleep_for(5ms);
    ASSERT_GE(finder->calls(), 8u);
    // Every write bumps the version: three writes are closed, running, closed; the checks that found no change
    // (the second empty list, the second client, the first client gone) wrote nothing.
    auto seen = cell->snapshot();
    EXPECT_EQ(seen.value, Cs2State::closed);
    EXPECT_EQ(seen.version, 3u);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"info game.watch: CS2 started", "info game.watch: CS2 stopped"}));
}

TEST_F(WatchTask, FailedChecksAreTriedAgain)
{
    struct Case {
        const char* name;
        std::vector<Answer> script; // its last answer repeats
        std::vector<Cs2State> states; // every change the cell makes
        std::vector<std::string> lines; // the log in order, without the line of each failed look
    };
    const Answer fails{Answer::io_failure};
    const std::string failed = "warning game.watch: a CS2 check failed; trying again delay_ms=";
    const std::string again = "info game.watch: the CS2 watch reads processes again";
    const std::string closed = "error game.watch: the CS2 watch cannot read processes; counted as closed error=";
    const std::string started = "info game.watch: CS2 started";
    const Case cases[] = {
        // Nothing was known before: closed at once, then what the next good look sees.
        {"FirstLookFails", {fails, {Answer::pids, {7}}}, {Cs2State::closed, Cs2State::running},
         {closed, again, started}},
        // A running game stays running through a failed look or two.
        {"LaterLooksFail", {{Answer::pids, {7}}, fails, fails, {Answer::pids, {7}}}, {Cs2State::running},
         {started, again}},
        {"CheckThrows", {{Answer::pids, {7}}, {Answer::thrown}, {Answer::pids, {7}}}, {Cs2State::running},
         {started, again}},
        // Failing for longer than the state is kept: closed until a look succeeds again.
        {"FailingTooLong", {{Answer::pids, {7}}, fails, fails, fails, fails, fails, fails, {Answer::pids, {7}}},
         {Cs2State::running, Cs2State::closed, Cs2State::running}, {started, closed, again, started}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CapturedLog log;
        base::Runtime runtime{{.threads = 2, .blocking_threads = 1}};
        cell = std::make_shared<Cs2StateCell>(Cs2State::not_seen_yet);
        // Waits of 20, 40, 40... ms after the failures: the state is given up once the failures have lasted 150 ms,
        // at the sixth in a row (180 ms after the first). Two failures in a row take 20 ms, which leaves a loaded
        // machine room to be late without the state being given up.
        finder = std::make_shared<ScriptedFinder>(c.script);
        runtime.spawn("watch", desktop::game::watch::run_watch(
                                   runtime, cell, [finder = finder] { return (*finder)(); }, 30ms,
                                   {.first_delay = 20ms, .max_delay = 40ms, .keep_state = 150ms}));
        EXPECT_EQ(changes(c.states.size()), c.states);
        for (int i = 0; i < 400 && finder->calls() < c.script.size(); ++i)
            std::this_thread::sleep_for(5ms);
        ASSERT_GE(finder->calls(), c.script.size());
        // The last look is counted when it is asked, before the watch logs what it saw: its line may come later.
        std::vector<std::string> lines;
        std::size_t failures = 0;
        for (int i = 0; i < 400; ++i) {
            lines.clear();
            failures = 0;
            for (const std::string& line : log.lines()) {
                if (line.starts_with(failed))
                    ++failures;
                else
                    lines.push_back(line);
            }
            if (lines.size() >= c.lines.size())
                break;
            std::this_thread::sleep_for(5ms);
        }
        runtime.stop();
        auto failing = std::count_if(c.script.begin(), c.script.end(),
                                     [](const Answer& answer) { return answer.kind != Answer::pids; });
        EXPECT_EQ(failures, static_cast<std::size_t>(failing));
        ASSERT_EQ(lines.size(), c.lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(lines[i].starts_with(c.lines[i])) << lines[i];
    }
}

// A real program started under the name "cs2" (through a link, as the game's own start script does), as client
// and as dedicated server.
class RealProcesses : public ::testing::Test {
protected:
    // With `environment`, the child has exactly those variables; without, ours. With `user`, it runs as that user.
    pid_t start_as_cs2(std::vector<std::string> args, std::optional<std::vector<std::string>> environment = std::nullopt,
                       std::optional<uid_t> user = std::nullopt)
    {
        fs::path link = cs2_link();
        std::vector<char*> argv{const_cast<char*>(link.c_str())};
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        if (environment) {
            for (std::string& variable : *environment)
                envp.push_back(variable.data());
            envp.push_back(nullptr);
        }
        pid_t pid = fork();
        if (pid == 0) {
            if (user && (::setgroups(0, nullptr) != 0 || ::setgid(*user) != 0 || ::setuid(*user) != 0))
                _exit(126);
            if (environment)
                execve(link.c_str(), argv.data(), envp.data());
            else
                execv(link.c_str(), argv.data());
            _exit(127);
        }
        children.push_back(pid);
        return pid;
    }

    fs::path cs2_link()
    {
        fs::path link = folder.path() / "cs2";
        if (!fs::exists(link))
            fs::create_symlink("/bin/sh", link);
        return link;
    }

    // The game started by another program (a compositor that gives the game a display of its own) of
    // `parent_environment`, the game with exactly `environment`. Gives the game's id once it runs, or 0.
    pid_t start_as_cs2_below(const std::vector<std::string>& parent_environment,
                             const std::vector<std::string>& environment)
    {
        std::string script = "env -i";
        for (const std::string& variable : environment)
            script += " '" + variable + "'";
        script += " '" + cs2_link().string() + "' -c 'sleep 30; true' & wait";
        std::vector<std::string> args = {"/bin/sh", "-c", script};
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::vector<std::string> variables = parent_environment;
        std::vector<char*> envp;
        for (std::string& variable : variables)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        pid_t parent = fork();
        if (parent == 0) {
            execve("/bin/sh", argv.data(), envp.data());
            _exit(127);
        }
        children.push_back(parent);
        for (int look = 0; look < 250; ++look) {
            auto named = platform::find_processes_by_name("cs2");
            for (const platform::ProcessInfo& process : named.value_or(std::vector<platform::ProcessInfo>{}))
                if (platform::parent_of(process.pid) == parent) {
                    children.push_back(process.pid);
                    return process.pid;
                }
            std::this_thread::sleep_for(20ms);
        }
        return 0;
    }

    // Until it has started the shell, a child is still this program, under this program's environment and user.
    // The kernel names a program as its start begins and gives it its environment a step later: until then its
    // environment reads empty, and a game on another display reads as one whose display cannot be read. One whose
    // environment this user may not read (another user's) is started once named.
    static bool started(pid_t pid)
    {
        const fs::path environment = fs::path("/proc") / std::to_string(pid) / "environ";
        for (int look = 0; look < 1500; ++look) {
            auto named = platform::find_processes_by_name("cs2");
            if (named && std::any_of(named->begin(), named->end(), [&](const auto& p) { return p.pid == pid; })) {
                auto variables = base::read_file(environment, 1 << 20);
                if (!variables || !variables->empty())
                    return true;
            }
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    ~RealProcesses() override
    {
        for (pid_t pid : children) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    static std::vector<std::string> waiting() { return {"-c", "sleep 30; true"}; }

    bool found(pid_t pid)
    {
        auto pids = desktop::game::watch::cs2_game_pids();
        return pids && std::find(pids->begin(), pids->end(), pid) != pids->end();
    }

    platform::testing::TempFolder folder;
    std::vector<pid_t> children;
};

TEST_F(RealProcesses, ClientCountsDedicatedServerDoesNot)
{
    // The shell stays "cs2" while it waits for its child; the words after the script are only its arguments.
    pid_t client = start_as_cs2(waiting());
    std::vector<std::string> dedicated = waiting();
    dedicated.insert(dedicated.end(), {"cs2", "-dedicated"});
    pid_t server = start_as_cs2(dedicated);
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(found(client));
    EXPECT_FALSE(found(server));
}

// Sets a variable of this process for the life of the object, and puts back what it was.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedVariable()
    {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(RealProcesses, AGameOnAnotherDisplayIsNotThePlayers)
{
    // The player's game is the one on the launcher's own display: a game of another display (another seat, another
    // test's screen) is not on the player's screen. A game in a compositor of its own (a scaler that shows the game's screen as one window) has that compositor's
    // display, but the compositor, which started it, is on the player's: the game is on the player's screen.
    struct Case {
        const char* name;
        const char* own_display;
        const char* own_wayland;
        std::vector<std::string> game_environment;
        bool counts;
        // The environment of the program that started the game; none: this test started it.
        std::optional<std::vector<std::string>> started_by = std::nullopt;
    };
    const Case cases[] = {
        {"same display", ":5", nullptr, {"DISPLAY=:5"}, true},
        {"same display, its first screen", ":5", nullptr, {"DISPLAY=:5.0"}, true},
        {"another display", ":5", nullptr, {"DISPLAY=:77"}, false},
        {"the game names no display", ":5", nullptr, {"HOME=/nowhere"}, true},
        {"the launcher names none", nullptr, nullptr, {"DISPLAY=:77"}, true},
        {"another Wayland display", ":5", "mf-wayland-5", {"DISPLAY=:5", "WAYLAND_DISPLAY=mf-wayland-6"}, false},
        {"the same Wayland display", nullptr, "mf-wayland-5", {"WAYLAND_DISPLAY=mf-wayland-5"}, true},
        {"in a compositor on this display", ":5", "mf-wayland-5", {"DISPLAY=:78", "WAYLAND_DISPLAY=mf-nested-0"}, true,
         std::vector<std::string>{"DISPLAY=:5", "WAYLAND_DISPLAY=mf-wayland-5"}},
        {"in a compositor on another display", ":5", nullptr, {"DISPLAY=:78"}, false,
         std::vector<std::string>{"DISPLAY=:77"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedVariable display("DISPLAY", c.own_display);
        ScopedVariable wayland("WAYLAND_DISPLAY", c.own_wayland);
        pid_t game = c.started_by ? start_as_cs2_below(*c.started_by, c.game_environment)
                                  : start_as_cs2(waiting(), c.game_environment);
        ASSERT_NE(game, 0);
        ASSERT_TRUE(started(game));
        EXPECT_EQ(found(game), c.counts);
    }
}

TEST_F(RealProcesses, AnotherUsersGameIsNotThePlayers)
{
    // Another user's game (on a second seat, in a session switched away from) is not the player's, whatever display
    // it names; the player may not even read its environment.
    if (::geteuid() != 0)
        GTEST_SKIP() << "a process of another user cannot be started by this one";
    const uid_t nobody = 65534;
    fs::permissions(folder.path(), fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::add);
    pid_t theirs = start_as_cs2(waiting(), std::nullopt, nobody);
    pid_t mine = start_as_cs2(waiting());
    ASSERT_TRUE(started(theirs));
    ASSERT_TRUE(started(mine));
    auto named = platform::find_processes_by_name("cs2").value();
    auto of = std::find_if(named.begin(), named.end(), [&](const auto& p) { return p.pid == theirs; });
    ASSERT_NE(of, named.end());
    ASSERT_EQ(of->uid, nobody);
    EXPECT_FALSE(found(theirs));
    EXPECT_TRUE(found(mine));
}

TEST_F(RealProcesses, WatchSeesTheClientStartWithinOnePeriod)
{
    CapturedLog log;
    base::Runtime runtime{{.threads = 2, .blocking_threads = 1}};
    auto cell = std::make_shared<Cs2StateCell>(Cs2State::not_seen_yet);
    // Other tests may run a "cs2" of their own meanwhile: the real process list is read, and only this test's
    // children are kept from it.
    auto mine = std::make_shared<base::Locked<std::vector<pid_t>>>("children");
    auto finder = [mine]() -> base::Result<std::vector<pid_t>, base::IoError> {
        auto pids = TRY(desktop::game::watch::cs2_game_pids());
        auto children = mine->lock();
        std::erase_if(pids, [&](pid_t pid) { return std::find(children->begin(), children->end(), pid) == children->end(); });
        return pids;
    };
    runtime.spawn("watch", desktop::game::watch::run_watch(runtime, cell, finder));
    ASSERT_TRUE(cell->wait_until([](Cs2State s) { return s != Cs2State::not_seen_yet; }, 5s));
    EXPECT_EQ(cell->get(), Cs2State::closed);

    pid_t client = start_as_cs2(waiting());
    mine->lock()->push_back(client);
    auto seen = cell->wait_until([](Cs2State s) { return s == Cs2State::running; },
                                 desktop::game::watch::watch_period + 1s);
    ASSERT_TRUE(seen);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"info game.watch: CS2 started"});
}

} // namespace
