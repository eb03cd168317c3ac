// Scripted runs of the real editor that drive the run preview on the synthetic map: a spawn and two bots placed,
// the preview started with a seed, its clock moved, a bot killed and an event fired at the playhead, its state
// dumped and a probe cast through the view. The same script gives the same text on every run.
#include "platform/process.h"
#include "run_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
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
    // At 9 s: the first bot killed at 6 s (its death lands on the next tick), the second out after it. The crate
    // between the first bot and the spawn hides the player from it, so it moves on; the second would have shot the
    // player, which the preview only notes. Back at 0 s nothing has happened yet. The probe
    // through the middle of the view meets the floor; the probe with one number and the dump after pvclose print
    // nothing.
    const std::vector<std::string> at_nine = {
        R"(preview: seed 42 t 9.000 layout 0 spawn Some((Vec3(-200.0, -100.0, -16.0), 90.0)) order ["b1", "b2"])",
        "preview:  1.000 b1 Out",
        "preview:  1.759 b1 Moving",
        "preview:  1.766 b1 Ended",
        "preview:  6.016 b1 Dead",
        "preview:  6.828 b2 Out",
        "preview:  6.828 b2 Spotted",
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
        "preview:  1.000 b2 Spotted",
        "preview:  1.759 b1 Moving",
        "preview:  1.766 b1 Ended",
        "preview:  7.031 b2 Dead",
        "preview:  2.406 b2 would have shot you",
        "preview:  view plan bot 1: 1.00 s: -100,250,-16 0,250,-16",
        "preview:  plan bot 0 #0: holds (no plan)",
        "preview:  plan bot 1 #0: holds (no plan)",
        "preview:  b1 Holding at 200,150,0 yaw 0 variant None sees false",
        "preview:  b2 Dead at -100,250,0 yaw -106 variant Some(0) sees false"};
    golden.insert(golden.end(), swinging.begin(), swinging.end());
    EXPECT_EQ(first, golden);
}

} // namespace

