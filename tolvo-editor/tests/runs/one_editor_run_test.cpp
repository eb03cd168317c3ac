// Two real editors with one home: the second says that the first works with these settings and ends before it
// opens a window, so that it never holds a copy of the settings, the filters and the window places of its own that
// it would write over the first one's.
#include "platform/process.h"
#include "run_text.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(OneEditorRun, ASecondEditorWithTheSameHomeSaysSoAndEndsBeforeItsWindow)
{
    const fs::path folder = editor::testing::fresh_test_folder(EDITOR_ARTIFACTS);
    const fs::path first_folder = folder / "first";
    const fs::path second_folder = folder / "second";
    fs::create_directories(first_folder / "home");
    fs::create_directories(second_folder / "home");
    const fs::path release = folder / "release";
    auto first = editor::testing::start_editor(HEADLESS_SCRIPT, EDITOR_PROGRAM, first_folder, {},
                                               {{"TOLVO_EDITOR_SCRIPT", "waitfile:" + release.string() + ";quit:now"}});
    ASSERT_TRUE(first.has_value()) << first.error().to_string();
    // The first has its window once its script has begun.
    const auto started = Clock::now() + 150s;
    while (Clock::now() < started &&
           editor::testing::read_all(first_folder / "stderr.txt").find("script:") == std::string::npos &&
           !first->try_wait().value_or(std::nullopt))
        std::this_thread::sleep_for(20ms);
    ASSERT_EQ(first->try_wait().value_or(std::nullopt), std::nullopt)
        << editor::testing::read_all(first_folder / "stderr.txt");

    // The second's home is the first's.
    const std::string home = (first_folder / "home").string();
    auto second = editor::testing::run_editor(second_folder, {},
                                              {{"HOME", home},
                                               {"LOCALAPPDATA", home + "/local"},
                                               {"APPDATA", home + "/roaming"},
                                               {"XDG_STATE_HOME", home + "/state"},
                                               {"TOLVO_EDITOR_SCRIPT", "quit:now"}});
    const fs::path config = first_folder / "home" / "roaming" / "TOLVOEditor";
    EXPECT_NE(second.err.find("tolvo-editor: the arena editor already runs with the settings in " + config.string() +
                              "; this start ends"),
              std::string::npos)
        << second.err;
    EXPECT_EQ(second.err.find("script: quit:now"), std::string::npos) << "the second opened its window\n" << second.err;
    EXPECT_EQ(second.exit_code, 0) << second.err;

    std::ofstream(release) << "go";
    auto ended = first->wait_for(60s);
    if (!ended || !*ended)
        ::kill(-first->pid(), SIGKILL);
    ASSERT_TRUE(ended && *ended) << editor::testing::read_all(first_folder / "stderr.txt");
    EXPECT_EQ((*ended)->code(), 0) << editor::testing::read_all(first_folder / "stderr.txt");
}

} // namespace
