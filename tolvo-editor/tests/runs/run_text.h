#pragma once
// The real editor's scripted run waited for, and what the run left behind: the lines of a text that begin with a
// prefix (a file's whole text is editor_process.h's read_all); and the folder each run test starts from.
#include "editor_process.h"

#include "platform/tests/stop_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace editor::testing {

// A fresh folder of the running test's own, named after it, below `artifacts`, with an empty home.
inline std::filesystem::path fresh_test_folder(const std::filesystem::path& artifacts)
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path folder = artifacts / info->name();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "home");
    return folder;
}

struct RunResult {
    int exit_code = -1;
    std::string out;
    std::string err;
};

// The lines of `text` that begin with `prefix`, in order.
inline std::vector<std::string> lines_with(const std::string& text, std::string_view prefix)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(prefix))
            out.push_back(line);
    return out;
}

#if defined(EDITOR_PROGRAM) && defined(HEADLESS_SCRIPT)
// Runs the editor in `folder` as start_editor does and waits for it to end (at most 150 s), with what it printed.
inline RunResult run_editor(const std::filesystem::path& folder, const std::vector<std::string>& args,
                            const std::vector<platform::EnvChange>& extra)
{
    using namespace std::chrono_literals;
    auto child = start_editor(HEADLESS_SCRIPT, EDITOR_PROGRAM, folder, args, extra);
    RunResult run;
    if (!child) {
        ADD_FAILURE() << "the editor did not start: " << child.error().to_string();
        return run;
    }
    auto ended = child->wait_for(150s);
    if (!ended || !*ended) {
        ADD_FAILURE() << "the editor did not end within 150 s";
        (void)platform::testing::stop(*child, 2s);
    } else if ((*ended)->code()) {
        run.exit_code = *(*ended)->code();
    }
    run.out = read_all(folder / "stdout.txt");
    run.err = read_all(folder / "stderr.txt");
    return run;
}
#endif

#if defined(DEMO_WRITER)
// A synthetic demo of the demo writer's shape (`match`, `grenades`, ...) in `folder`.
inline std::filesystem::path write_demo(const std::filesystem::path& folder, const std::string& shape)
{
    using namespace std::chrono_literals;
    const std::filesystem::path file = folder / (shape + ".dem");
    platform::ProcessOptions options;
    options.args = {shape, file.string()};
    auto writer = platform::Process::start(DEMO_WRITER, options);
    if (!writer) {
        ADD_FAILURE() << writer.error().to_string();
        return file;
    }
    auto ended = writer->wait_for(60s);
    EXPECT_TRUE(ended && *ended && (*ended)->code() == 0) << "the demo writer failed";
    return file;
}
#endif

} // namespace editor::testing
