// The editor on the stand-in CS2 install that `fake_cs2 make-install` writes, the one a newcomer runs everything
// here with: the launcher's setup file names it, and the editor opens its map and an arena with a bot of each side
// without a load failing.
#include "run_text.h"

#include "tools/fake_cs2/install.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using editor::testing::lines_with;
using editor::testing::RunResult;

TEST(StandInInstallRun, TheEditorLoadsEveryModelItAsksForWithoutAToast)
{
    const fs::path folder = fs::path(EDITOR_ARTIFACTS) / "StandInInstallRun";
    fs::remove_all(folder);
    fs::create_directories(folder / "home");
    auto root = fake_cs2::make_steam_library(folder / "steam", FAKE_CS2_PROGRAM);
    ASSERT_TRUE(root.has_value()) << root.error().to_string();
    const fs::path data = folder / "home" / "local" / "tolvo";
    fs::create_directories(data);
    std::ofstream(data / "setup-nightly.json") << R"({"version": 1, "cs2": {"root": ")" << root->string() << R"("}})";
    const fs::path settings = folder / "home" / "roaming" / "TOLVOEditor" / "settings.json";
    fs::create_directories(settings.parent_path());
    std::ofstream(settings) << R"({"map": "de_dust2", "nav_hint": false})";
    // A bot of each side with its team's default agent and weapon, one of them switching to its knife.
    const fs::path arena = folder / "sides.json";
    std::ofstream(arena) << R"({"Id":"a1","Name":"Sides","Map":"de_dust2","Format":2,
        "Player":{"Spawns":[{"Id":"s1","Pos":{"X":0,"Y":-300,"Z":0},"Yaw":90}]},
        "Bots":[{"Id":"b1","Pos":{"X":-100,"Y":0,"Z":0},"Yaw":-90},
                {"Id":"b2","Team":"CT","Weapon":"weapon_knife","Pos":{"X":100,"Y":0,"Z":0},"Yaw":-90}]})";
    const fs::path shot = folder / "sides.png";
    const RunResult run = editor::testing::run_editor(
        folder, {},
        {{"TOLVO_EDITOR_SCRIPT", "wait:2;arena:" + arena.string() + ";cam:0,-500,150,90,-10;wait:40;characters;shot:" +
                                     shot.string() + ";quit"}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(lines_with(run.err, "characters: "),
              std::vector<std::string>{"characters: on=1 drawn=1 posed=2 agents=2"})
        << run.err;
    for (const std::string* text : {&run.out, &run.err}) {
        EXPECT_EQ(text->find("Couldn't load"), std::string::npos) << *text;
        // A weapon that fails to load says so only in the log.
        EXPECT_EQ(text->find("model weapons/"), std::string::npos) << *text;
        EXPECT_EQ(text->find("model agents/"), std::string::npos) << *text;
    }
}

} // namespace
