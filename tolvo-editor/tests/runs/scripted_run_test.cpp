// Scripted runs of the real editor: each starts tolvo_editor on a private virtual X display (Xvfb picks a free
// display number) with the software Vulkan driver, drives it through TOLVO_EDITOR_SCRIPT and reads what it printed.
// Screenshots stay in the build folder's artifacts for a person to look at.
#include "platform/process.h"
#include "platform/tests/temp_folder.h"
#include "run_picture.h"
#include "run_text.h"

#include "arena-format/document.h"
#include "tools/cs2_files/training_map.h"
#include "cs2-render/load/tests/synthetic_install.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using editor::testing::lines_with;
using editor::testing::Picture;
using editor::testing::read_png;
using editor::testing::read_all;
using editor::testing::RunResult;
using editor::testing::write_demo;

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
        return editor::testing::run_editor(folder_, args, extra);
    }

    // A CS2 install (its package and maps folder) that the launcher's setup file in the shared data folder names,
    // so the editor shows its frame with detection off.
    void use_launchers_cs2() { editor::testing::use_launchers_cs2(folder_); }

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
    // A CS2 install where Steam keeps it on Linux (~/.local/share/Steam): the package directory and the maps folder
    // are what marks an install.
    const fs::path game =
        folder_ / "home" / ".local" / "share" / "Steam" / "steamapps" / "common" / "Counter-Strike Global Offensive";
    fs::create_directories(game / "game" / "csgo" / "maps");
    std::ofstream(game / "game" / "csgo" / "pak01_dir.vpk") << "vpk";
    const fs::path shot = folder_ / "frame.png";
    RunResult run = start({"--open-arena", "abc_123"},
                          {{"TOLVO_EDITOR_NO_DETECT", std::nullopt},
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
    use_launchers_cs2();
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

// The step after an opened arena sees that arena's own list: neither the list of the arena before nor an empty one
// while the opened arena's first checks wait for the frame after its install.
TEST_F(ScriptedRun, TheStepAfterAnOpenSeesTheOpenedArenasProblems)
{
    const fs::path arena = folder_ / "spawn_only.json";
    std::ofstream(arena) << R"({"Id":"a1","Name":"Spawn only","Map":"de_mirage","Format":2,)"
                            R"("Player":{"Spawns":[{"Id":"s1","Pos":{"X":0,"Y":-600,"Z":0},"Yaw":90}]}})";
    RunResult run = start({}, {{"TOLVO_EDITOR_SCRIPT", "wait:2;problems;arena:" + arena.string() + ";problems;quit"}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::string unwinnable =
        R"(problem: Error unwinnable None Main: The arena can't be won: it has no bots to kill. (fix: None))";
    const std::vector<std::string> expected = {
        R"(problem: Error no_spawn None Main: The arena has no player spawn. (fix: Some("Place it")))",
        unwinnable,
        unwinnable,
    };
    EXPECT_EQ(lines_with(run.err, "problem: "), expected) << run.err;
}

// The dock, the menus, the dialogs and the shortcuts driven by a script, with a screenshot of each; the layout the
// script left is there again after a restart.
TEST_F(ScriptedRun, TheDockMenusDialogsAndShortcutsAndTheLayoutAfterARestart)
{
    use_launchers_cs2();
    auto shot = [&](const std::string& name) { return "shot:" + (folder_ / (name + ".png")).string() + ";"; };
    std::string script = "wait:3;dock:record,0;dock:Check;dock:bogus,1;dock:play,5;layoutinfo;" + shot("dock");
    for (const char* menu : {"File", "File/Open map", "Edit", "View", "View/Layers", "View/Panels", "Game", "Help"}) {
        std::string name = menu;
        std::replace(name.begin(), name.end(), '/', '-');
        std::replace(name.begin(), name.end(), ' ', '_');
        script += std::string("menu:") + menu + ";" + shot("menu-" + name);
    }
    for (const char* dialog : {"settings", "shortcuts", "about", "message", "confirm"})
        script += std::string("press:esc;dialog:") + dialog + ";" + shot(std::string("dialog-") + dialog);
    script += "press:enter;dialog:notices;" + shot("dialog-notices-closes-itself");
    script += "tabmenu:outline/Move to;" + shot("tab-menu") + "press:esc;";
    // Shortcuts: ? opens the list, Escape closes it, B picks the bot tool (the Edit menu's bullet), Ctrl+S says why
    // the arena is not saved, / brings the Arenas tab forward where it stands.
    script += "press:?;" + shot("key-shortcuts") + "press:esc;press:b;menu:Edit;" + shot("key-bot-tool") +
              "press:esc;dock:arenas,4;dock:check,4;press:/;layoutinfo;press:ctrl+s;" + shot("key-save") +
              "press:hyper;quit";
    RunResult run = start({}, {{"TOLVO_EDITOR_SCRIPT", script}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::vector<std::string> dock = lines_with(run.err, "dock: ");
    ASSERT_EQ(dock.size(), 2u) << run.err;
    EXPECT_EQ(dock[0], R"(dock: {"groups":[{"tabs":["Arenas","Record"],"active":1},{"tabs":[],"active":0},)"
                       R"({"tabs":["Properties"],"active":0},{"tabs":["Outline","Play"],"active":0},)"
                       R"({"tabs":["Check"],"active":0}],"left_split":0.62,"right_split":0.55,"bottom_height":220.0})");
    EXPECT_NE(dock[1].find(R"({"tabs":["Record"],"active":0},{"tabs":[],"active":0},{"tabs":["Properties"],)"
                           R"("active":0},{"tabs":["Outline","Play"],"active":0},{"tabs":["Arenas","Check"],)"
                           R"("active":0}])"),
              std::string::npos)
        << dock[1];
    EXPECT_EQ(lines_with(run.err, "script: unknown"), std::vector<std::string>{});
    EXPECT_EQ(lines_with(run.err, "script: press: no key"), std::vector<std::string>{"script: press: no key hyper"});
    for (const auto& entry : fs::directory_iterator(folder_)) {
        if (entry.path().extension() == ".png") {
            EXPECT_GT(fs::file_size(entry.path()), 1000u) << entry.path();
        }
    }
    EXPECT_EQ(std::count_if(fs::directory_iterator(folder_), fs::directory_iterator(),
                            [](const fs::directory_entry& e) { return e.path().extension() == ".png"; }),
              19);

    // A second start reads the layout the first one saved.
    RunResult again = start({}, {{"TOLVO_EDITOR_SCRIPT", "wait:2;layoutinfo;" + shot("after-restart") + "quit"}});
    ASSERT_EQ(again.exit_code, 0) << again.err;
    EXPECT_EQ(lines_with(again.err, "dock: "), std::vector<std::string>{dock[1]});
}

// The arena of the last "arena: " line, checked by the strict reader the launcher uses.
std::string last_dump(const RunResult& run)
{
    const std::vector<std::string> dumps = lines_with(run.err, "arena: ");
    if (dumps.empty()) {
        ADD_FAILURE() << "no dump\n" << run.err;
        return {};
    }
    const std::string text = dumps.back().substr(std::string_view("arena: ").size());
    auto checked = arena::read_document(text);
    EXPECT_TRUE(checked) << (checked ? "" : checked.error().front()) << "\n" << text;
    return text;
}

TEST_F(ScriptedRun, ARoundOfADemoFromTheCommandLineBecomesTheOpenArena)
{
    const fs::path demo = write_demo(folder_, "match");
    const fs::path dialog = folder_ / "demo_dialog.png";
    const fs::path opened = folder_ / "demo_arena.png";
    RunResult run = start({"--import-demo", demo.string(), "--round", "2", "--as", "76561198000000001"},
                          {{"TOLVO_EDITOR_SCRIPT", "wait:3;shot:" + dialog.string() + ";demoimport;dump;shot:" +
                                                       opened.string() + ";quit"}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(lines_with(run.err, "demoimport: "), std::vector<std::string>{"demoimport: 1 arenas"}) << run.err;
    const std::string arena = last_dump(run);
    EXPECT_NE(arena.find(R"("Name":"Synthetic round 2 ()"), std::string::npos) << arena;
    EXPECT_NE(arena.find(R"("Template":"execute-vs-you")"), std::string::npos) << arena;
    EXPECT_NE(arena.find(R"("Team":"T")"), std::string::npos) << arena; // Alice, the demo's first T
    EXPECT_NE(arena.find(R"("Name":"T 2")"), std::string::npos) << arena;
    EXPECT_NE(arena.find(R"("Name":"CT 2")"), std::string::npos) << arena;
    EXPECT_TRUE(fs::exists(dialog));
    EXPECT_TRUE(fs::exists(opened));
}

TEST_F(ScriptedRun, DemoImportTakesTheRoundsItsArgumentNumbers)
{
    // Five rounds: three of regulation and two of overtime. 0 and 99 name no round.
    const fs::path demo = write_demo(folder_, "match");
    RunResult run = start({}, {{"TOLVO_EDITOR_SCRIPT", "demo:" + demo.string() + ";demoimport:0,2,99;dump;demo:" +
                                                         demo.string() + ";demoimport:3;dump;quit"}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(lines_with(run.err, "demoimport: "),
              (std::vector<std::string>{"demoimport: 1 arenas", "demoimport: 1 arenas"}))
        << run.err;
    const std::vector<std::string> dumps = lines_with(run.err, "arena: ");
    ASSERT_EQ(dumps.size(), 2u) << run.err;
    EXPECT_NE(dumps[0].find(R"("Name":"Synthetic round 2 ()"), std::string::npos) << dumps[0];
    EXPECT_NE(dumps[1].find(R"("Name":"Synthetic round 3 ()"), std::string::npos) << dumps[1];
}

TEST_F(ScriptedRun, AGrenadeOfADemoBecomesAZeduvasArena)
{
    const fs::path demo = write_demo(folder_, "grenades");
    RunResult run = start({"--import-demo", demo.string(), "--grenade", "0"}, {{"TOLVO_EDITOR_SCRIPT", "wait:2;dump;quit"}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::string arena = last_dump(run);
    EXPECT_NE(arena.find(R"("Template":"zeduvas")"), std::string::npos) << arena;
    EXPECT_NE(arena.find(R"("Grenade":"weapon_smokegrenade")"), std::string::npos) << arena;
    EXPECT_NE(arena.find(R"("Flight":{)"), std::string::npos) << arena;

    // A grenade the demo does not have: the editor opens as usual and says why.
    run = start({"--import-demo", demo.string(), "--grenade", "99"}, {{"TOLVO_EDITOR_SCRIPT", "wait:2;dump;quit"}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(last_dump(run).find(R"("Template":"peek-duels")"), std::string::npos);
}

// A CS2 install where Steam keeps it on Linux (the editor's home, ~/.local/share/Steam), with the synthetic training
// map as a Workshop item of its library.
fs::path install_with_training_map(const fs::path& folder)
{
    const fs::path library = folder / "home" / ".local" / "share" / "Steam";
    const fs::path game = library / "steamapps" / "common" / "Counter-Strike Global Offensive";
    // The map the training map plays on is installed, with the synthetic map's floor, for the import's floor check.
    render::load::testing::InstallOptions options;
    options.map.map = "de_mirage";
    render::load::testing::write_synthetic_install(game, editor::testing::with_default_agents(options));
    return cs2_files::write_training_item(library, "3141592653", "Smokes for practice");
}

TEST_F(ScriptedRun, TheTrainingMapReportPrintsWhatTheEditorTakes)
{
    const fs::path package = install_with_training_map(folder_);
    RunResult run = start({"--read-training-map", package.string()}, {});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(run.out.starts_with("Smokes for practice (mf_smokes_mirage): plays on Mirage \u00b7 3 zeduvas \u00b7 1 "
                                    "spawns \u00b7 1 hint zones\n  Smoke: Window Smoke \u00b7 smokegrenade \u00b7 Jump"))
        << run.out;
}

TEST_F(ScriptedRun, AWorkshopTrainingMapIsReadIntoArenas)
{
    install_with_training_map(folder_);
    const fs::path new_arena = folder_ / "new_arena.png";
    const fs::path dialog = folder_ / "training_dialog.png";
    const fs::path opened = folder_ / "training_arena.png";
    // The way in: the New arena dialog, whose "Start from a training map" opens the same dialog as "training".
    RunResult run = start({}, {{"TOLVO_EDITOR_NO_DETECT", std::nullopt},
                               {"TOLVO_EDITOR_SCRIPT",
                                "wait:2;newarena:zeduvas;shot:" + new_arena.string() + ";training;trainingpick:https://steamcommunity.com/sharedfiles/filedetails/"
                                "?id=3141592653;wait:2;trainingrow:0;shot:" + dialog.string() +
                                    ";trainingimport;importwait;web;dump;shot:" + opened.string() + ";quit"}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // The flash has neither a name nor a hint on the map, so it starts unticked: two arenas.
    EXPECT_EQ(lines_with(run.err, "trainingimport: "), std::vector<std::string>{"trainingimport: 2 arenas"}) << run.err;
    const std::string arena = last_dump(run);
    EXPECT_NE(arena.find(R"("Name":"Smoke: Window Smoke")"), std::string::npos) << arena;
    EXPECT_NE(arena.find(R"("Template":"zeduvas")"), std::string::npos) << arena;
    EXPECT_NE(arena.find(R"("Technique":"Jump")"), std::string::npos) << arena;
    EXPECT_NE(arena.find(R"("Source":{"Kind":"WorkshopMap","Id":"3141592653","Title":"Smokes for practice"})"),
              std::string::npos) << arena;
    // Signed out, the first arena opens as a draft once Mirage is loaded and its floor found under the zeduvas.
    EXPECT_NE(run.err.find("web: toast=Imported “Smoke: Window Smoke” (not saved: you're signed out). Sign in to keep all 2 "
                           "arenas."),
              std::string::npos)
        << run.err;
    EXPECT_NE(arena.find(R"("Map":"de_mirage")"), std::string::npos) << arena;
    EXPECT_TRUE(fs::exists(new_arena));
    EXPECT_TRUE(fs::exists(dialog));
    EXPECT_TRUE(fs::exists(opened));
    EXPECT_TRUE(fs::exists(folder_ / "home" / "roaming" / "TOLVOEditor" / "training-maps.json"));
}

// The imports' other ways in, answered by the scripted file chooser: a demo chosen with File > Import demo opens
// its dialog, a training map's .vpk dropped on the window (beside a file the editor does not open) opens in the
// training import, a cancelled chooser changes nothing, and a desktop without a chooser says so.
TEST_F(ScriptedRun, AChosenDemoAndADroppedPackageOpenTheirImports)
{
    const fs::path demo = write_demo(folder_, "match");
    // The map the package plays on is installed (with the synthetic map's floor), as the import asks.
    const fs::path game = folder_ / "games" / "cs2";
    render::load::testing::InstallOptions install;
    install.map.map = "de_mirage";
    render::load::testing::write_synthetic_install(game, editor::testing::with_default_agents(install));
    fs::create_directories(folder_ / "home" / "local" / "tolvo");
    std::ofstream(folder_ / "home" / "local" / "tolvo" / "setup-nightly.json")
        << R"({"version": 1, "cs2": {"root": ")" << game.string() << R"("}})";
    // A package picked by hand: in no Steam library the scan looks through.
    const fs::path package = cs2_files::write_training_item(folder_ / "downloads", "3141592653", "Smokes for practice");
    std::ofstream(folder_ / "notes.txt") << "notes";
    const fs::path dialog = folder_ / "chosen_demo.png";
    const fs::path training = folder_ / "dropped_package.png";
    const fs::path missing = folder_ / "no_chooser.png";
    const std::string script = "wait:2;choose:" + demo.string() + ";browse:demo;wait:3;shot:" + dialog.string() +
                               ";demoimport;dump;drop:" + (folder_ / "notes.txt").string() + "|" + package.string() +
                               ";wait:3;shot:" + training.string() + ";trainingimport;importwait;dump;choose:cancel;browse:vpk;info;"
                               "choose:missing;browse:cs2;wait:2;shot:" + missing.string() + ";browse:demo;quit";
    RunResult run = start({}, {{"TOLVO_EDITOR_SCRIPT", script}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(lines_with(run.err, "demoimport: "), std::vector<std::string>{"demoimport: 1 arenas"}) << run.err;
    EXPECT_EQ(lines_with(run.err, "trainingimport: "), std::vector<std::string>{"trainingimport: 2 arenas"}) << run.err;
    const std::vector<std::string> dumps = lines_with(run.err, "arena: ");
    ASSERT_EQ(dumps.size(), 2u) << run.err;
    EXPECT_NE(dumps[0].find(R"("Name":"Synthetic round 1 ()"), std::string::npos) << dumps[0];
    // Picked by hand, the item takes its id from its folder and its title from the file's name.
    EXPECT_NE(dumps[1].find(R"("Source":{"Kind":"WorkshopMap","Id":"3141592653","Title":"mf smokes mirage"})"),
              std::string::npos) << dumps[1];
    EXPECT_EQ(lines_with(run.err, "script: unknown"), std::vector<std::string>{});
    EXPECT_EQ(lines_with(run.err, "script: browse: no chooser"), std::vector<std::string>{});
    for (const fs::path& shot : {dialog, training, missing})
        EXPECT_TRUE(fs::exists(shot)) << shot;
}

// The training import checks its zeduvas against the floor of the map it plays on once "Show on" has loaded it in
// the view: the synthetic map's player floor lies 16 below its drawn one; the molotov, moved outside the room, has
// no floor under it, so two of the three zeduvas stand, too few for the map to line up, and the import is refused
// with nothing made; a row clicked looks from its spot.
TEST_F(ScriptedRun, ATrainingMapIsCheckedAgainstTheFloorOfTheMapItIsShownOn)
{
    const fs::path game = folder_ / "games" / "cs2";
    render::load::testing::InstallOptions install;
    install.map.map = "de_synthetic";
    render::load::testing::write_synthetic_install(game, editor::testing::with_default_agents(install));
    const fs::path data = folder_ / "home" / "local" / "tolvo";
    fs::create_directories(data);
    std::ofstream(data / "setup-nightly.json") << R"({"version": 1, "cs2": {"root": ")" << game.string() << R"("}})";
    cs2_files::TrainingMapOptions options;
    options.entities = cs2_files::sample_training_entities();
    bool moved = false;
    for (cs2_files::TrainingEntity& entity : options.entities)
        for (cs2_files::TrainingConnection& connection : entity.connections)
            if (auto at = connection.parameter.find("setpos -100 50 10"); at != std::string::npos) {
                connection.parameter.replace(at, 17, "setpos 3000 50 10");
                moved = true;
            }
    ASSERT_TRUE(moved) << "the sample map's molotov spot moved";
    const fs::path package =
        cs2_files::write_training_item(folder_ / "downloads", "3141592653", "Smokes for practice", options);
    const fs::path before = folder_ / "before_show.png";
    const fs::path checked = folder_ / "checked.png";
    const std::string script = "wait:2;drop:" + package.string() + ";trainingon:de_synthetic;shot:" + before.string() +
                               ";trainingshow;wait:3;trainingrow:0;wait:3;shot:" + checked.string() +
                               ";info;trainingimport;importwait;web;dump;quit";
    RunResult run = start({}, {{"TOLVO_EDITOR_SCRIPT", script}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(lines_with(run.err, "capture="), std::vector<std::string>{"capture=None map=de_synthetic arenas=0"});
    // The flash starts unticked: the smoke alone was asked for, and the map does not line up.
    EXPECT_EQ(lines_with(run.err, "trainingimport: "), std::vector<std::string>{"trainingimport: 1 arenas"}) << run.err;
    EXPECT_NE(run.err.find("web: toast=This map doesn't line up with Synthetic. Nothing was imported."),
              std::string::npos)
        << run.err;
    EXPECT_EQ(last_dump(run).find(R"("Zeduvas":[{)"), std::string::npos) << last_dump(run);
    EXPECT_TRUE(fs::exists(before));
    EXPECT_TRUE(fs::exists(checked));
}

// Each kind of object selected in turn with the Properties tab showing its inspector, and one of its rows changed
// through the script; a screenshot of each for a person to look at.
TEST_F(ScriptedRun, TheInspectorShowsAndEditsEachKindOfObject)
{
    use_launchers_cs2();
    const fs::path arena = folder_ / "every_kind.json";
    std::ofstream(arena) << R"({"Id":"a1","Name":"Every kind","Map":"de_mirage","Format":2,
        "Player":{"Spawns":[{"Id":"s1","Pos":{"X":0,"Y":0,"Z":0},"Yaw":0}]},
        "Bots":[{"Id":"b1","Name":"Ana","Pos":{"X":100,"Y":0,"Z":0},"Release":{"When":"ZoneEntered","Zone":"z1"}}],
        "Zeduvas":[{"Id":"l1","Grenade":"weapon_smokegrenade","StandPos":{"X":1,"Y":2,"Z":3},"Click":"Right"}],
        "Routes":[{"Id":"r1","Recording":{"Frames":[{},{}]}}],
        "Zones":[{"Id":"z1","Shape":"Box","Min":{"X":0,"Y":0,"Z":-16},"Max":{"X":100,"Y":50,"Z":128},"Role":"Wake"}],
        "Walls":[{"Id":"w1","From":{"X":0,"Y":0,"Z":0},"To":{"X":100,"Y":0,"Z":0}}],
        "Points":[{"Id":"p1","Pos":{"X":5,"Y":5,"Z":5}}],
        "Paths":[{"Id":"g1","Points":[{"X":0,"Y":0,"Z":0},{"X":3,"Y":4,"Z":0},{"X":9,"Y":4,"Z":0}]}],
        "World":[{"Id":"o1","Kind":"Door","State":"Closed"}],
        "Props":[{"Id":"pr1","Model":"Crate","Pos":{"X":0,"Y":0,"Z":0}}],
        "Targets":[{"Id":"t1","Name":"Range"}],
        "Bomb":{"Site":"A","At":{"X":10,"Y":10,"Z":0}}})";
    const std::vector<std::pair<std::string, std::string>> picks = {
        {"spawn,0", "prop:yaw=45"},  {"bot,0", "prop:x=5"},        {"zeduva,0", ""},
        {"route,0", ""},             {"zone,0", "prop:h=200"},     {"wall,0", "prop:height=200"},
        {"point,0", "prop:radius=40"}, {"path,0", "prop:removelast"}, {"world,0", ""},
        {"prop,0", ""},              {"target,0", ""},             {"bomb,0", "prop:timer=55"}};
    std::string script = "wait:2;arena:" + arena.string() + ";wait:2";
    for (const auto& [pick, edit] : picks) {
        const std::string kind = pick.substr(0, pick.find(','));
        script += ";pick:" + pick + (edit.empty() ? "" : ";" + edit) + ";wait:2;shot:" + (folder_ / (kind + ".png")).string();
    }
    script += ";key:esc;wait:2;shot:" + (folder_ / "overview.png").string() + ";prop:x=1;dump;quit";
    RunResult run = start({}, {{"TOLVO_EDITOR_SCRIPT", script}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::vector<std::string> said = lines_with(run.err, "script: ");
    EXPECT_EQ(std::count_if(said.begin(), said.end(), [](const std::string& line) {
                  return line.find("names nothing") != std::string::npos || line.find("cannot") != std::string::npos;
              }),
              0)
        << run.err;
    // With nothing selected there is no row to change.
    EXPECT_NE(run.err.find("script: prop:x=1 is no row of the selection"), std::string::npos) << run.err;
    const std::vector<std::string> dumps = lines_with(run.err, "arena: ");
    ASSERT_EQ(dumps.size(), 1u) << run.err;
    for (const char* edited : {R"("Yaw":45)", R"("Pos":{"X":5,"Y":0,"Z":0})", R"("Max":{"X":100,"Y":50,"Z":200})",
                               R"("Height":200)", R"("Radius":40)",
                               R"("Points":[{"X":0,"Y":0,"Z":0},{"X":3,"Y":4,"Z":0}])", R"("Timer":55)"})
        EXPECT_NE(dumps[0].find(edited), std::string::npos) << edited << "\n" << dumps[0];
    for (const char* shot : {"spawn", "bot", "zeduva", "route", "zone", "wall", "point", "path", "world", "prop",
                             "target", "bomb", "overview"})
        EXPECT_TRUE(fs::exists(folder_ / (std::string(shot) + ".png"))) << shot;
}

} // namespace

namespace {

// "viewpoint: x,y" lines in order; (-1, -1) for a point behind the camera.
std::vector<std::pair<int, int>> viewpoints(const std::string& err)
{
    std::vector<std::pair<int, int>> out;
    for (const std::string& line : lines_with(err, "viewpoint: ")) {
        float x = -1, y = -1;
        if (std::sscanf(line.c_str(), "viewpoint: %f,%f", &x, &y) != 2)
            x = y = -1;
        out.emplace_back(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    }
    return out;
}

// Whether a pixel within `reach` of (x, y) has about the colour (r, g, b).
bool colour_near(const Picture& picture, std::pair<int, int> at, std::array<int, 3> rgb,
                 int reach = 3, int tolerance = 40)
{
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const int x = at.first + dx, y = at.second + dy;
            if (x < 0 || y < 0 || x >= int(picture.width) || y >= int(picture.height))
                continue;
            const std::uint8_t* p = &picture.pixels[(std::size_t(y) * picture.width + x) * 4];
            if (std::abs(p[0] - rgb[0]) <= tolerance && std::abs(p[1] - rgb[1]) <= tolerance &&
                std::abs(p[2] - rgb[2]) <= tolerance)
                return true;
        }
    return false;
}

} // namespace

// Without CS2 and with a damaged settings file, the first window is the CS2 folder prompt over its backdrop: its
// primary button ("Choose CS2 folder…", on the accent blue) is in the picture.
TEST_F(ScriptedRun, WithoutCs2TheFolderPromptIsShownOverItsBackdrop)
{
    const fs::path settings = folder_ / "home" / "roaming" / "TOLVOEditor" / "settings.json";
    fs::create_directories(settings.parent_path());
    std::ofstream(settings) << "{\"map\": \"de_mirage\", \"dock\": [";
    const fs::path shot = folder_ / "cs2_prompt.png";
    RunResult run = start({}, {{"TOLVO_EDITOR_SCRIPT", "wait:3;shot:" + shot.string() + ";quit"}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::optional<Picture> picture = read_png(shot);
    ASSERT_TRUE(picture);
    EXPECT_GT(editor::testing::accent_pixels(*picture), 200u) << "the prompt's button is not in the picture";

    // The prompt is a window and casts the window's shadow down onto the backdrop: from the picture's bottom edge
    // up the middle column, the backdrop darkens before the prompt's border.
    const auto grey = [&](std::uint32_t x, std::uint32_t y) { return int(picture->pixels[(y * picture->width + x) * 4]); };
    const std::uint32_t middle = picture->width / 2;
    const int backdrop = grey(middle, picture->height - 1);
    EXPECT_NEAR(backdrop, 27, 2);
    std::uint32_t edge = picture->height - 1;
    while (edge > picture->height / 2 && grey(middle, edge) < 60)
        --edge;
    ASSERT_GT(edge, picture->height / 2) << "no prompt box in the middle column";
    EXPECT_LT(grey(middle, edge + 6), backdrop - 8) << "no shadow just below the prompt at y " << edge + 6;
    EXPECT_LT(grey(middle, edge + 6), grey(middle, edge + 24)) << "the shadow does not fade out";
}

// The synthetic map from a CS2 install: a spawn and a bot placed by world clicks where they were aimed, the bot
// moved by a world drag, undone and redone, and the overlay's markers in the screenshot where the view projects
// them. The GPU's validation layer watches the whole run.
TEST_F(ScriptedRun, WorldClicksPlaceAndDragOnTheSyntheticMap)
{
    editor::testing::use_synthetic_map(folder_);

    // The bot faces the spawn from where it was placed; the drag keeps its yaw.
    const double yaw = std::atan2(-100.0 - 150.0, -200.0 - 200.0);
    const double arrow_x = 100 + 21 * std::cos(yaw), arrow_y = 250 + 21 * std::sin(yaw);
    const fs::path shot = folder_ / "placed.png";
    const std::string script =
        "wait:2;template:blank;cam:0,-900,700,90,-40;tool:spawn;worldclick:-200,-100,0;tool:bot;"
        "worldclick:200,150,0;ext:Bomb;worldclick:-100,250,0;dump;tool:move;worlddrag:200,150,0,100,250,0;dump;undo;dump;redo;dump;problems;wait:3;"
        "viewpoint:-200,-79,48;viewpoint:" + std::to_string(arrow_x) + "," + std::to_string(arrow_y) +
        ",48;viewpoint:124.5,250,-15;viewpoint:200,150,48;viewpoint:-84,250,-15;worldclick:1,2;shot:" + shot.string() + ";quit";
    // The validation layer keeps a cache of the shaders it checked in the temporary folder: the test's own.
    platform::testing::TempFolder layer_temp;
    RunResult run = start({}, {{"TOLVO_EDITOR_SCRIPT", script},
                               {"VK_INSTANCE_LAYERS", "VK_LAYER_KHRONOS_validation"},
                               {"TMPDIR", layer_temp.path().string()}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(lines_with(run.err, "script: worldclick needs"), std::vector<std::string>{"script: worldclick needs x,y,z"});

    const std::vector<std::string> dumps = lines_with(run.err, "arena: ");
    ASSERT_EQ(dumps.size(), 4u) << run.err;
    // The map's player collision has its floor 16 below the drawn one: the floor point settles on it.
    const std::string spawn = R"("Pos":{"X":-200,"Y":-100,"Z":-16},"Yaw":90)";
    const std::string placed = R"("Pos":{"X":200,"Y":150,"Z":-16})";
    const std::string moved = R"("Pos":{"X":100,"Y":250,"Z":-16})";
    EXPECT_NE(dumps[0].find(spawn), std::string::npos) << dumps[0];
    EXPECT_NE(dumps[0].find(placed), std::string::npos) << dumps[0];
    EXPECT_NE(dumps[1].find(moved), std::string::npos) << dumps[1];
    EXPECT_EQ(dumps[1].find(placed), std::string::npos) << dumps[1];
    EXPECT_NE(dumps[2].find(placed), std::string::npos) << "undo puts the bot back: " << dumps[2];
    EXPECT_NE(dumps[2].find(spawn), std::string::npos) << dumps[2];
    EXPECT_NE(dumps[3].find(moved), std::string::npos) << "redo moves it again: " << dumps[3];
    // Both stand on the map's floor: no placement problem.
    for (const std::string& line : lines_with(run.err, "problem"))
        EXPECT_EQ(line.find("placement"), std::string::npos) << line;
    // Neither the GPU's validation layer nor the map load said anything.
    for (const std::string* text : {&run.out, &run.err}) {
        EXPECT_EQ(text->find("Validation Error"), std::string::npos) << *text;
        EXPECT_EQ(text->find("gpu.validation"), std::string::npos) << *text;
        EXPECT_EQ(text->find("Couldn't load the map"), std::string::npos) << *text;
    }

    const auto points = viewpoints(run.err);
    ASSERT_EQ(points.size(), 5u) << run.err;
    const auto picture = read_png(shot);
    ASSERT_TRUE(picture) << shot;
    ASSERT_EQ(picture->width, 1440u);
    // The spawn's facing arrow in its green, the bot's in its red, the selection ring's blue around the bot; the bot
    // no longer stands where it was placed.
    EXPECT_TRUE(colour_near(*picture, points[0], {61, 220, 132})) << points[0].first << "," << points[0].second;
    EXPECT_TRUE(colour_near(*picture, points[1], {255, 90, 90})) << points[1].first << "," << points[1].second;
    EXPECT_TRUE(colour_near(*picture, points[2], {55, 142, 240})) << points[2].first << "," << points[2].second;
    EXPECT_FALSE(colour_near(*picture, points[3], {255, 90, 90}, 1)) << points[3].first << "," << points[3].second;
    // The bomb's inner ring in its red.
    EXPECT_TRUE(colour_near(*picture, points[4], {255, 64, 48})) << points[4].first << "," << points[4].second;
    EXPECT_NE(dumps[3].find(R"("Bomb":{"Site":"A","At":{"X":-100,"Y":250,"Z":-16}})"), std::string::npos) << dumps[3];
}

// The check step before and after a spawn is placed on the loaded map, and a lasting smoke placed with its tool.
TEST_F(ScriptedRun, TheCheckStepReportsAgainstTheLoadedMap)
{
    editor::testing::use_synthetic_map(folder_);
    const std::string script = "wait:2;template:blank;check;tool:spawn;worldclick:-200,-100,0;check;ext:Smoke;"
                               "worldclick:0,0,0;dump;quit";
    const RunResult run = start({}, {{"TOLVO_EDITOR_SCRIPT", script}});
    ASSERT_EQ(run.exit_code, 0) << run.err;

    EXPECT_EQ(lines_with(run.err, "This arena has no points"),
              std::vector<std::string>{"This arena has no points to check yet."})
        << run.err;
    // The synthetic map has a player collision; the spawn stands on its floor in the open.
    EXPECT_EQ(lines_with(run.err, "1 / 1 points OK against "),
              std::vector<std::string>{"1 / 1 points OK against collision"})
        << run.err;
    EXPECT_EQ(lines_with(run.err, "Same points with X/Y swapped: ").size(), 1u) << run.err;
    EXPECT_TRUE(lines_with(run.err, "Needs the map model loaded.").empty()) << "the map was loaded for the check";

    const std::vector<std::string> dumps = lines_with(run.err, "arena: ");
    ASSERT_EQ(dumps.size(), 1u) << run.err;
    EXPECT_NE(dumps[0].find(R"("World":[{"Id":"o1","Kind":"Smoke","Pos":{"X":0,"Y":0,"Z":)"), std::string::npos)
        << dumps[0];
}

// The bot of an arena on the synthetic map, whose agent model the install holds: once the model has loaded the
// view draws it as its character instead of the red box, the box is back when bot models are switched off, and in
// the run preview the run's bot is the character until it is killed.
TEST_F(ScriptedRun, TheBotStandsAsItsCharacterInsteadOfTheBox)
{
    editor::testing::use_synthetic_map(folder_);
    const fs::path arena = folder_ / "bot.json";
    std::ofstream(arena) << R"({"Id":"a1","Name":"Bot","Map":"mf_synthetic","Format":2,
        "Player":{"Spawns":[{"Id":"s1","Pos":{"X":0,"Y":-600,"Z":0},"Yaw":90}]},
        "Bots":[{"Id":"b1","Name":"Ana","Pos":{"X":0,"Y":0,"Z":-16},"Yaw":-90}]})";
    const fs::path character = folder_ / "character.png";
    const fs::path box = folder_ / "box.png";
    const fs::path preview = folder_ / "preview.png";
    const std::string script = "wait:2;arena:" + arena.string() + ";cam:0,-200,70,90,-8;characters:wait;wait:3;"
                               "characters;viewpoint:0,0,30;viewpoint:5,0,69;shot:" + character.string() +
                               ";characters:off;wait:3;characters;shot:" + box.string() +
                               ";characters:on;preview;pvtime:3;wait:3;characters;shot:" + preview.string() + ";kill:b1;pvtime:3.5;wait:3;characters;pvdump;quit";
    // The validation layer keeps a cache of the shaders it checked in the temporary folder: the test's own.
    platform::testing::TempFolder layer_temp;
    RunResult run = start({}, {{"TOLVO_EDITOR_SCRIPT", script},
                               {"VK_INSTANCE_LAYERS", "VK_LAYER_KHRONOS_validation"},
                               {"TMPDIR", layer_temp.path().string()}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::vector<std::string> states = lines_with(run.err, "characters: ");
    ASSERT_EQ(states.size(), 4u) << run.err;
    EXPECT_EQ(states[0], "characters: on=1 drawn=1 posed=1 agents=1") << run.err;
    EXPECT_EQ(states[1], "characters: on=0 drawn=0 posed=0 agents=1") << run.err;
    // The preview's bot holds its spot at 3 s, and is gone once killed.
    EXPECT_EQ(states[2], "characters: on=1 drawn=1 posed=1 agents=1") << run.err;
    EXPECT_EQ(states[3], "characters: on=1 drawn=1 posed=0 agents=1") << run.err;
    EXPECT_EQ(lines_with(run.err, "preview:  b1 Holding").size(), 0u) << run.err;
    for (const std::string* text : {&run.out, &run.err}) {
        EXPECT_EQ(text->find("Validation Error"), std::string::npos) << *text;
        EXPECT_EQ(text->find("Couldn't load"), std::string::npos) << *text;
    }
    // The bot's middle, and a point above the box's top (the bot stands at z -16) that the character still covers.
    const auto points = viewpoints(run.err);
    ASSERT_EQ(points.size(), 2u) << run.err;
    const auto with_character = read_png(character);
    const auto with_box = read_png(box);
    ASSERT_TRUE(with_character && with_box);
    const auto pixel = [](const Picture& picture, std::pair<int, int> at) {
        const std::uint8_t* p = &picture.pixels[(std::size_t(at.second) * picture.width + at.first) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const auto middle = pixel(*with_character, points[0]);
    const auto above = pixel(*with_character, points[1]);
    // The character: one opaque red body from the middle to above where the box ends.
    EXPECT_GT(middle[0], middle[1] + 100) << middle[0] << "," << middle[1] << "," << middle[2];
    EXPECT_TRUE(colour_near(*with_character, points[1], middle, 0, 12)) << above[0] << "," << above[1] << "," << above[2];
    // The box: its translucent red over the map at the middle, lighter than the body, and the map above it.
    EXPECT_TRUE(colour_near(*with_box, points[0], {255, 90, 90}, 2, 110)) << points[0].first << "," << points[0].second;
    EXPECT_FALSE(colour_near(*with_box, points[0], middle, 0, 20));
    EXPECT_FALSE(colour_near(*with_box, points[1], middle, 0, 20));
    // The run's bot stands where the arena's did, as its character again.
    const auto in_preview = read_png(preview);
    ASSERT_TRUE(in_preview);
    EXPECT_TRUE(colour_near(*in_preview, points[0], middle, 0, 12));
    EXPECT_TRUE(colour_near(*in_preview, points[1], middle, 0, 12));
}

namespace {

// The picked bot on the synthetic map, with Hebrew and Arabic names, beside the Record tab's blocks: its sight trace
// runs along its path over the map, in the player's red where the spawn sees it and dark where not. The screenshot
// is for a person to look at the letters, the frames and the trace.
TEST_F(ScriptedRun, ThePickedBotsSightTraceAndTheRecordTabsFrames)
{
    editor::testing::use_synthetic_map(folder_);
    const fs::path arena = folder_ / "trace.json";
    std::ofstream(arena) << R"({"Id":"a1","Name":"שלום مرحبا","Map":"mf_synthetic","Format":2,
        "Player":{"Spawns":[{"Id":"s1","Pos":{"X":0,"Y":-600,"Z":-16},"Yaw":90}]},
        "Bots":[{"Id":"b1","Name":"מרכז","Pos":{"X":-200,"Y":0,"Z":-16},"Yaw":-90,
          "Variants":[{"Id":"v1","Timeline":{"Pos":[{"T":2,"V":{"X":200,"Y":0,"Z":-16}}]}}]}],
        "Routes":[{"Id":"r1","Name":"الطريق"}],
        "Zeduvas":[{"Id":"z1","Name":"חלון","Grenade":"weapon_flashbang","Note":"Through the gap"}]})";
    const fs::path shot = folder_ / "trace.png";
    const std::string script = "wait:2;arena:" + arena.string() + ";cam:0,-700,500,90,-35;sel:1,0;dock:record;wait:4;"
                               "viewpoint:0,0,-13;viewpoint:0,60,-13;shot:" + shot.string() + ";quit";
    RunResult run = start({}, {{"TOLVO_EDITOR_SCRIPT", script}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const auto points = viewpoints(run.err);
    ASSERT_EQ(points.size(), 2u) << run.err;
    const auto picture = read_png(shot);
    ASSERT_TRUE(picture) << shot;
    // The trace's middle: the seen red, or the unseen line on its dark shadow, darker than the floor beside it.
    const auto brightness = [&](std::pair<int, int> at) {
        const std::uint8_t* p = &picture->pixels[(std::size_t(at.second) * picture->width + at.first) * 4];
        return p[0] + p[1] + p[2];
    };
    EXPECT_TRUE(colour_near(*picture, points[0], {242, 56, 56}) || brightness(points[0]) + 90 < brightness(points[1]))
        << points[0].first << "," << points[0].second << ": " << brightness(points[0]) << " against "
        << brightness(points[1]);
    EXPECT_EQ(run.err.find("no font of this system draws Chinese, Japanese, Korean, Thai, Devanagari, Hebrew"),
              std::string::npos)
        << "the system's DejaVu draws Hebrew and Arabic";
}

} // namespace
