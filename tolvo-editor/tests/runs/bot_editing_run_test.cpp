// A scripted run of the bot editing: a mix, a mirror, a randomness preset, a roll and a recipe on one bot, keys put
// on another bot's timeline and retimed, and the timeline panel open for a screenshot; the dump of the arena and the
// timeline's own line are checked.
#include "platform/process.h"
#include "run_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;
using editor::testing::lines_with;

TEST(BotEditingRun, VariantsRandomnessRollAndTimelineKeysReachTheArena)
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path folder = fs::path(EDITOR_ARTIFACTS) / info->name();
    fs::remove_all(folder);
    fs::create_directories(folder / "home");
    // A CS2 install that the launcher's setup file names, so the window shows its frame with detection off.
    const fs::path game = folder / "games" / "cs2";
    fs::create_directories(game / "game" / "csgo" / "maps");
    std::ofstream(game / "game" / "csgo" / "pak01_dir.vpk") << "vpk";
    fs::create_directories(folder / "home" / "local" / "tolvo");
    std::ofstream(folder / "home" / "local" / "tolvo" / "setup-nightly.json")
        << R"({"version": 1, "cs2": {"root": ")" << game.string() << R"("}})";
    const fs::path arena = folder / "bots.json";
    std::ofstream(arena) << R"({"Id":"a1","Name":"Bots","Map":"de_mirage","Format":2,
        "Player":{"Spawns":[{"Id":"s1","Pos":{"X":0,"Y":-600,"Z":0},"Yaw":90}]},
        "Bots":[{"Id":"b1","Name":"Ana","Pos":{"X":0,"Y":0,"Z":0},"Yaw":-90,
                 "Variants":[{"Id":"v1","Recipe":{"Kind":"Wide","To":{"X":120,"Y":0,"Z":0}}}]},
                {"Id":"b2","Name":"Bo","Pos":{"X":300,"Y":0,"Z":0},"Yaw":180,
                 "Variants":[{"Id":"v1","Name":"Keys","Weight":1,"Timeline":{"Pos":[{"T":9,"V":{"X":300,"Y":400,"Z":0}}],
                     "Health":[{"T":1,"V":40}],"Fire":[{"T":1.58}],
                     "Throws":[{"T":0.2,"Item":"weapon_smokegrenade","Path":[[0.2,300,0,64],[0.8,300,200,10]],"End":5}]}}]}]})";
    const std::string shots = folder.string();
    const std::string script =
        "wait:2;arena:" + arena.string() +
        ";pick:bot,0;mix;mirror;preset:High;roll;wait:3;shot:" + shots + "/bot_panel.png;variant:1;recipe:Hold;variant:2;editable;"
        "pick:bot,1;cam:150,-650,450,90,-35;tlopen;tltime:1.5;tlkey:walk;tlkey:onsight;tltime:0.5;tlkey:pos;tlsmooth:0;tltime:1.6;wait:3;"
        "shot:" + shots + "/timeline.png;tlinfo;tlplay;wait:20;tlinfo;dump;quit";
    const auto run = editor::testing::run_editor(folder, {}, {{"TOLVO_EDITOR_SCRIPT", script}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err.find("unknown step"), std::string::npos) << run.err;
    const auto dumps = lines_with(run.err, "arena: ");
    ASSERT_EQ(dumps.size(), 1u) << run.err;
    const std::string& dump = dumps[0];
    // The mix from the swing, its first variant mirrored across the line from the bot to the player spawn (straight
    // down -Y), and High randomness.
    for (const char* piece :
         {R"({"Id":"v1","Name":"Wide swing","Weight":65.0,"Recipe":{"Kind":"Wide","To":{"X":-120,"Y":0,"Z":0},)",
          // (The compiled "Motion" the editor keeps beside each variant follows its recipe.)
          R"({"Id":"v2","Name":"Hold","Weight":25.0,"Recipe":{"Kind":"Hold","Aim":{"X":0,"Y":-600,"Z":64}},)",
          // The jump peek turned into keys, its recipe kept as From.
          R"({"Id":"v3","Name":"Jump peek","Weight":10.0,"Timeline":{"Pos":[)",
          R"("From":{"Kind":"JumpPeek","To":{"X":120,"Y":0,"Z":0},)",
          R"("Randomness":{"Waits":0.4,"Speed":0.1,"Reach":0.3,"Offset":24})"})
        EXPECT_NE(dump.find(piece), std::string::npos) << piece << "\n" << dump;
    // The second bot's keys: a walk and an on-sight key, a smooth position key put on his path at 0.5 s, and the far
    // key retimed from its stale 9 s to when he gets there now.
    // (The walk and on-sight keys keep their place on the path, so their times may move by a hair.)
    for (const char* piece : {R"("Walk":[{"T":1.5)", R"("OnSight":[{"T":1.5)", R"("V":"Shoot"})",
                              R"("Smooth":true)", R"("V":{"X":300.0,"Y":400.0,"Z":0.0})"})
        EXPECT_NE(dump.find(piece), std::string::npos) << piece << "\n" << dump;
    EXPECT_EQ(dump.find(R"({"T":9,)"), std::string::npos) << dump;
    // The keys the script did not touch are kept as they were.
    EXPECT_NE(dump.find(R"("Item":"weapon_smokegrenade")"), std::string::npos) << dump;
    const auto rolls = lines_with(run.err, "roll: bot 0 seed ");
    ASSERT_EQ(rolls.size(), 1u) << run.err;
    const auto timeline = lines_with(run.err, "timeline: ");
    ASSERT_EQ(timeline.size(), 2u) << run.err;
    EXPECT_NE(timeline[0].find("playhead=1.6 playing=0"), std::string::npos) << timeline[0];
    // Played on from 1.6 s: the playhead moved (or reached the end of the motion and stopped there), and Bo with it.
    EXPECT_EQ(timeline[1].find("playhead=1.6 "), std::string::npos) << timeline[1];
    EXPECT_EQ(timeline[1].find(timeline[0].substr(timeline[0].find(" pose="))), std::string::npos) << timeline[1];
    EXPECT_TRUE(fs::exists(folder / "timeline.png"));
}

