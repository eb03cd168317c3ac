// The real editor told to close while it is busy: while a demo is read for an import and while the run preview
// plays. With nothing to save it goes at once; the bound here only tells a quit that waits for the work in hand (the
// whole read, the preview's frames) from one that does not, with room for a loaded machine. How fast it goes is the
// exit benchmark's figure.
#include "platform/process.h"
#include "run_text.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Far more than a quit needs, far less than a long read takes.
constexpr auto quit_bound = 5s;

struct Quit {
    bool quit_seen = false; // the script reached its quit:now
    bool gone_in_time = false; // the editor (and its display) ended within the bound after it
    int exit_code = -1;
    std::string err;
};

// Runs the editor in `folder` with `args` and `script`, which ends with quit:now, and waits for the editor to go
// once the quit was taken. A run that does not end in time is killed whole (the display's script and the editor
// below it).
Quit quit_run(const fs::path& folder, const std::vector<std::string>& args, const std::string& script)
{
    Quit quit;
    auto child = editor::testing::start_editor(HEADLESS_SCRIPT, EDITOR_PROGRAM, folder, args,
                                               {{"TOLVO_EDITOR_SCRIPT", script}});
    if (!child) {
        ADD_FAILURE() << "the editor did not start: " << child.error().to_string();
        return quit;
    }
    const fs::path err = folder / "stderr.txt";
    const auto start_limit = Clock::now() + 150s;
    std::optional<platform::ExitStatus> status;
    while (Clock::now() < start_limit) {
        if (editor::testing::read_all(err).find("script: quit:now\n") != std::string::npos) {
            quit.quit_seen = true;
            break;
        }
        if (auto ended = child->try_wait(); ended && *ended) {
            status = **ended;
            break;
        }
        std::this_thread::sleep_for(5ms);
    }
    if (quit.quit_seen && !status) {
        if (auto ended = child->wait_for(quit_bound); ended && *ended) {
            status = **ended;
            quit.gone_in_time = true;
        }
    }
    if (!status) {
        ::kill(-child->pid(), SIGKILL);
        if (auto ended = child->wait_for(30s); ended && *ended)
            status = **ended;
    }
    if (status && status->code())
        quit.exit_code = *status->code();
    quit.err = editor::testing::read_all(err);
    return quit;
}

class ExitRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::path(EDITOR_ARTIFACTS) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "home");
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
};

// The demo to import comes through a pipe whose writer is there but writes no more after the demo's first bytes:
// its read never ends on its own, as a long read outlasts any bound.
TEST_F(ExitRun, AQuitDuringADemoReadDoesNotWaitForTheRead)
{
    const fs::path demo = editor::testing::write_demo(folder_, "match");
    const std::string head = editor::testing::read_all(demo).substr(0, 4096);
    const fs::path pipe = folder_ / "coming.dem";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Open for reading and writing, the pipe has its writer before the editor opens it, and the open does not wait.
    const int writer = ::open(pipe.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, head.data(), head.size()), static_cast<ssize_t>(head.size()));
    const Quit quit = quit_run(folder_, {"--import-demo", pipe.string()}, "quit:now");
    ::close(writer);
    ASSERT_TRUE(quit.quit_seen) << quit.err;
    EXPECT_TRUE(quit.gone_in_time) << quit.err;
    EXPECT_EQ(quit.exit_code, 0) << quit.err;
}

// The run preview playing on the synthetic map, its 3D view drawn anew every frame on the software GPU.
TEST_F(ExitRun, AQuitWhileThePreviewPlaysEndsSoon)
{
    editor::testing::use_synthetic_map(folder_);
    const fs::path arena = folder_ / "exit.json";
    std::ofstream(arena) << R"({"Format":2,"Id":"arena_exit1","Name":"Exit","Map":"mf_synthetic",
      "Player":{"Team":"CT","Spawns":[{"Id":"s1","Pos":{"X":0,"Y":-600,"Z":0},"Yaw":90}]},
      "Bots":[
        {"Id":"b1","Pos":{"X":-200,"Y":0,"Z":0},"Yaw":0,"Variants":[{"Id":"v1","Recipe":{"Kind":"Wide","To":{"X":-100,"Y":0,"Z":0}}}]},
        {"Id":"b2","Pos":{"X":200,"Y":0,"Z":0},"Yaw":180,"Variants":[{"Id":"v1","Recipe":{"Kind":"Hold"}}]}]})";
    const Quit quit =
        quit_run(folder_, {}, "wait:2;arena:" + arena.string() + ";wait:30;preview;pvplay;wait:30;quit:now");
    ASSERT_TRUE(quit.quit_seen) << quit.err;
    EXPECT_TRUE(quit.gone_in_time) << quit.err;
    EXPECT_EQ(quit.exit_code, 0) << quit.err;
}

} // namespace
