// Process inspection against real processes started from a folder of the test, and the path rules that decide
// whether a program lies in a folder.
#include "cs2-local-server/process/processes.h"

#include "platform/process.h"

#include "test-support/temp_folders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <csignal>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
namespace process = local_server::process;
using server_link::state::Owner;
using namespace std::chrono_literals;

class Processes : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = temp_->path();
        fs::create_directories(folder_ / "home" / "game" / "bin");
    }
    void TearDown() override { temp_.reset(); }

    // A copy of a system program placed at `where`, started with `args` in `working_folder` (the test's folder when
    // none is given), in a session of its own as the launcher starts its servers.
    platform::Process run(const fs::path& where, const char* original, std::vector<std::string> args,
        std::optional<fs::path> working_folder = std::nullopt)
    {
        fs::create_directories(where.parent_path());
        fs::copy_file(original, where, fs::copy_options::overwrite_existing);
        auto child = platform::Process::start(where, {.args = std::move(args),
            .working_folder = working_folder.value_or(folder_), .stdin_mode = platform::Stdio::null,
            .new_session = true});
        EXPECT_TRUE(child.has_value());
        return std::move(child.value());
    }

    std::optional<test_support::TempFolder> temp_{std::in_place, "processes"};
    fs::path folder_;
};

TEST_F(Processes, FindsServersInAHomeAndEndsThem)
{
    auto home = folder_ / "home";
    auto server = run(home / "game" / "bin" / "sh", "/bin/sh", {"-c", "sleep 30; :", "x", "-dedicated"});
    auto client = run(home / "game" / "bin" / "sleep", "/bin/sleep", {"30"});
    auto elsewhere = run(folder_ / "gamex" / "sleep", "/bin/sleep", {"30"});
    auto pid = [](const platform::Process& p) { return static_cast<process::Pid>(p.pid()); };
    std::this_thread::sleep_for(100ms); // until the copies have run their exec

    process::SystemProcesses table;
    auto in_home = process::pids_in_home(table, home, false);
    EXPECT_NE(std::find(in_home.begin(), in_home.end(), pid(server)), in_home.end());
    EXPECT_NE(std::find(in_home.begin(), in_home.end(), pid(client)), in_home.end());
    EXPECT_EQ(std::find(in_home.begin(), in_home.end(), pid(elsewhere)), in_home.end());
    EXPECT_TRUE(std::is_sorted(in_home.begin(), in_home.end()));
    EXPECT_TRUE(table.is_dedicated(pid(server)));
    EXPECT_FALSE(table.is_dedicated(pid(client)));

    // In the install layout only dedicated servers count; the test itself is never listed.
    auto dedicated = process::filter_pids_in_home(table, home / "game", true,
        {pid(client), pid(server), pid(elsewhere), static_cast<process::Pid>(::getpid())});
    EXPECT_EQ(dedicated, std::vector{pid(server)});

    EXPECT_EQ(process::kill_in_home(table, home, false, {pid(server), pid(elsewhere)}), 1u);
    EXPECT_EQ(server.wait()->signal(), SIGKILL);
    EXPECT_FALSE(elsewhere.try_wait()->has_value());
}

// A terminal or editor the player opened inside the server's folder is the player's: where a process stands makes it
// no server's, so it is neither listed nor ended.
TEST_F(Processes, AProcessStandingInTheFolderIsNoServers)
{
    auto home = folder_ / "home";
    auto terminal = run(folder_ / "player" / "sleep", "/bin/sleep", {"30"}, home / "game" / "bin");
    auto pid = static_cast<process::Pid>(terminal.pid());
    std::this_thread::sleep_for(100ms);

    process::SystemProcesses table;
    auto in_home = process::pids_in_home(table, home, false);
    EXPECT_EQ(std::find(in_home.begin(), in_home.end(), pid), in_home.end());
    EXPECT_EQ(process::filter_pids_in_home(table, home, false, {pid}), std::vector<process::Pid>{});
    EXPECT_EQ(process::kill_in_home(table, home, false, {pid}), 0u);
    EXPECT_FALSE(terminal.try_wait()->has_value());
}

