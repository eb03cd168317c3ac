// What a test program leaves in its temporary folder: nothing, also when a death test's child, which runs the test
// anew and ends past every destructor, made folders of its own, and when a signal ends a program that asked for its
// folders to go then.
#include "platform/tests/temp_folder.h"

#include "platform/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::vector<std::string> entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// This test program, run again on its own temporary folder `tmp` and with `args`.
platform::Process start_again(const fs::path& tmp, std::vector<std::string> args,
                              std::vector<platform::EnvChange> env = {})
{
    env.push_back({"TMPDIR", tmp.string()});
    // A fresh run, not a child of this one's tests.
    env.push_back({platform::testing::temp_detail::root_variable, std::nullopt});
    auto started = platform::Process::start(fs::read_symlink("/proc/self/exe"),
                                            {.args = std::move(args),
                                             .env = std::move(env),
                                             .stdin_mode = platform::Stdio::null,
                                             .stdout_mode = platform::Stdio::null});
    if (!started)
        throw std::runtime_error(started.error().to_string());
    return std::move(*started);
}

} // namespace

// The death tests of this program make folders before their children end by _Exit (or by a signal).
TEST(TempFolder, ARunOfTheDeathTestsLeavesNothingInItsTemporaryFolder)
{
    platform::testing::TempFolder tmp;
    auto run = start_again(tmp.path(), {"--gtest_filter=*DeathTest.*"});
    auto ended = run.wait_for(240s);
    ASSERT_TRUE(ended && *ended);
    EXPECT_TRUE((*ended)->success()) << (*ended)->to_string();
    EXPECT_EQ(entries(tmp.path()), std::vector<std::string>{});
}

// The program's folders, and one of its own it named, go when SIGTERM or SIGINT ends it, and it ends by that signal.
TEST(TempFolder, AProgramThatAskedLeavesNothingWhenASignalEndsIt)
{
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        platform::testing::TempFolder tmp;
        const fs::path ready = tmp.path() / "ready";
        auto run = start_again(tmp.path(), {"--gtest_filter=TempFolderHeld.*", "--gtest_also_run_disabled_tests"},
                               {{"TEMP_FOLDER_HELD_READY", ready.string()}});
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (!fs::exists(ready) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        ASSERT_TRUE(fs::exists(ready));
        fs::remove(ready);
        EXPECT_EQ(entries(tmp.path()).size(), 3u); // its folder, the folder of its children's, its own
        ASSERT_EQ(::kill(run.pid(), signal), 0);
        auto ended = run.wait_for(60s);
        ASSERT_TRUE(ended && *ended);
        EXPECT_EQ((*ended)->to_string(), platform::ExitStatus::killed(signal).to_string());
        EXPECT_EQ(entries(tmp.path()), std::vector<std::string>{});
    }
}

// Run by the test above only: holds a folder of its temporary folders and one of its own until a signal ends it.
TEST(TempFolderHeld, DISABLED_UntilASignal)
{
    const char* ready = std::getenv("TEMP_FOLDER_HELD_READY");
    ASSERT_NE(ready, nullptr);
    platform::testing::remove_on_termination();
    platform::testing::TempFolder held;
    std::ofstream(held.path() / "file") << "kept until the end";
    const fs::path own = fs::temp_directory_path() / ("own-" + std::to_string(::getpid()));
    fs::create_directories(own / "inside");
    platform::testing::remove_on_termination(own);
    std::ofstream(ready) << "ready";
    for (;;)
        std::this_thread::sleep_for(1s);
}