// With the timeline open, the Move tool's press on a position key shown in the view takes the key, not the point
// lying under it, and the drag puts the key where the pointer meets the map's floor.
TEST(BotEditingRun, AKeyShownInTheViewIsTakenBeforeThePointUnderItAndDragged)
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path folder = fs::path(EDITOR_ARTIFACTS) / info->name();
    fs::remove_all(folder);
    fs::create_directories(folder / "home");
    editor::testing::use_synthetic_map(folder);
    const fs::path arena = folder / "keys.json";
    std::ofstream(arena) << R"({"Id":"a1","Name":"Keys","Map":"mf_synthetic","Format":2,
        "Player":{"Spawns":[{"Id":"s1","Pos":{"X":0,"Y":-600,"Z":0},"Yaw":90}]},
        "Bots":[{"Id":"b1","Name":"Ana","Pos":{"X":0,"Y":0,"Z":0},"Yaw":90,
                 "Variants":[{"Id":"v1","Name":"Keys","Weight":1,"Timeline":{"Pos":[
                     {"T":1,"V":{"X":200,"Y":0,"Z":0}},{"T":2,"V":{"X":200,"Y":200,"Z":0}}]}}]}],
        "Points":[{"Id":"p1","Role":"Marker","Pos":{"X":200,"Y":200,"Z":0}}]})";
    const std::string shot = (folder / "view_key.png").string();
    // tlopen opens the run preview too, and a click during the preview fires into it: pvclose leaves the timeline.
    const std::string script = "wait:2;arena:" + arena.string() +
                               ";pick:bot,0;tool:move;tlopen;pvclose;cam:0,-900,700,90,-40;wait:2;"
                               "tlviewdrag:1,-100,250,0;"
                               "tlinfo;wait:3;shot:" + shot + ";dump;quit";
    const auto run = editor::testing::run_editor(folder, {}, {{"TOLVO_EDITOR_SCRIPT", script}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err.find("script: tlviewdrag needs"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("script: tlviewdrag: "), std::string::npos) << run.err;
    const auto timeline = lines_with(run.err, "timeline: ");
    ASSERT_EQ(timeline.size(), 1u) << run.err;
    // The second position key of bot 0 is the selected one, and the playhead went to its time when it was taken.
    EXPECT_NE(timeline[0].find("playhead=2 playing=0 key=0,0,1 "), std::string::npos) << timeline[0];
    const auto dumps = lines_with(run.err, "arena: ");
    ASSERT_EQ(dumps.size(), 1u) << run.err;
    const std::string& dump = dumps[0];
    // The point stayed; the key went to where the drag ended, to the hundredth, on the floor there.
    EXPECT_NE(dump.find(R"("Points":[{"Id":"p1","Role":"Marker","Pos":{"X":200,"Y":200,"Z":0}}])"), std::string::npos)
        << dump;
    const std::regex moved(R"re("V":\{"X":(-?[0-9.]+),"Y":(-?[0-9.]+),"Z":(-?[0-9.]+)\}\}\])re");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(dump, match, moved)) << dump;
    EXPECT_NEAR(std::stod(match[1]), -100, 1) << dump;
    EXPECT_NEAR(std::stod(match[2]), 250, 1) << dump;
    EXPECT_TRUE(fs::exists(shot));
}