// A program the player started from a terminal runs from the folder too (the player ran the server's own copy of
// a tool), but it belongs to the terminal's session, not to one a server leads: it is listed, never ended.
TEST_F(Processes, AProgramOfThePlayersSessionIsNeverEnded)
{
    auto home = folder_ / "home";
    auto tool = home / "game" / "bin" / "sleep";
    fs::create_directories(tool.parent_path());
    fs::copy_file("/bin/sleep", tool, fs::copy_options::overwrite_existing);
    // The terminal's shell leads the session and stands outside the folder; the path reaches it by the environment.
    auto terminal = platform::Process::start("/bin/sh", {.args = {"-c", "\"$TOOL\" 30 & wait"},
        .env = {{"TOOL", tool.string()}}, .stdin_mode = platform::Stdio::null, .new_session = true});
    ASSERT_TRUE(terminal.has_value());
    std::this_thread::sleep_for(100ms);

    process::SystemProcesses table;
    auto in_home = process::pids_in_home(table, home, false);
    ASSERT_EQ(in_home.size(), 1u) << "the tool the terminal started";
    EXPECT_EQ(process::kill_in_home(table, home, false, in_home), 0u);
    EXPECT_EQ(process::pids_in_home(table, home, false), in_home) << "the tool still runs";
    ::kill(static_cast<pid_t>(in_home.front()), SIGKILL);
    EXPECT_TRUE(terminal->wait().has_value());
}

TEST_F(Processes, OwnerIsAliveByNameAndStartTime)
{
    auto launcher = run(folder_ / "quarro_launcher", "/bin/sleep", {"30"});
    auto other = run(folder_ / "cs2", "/bin/sleep", {"30"});
    std::this_thread::sleep_for(100ms);
    process::SystemProcesses table;
    auto pid = static_cast<process::Pid>(launcher.pid());
    auto started = table.start_time(pid);
    ASSERT_TRUE(started.has_value());
    EXPECT_LE(std::chrono::abs(started->seconds() - base::Timestamp::now().seconds()), 5s);

    EXPECT_TRUE(table.owner_alive(pid, Owner::launcher, std::nullopt));
    EXPECT_TRUE(table.owner_alive(pid, Owner::launcher, *started + 2s));
    EXPECT_TRUE(table.owner_alive(pid, Owner::launcher, *started - 2s));
    EXPECT_FALSE(table.owner_alive(pid, Owner::launcher, *started + 3s));
    EXPECT_FALSE(table.owner_alive(pid, Owner::editor, std::nullopt));
    EXPECT_FALSE(table.owner_alive(static_cast<process::Pid>(other.pid()), Owner::launcher, std::nullopt));

    // Ended but not reaped yet (a crashed launcher whose parent has not waited for it): its entry in /proc stays,
    // with its name and start time, but the program runs no more, and a start must not take its server for
    // another program's.
    ASSERT_TRUE(launcher.kill().has_value());
    auto state_of = [pid] {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text;
        std::getline(stat, text);
        auto close = text.rfind(')');
        return close == std::string::npos || close + 2 >= text.size() ? '?' : text[close + 2];
    };
    for (int i = 0; i < 500 && state_of() != 'Z'; ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(state_of(), 'Z');
    EXPECT_FALSE(table.owner_alive(pid, Owner::launcher, std::nullopt));
    EXPECT_FALSE(table.owner_alive(pid, Owner::launcher, *started));
    EXPECT_FALSE(table.start_time(pid).has_value());
    ASSERT_TRUE(launcher.wait().has_value());
    EXPECT_FALSE(table.owner_alive(pid, Owner::launcher, std::nullopt));
    EXPECT_FALSE(table.start_time(pid).has_value());
}

TEST(PathRules, JudgeProgramsByTheirLexicalPath)
{
    struct Case {
        const char* name;
        fs::path path;
        fs::path folder;
        bool expected;
    };
    const Case cases[] = {
        {"inside", "/games/cs2/game/bin/cs2", "/games/cs2", true},
        {"trailingSlashes", "/games/cs2/game/bin/cs2", "/games/cs2//", true},
        {"theFolderItself", "/games/cs2", "/games/cs2", true},
        {"siblingPrefix", "/games/cs2x/cs2", "/games/cs2", false},
        {"relative", "games/cs2/cs2", "games/cs2", false},
        {"dotDot", "/games/cs2/game/../x", "/games/cs2", true},
        {"dotDotOut", "/games/cs2/../x", "/games/cs2", false},
        {"otherCase", "/Games/CS2/cs2", "/games/cs2", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(process::runs_from(c.path, {process::normalize_lexically(c.folder)}), c.expected);
    }
    EXPECT_EQ(process::normalize_lexically("/a/./b/../c"), "/a/c");
    EXPECT_EQ(process::normalize_lexically("../a"), "../a");
}

} // namespace
