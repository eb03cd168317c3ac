// The server handle's view of the end of the process it started: a server that died is seen as ended at the very
// next look, however recently the handle last looked, and one that still runs is never taken as ended.
#include "cs2-local-server/process/server_process.h"

#include "base/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
namespace process = local_server::process;

class ServerProcessEnd : public ::testing::Test {
protected:
    // A long sleep stands in for the server: it runs until it is killed. The plan's file shows the handle's
    // clean-up.
    process::LaunchPlan plan() const
    {
        process::LaunchPlan plan;
        plan.program = "/bin/sleep";
        plan.arguments = {"600"};
        plan.files = {{folder_.path() / "plan.cfg", "x"}};
        return plan;
    }

    base::testing::TempFolder folder_{"server-process"};
    process::SystemLauncher launcher_;
};

// Blocks until the child has died without reaping it: it stays a zombie for the handle to collect, as a server
// killed from outside is between its death and the launcher's next look.
bool wait_until_dead(std::uint32_t pid)
{
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) == 0
        && info.si_pid == static_cast<pid_t>(pid);
}

// A look just before the kill, as the launcher's tick makes one, must not hide the death from the look right after
// it: a Play that came then would find the dead server's record and take it as running.
TEST_F(ServerProcessEnd, AKilledServerIsSeenEndedAtTheNextLook)
{
    struct Case {
        const char* name;
        std::function<void(process::ServerProcess&)> look_before;
    };
    const Case cases[] = {
        {"an end check just before", [](process::ServerProcess& server) { EXPECT_FALSE(server.has_exited()); }},
        {"a poll just before", [](process::ServerProcess& server) {
             server.poll_exit();
             EXPECT_FALSE(server.exit().has_value());
         }},
        {"several looks just before", [](process::ServerProcess& server) {
             for (int i = 0; i < 3; ++i) {
                 EXPECT_FALSE(server.has_exited());
                 server.poll_exit();
             }
             EXPECT_FALSE(server.exit().has_value());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto started = process::ServerProcess::start(launcher_, plan(), "secret", "de_mirage", 27015);
        ASSERT_TRUE(started.has_value()) << started.error().to_string();
        auto& server = *started;
        ASSERT_NE(server.pid(), 0u);
        ASSERT_TRUE(fs::exists(folder_.path() / "plan.cfg"));

        c.look_before(server);
        ASSERT_EQ(::kill(static_cast<pid_t>(server.pid()), SIGKILL), 0);
        ASSERT_TRUE(wait_until_dead(server.pid()));

        EXPECT_TRUE(server.has_exited()) << "a dead server is taken as running";
        EXPECT_TRUE(server.poll_exit());
        ASSERT_TRUE(server.exit().has_value());
        EXPECT_EQ(server.exit()->kind, process::ExitState::Kind::code);
        EXPECT_EQ(server.exit()->signal, std::optional<int>(SIGKILL));
        EXPECT_FALSE(fs::exists(folder_.path() / "plan.cfg")) << "the ended server's files are left";
        // Recorded once: nothing more is due.
        EXPECT_FALSE(server.has_exited());
        EXPECT_FALSE(server.poll_exit());
    }
}

} // namespace
