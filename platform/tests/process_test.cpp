#include "platform/process.h"
#include "base/file.h"

#include "platform/tests/scoped_env.h"
#include "platform/tests/temp_folder.h"
#include "test-support/read_to_end.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <set>
#include <sstream>
#include <sys/socket.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::ExitStatus;
using platform::Process;
using platform::ProcessOptions;
using platform::Stdio;

Process start_ok(const fs::path& program, ProcessOptions options = {})
{
    auto process = Process::start(program, std::move(options));
    if (!process)
        throw std::runtime_error(process.error().to_string());
    return std::move(process).value();
}

// Runs a shell script with stdout piped and returns what it printed once it has ended successfully.
std::string output_of(const std::string& script, ProcessOptions options = {})
{
    options.args.insert(options.args.begin(), {"-c", script, "sh"});
    options.stdout_mode = Stdio::pipe;
    Process process = start_ok("/bin/sh", std::move(options));
    auto output = read_to_end(process.stdout_pipe().get());
    EXPECT_TRUE(output.has_value());
    auto status = process.wait();
    EXPECT_TRUE(status.has_value() && status->success()) << (status ? status->to_string() : "");
    return output.value_or("");
}

// A program the launcher starts (a browser, Steam, the game) must hold none of the launcher's sockets or files,
// however they were opened: a listening socket and a file opened without close-on-exec stay behind in the parent.
TEST(Process, ChildGetsNoDescriptorButItsStreams)
{
    platform::testing::TempFolder temp;
    fs::path file = temp.path() / "held.txt";
    std::ofstream(file) << "x";
    // Numbers well above the ones the child opens for itself, so that they cannot be mistaken for them.
    int opened = ::open(file.c_str(), O_RDONLY);
    ASSERT_GE(opened, 0);
    int held = ::fcntl(opened, F_DUPFD, 60);
    ::close(opened);
    int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    int listening = ::fcntl(socket, F_DUPFD, 61);
    ::close(socket);
    ASSERT_GE(held, 60);
    ASSERT_GE(listening, 61);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listening, 1), 0);

    // The shell lists its descriptors before it opens anything of its own.
    std::string listed = output_of("for f in /proc/self/fd/*; do printf '%s ' \"${f##*/}\"; done");
    ::close(held);
    ::close(listening);
    std::set<std::string> numbers;
    std::istringstream words(listed);
    for (std::string word; words >> word;)
        numbers.insert(word);
    // 0 to 2 and the descriptor the shell reads the folder with.
    numbers.erase("0");
    numbers.erase("1");
    numbers.erase("2");
    EXPECT_LE(numbers.size(), 1u) << listed;
    EXPECT_FALSE(numbers.contains(std::to_string(held))) << listed;
    EXPECT_FALSE(numbers.contains(std::to_string(listening))) << listed;
}

TEST(Process, ArgumentsArriveVerbatim)
{
    const std::vector<std::string> args = {
        "two words", "\"double\" 'single'", "a;b && c | d > /tmp/x", "$HOME `id` $(id) *", "", "new\nline", "back\\slash",
        "-c",
    };
    ProcessOptions options;
    options.args = args;
    std::string output = output_of("printf '%s\\0' \"$@\"", std::move(options));

    std::vector<std::string> received;
    for (size_t start = 0; start < output.size();) {
        size_t end = output.find('\0', start);
        ASSERT_NE(end, std::string::npos);
        received.push_back(output.substr(start, end - start));
        start = end + 1;
    }
    EXPECT_EQ(received, args);
}

