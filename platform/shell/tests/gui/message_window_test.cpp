#include "platform/shell/message_window.h"

#include "test-support/weighing.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>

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

} // namespace
