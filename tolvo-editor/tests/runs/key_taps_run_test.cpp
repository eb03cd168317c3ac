// Keys tapped faster than the frames come, on the real program while the run preview plays on the software driver:
// each tap's press and let-go reach the window between two frames, as a typist's 30-60 ms taps do when a frame
// takes longer, and the seed box still holds what the typist typed.
#include "run_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using editor::testing::lines_with;
using editor::testing::RunResult;

TEST(KeyTapsRun, TapsShorterThanAFrameEditTheSeedBoxInTheOrderTyped)
{
    const fs::path folder = editor::testing::fresh_test_folder(EDITOR_ARTIFACTS);
    editor::testing::use_synthetic_map(folder);
    const fs::path arena = folder / "arena.json";
    std::ofstream(arena) << R"({"Id":"a","Map":"mf_synthetic","Name":"Taps","Format":2,)"
                            R"("Player":{"Spawns":[{"Id":"s","Pos":{"X":-200,"Y":-100,"Z":0},"Yaw":90}]},)"
                            R"("Bots":[{"Id":"b1","Pos":{"X":200,"Y":150,"Z":0}}]})";
    // Each tap step hands over all of its presses, let-goes and characters at once; the box is printed after each.
    const std::string script = "wait:2;arenafile:" + arena.string() +
                               ";seed:+42;pvseedfocus;wait:3;pvseedtext;"
                               "tap:home 5;pvseedtext;tap:end 7;pvseedtext;tap:backspace 1;pvseedtext;"
                               "tap:ctrl+a 9;pvseedtext;tap:3 enter;wait:3;pvseedtext;pvdump;quit";
    RunResult run = editor::testing::run_editor(folder, {}, {{"TOLVO_EDITOR_SCRIPT", script}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(lines_with(run.err, "script: unknown step").empty()) << run.err;
    EXPECT_TRUE(lines_with(run.err, "script: tap: no key").empty()) << run.err;
    // Home then 5 types at the start, End then 7 at the end, BackSpace takes the 7 before the 1 goes in, Ctrl+A
    // has the 9 replace it all, and Return plays the seed typed.
    const std::vector<std::string> boxes = {"preview: seed box 42",   "preview: seed box 542", "preview: seed box 5427",
                                            "preview: seed box 5421", "preview: seed box 9",   "preview: seed box 93"};
    EXPECT_EQ(lines_with(run.err, "preview: seed box "), boxes) << run.err;
    EXPECT_EQ(lines_with(run.err, "preview: seed 93 t ").size(), 1u) << run.err;
}

} // namespace