TEST(Process, ReportsExitCodeOrSignal)
{
    struct Case {
        const char* script;
        ExitStatus expected;
        const char* text;
    };
    const Case cases[] = {
        {"exit 0", ExitStatus::exited(0), "exit code 0"},
        {"exit 3", ExitStatus::exited(3), "exit code 3"},
        {"exit 255", ExitStatus::exited(255), "exit code 255"},
        {"kill -KILL $$", ExitStatus::killed(SIGKILL), "signal SIGKILL"},
        {"kill -TERM $$", ExitStatus::killed(SIGTERM), "signal SIGTERM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Process process = start_ok("/bin/sh", {.args = {"-c", c.script}});
        auto status = process.wait();
        ASSERT_TRUE(status.has_value()) << status.error().to_string();
        EXPECT_EQ(*status, c.expected);
        EXPECT_EQ(status->to_string(), c.text);
        EXPECT_EQ(status->success(), c.expected == ExitStatus::exited(0));
        // A reaped child keeps its status and is no longer signalled.
        EXPECT_EQ(process.wait().value(), c.expected);
        EXPECT_TRUE(process.kill().has_value());
        EXPECT_EQ(process.wait().value(), c.expected);
    }
}

TEST(Process, StartFailuresAreErrorsNamingTheProgram)
{
    platform::testing::TempFolder temp;
    auto not_executable = temp.path() / "data.txt";
    std::ofstream(not_executable) << "echo hi\n";

    struct Case {
        const char* name;
        fs::path program;
        ProcessOptions options;
        fs::path path_in_error;
        int code;
    };
    const Case cases[] = {
        {"missing program", temp.path() / "no-such-program", {}, temp.path() / "no-such-program", ENOENT},
        {"not executable", not_executable, {}, not_executable, EACCES},
        {"a folder", temp.path(), {}, temp.path(), EACCES},
        {"missing working folder", "/bin/true", {.working_folder = temp.path() / "gone"}, temp.path() / "gone", ENOENT},
        {"working folder is a file", "/bin/true", {.working_folder = not_executable}, not_executable, ENOTDIR},
        {"argument with NUL", "/bin/true", {.args = {std::string("a\0b", 3)}}, "/bin/true", EINVAL},
        {"variable name with =", "/bin/true", {.env = {{"A=B", "x"}}}, "/bin/true", EINVAL},
    };
    // A child that ends with its parent starts by another road, which must fail alike.
    for (bool ends_with_parent : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (ends_with_parent ? ", ending with its parent" : ""));
            ProcessOptions options = c.options;
            options.ends_with_parent = ends_with_parent;
            auto process = Process::start(c.program, options);
            ASSERT_FALSE(process.has_value()) << "started pid " << process->pid();
            EXPECT_EQ(process.error().path, c.path_in_error);
            EXPECT_EQ(process.error().code, std::error_code(c.code, std::generic_category()));
        }
    auto missing = Process::start(temp.path() / "no-such-program");
    EXPECT_EQ(missing.error().to_string(),
              "could not start " + (temp.path() / "no-such-program").string() + ": No such file or directory");
}

TEST(Process, PipesCarryDataBothWays)
{
    // More than a pipe holds, so both sides must make progress at once: a writer thread feeds cat.
    std::string payload;
    for (int i = 0; payload.size() < (1 << 20); ++i)
        payload += "line " + std::to_string(i) + "\n";
    Process cat = start_ok("/bin/cat", {.stdin_mode = Stdio::pipe, .stdout_mode = Stdio::pipe});
    std::thread writer([&] {
        EXPECT_TRUE(platform::write_all(cat.stdin_pipe(), payload).has_value());
        cat.stdin_pipe().reset();
    });
    auto echoed = read_to_end(cat.stdout_pipe().get());
    writer.join();
    ASSERT_TRUE(echoed.has_value());
    EXPECT_EQ(*echoed, payload);
    EXPECT_TRUE(cat.wait()->success());
}

TEST(Process, NullAndStderrStreams)
{
    Process process = start_ok("/bin/sh", {.args = {"-c", "cat; echo out; echo err >&2"},
                                           .stdin_mode = Stdio::null,
                                           .stdout_mode = Stdio::null,
                                           .stderr_mode = Stdio::pipe});
    EXPECT_FALSE(process.stdin_pipe().valid());
    EXPECT_FALSE(process.stdout_pipe().valid());
    EXPECT_EQ(read_to_end(process.stderr_pipe().get()).value(), "err\n");
    EXPECT_TRUE(process.wait()->success());
}

TEST(Process, WritingToAChildThatClosedItsInputIsAnError)
{
    Process process = start_ok("/bin/true", {.stdin_mode = Stdio::pipe});
    ASSERT_TRUE(process.wait()->success());
    auto written = platform::write_all(process.stdin_pipe(), "nobody reads this");
    ASSERT_FALSE(written.has_value());
    EXPECT_EQ(written.error().code, std::error_code(EPIPE, std::generic_category()));
}

TEST(Process, EnvironmentChangesAndWorkingFolder)
{
    platform::testing::TempFolder temp;
    platform::testing::ScopedEnv env;
    env.set("MARROWFIN_KEEP", "kept").set("MARROWFIN_GONE", "present").set("MARROWFIN_SET", "old");
    for (bool ends_with_parent : {false, true}) {
        SCOPED_TRACE(ends_with_parent ? "ending with its parent" : "spawned");
        ProcessOptions options{.working_folder = temp.path(),
                               .env = {{"MARROWFIN_GONE", std::nullopt}, {"MARROWFIN_SET", "new value; $HOME"}},
                               .ends_with_parent = ends_with_parent};
        std::string output =
            output_of("printf '%s|%s|%s|%s' \"$MARROWFIN_KEEP\" \"${MARROWFIN_GONE-unset}\" \"$MARROWFIN_SET\" "
                      "\"$(pwd -P)\"",
                      std::move(options));
        EXPECT_EQ(output, "kept|unset|new value; $HOME|" + temp.path().string());
    }
}