namespace {

// The preview's other steps on the real program: an arena file that is missing and one that is not an arena, the
// preview started without a seed, the fight-kills switch, the inputs that hurt a bot, enter a zone and see a point
// (each answered by an event row of the arena), the player view and the camera it gives back when the preview
// closes, and play from the playhead.
TEST(PreviewRun, TheInputStepsTheSwitchesAndThePlayerView)
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path folder = fs::path(EDITOR_ARTIFACTS) / info->name();
    fs::remove_all(folder);
    fs::create_directories(folder / "home");
    editor::testing::use_synthetic_map(folder);
    const fs::path inputs = folder / "inputs.json";
    std::ofstream(inputs)
        << R"({"Id":"a","Map":"mf_synthetic","Name":"Inputs","Format":2,)"
           R"("Player":{"Spawns":[{"Id":"s","Pos":{"X":-200,"Y":-100,"Z":0},"Yaw":90}]},)"
           R"("Bots":[{"Id":"b1","Pos":{"X":200,"Y":150,"Z":0}},{"Id":"b2","Pos":{"X":-100,"Y":250,"Z":0}}],)"
           R"("Events":[{"Id":"e1","When":{"Event":"ZoneEntered","Zone":"z1"},"Do":[]},)"
           R"({"Id":"e2","When":{"Event":"PointSeen","Point":"p1"},"Do":[]},)"
           R"({"Id":"e3","When":{"Event":"BotHurt","Bot":"b2"},"Do":[]}],)"
           R"("Pacing":{"Order":"Listed","AtOnce":2}})";
    const fs::path list = folder / "list.json";
    std::ofstream(list) << "[]";
    const fs::path missing = folder / "missing.json";
    const std::string script =
        "wait:2;cam:0,-900,700,90,-40;arenafile: " + missing.string() + ";arenafile:" + list.string() +
        ";pvdump;arenafile:" + inputs.string() + ";preview;pvtime:0;pvdump;seed:+42;pvtime:3;hurt: b2 ;enter:z1;see:p1;"
        "pvtime:4;pvevents;pvkills:on;pvtime:9;pvdump;pvkills:off;pvtime:9;pvdump;probe:0.5,0.5;pvview;probe:0.5,0.5;"
        "pvplay;wait:3;pvdump;pvclose;probe:0.5,0.5;pvdump;quit";
    RunResult run = editor::testing::run_editor(folder, {}, {{"TOLVO_EDITOR_SCRIPT", script}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(lines_with(run.err, "script: unknown step").empty()) << run.err;
    // The message names the path as the step gave it, blank included.
    EXPECT_EQ(lines_with(run.err, "script: arenafile:  "),
              std::vector<std::string>{"script: arenafile:  " + missing.string() + " doesn't read as JSON"})
        << run.err;
    std::vector<std::string> lines = lines_with(run.err, "preview: ");
    ASSERT_FALSE(lines.empty()) << run.err;
    // Started without a seed, the preview draws one below a million.
    const std::string spawn = " layout 0 spawn Some((Vec3(-200.0, -100.0, 0.0), 90.0)) order [\"b1\", \"b2\"]";
    ASSERT_TRUE(lines[0].starts_with("preview: seed ") && lines[0].ends_with(" t 0.000" + spawn)) << lines[0];
    EXPECT_LT(std::stoull(lines[0].substr(std::string_view("preview: seed ").size())), 1'000'000u);
    // Played from 9 s, the clock has moved on with the wall clock by the next dump.
    const std::string played_head = "preview: seed 42 t ";
    const auto played = std::find_if(lines.begin() + 1, lines.end(), [&](const std::string& line) {
        return line.starts_with(played_head) && !line.starts_with(played_head + "9.000");
    });
    ASSERT_NE(played, lines.end()) << run.err;
    EXPECT_GT(std::stod(played->substr(played_head.size())), 9.0) << *played;
    *played = "played";

    const std::vector<std::string> hidden = {"preview:  plan bot 0 #0: holds (no plan)",
                                             "preview:  plan bot 1 #0: holds (no plan)",
                                             "preview:  b1 Hidden at 200,150,0 yaw 0 variant None sees false",
                                             "preview:  b2 Hidden at -100,250,0 yaw 0 variant None sees false"};
    // The hurt, the zone and the point, each answered by its row; then the run at 9 s with the fight-kills switch
    // on (the second bot's fight kills the player) and off again (the same run, only noted).
    std::vector<std::string> golden(hidden);
    const std::vector<std::string> fired = {"preview: fired 3.02 e3 fires on BotHurt b2",
                                            "preview: fired 3.03 e1 fires on ZoneEntered z1",
                                            "preview: fired 3.05 e2 fires on PointSeen p1"};
    golden.insert(golden.end(), fired.begin(), fired.end());
    const std::vector<std::string> events = {"preview:  1.000 b1 Out",        "preview:  1.000 b2 Out",
                                             "preview:  1.000 b2 Spotted",    "preview:  1.759 b1 Moving",
                                             "preview:  1.766 b1 Ended",      "preview:  2.250 b2 would have shot you"};
    const std::vector<std::string> states = {"preview:  plan bot 0 #0: holds (no plan)",
                                             "preview:  plan bot 1 #0: holds (no plan)",
                                             "preview:  b1 Holding at 200,150,0 yaw 0 variant None sees false",
                                             "preview:  b2 Fighting at -100,250,0 yaw -106 variant None sees true"};
    golden.push_back("preview: seed 42 t 9.000" + spawn);
    golden.insert(golden.end(), events.begin(), events.end());
    golden.push_back("preview:  2.250 Failed: You died");
    golden.insert(golden.end(), states.begin(), states.end());
    for (const std::string& head : {"preview: seed 42 t 9.000" + spawn, std::string("played")}) {
        golden.push_back(head);
        golden.insert(golden.end(), events.begin(), events.end());
        golden.insert(golden.end(), states.begin(), states.end());
        // The probe through the middle of the view, then through the player's eyes.
        if (head != "played") {
            golden.push_back("preview: probe 0.5,0.5 -> -0,-66,0");
            golden.push_back("preview: probe 0.5,0.5 -> -200,504,64");
        }
    }
    // Closed, the preview gives the camera back: the probe meets the floor where it did before the player view.
    golden.push_back("preview: probe 0.5,0.5 -> -0,-66,0");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), golden);
}

} // namespace
