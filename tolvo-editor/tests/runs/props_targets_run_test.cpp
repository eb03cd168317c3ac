// A scripted run that places props and a target set with the view's tools, moves a prop and the set's grid by the
// panels' picks, edits them through their rows and prints the problems the prop check finds.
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

TEST(PropsAndTargetsRun, ToolsPlaceThemAndPicksMoveThem)
{
    const fs::path folder = fs::path(EDITOR_ARTIFACTS) / "PropsAndTargetsRun";
    fs::remove_all(folder);
    fs::create_directories(folder / "home");
    editor::testing::use_launchers_cs2(folder);

    const fs::path arena = folder / "range.json";
    std::ofstream(arena) << R"({"Id":"a1","Name":"Range","Map":"de_mirage","Format":2,
        "Player":{"Spawns":[{"Id":"s1","Pos":{"X":-100,"Y":300,"Z":0},"Yaw":0}]},
        "Props":[{"Id":"px","Model":"cube","Pos":{"X":900,"Y":900,"Z":0}}]})";
    const std::string script = "wait:2;arena:" + arena.string() + ";wait:2;ext:Prop;worldclick:100,0,0;"
        "worldclick:150,50,0;prop:kind=Bhop;wait:2;shot:" + (folder / "prop.png").string() +
        ";ext:Targets;worldclick:0,300,0;prop:origin=pick;worldclick:50,400,0;prop:atonce=3;wait:2;shot:" +
        (folder / "targets.png").string() + ";pick:prop,1;prop:place;worldclick:-50,-50,0;wait:3;problems;dump;quit";
    RunResult run = editor::testing::run_editor(folder, {}, {{"TOLVO_EDITOR_SCRIPT", script}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    for (const std::string& line : lines_with(run.err, "script: "))
        EXPECT_EQ(line.find(" is no row"), std::string::npos) << line;

    const std::vector<std::string> dumps = lines_with(run.err, "arena: ");
    ASSERT_EQ(dumps.size(), 1u) << run.err;
    const std::string& last = dumps[0];
    // The first new prop was moved by its pick onto the clicked floor; the second became a bhop block.
    for (const char* placed : {R"({"Id":"pr1","Model":"Cube","Pos":{"X":-50,"Y":-50,"Z":16}})",
                               R"({"Id":"pr2","Model":"Cube","Pos":{"X":150,"Y":50,"Z":16},"Kind":"Bhop"})",
                               R"("Targets":[{"Id":"t1","Grid":{"Origin":{"X":50,"Y":400,"Z":64},"Yaw":-146.31,)"
                               R"("Rows":2,"Cols":3},"AtOnce":3}])"})
        EXPECT_NE(last.find(placed), std::string::npos) << placed << "\n" << last;
    EXPECT_NE(run.err.find("prop_model"), std::string::npos) << "the lower-case cube is no listed model:\n" << run.err;
    EXPECT_TRUE(fs::exists(folder / "prop.png"));
    EXPECT_TRUE(fs::exists(folder / "targets.png"));
}

} // namespace
