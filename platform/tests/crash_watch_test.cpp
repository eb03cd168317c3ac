/*
 * Tests the crash watch at two levels: the arithmetic and text form of the restart record are
 * called directly, and the whole mechanism is run for real by starting CRASHING_PROGRAM as a child
 * process. The runs append lines to a record file, which the helpers here parse into starts and
 * messages for the tests to compare. Only the first run is a child the test waits for; later runs
 * and the watchers are followed by their pids through /proc.
 */
#include "platform/crash_watch.h"

#include "platform/process.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::crash_watch::Limit;
using platform::crash_watch::Restarts;

TEST(CrashWatch, RestartsAreCountedWithinTheirWindow)
{
    // Three restarts in 600 seconds: a crash at t + 599 still counts in the window that began at
    // t, one at t + 600 opens a new window with a count of 1.
    const Limit limit{3, std::chrono::minutes(10)};
    const std::int64_t t = 1'800'000'000;
    struct Case {
        const char* name;
        Restarts seen;
        std::int64_t now;
        // Empty when the program must not be started again.
        std::optional<Restarts> next;
    } cases[] = {
        {"the first crash", {}, t, Restarts{1, t}},
        {"a second one in the window", {1, t}, t + 60, Restarts{2, t}},
        {"the last one the limit allows", {2, t}, t + 599, Restarts{3, t}},
        {"one past the limit", {3, t}, t + 599, std::nullopt},
        {"a crash once the window has run out starts a new one", {3, t}, t + 600, Restarts{1, t + 600}},
        {"a first time in the future (a clock set back) starts a new window", {3, t}, t - 5, Restarts{1, t - 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::crash_watch::next_restart(c.seen, c.now, limit), c.next);
    }
    // An empty record would otherwise open a window with a count of 1, so this shows that the
    // limit also holds for the first restart.
    EXPECT_EQ(platform::crash_watch::next_restart({}, t, Limit{0, std::chrono::minutes(10)}), std::nullopt)
        << "a limit of none never restarts";
}

TEST(CrashWatch, TheRecordAStartHandsOnIsReadBackOrRefused)
{
    EXPECT_EQ(platform::crash_watch::from_text(platform::crash_watch::to_text({2, 1'800'000'000})),
              (Restarts{2, 1'800'000'000}));
    // Each text departs from two numbers with one comma between them: a part missing, a sign, a
    // space, something trailing, or a count (1001) that is out of range.
    for (const char* bad : {"", ",", "2", "2,", ",5", "-1,5", "2,-5", "1001,5", "2,5,", "2 ,5", "x,5", "2,5x"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(platform::crash_watch::from_text(bad), std::nullopt);
    }
}

// Gone, or a zombie nobody reaps: either way it runs no more.
bool gone(pid_t pid)
{
    // The file is missing once the process has been reaped, and the read then fails.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text))
        return true;
    // The program's name stands in brackets and may itself hold spaces or brackets, so the last
    // one is searched for. The state letter comes two places after it: in "42 (crash) Z 1" the
    // bracket is at 9 and the Z at 11.
    auto close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() || text[close + 2] == 'Z';
}

// A file that does not exist yet gives no lines, so callers can poll before the program has
// written anything.
std::vector<std::string> lines_of(const fs::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// One start line of the record, as the started program described itself.
struct Start {
    // "none" for a start that was handed no record, otherwise text for from_text().
    std::string restarts;
    bool leaked = false;
    pid_t pid = 0;
    bool own_session = false;
    pid_t watcher = 0;
};

// Keeps the order of the file, so index 0 is the first run and index i the i-th restart. Lines
// that do not match as a whole, such as the messages, are passed over.
std::vector<Start> starts_in(const std::vector<std::string>& lines)
{
    // For example "start 7 restarts=2,5 pid=40 session=own watcher=41" gives the restarts "2,5",
    // not leaked, pid 40, a session of its own and watcher 41. Static, because the polling below
    // parses again and again.
    static const std::regex line(R"(start \d+ restarts=(\S+)( leaked)? pid=(\d+) session=(own|shared) watcher=(\d+))");
    std::vector<Start> starts;
    for (const std::string& text : lines) {
        std::smatch match;
        if (std::regex_match(text, match, line))
            starts.push_back({match[1], match[2].matched, std::stoi(match[3]), match[4] == "own", std::stoi(match[5])});
    }
    return starts;
}

// The prefix stays in the text, so expected messages must begin with it too.
std::vector<std::string> said_in(const std::vector<std::string>& lines)
{
    std::vector<std::string> said;
    for (const std::string& text : lines) {
        if (text.starts_with("said "))
            said.push_back(text);
    }
    return said;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// A program watched as the launcher is: only a crash starts it again, with the record of the restarts so far, in a
// session of its own; any other end starts nothing, and the limit stops the restart past it. The crash still ends
// the program with its signal.
TEST(CrashWatch, OnlyACrashStartsTheProgramAgainAndTheLimitStopsIt)
{
    const std::string restart = "said restart: stopped unexpectedly and is started again signal=";
    struct Case {
        const char* name;
        // Steps for successive starts: "SIGABRT,exit" crashes once and then ends normally, while
        // "SIGABRT" alone crashes at every start.
        const char* plan;
        // The signal the test sends to the first run; 0 sends none.
        int sent;
        // How the process started by the test ends, whatever its restarts do later.
        platform::ExitStatus first_end;
        // Counts the first run as well: with a limit of 2, a program that always crashes is
        // started 3 times.
        std::size_t starts;
        std::vector<std::string> said;
    } cases[] = {
        {"an abort", "SIGABRT,exit", 0, platform::ExitStatus::killed(SIGABRT), 2,
         {restart + "SIGABRT restart=1 limit=2"}},
        {"a breakpoint trap (GLib's fatal errors)", "SIGTRAP,exit", 0, platform::ExitStatus::killed(SIGTRAP), 2,
         {restart + "SIGTRAP restart=1 limit=2"}},
        {"a segmentation fault", "SIGSEGV,exit", 0, platform::ExitStatus::killed(SIGSEGV), 2,
         {restart + "SIGSEGV restart=1 limit=2"}},
        {"a stack overflow on the main thread", "overflow,exit", 0, platform::ExitStatus::killed(SIGSEGV), 2,
         {restart + "SIGSEGV restart=1 limit=2"}},
        {"a bus error", "SIGBUS,exit", 0, platform::ExitStatus::killed(SIGBUS), 2,
         {restart + "SIGBUS restart=1 limit=2"}},
        {"an illegal instruction", "SIGILL,exit", 0, platform::ExitStatus::killed(SIGILL), 2,
         {restart + "SIGILL restart=1 limit=2"}},
        {"an arithmetic fault", "SIGFPE,exit", 0, platform::ExitStatus::killed(SIGFPE), 2,
         {restart + "SIGFPE restart=1 limit=2"}},
        {"a normal end", "exit", 0, platform::ExitStatus::exited(0), 1, {}},
        {"an end with an error code", "exit3", 0, platform::ExitStatus::exited(3), 1, {}},
        {"a crash once the program's end has begun", "stand-down-SIGABRT", 0, platform::ExitStatus::killed(SIGABRT),
         1, {}},
        // Ended from outside: nothing comes back, and what the program left running is the watcher's to end.
        {"SIGTERM", "wait", SIGTERM, platform::ExitStatus::killed(SIGTERM), 1, {"said left"}},
        {"SIGKILL", "wait", SIGKILL, platform::ExitStatus::killed(SIGKILL), 1, {"said left"}},
        // A watcher killed while the program runs is replaced, and the crash after it still brings the program back.
        {"a crash after the watcher was killed", "kill-watcher-SIGABRT,exit", 0,
         platform::ExitStatus::killed(SIGABRT), 2,
         {"said watcher: crash watcher ended unexpectedly; a new one watches", restart + "SIGABRT restart=1 limit=2"}},
        {"a crash at every start", "SIGABRT", 0, platform::ExitStatus::killed(SIGABRT), 3,
         {restart + "SIGABRT restart=1 limit=2", restart + "SIGABRT restart=2 limit=2",
          "said refused: stopped unexpectedly and is not started again: it was started again 2 times within 10 "
          "minutes signal=SIGABRT",
          "said left"}},
    };
    platform::testing::TempFolder temp;
    // Gives each case a record file of its own, so that no case reads the lines of another.
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path record = temp.path() / ("record-" + std::to_string(round++) + ".txt");
        // A sanitizer's own signal stack would hide whether the watch gives its handler one.
        auto program = platform::Process::start(CRASHING_PROGRAM, {.args = {record.string(), c.plan},
                                                                   .env = {{"ASAN_OPTIONS", "use_sigaltstack=0"}},
                                                                   .stdin_mode = platform::Stdio::null,
                                                                   .stdout_mode = platform::Stdio::null,
                                                                   .stderr_mode = platform::Stdio::null});
        ASSERT_TRUE(program.has_value()) << program.error().to_string();
        if (c.sent != 0) {
            // The start line names the watcher, so once it is there the signal meets a program
            // that is being watched. The wait gives up after 600 steps of 10 ms, about 6 seconds.
            for (int i = 0; i < 600 && starts_in(lines_of(record)).empty(); ++i)
                std::this_thread::sleep_for(10ms);
            ASSERT_EQ(::kill(program->pid(), c.sent), 0);
        }
        // Two things are checked: that waiting worked, and that the program ended within the 30
        // seconds.
        auto ended = program->wait_for(30s);
        ASSERT_TRUE(ended.has_value() && ended->has_value());
        EXPECT_EQ(**ended, c.first_end) << (*ended)->to_string();

        // Every start that is to come has come, and the last one and its watcher have gone: nothing starts after.
        std::vector<Start> starts;
        // Polls for up to about 30 seconds. The count is compared first, which keeps back() from
        // being called on an empty list; a start too many also ends the loop and fails the exact
        // comparison after it.
        for (int i = 0; i < 3000; ++i, std::this_thread::sleep_for(10ms)) {
            starts = starts_in(lines_of(record));
            if (starts.size() >= c.starts && gone(starts.back().pid) && gone(starts.back().watcher))
                break;
        }
        // Read once more, so that starts and messages come from the same state of the file.
        const std::vector<std::string> lines = lines_of(record);
        starts = starts_in(lines);
        // Stops the test here on a mismatch, as front() and back() below need at least one start.
        ASSERT_EQ(starts.size(), c.starts) << joined(lines);
        // Asked again because the loop may also have ended by running out of time.
        EXPECT_TRUE(gone(starts.back().pid) && gone(starts.back().watcher)) << joined(lines);
        EXPECT_EQ(said_in(lines), c.said) << joined(lines);
        EXPECT_EQ(starts.front().restarts, "none");
        std::string first_time;
        for (std::size_t i = 0; i < starts.size(); ++i) {
            SCOPED_TRACE("start " + std::to_string(i));
            EXPECT_FALSE(starts[i].leaked) << "the record is taken out of the environment";
            if (i == 0)
                continue;
            auto restarts = platform::crash_watch::from_text(starts[i].restarts);
            ASSERT_TRUE(restarts.has_value()) << starts[i].restarts;
            // The third start has index 2 and must carry a count of 2.
            EXPECT_EQ(restarts->count, static_cast<int>(i));
            // The test cannot know the time of the first restart, so it takes the one reported
            // there and holds later restarts to it.
            if (i == 1)
                first_time = std::to_string(restarts->first);
            EXPECT_EQ(std::to_string(restarts->first), first_time) << "the window is counted from its first restart";
            EXPECT_TRUE(starts[i].own_session);
        }
    }
}

// The watcher takes its orders from the program that started it alone: a command line it did not make, or an
// input that is no pipe, makes it end without starting anything.
TEST(CrashWatch, AWatcherStartedByHandStartsNothing)
{
    platform::testing::TempFolder temp;
    const fs::path record = temp.path() / "record.txt";
    // From plainly wrong to almost right: no arguments, a pid that is no number, a pid other than
    // the test's, an unreadable restart record, and last a well-formed line that only the input
    // gives away.
    const std::vector<std::vector<std::string>> command_lines = {
        {"--crash-watch"},
        {"--crash-watch", "abc", "0,0", record.string(), "exit"},
        {"--crash-watch", "1", "0,0", record.string(), "exit"},
        {"--crash-watch", std::to_string(::getpid()), "bad", record.string(), "exit"},
        {"--crash-watch", std::to_string(::getpid()), "0,0", record.string(), "exit"},
    };
    for (const auto& args : command_lines) {
        SCOPED_TRACE(joined(args));
        // Its input is /dev/null, no pipe of a watched program.
        auto watcher = platform::Process::start(CRASHING_PROGRAM, {.args = args,
                                                                   .stdin_mode = platform::Stdio::null,
                                                                   .stdout_mode = platform::Stdio::null,
                                                                   .stderr_mode = platform::Stdio::null});
        ASSERT_TRUE(watcher.has_value()) << watcher.error().to_string();
        auto ended = watcher->wait_for(30s);
        ASSERT_TRUE(ended.has_value() && ended->has_value());
        // Status 2 tells a refusal from a run of the plan "exit", which would end with 0.
        EXPECT_EQ(**ended, platform::ExitStatus::exited(2)) << (*ended)->to_string();
    }
    // A run of the program writes a start line, so a missing file shows that none took place.
    EXPECT_FALSE(fs::exists(record));
}

} // namespace