// A child that is to end with its parent leads a process group of its own, holds none of the parent's other
// descriptors, and has the kernel's word that it goes when its parent does.
TEST(Process, AChildThatEndsWithItsParentIsSetApart)
{
    std::string shown = output_of("ps -o pgid= -p $$ | tr -d ' '; echo $$; "
                                  "ls /proc/self/fd | wc -l",
                                  {.ends_with_parent = true});
    std::istringstream lines(shown);
    std::string group, pid, descriptors;
    std::getline(lines, group);
    std::getline(lines, pid);
    std::getline(lines, descriptors);
    EXPECT_EQ(group, pid) << shown;
    // 0 to 2, the folder ls reads, and the one ls's own output may hold.
    EXPECT_LE(std::stoi(descriptors), 5) << shown;
}

TEST(Process, WaitForTimesOutWhileTheChildRuns)
{
    Process sleeper = start_ok("/bin/sleep", {.args = {"60"}});
    auto started = std::chrono::steady_clock::now();
    auto status = sleeper.wait_for(100ms);
    ASSERT_TRUE(status.has_value());
    EXPECT_FALSE(status->has_value());
    EXPECT_GE(std::chrono::steady_clock::now() - started, 100ms);
    EXPECT_FALSE(sleeper.try_wait().value().has_value());

    ASSERT_TRUE(sleeper.kill().has_value());
    EXPECT_EQ(sleeper.wait_for(5s).value(), ExitStatus::killed(SIGKILL));
}

TEST(Process, ChildStartsWithDefaultSignalHandling)
{
    // A parent that ignores TERM must not pass that on: the child could then only be ended by force.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    ASSERT_EQ(::sigaction(SIGTERM, &ignore, &previous), 0);
    auto process = Process::start("/bin/sleep", {.args = {"60"}});
    ::sigaction(SIGTERM, &previous, nullptr);
    ASSERT_TRUE(process.has_value());
    ASSERT_EQ(::kill(process->pid(), SIGTERM), 0);
    EXPECT_EQ(process->wait_for(10s).value(), std::optional<ExitStatus>(ExitStatus::killed(SIGTERM)));
}

TEST(Process, DestroyingARunningProcessLeavesNoChildBehind)
{
    pid_t pid = 0;
    {
        Process sleeper = start_ok("/bin/sleep", {.args = {"60"}});
        pid = sleeper.pid();
        Process moved = std::move(sleeper);
        EXPECT_FALSE(sleeper.try_wait().has_value()) << "a moved-from process has no child";
    }
    // Reaped: no zombie to collect, and the pid no longer exists.
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    EXPECT_EQ(::kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

// The umask a process holds now, as the kernel reports it.
std::string umask_of_this_process()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("Umask:"))
            return line.substr(line.find_first_not_of(" \t", 6));
    }
    return "(none)";
}

// A process that keeps its own files to its user hands the programs it starts the umask it was started with, on
// every road a child is started by; before it closes its files off, a child simply shares its umask. In a process
// of its own, as the umask is the whole process's.
TEST(ProcessDeathTest, StartedProgramsGetTheUmaskTheProcessWasStartedWith)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto run = [] {
        ::umask(022);
        std::string shown = "before=" + output_of("umask");
        platform::keep_own_files_private();
        platform::keep_own_files_private();
        shown += " own=" + umask_of_this_process();
        shown += " plain=" + output_of("umask");
        shown += " ending_with_parent=" + output_of("umask", {.ends_with_parent = true});
        shown += " new_session=" + output_of("umask; [ \"$(ps -o sid= -p $$ | tr -d ' ')\" = $$ ] && echo leads",
                                            {.new_session = true});
        std::fputs(shown.c_str(), stderr);
        std::_Exit(0);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0),
                "before=0022\n own=0077 plain=0022\n ending_with_parent=0022\n new_session=0022\nleads\n$");
}

TEST(Process, ANameTellsWhetherTheProcessThatMadeItIsGone)
{
    auto ended = platform::Process::start("/bin/true").value();
    pid_t gone = ended.pid();
    ASSERT_TRUE(ended.wait().value().success());
    const std::pair<std::string, bool> cases[] = {
        {".tolvo.tmp-" + std::to_string(gone), true},
        {".tolvo.tmp-" + std::to_string(::getpid()), false},
        {".tolvo.tmp-" + std::to_string(::getppid()), false},
        {".tolvo.tmp-1", false},
        {".tolvo.tmp-", false},
        {".tolvo.tmp-12a", false},
        {".tolvo.tmp-1234567890", false},
        {".other.tmp-" + std::to_string(gone), false},
    };
    for (const auto& [name, answer] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(base::names_a_gone_process(name, ".tolvo.tmp-"), answer);
    }
}

} // namespace
