// Scripted runs of the real editor that drive the run preview on the synthetic map: a spawn and two bots placed,
// the preview started with a seed, its clock moved, a bot killed and an event fired at the playhead, its state
// dumped and a probe cast through the view. The same script gives the same text on every run.
#include "platform/process.h"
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

std::vector<std::string> preview_lines(const std::string& name)
{
    const fs::path folder = fs::path(EDITOR_ARTIFACTS) / name;
    fs::remove_all(folder);
    fs::create_directories(folder / "home");
    editor::testing::use_synthetic_map(folder);
    const fs::path swinging = folder / "swinging.json";
    std::ofstream(swinging)
        << R"({"Id":"a","Map":"mf_synthetic","Name":"Swing","Format":2,)"
           R"("Player":{"Spawns":[{"Id":"s","Pos":{"X":-200,"Y":-100,"Z":0},"Yaw":90}]},)"
           R"("Bots":[{"Id":"b1","Pos":{"X":200,"Y":150,"Z":0}},)"
           R"({"Id":"b2","Pos":{"X":-100,"Y":250,"Z":0},"Variants":[{"Id":"v1","Recipe":{"Kind":"Wide","To":{"X":0,"Y":250,"Z":0}}}]}],)"
           R"("Pacing":{"Order":"Listed","AtOnce":2}})";
    // A started preview plays: pvtime:0 holds it at its start, so the first dump does not depend on how long the
    // frame after the start took.
    const std::string script =
        "wait:2;template:blank;cam:0,-900,700,90,-40;tool:spawn;worldclick:-200,-100,0;tool:bot;"
        "worldclick:200,150,0;worldclick:-100,250,0;seed:+42;pvtime:0;pvdump;pvtime:6;kill:b1;fire:Damaged:25;"
        "fire:nothing;pvtime:9;pvdump;pvtime:abc;pvdump;probe:0.5, 0.5;probe:0.5;pvclose;pvdump;"
        // An arena whose second bot swings out, and a click on its head while the preview plays: it
        // fires.
        "arenafile:" + swinging.string() + ";seed:+42;pvtime:7;tool:bot;worldclick:-100,250,64;pvtime:8;pvdump;wait:3;"
        "shot:" + (folder / "preview.png").string() + ";quit";
    RunResult run = editor::testing::run_editor(folder, {}, {{"TOLVO_EDITOR_SCRIPT", script}});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(lines_with(run.err, "script: unknown step").empty()) << run.err;
    return lines_with(run.err, "preview: ");
}

TEST(PreviewRun, TheDumpsOfAScriptedPreviewAreTheSameOnTwoRuns)
{
    const std::vector<std::string> first = preview_lines("PreviewRunFirst");
    const std::vector<std::string> second = preview_lines("PreviewRunSecond");
    EXPECT_EQ(first, second);
    const std::string start =
        R"(preview: seed 42 t 0.000 layout 0 spawn Some((Vec3(-200.0, -100.0, -16.0), 90.0)) order ["b1", "b2"])";
    const std::vector<std::string> hidden = {"preview:  b1 Hidden at 200,150,-16 yaw -148 variant None sees false",
                                             "preview:  b2 Hidden at -100,250,-16 yaw -106 variant None sees false"};
    // The clicked bots hold their spot: each play has no plan to follow.
    const std::vector<std::string> holds = {"preview:  plan bot 0 #0: holds (no plan)",
                                            "preview:  plan bot 1 #0: holds (no plan)"};
    std::vector<std::string> golden = {start};
    golden.insert(golden.end(), holds.begin(), holds.end());
    golden.insert(golden.end(), hidden.begin(), hidden.end());
    // At 9 s: the first bot killed at 6 s (its death lands on the next tick), the second out after it; both
    // would have shot the player, which the preview only notes. Back at 0 s nothing has happened yet. The probe
    // through the middle of the view meets the floor; the probe with one number and the dump after pvclose print
    // nothing.
    const std::vector<std::string> at_nine = {
        R"(preview: seed 42 t 9.000 layout 0 spawn Some((Vec3(-200.0, -100.0, -16.0), 90.0)) order ["b1", "b2"])",
        "preview:  1.000 b1 Out",
        "preview:  1.000 b1 Spotted",
        "preview:  6.016 b1 Dead",
        "preview:  6.828 b2 Out",
        "preview:  6.828 b2 Spotted",
        "preview:  2.250 b1 would have shot you",
        "preview:  8.078 b2 would have shot you",
        "preview:  plan bot 0 #0: holds (no plan)",
        "preview:  plan bot 1 #0: holds (no plan)",
        "preview:  b1 Dead at 200,150,-16 yaw -148 variant None sees false",
        "preview:  b2 Fighting at -100,250,-16 yaw -106 variant None sees true"};
    golden.insert(golden.end(), at_nine.begin(), at_nine.end());
    golden.push_back(start);
    golden.insert(golden.end(), holds.begin(), holds.end());
    golden.insert(golden.end(), hidden.begin(), hidden.end());
    golden.push_back("preview: probe 0.5,0.5 -> -0,-66,0");
    // The swinging arena at 8 s: the second bot, shot through the head at 7 s, is dead; the bot view's plan of its
    // swing goes from its spot to where the swing ends, on the map's floor (16 units below the arena's bots).
    const std::vector<std::string> swinging = {
        R"(preview: seed 42 t 8.000 layout 0 spawn Some((Vec3(-200.0, -100.0, 0.0), 90.0)) order ["b1", "b2"])",
        "preview:  1.000 b1 Out",
        "preview:  1.000 b2 Out",
        "preview:  1.000 b1 Spotted",
        "preview:  1.000 b2 Spotted",
        "preview:  7.031 b2 Dead",
        "preview:  2.250 b1 would have shot you",
        "preview:  2.406 b2 would have shot you",
        "preview:  view plan bot 1: 1.00 s: -100,250,-16 0,250,-16",
        "preview:  plan bot 0 #0: holds (no plan)",
        "preview:  plan bot 1 #0: holds (no plan)",
        "preview:  b1 Fighting at 200,150,0 yaw -148 variant None sees true",
        "preview:  b2 Dead at -100,250,0 yaw -106 variant Some(0) sees false"};
    golden.insert(golden.end(), swinging.begin(), swinging.end());
    EXPECT_EQ(first, golden);
}

} // namespace
