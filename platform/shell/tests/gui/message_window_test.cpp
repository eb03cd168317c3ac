#include "platform/shell/message_window.h"

#include "test-support/weighing.h"

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// A program that has used nearly all the address space its limit gives it, as a launcher that refuses to start
// under `ulimit -v 512M` has: GTK could not make its threads there, and GLib would end the process by SIGTRAP with no
// word. The message window is not tried; the caller's standard error and log are what say it. The test's own
// display is there, so that only the room decides.
TEST(MessageWindow, WithNoRoomLeftForGtkNoWindowIsTriedAndTheProgramLives)
{
    WEIGHS_MEMORY();
    // What this process maps now; the child, a copy of it, maps the same.
    const std::uint64_t mapped = static_cast<std::uint64_t>(test_support::status_kib_of(::getpid(), "VmSize")) * 1024;
    ASSERT_GT(mapped, 0u);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit tight{mapped + (std::uint64_t{16} << 20), RLIM_INFINITY};
        tight.rlim_max = tight.rlim_cur;
        if (::setrlimit(RLIMIT_AS, &tight) != 0)
            ::_exit(3);
        bool shown = platform::shell::show_error_window({"Test", "It cannot run.", "too little memory"});
        ::_exit(shown ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The children of `parent`, as the process table has them.
std::vector<pid_t> children_of(pid_t parent)
{
    std::vector<pid_t> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // "<pid> (<name>) <state> <parent> ...": the name may hold blanks and brackets, so it ends at the last ")".
        const auto close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        pid_t parent_of = 0;
        rest >> state >> parent_of;
        if (parent_of == parent)
            found.push_back(static_cast<pid_t>(std::stoi(pid)));
    }
    return found;
}

// A program ended while its message window waits for the player (a kill, a logout) takes the window along: the
// window's process would otherwise stay on the screen alone, still running as the program and holding its file,
// so that an installer would take the program for running.
TEST(MessageWindow, TheWindowEndsWithTheProgramThatShowsIt)
{
    // What this test's program leaves when it ends comes back to the test, which can then see how it ended.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        platform::shell::show_error_window({"Test", "It cannot run.", "the window waits"});
        ::_exit(0);
    }
    std::vector<pid_t> windows;
    for (int i = 0; i < 600 && windows.empty(); ++i) {
        windows = children_of(program);
        if (windows.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(windows.size(), 1u) << "the window comes up in a child of the program";
    ASSERT_EQ(::kill(program, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(program, &status, 0), program);

    int window_status = 0;
    pid_t ended = 0;
    for (int i = 0; i < 600 && ended == 0; ++i) {
        ended = ::waitpid(windows.front(), &window_status, WNOHANG);
        if (ended == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (ended == 0) {
        ::kill(windows.front(), SIGKILL);
        ::waitpid(windows.front(), &window_status, 0);
    }
    EXPECT_EQ(ended, windows.front()) << "the window outlived the program";
    EXPECT_TRUE(WIFSIGNALED(window_status) && WTERMSIG(window_status) == SIGKILL);
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 0), 0);
}

} // namespace
