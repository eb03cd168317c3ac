// Two real editors with one home: the second hands what it was asked for to the first, which works with these
// settings, and ends before it opens a window, so that it never holds a copy of the settings, the filters and the
// window places of its own that it would write over the first one's; the first opens what the second was asked.
#include "platform/process.h"
#include "run_text.h"

#include <gtest/gtest.h>

#include <signal.h>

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

// The first editor, started with `script` in folder/first, once its window is up (its script has begun).
std::optional<platform::Process> start_first(const fs::path& folder, const std::string& script)
{
    auto first = editor::testing::start_editor(HEADLESS_SCRIPT, EDITOR_PROGRAM, folder / "first", {},
                                               {{"TOLVO_EDITOR_SCRIPT", script}});
    EXPECT_TRUE(first.has_value()) << first.error().to_string();
    if (!first)
        return std::nullopt;
    const auto started = Clock::now() + 150s;
    while (Clock::now() < started &&
           editor::testing::read_all(folder / "first" / "stderr.txt").find("script:") == std::string::npos &&
           !first->try_wait().value_or(std::nullopt))
        std::this_thread::sleep_for(20ms);
    EXPECT_EQ(first->try_wait().value_or(std::nullopt), std::nullopt)
        << editor::testing::read_all(folder / "first" / "stderr.txt");
    return std::move(*first);
}

// A second editor in folder/second, with `args`, whose home is the first's.
editor::testing::RunResult run_second(const fs::path& folder, const std::vector<std::string>& args)
{
    fs::create_directories(folder / "second" / "home");
    const std::string home = (folder / "first" / "home").string();
    return editor::testing::run_editor(folder / "second", args,
                                       {{"HOME", home},
                                        {"LOCALAPPDATA", home + "/local"},
                                        {"APPDATA", home + "/roaming"},
                                        {"XDG_STATE_HOME", home + "/state"},
                                        {"TOLVO_EDITOR_SCRIPT", "quit:now"}});
}

// Lets the first editor's script go on past its waitfile step and waits for it to end; its standard error.
std::string release_first(platform::Process& first, const fs::path& folder)
{
    std::ofstream(folder / "release") << "go";
    auto ended = first.wait_for(60s);
    if (!ended || !*ended)
        ::kill(-first.pid(), SIGKILL);
    const std::string err = editor::testing::read_all(folder / "first" / "stderr.txt");
    EXPECT_TRUE(ended && *ended) << err;
    if (ended && *ended) {
        EXPECT_EQ((*ended)->code(), 0) << err;
    }
    return err;
}

TEST(OneEditorRun, ASecondEditorWithTheSameHomeSaysSoAndEndsBeforeItsWindow)
{
    const fs::path folder = editor::testing::fresh_test_folder(EDITOR_ARTIFACTS);
    fs::create_directories(folder / "first" / "home");
    auto first = start_first(folder, "waitfile:" + (folder / "release").string() + ";quit:now");
    ASSERT_TRUE(first);

    const editor::testing::RunResult second = run_second(folder, {});
    const fs::path config = folder / "first" / "home" / "roaming" / "TOLVOEditor";
    EXPECT_NE(second.err.find("tolvo-editor: the arena editor already runs with the settings in " + config.string() +
                              "; this start handed its request to it"),
              std::string::npos)
        << second.err;
    EXPECT_EQ(second.err.find("script: quit:now"), std::string::npos) << "the second opened its window\n" << second.err;
    EXPECT_EQ(second.exit_code, 0) << second.err;
    release_first(*first, folder);
}

// The launcher's "import this round" while the editor is open: the open editor reads the demo and offers the
// round, and its import becomes the open arena there.
TEST(OneEditorRun, ASecondStartsDemoImportOpensInTheFirst)
{
    const fs::path folder = editor::testing::fresh_test_folder(EDITOR_ARTIFACTS);
    fs::create_directories(folder / "first" / "home");
    const fs::path demo = editor::testing::write_demo(folder, "match");
    auto first = start_first(folder, "waitfile:" + (folder / "release").string() + ";demoimport;dump;quit");
    ASSERT_TRUE(first);

    const editor::testing::RunResult second = run_second(folder, {"--import-demo", demo.string(), "--round", "2"});
    EXPECT_EQ(second.exit_code, 0) << second.err;
    EXPECT_NE(second.err.find("this start handed its request to it"), std::string::npos) << second.err;
    EXPECT_EQ(second.err.find("script: quit:now"), std::string::npos) << "the second opened its window\n" << second.err;

    const std::string err = release_first(*first, folder);
    EXPECT_EQ(editor::testing::lines_with(err, "demoimport: "), std::vector<std::string>{"demoimport: 1 arenas"})
        << err;
    const std::vector<std::string> dumps = editor::testing::lines_with(err, "arena: ");
    ASSERT_EQ(dumps.size(), 1u) << err;
    EXPECT_NE(dumps[0].find(R"("Name":"Synthetic round 2 ()"), std::string::npos) << dumps[0];
}

} // namespace