// A Walk key dragged with the pointer in the timeline onto its neighbour's frame and on past it: the dragged key goes
// where the pointer let go, the neighbour stays, and the selection follows the dragged key.
TEST(BotEditingRun, ATimelineKeyDraggedOntoItsNeighbourIsTheKeyThatMoves)
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path folder = fs::path(EDITOR_ARTIFACTS) / info->name();
    fs::remove_all(folder);
    fs::create_directories(folder / "home");
    editor::testing::use_synthetic_map(folder);
    const fs::path arena = folder / "walk.json";
    std::ofstream(arena) << R"({"Id":"a1","Name":"Walk","Map":"mf_synthetic","Format":2,
        "Player":{"Spawns":[{"Id":"s1","Pos":{"X":0,"Y":-600,"Z":0},"Yaw":90}]},
        "Bots":[{"Id":"b1","Name":"Ana","Pos":{"X":0,"Y":0,"Z":0},"Yaw":90,
                 "Variants":[{"Id":"v1","Name":"Keys","Weight":1,"Timeline":{
                     "Walk":[{"T":1,"V":true},{"T":2,"V":false}]}}]}]})";
    const std::string shots = folder.string();
    const std::string script = "wait:2;arena:" + arena.string() +
                               ";pick:bot,0;tlopen;pvclose;wait:3;shot:" + shots + "/before.png;"
                               "tldrag:3,0,3;tlinfo;wait:3;shot:" + shots + "/after.png;dump;quit";
    const auto run = editor::testing::run_editor(folder, {}, {{"TOLVO_EDITOR_SCRIPT", script}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err.find("script: tldrag needs"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("script: tldrag: "), std::string::npos) << run.err;
    const auto timeline = lines_with(run.err, "timeline: ");
    ASSERT_EQ(timeline.size(), 1u) << run.err;
    // The dragged key is the second Walk key now, at the playhead.
    EXPECT_NE(timeline[0].find("playhead=3 playing=0 key=0,3,1 "), std::string::npos) << timeline[0];
    const auto dumps = lines_with(run.err, "arena: ");
    ASSERT_EQ(dumps.size(), 1u) << run.err;
    EXPECT_NE(dumps[0].find(R"("Walk":[{"T":2.0,"V":false},{"T":3.0,"V":true}])"), std::string::npos) << dumps[0];
    EXPECT_TRUE(fs::exists(folder / "before.png"));
    EXPECT_TRUE(fs::exists(folder / "after.png"));
}

// Press, drag and release with the Bot tool in a peek-duels arena: the bot hides where the press was and peeks to
// where the pointer let go, a different way each run (the template's mix of a wide swing, a jiggle and a jump peek).
TEST(BotEditingRun, APressDragAndReleaseWithTheBotToolGivesTheBotItsPeeks)
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path folder = fs::path(EDITOR_ARTIFACTS) / info->name();
    fs::remove_all(folder);
    fs::create_directories(folder / "home");
    editor::testing::use_synthetic_map(folder);
    const fs::path arena = folder / "peeks.json";
    std::ofstream(arena) << R"({"Id":"a1","Name":"Peeks","Map":"mf_synthetic","Format":2,"Template":"peek-duels",
        "Player":{"Spawns":[{"Id":"s1","Pos":{"X":0,"Y":-600,"Z":0},"Yaw":90}]}})";
    const std::string shot = (folder / "peeks.png").string();
    const std::string script = "wait:2;arena:" + arena.string() +
                               ";tool:bot;worlddrag:0,0,0,160,40,0;cam:0,-900,700,90,-40;wait:3;shot:" + shot +
                               ";dump;quit";
    const auto run = editor::testing::run_editor(folder, {}, {{"TOLVO_EDITOR_SCRIPT", script}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const auto dumps = lines_with(run.err, "arena: ");
    ASSERT_EQ(dumps.size(), 1u) << run.err;
    const std::string& dump = dumps[0];
    EXPECT_NE(dump.find(R"("Bots":[{"Id":)"), std::string::npos) << dump;
    for (const char* piece : {R"("Name":"Wide swing","Weight":65.0,"Recipe":{"Kind":"Wide","To":{"X":160)",
                              R"("Name":"Jiggle","Weight":25.0,"Recipe":{"Kind":"Jiggle","To":{"X":160)",
                              R"("Name":"Jump peek","Weight":10.0,"Recipe":{"Kind":"JumpPeek","To":{"X":160)"})
        EXPECT_NE(dump.find(piece), std::string::npos) << piece << "\n" << dump;
    EXPECT_TRUE(fs::exists(shot));
}

} // namespace
