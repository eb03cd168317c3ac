// Scripted runs of the real editor: each starts tolvo_editor on a private virtual X display (Xvfb picks a free
// display number) with the software Vulkan driver, drives it through TOLVO_EDITOR_SCRIPT and reads what it printed.
// Screenshots stay in the build folder's artifacts for a person to look at.
#include "editor_process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using editor::testing::lines_with;
using editor::testing::read_all;
using editor::testing::RunResult;

class ScriptedRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::path(EDITOR_ARTIFACTS) / info->name();
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "home");
    }

    RunResult start(std::vector<std::string> args, std::vector<platform::EnvChange> extra)
    {
        return editor::testing::run_editor(folder_, std::move(args), std::move(extra));
    }

    fs::path folder_;
};

TEST_F(ScriptedRun, TheWindowOpensPrintsTakesAScreenshotAndQuits)
{
    const fs::path shot = folder_ / "window.png";
    RunResult run = start({}, {{"TOLVO_EDITOR_SCRIPT", "wait:3; info ;shot:" + shot.string() + ";bogus:1;quit"}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::vector<std::string> expected = {
        "script: wait:3", "script: info", "script: shot:" + shot.string(), "script: bogus:1",
        "script: unknown step bogus", "script: quit"};
    EXPECT_EQ(lines_with(run.err, "script: "), expected) << run.err;
    EXPECT_EQ(lines_with(run.err, "capture="), std::vector<std::string>{"capture=None map=de_mirage arenas=0"});
    // The picture of the whole window (1440 x 900): a PNG whose header gives its size.
    const std::string png = read_all(shot);
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    auto be32 = [&](std::size_t at) {
        return (std::uint32_t(std::uint8_t(png[at])) << 24) | (std::uint32_t(std::uint8_t(png[at + 1])) << 16) |
               (std::uint32_t(std::uint8_t(png[at + 2])) << 8) | std::uint32_t(std::uint8_t(png[at + 3]));
    };
    EXPECT_EQ(be32(16), 1440u);
    EXPECT_EQ(be32(20), 900u);
}

TEST_F(ScriptedRun, TheRememberedMapOpensAndTheSettingsAreSavedAtExit)
{
    const fs::path settings = folder_ / "home" / "roaming" / "TOLVOEditor" / "settings.json";
    fs::create_directories(settings.parent_path());
    std::ofstream(settings) << R"({"map": "de_nuke", "ao": false, "unknown": 1})";
    RunResult run = start({}, {{"TOLVO_EDITOR_SCRIPT", "info;quit"}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(lines_with(run.err, "capture="), std::vector<std::string>{"capture=None map=de_nuke arenas=0"});
    const std::string saved = read_all(settings);
    EXPECT_TRUE(saved.starts_with("{\n  \"cs2_root\": null,\n  \"steam_id\": null,\n  \"map\": \"de_nuke\",")) << saved;
    EXPECT_NE(saved.find("\"ao\": false,"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("unknown"), std::string::npos) << saved;
    EXPECT_FALSE(fs::exists(settings.parent_path() / "settings.json.tmp"));
}

TEST_F(ScriptedRun, AWrongCommandLineIsPrintedWithTheUsageAndTheWindowStillOpens)
{
    const fs::path shot = folder_ / "toast.png";
    RunResult run = start({"--round", "0"}, {{"TOLVO_EDITOR_SCRIPT", "wait:2;shot:" + shot.string() + ";quit"}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.err.find("tolvo-editor: --round 0: rounds are numbered from 1\nusage: tolvo-editor [--import-demo "
                           "<demo> [--round <number>] [--as <SteamID64>] [--grenade <index>]] | --open-arena <id> | "
                           "--read-training-map <vpk>\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(lines_with(run.err, "script: "),
              (std::vector<std::string>{"script: wait:2", "script: shot:" + shot.string(), "script: quit"}));
    EXPECT_TRUE(fs::exists(shot)); // the error toast over the window
}

TEST_F(ScriptedRun, TheUnattendedScreenshotIsWrittenAndTheWindowCloses)
{
    const fs::path shot = folder_ / "unattended.png";
    RunResult run = start({}, {{"TOLVO_EDITOR_SHOT", shot.string()}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "screenshot saved to " + shot.string() + "\n");
    EXPECT_TRUE(fs::exists(shot));
}

TEST_F(ScriptedRun, WithACs2InstallTheWindowShowsItsFrame)
{
    // A CS2 install where Steam keeps it on Windows (ProgramFiles(x86)/Steam): the package directory and the maps
    // folder are what marks an install.
    const fs::path game = folder_ / "programs" / "Steam" / "steamapps" / "common" / "Counter-Strike Global Offensive";
    fs::create_directories(game / "game" / "csgo" / "maps");
    std::ofstream(game / "game" / "csgo" / "pak01_dir.vpk") << "vpk";
    const fs::path shot = folder_ / "frame.png";
    RunResult run = start({"--open-arena", "abc_123"},
                          {{"TOLVO_EDITOR_NO_DETECT", std::nullopt},
                           {"ProgramFiles(x86)", (folder_ / "programs").string()},
                           {"TOLVO_EDITOR_SCRIPT", "wait:3;info;shot:" + shot.string() + ";quit"}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(lines_with(run.err, "capture="), std::vector<std::string>{"capture=None map=de_mirage arenas=0"});
    EXPECT_TRUE(fs::exists(shot)); // the bars, the status line and the sign-in toast
}

TEST_F(ScriptedRun, TheTrainingMapReportNeverOpensAWindow)
{
    RunResult run = start({"--read-training-map", (folder_ / "missing.vpk").string()},
                          {{"TOLVO_EDITOR_SCRIPT", "info;quit"}});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(run.err.starts_with("tolvo-editor: ")) << run.err;
    EXPECT_TRUE(lines_with(run.err, "script: ").empty()) << run.err;
    EXPECT_EQ(run.out, "");
}

TEST_F(ScriptedRun, TheLaunchersCs2FolderOpensTheFrameAndScriptedEditsReachTheArena)
{
    // Detection stays off: the install comes from the setup file the launcher keeps in the shared data folder.
    const fs::path game = folder_ / "games" / "cs2";
    fs::create_directories(game / "game" / "csgo" / "maps");
    std::ofstream(game / "game" / "csgo" / "pak01_dir.vpk") << "vpk";
    const fs::path data = folder_ / "home" / "local" / "tolvo";
    fs::create_directories(data);
    std::ofstream(data / "setup-nightly.json") << R"({"version": 1, "cs2": {"root": ")" << game.string() << R"("}})";
    const fs::path shot = folder_ / "edited.png";
    RunResult run = start({}, {{"TOLVO_EDITOR_SCRIPT", "wait:2;dump;template:blank;sel:0,0;ext:Smoke;name:Mid;dump;"
                                                       "undo;dump;key:esc;shot:" + shot.string() + ";quit"}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::vector<std::string> expected = {
        "script: wait:2",   "script: dump",     "script: template:blank", "script: sel:0,0",
        "script: sel:0,0 names nothing", "script: ext:Smoke", "script: name:Mid", "script: dump",
        "script: undo",     "script: dump",     "script: key:esc",        "script: shot:" + shot.string(),
        "script: quit"};
    EXPECT_EQ(lines_with(run.err, "script: "), expected) << run.err;
    const std::vector<std::string> dumps = lines_with(run.err, "arena: ");
    ASSERT_EQ(dumps.size(), 3u) << run.err;
    // The first arena, then the blank one renamed, then the name undone.
    EXPECT_NE(dumps[0].find(R"("Map":"de_mirage","Name":"arena 1","Format":2,"Template":"peek-duels")"),
              std::string::npos) << dumps[0];
    EXPECT_NE(dumps[1].find(R"("Name":"Mid","Format":2,"Template":"blank")"), std::string::npos) << dumps[1];
    EXPECT_NE(dumps[2].find(R"("Name":"Blank test","Format":2,"Template":"blank")"), std::string::npos) << dumps[2];
    EXPECT_TRUE(fs::exists(shot)); // the editor's frame, not the CS2 folder prompt
}

TEST_F(ScriptedRun, TheProblemsStepPrintsTheListTheFramesKeepCurrent)
{
    RunResult run = start({}, {{"TOLVO_EDITOR_SCRIPT", "wait:2;problems;fix:0;wait:1;problems;quit"}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // The first arena has neither a spawn nor a bot; "Place it" chooses a tool and leaves the list as it was.
    const std::vector<std::string> list = {
        R"(problem: Error no_spawn None Main: The arena has no player spawn. (fix: Some("Place it")))",
        R"(problem: Error unwinnable None Main: The arena can't be won: it has no bots to kill. (fix: None))",
    };
    std::vector<std::string> expected = list;
    expected.insert(expected.end(), list.begin(), list.end());
    EXPECT_EQ(lines_with(run.err, "problem: "), expected) << run.err;
}

} // namespace
