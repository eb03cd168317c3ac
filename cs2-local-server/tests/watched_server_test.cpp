// A server found through the state file, followed through the processes that run from its home's game layer.
#include "cs2-local-server/process/watched_server.h"

#include "test-support/temp_folders.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
namespace process = local_server::process;
using namespace std::chrono_literals;

class WatchedServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        home_ = temp_.path();
        fs::create_directories(home_ / "game");
        fs::copy_file("/bin/sleep", home_ / "game/sleep");
        program_ = (home_ / "game/sleep").string();
        char* argv[] = {program_.data(), const_cast<char*>("60"), nullptr};
        // In a session of its own, as a launcher or the editor starts a server.
        posix_spawnattr_t attributes;
        ASSERT_EQ(::posix_spawnattr_init(&attributes), 0);
        ASSERT_EQ(::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID), 0);
        int spawned = ::posix_spawn(&child_, program_.c_str(), nullptr, &attributes, argv, environ);
        ::posix_spawnattr_destroy(&attributes);
        ASSERT_EQ(spawned, 0);
        state_ = server_link::state::ServerState::make(server_link::state::Owner::editor, 1,
            server_link::state::Layout::home, "127.0.0.1", 1, "secret", home_, base::Timestamp{});
        state_.server_pid = static_cast<std::uint32_t>(child_);
    }
    void TearDown() override
    {
        ::kill(child_, SIGKILL);
        reap();
        fs::remove_all(home_);
    }
    void reap()
    {
        if (!reaped_)
            ::waitpid(child_, nullptr, 0);
        reaped_ = true;
    }
    // Polls the way the worker's tick does, for at most `within`.
    static bool ends_within(process::ServerProcess& server, std::chrono::milliseconds within)
    {
        auto deadline = std::chrono::steady_clock::now() + within;
        while (std::chrono::steady_clock::now() < deadline) {
            if (server.has_exited() && server.poll_exit())
                return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    test_support::TempFolder temp_{"watched"};
    fs::path home_;
    std::string program_;
    pid_t child_ = 0;
    bool reaped_ = false;
    server_link::state::ServerState state_;
    process::SystemProcesses processes_;
};

TEST_F(WatchedServer, EndsWhenNoProcessRunsFromTheHomeAnyMore)
{
    fs::path marker = home_ / "marker";
    { std::ofstream(marker) << "x"; }
    auto server = process::adopt_server(process::watch_server(state_, processes_), state_, {marker});
    EXPECT_TRUE(server.is_adopted());
    EXPECT_EQ(server.pid(), static_cast<std::uint32_t>(child_));
    EXPECT_EQ(server.port(), 1);
    EXPECT_TRUE(server.command().empty());
    EXPECT_FALSE(ends_within(server, 1200ms)) << "the process still runs";
    ::kill(child_, SIGKILL);
    reap();
    ASSERT_TRUE(ends_within(server, 3s));
    EXPECT_EQ(server.exit(), process::ExitState{});
    EXPECT_FALSE(fs::exists(marker)) << "the removal list goes with the server";
}

// The watch's list may be a step old; the look itself must not be: a Play just after the server was killed finds
// it ended, and does not keep the record of a server nobody can be on.
TEST_F(WatchedServer, AServerThatDiedIsSeenEndedAtTheNextLook)
{
    auto server = process::adopt_server(process::watch_server(state_, processes_), state_, {});
    // The watch has listed the process once: it runs, and is seen running.
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(server.has_exited());
    ::kill(child_, SIGKILL);
    reap();
    EXPECT_TRUE(server.has_exited()) << "a dead server is taken as running";
    EXPECT_TRUE(server.poll_exit());
    EXPECT_EQ(server.exit(), process::ExitState{});
}

TEST_F(WatchedServer, TerminatingEndsTheProcessesOfTheHome)
{
    auto server = process::adopt_server(process::watch_server(state_, processes_), state_, {});
    std::this_thread::sleep_for(100ms);
    server.terminate(false);
    auto deadline = std::chrono::steady_clock::now() + 3s;
    int status = 0;
    pid_t done = 0;
    while ((done = ::waitpid(child_, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    ASSERT_EQ(done, child_);
    reaped_ = true;
    EXPECT_TRUE(WIFSIGNALED(status));
}

} // namespace
