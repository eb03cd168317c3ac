// Building the App: start values from the build, the environment and the command line.
#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/backend_shell.h"
#include "tolvo-editor/app/wire_world.h"
#include "tolvo-editor/views/world/map_load.h"
#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/services/files/vault.h"
#include "tolvo-editor/tests/fake_host.h"

#include "platform/data_folders.h"

#include "platform/tests/scoped_env.h"
#include "platform/tests/temp_folder.h"

#include "cs2-render/load/map_loader.h"
#include "arena-format/json/access.h"
#include "base/file.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

using editor::testing::make_app;

TEST(AppStart, WithoutEnvironmentTheEditorStartsOnMirage)
{
    auto app = make_app();
    EXPECT_EQ(app.build.channel, editor::Channel::nightly);
    EXPECT_EQ(app.build.version, "0.1.0");
    EXPECT_EQ(app.loaded_map.map_name, "de_mirage");
    EXPECT_EQ(app.camera.eye.x, -300);
    EXPECT_EQ(app.camera.eye.y, -1600);
    EXPECT_EQ(app.camera.eye.z, 200);
    EXPECT_FLOAT_EQ(app.camera.pitch, -0.46364763f);
    EXPECT_FLOAT_EQ(app.camera.fov_y, 1.2217304706573486f);
    EXPECT_FALSE(app.scripted.script);
    EXPECT_FALSE(app.toast);
    // Detection switched off: no install, the CS2 folder prompt shows.
    EXPECT_FALSE(app.game_files.cs2_install);
    EXPECT_TRUE(app.game_files.installed_maps.empty());
    EXPECT_EQ(app.game_files.cs2_notice, "");
    // The first arena: peek duels on the map, named "arena 1", with nothing to undo yet.
    const auto& arena = *app.document.arena.get_if<base::json::Object>();
    EXPECT_EQ(*arena.find("Name")->get_if<std::string>(), "arena 1");
    EXPECT_EQ(*arena.find("Template")->get_if<std::string>(), "peek-duels");
    EXPECT_EQ(*arena.find("Map")->get_if<std::string>(), "de_mirage");
    EXPECT_EQ(*arena.find("Format")->get_if<std::uint64_t>(), 2u);
    EXPECT_EQ(arena.find("Id")->get_if<std::string>()->size(), 10u);
    EXPECT_TRUE(app.document.history.undo.empty());
}

TEST(AppStart, AnotherMapUsesTheGenericViewAndHasNoModel)
{
    auto app = make_app({{"TOLVO_EDITOR_MAP", "de_nuke"}});
    EXPECT_EQ(app.loaded_map.map_name, "de_nuke");
    EXPECT_EQ(*app.document.arena.get_if<base::json::Object>()->find("Map")->get_if<std::string>(), "de_nuke");
    EXPECT_TRUE(std::holds_alternative<editor::app::MapNoModel>(app.loaded_map.map_status));
    EXPECT_EQ(app.camera.eye.z, 2000);
    EXPECT_EQ(app.camera.yaw, 90);
    EXPECT_FLOAT_EQ(app.camera.pitch, -0.69473827f);
}

TEST(AppStart, TheCameraOverrideNeedsFiveNumbers)
{
    auto app = make_app({{"TOLVO_EDITOR_CAM", "1, 2, 3, 45, -30"}});
    EXPECT_EQ(app.camera.eye.x, 1);
    EXPECT_EQ(app.camera.eye.y, 2);
    EXPECT_EQ(app.camera.eye.z, 3);
    EXPECT_EQ(app.camera.yaw, 45);
    EXPECT_NEAR(app.camera.pitch, -0.5235988f, 1e-6);
    auto unchanged = make_app({{"TOLVO_EDITOR_CAM", "1,2,3,45"}});
    EXPECT_EQ(unchanged.camera.eye.x, -300);
}

TEST(AppStart, TheCommandLineShowsItsToasts)
{
    using namespace std::chrono_literals;
    const auto before = std::chrono::steady_clock::now();
    auto wrong = make_app({}, editor::CommandLineError{"unknown argument --x"});
    ASSERT_TRUE(wrong.toast);
    EXPECT_EQ(wrong.toast->text, "The command line wasn't understood: unknown argument --x.");
    EXPECT_EQ(wrong.toast->kind, editor::ToastKind::Error);
    EXPECT_GE(wrong.toast->expires_at - before, 10s);
}

TEST(AppStart, TheLauncherAsksForASignInOnlyWithoutASharedSession)
{
    platform::testing::TempFolder data;
    platform::testing::ScopedEnv env;
    env.set("LOCALAPPDATA", data.path().string()).unset("USERPROFILE");
    auto arena = make_app({}, editor::NoRequest{}, "abc");
    // The state folder is the launcher's data folder, "tolvo" under LOCALAPPDATA.
    EXPECT_EQ(arena.start.data_dir, data.path() / "tolvo");
    ASSERT_TRUE(arena.toast);
    EXPECT_EQ(arena.toast->text, "Sign in to open the arena the launcher asked for.");
    EXPECT_EQ(arena.toast->kind, editor::ToastKind::Info);
    EXPECT_EQ(arena.start.open_arena_request, "abc");
    // The launcher's session is the editor's too: the first frames pick it up and open the arena.
    ASSERT_TRUE(editor::vault::Vault(editor::Channel::nightly, platform::data_dir()).save("shared-token"));
    auto shared = make_app({}, editor::NoRequest{}, "abc");
    EXPECT_TRUE(!shared.toast || shared.toast->text != "Sign in to open the arena the launcher asked for.");
    EXPECT_EQ(shared.start.open_arena_request, "abc");
}

TEST(AppStart, TheScriptAndTheShotComeFromTheEnvironment)
{
    auto app = make_app({{"TOLVO_EDITOR_SCRIPT", "a; ;b;"}, {"TOLVO_EDITOR_SHOT", "/tmp/s.png"}});
    ASSERT_TRUE(app.scripted.script);
    EXPECT_EQ(app.scripted.script->steps, (std::deque<std::string>{"a", "b"}));
    EXPECT_EQ(app.scripted.shot_request, "/tmp/s.png");
}

TEST(AppHistory, UndoAndRedoOfTheOpenDocument)
{
    auto app = make_app();
    editor::app::undo(app);
    ASSERT_TRUE(app.toast);
    EXPECT_EQ(app.toast->text, "Nothing to undo.");

    app.document.arena.get_if<base::json::Object>()->insert_or_assign("Note", "first note");
    editor::mark_changed(app.document);
    app.pointer.interacting = true; // a drag in progress: nothing at all
    app.toast.reset();
    editor::app::undo(app);
    EXPECT_FALSE(app.toast);
    EXPECT_NE(app.document.arena.get_if<base::json::Object>()->find("Note"), nullptr);

    app.pointer.interacting = false;
    editor::app::undo(app);
    EXPECT_FALSE(app.toast);
    EXPECT_EQ(app.document.arena.get_if<base::json::Object>()->find("Note"), nullptr);
    editor::app::redo(app);
    EXPECT_NE(app.document.arena.get_if<base::json::Object>()->find("Note"), nullptr);
    editor::app::redo(app);
    ASSERT_TRUE(app.toast);
    EXPECT_EQ(app.toast->text, "Nothing to redo.");
}

// What was begun on the document before an undo or a redo belongs to the document as it was: a key selected by its
// index, a path being drawn (whose index may now name another path), a zone's first corner and a role popover.
TEST(AppHistory, UndoAndRedoEndWhatWasBegunOnTheDocument)
{
    for (const bool undoing : {true, false}) {
        SCOPED_TRACE(undoing ? "undo" : "redo");
        auto app = make_app();
        app.document.arena.get_if<base::json::Object>()->insert_or_assign("Note", "first note");
        editor::mark_changed(app.document);
        if (!undoing) {
            editor::app::undo(app);
            ASSERT_EQ(app.document.arena.get_if<base::json::Object>()->find("Note"), nullptr);
        }
        app.timeline.selected_key = editor::timeline_ui::KeyRef{0, 1, 0};
        app.pointer.path_in_progress = 2;
        auto& view = editor::view::state(app.view_state);
        view.path = 0;
        view.pending = editor::view::PendingPoint{editor::BasicTool::Zone, {1, 2, 3}};
        view.placement = editor::view::PlacementRequest{"p1", 10, 10, editor::ObjectKind::Point};
        // During a drag nothing is restored and nothing ends.
        app.pointer.interacting = true;
        if (undoing)
            editor::app::undo(app);
        else
            editor::app::redo(app);
        EXPECT_FALSE(app.timeline.selected_key.none());
        EXPECT_TRUE(view.placement);
        app.pointer.interacting = false;
        if (undoing)
            editor::app::undo(app);
        else
            editor::app::redo(app);
        EXPECT_FALSE(app.toast);
        EXPECT_TRUE(app.timeline.selected_key.none());
        EXPECT_EQ(app.pointer.path_in_progress, 0u);
        EXPECT_FALSE(view.path);
        EXPECT_FALSE(view.pending);
        EXPECT_FALSE(view.placement);
    }
}

} // namespace

namespace {

TEST(AppStart, TheSettingsAreReadAtStartAndSavedAtExit)
{
    platform::testing::TempFolder temp;
    platform::testing::ScopedEnv env;
    env.set("LOCALAPPDATA", (temp.path() / "local").string());
    const std::string config = (temp.path() / "config").string();
    std::filesystem::create_directories(config);
    ASSERT_TRUE(base::write_file_atomic(std::filesystem::path(config) / "settings.json",
                                        R"({"map": "de_nuke", "mouse_sensitivity": 2.5, "zoom": 1})", "t")
                    .has_value());
    auto app = make_app({{"TOLVO_EDITOR_CONFIG", config}});
    EXPECT_EQ(app.loaded_map.map_name, "de_nuke");
    EXPECT_EQ(app.settings.mouse_sensitivity, 2.5f);
    EXPECT_EQ(app.camera.yaw, 90); // the generic view of a map other than Mirage
    ASSERT_TRUE(app.stored.vault);
    EXPECT_EQ(app.stored.vault->store().data_folder, temp.path() / "local" / "tolvo");
    EXPECT_EQ(app.stored.vault->store().file_word, "nightly");

    // The map of the environment wins over the remembered one.
    EXPECT_EQ(make_app({{"TOLVO_EDITOR_CONFIG", config}, {"TOLVO_EDITOR_MAP", "de_vertigo"}}).loaded_map.map_name, "de_vertigo");

    app.settings.arena = "arena-7";
    editor::app::on_exit(app);
    const std::string saved = base::read_file(std::filesystem::path(config) / "settings.json", test_file_limit).value();
    EXPECT_NE(saved.find("\"arena\": \"arena-7\""), std::string::npos);
    EXPECT_EQ(saved.find("zoom"), std::string::npos);
}

// A start with no folder for its settings, none chosen and none of the system's, keeps them for its run in a folder of
// its own and says so: nothing goes where the editor was started from.
TEST(AppStart, SettingsWithoutAFolderLastTheRunOutsideTheWorkingFolder)
{
    platform::testing::TempFolder temp;
    platform::testing::ScopedEnv env;
    env.set("LOCALAPPDATA", (temp.path() / "local").string()).set("TMPDIR", (temp.path() / "tmp").string());
    std::filesystem::create_directories(temp.path() / "tmp");
    const std::filesystem::path started = temp.path() / "started here";
    std::filesystem::create_directories(started);
    struct BackAfter {
        std::filesystem::path was = std::filesystem::current_path();
        ~BackAfter() { std::filesystem::current_path(was); }
    } back;
    std::filesystem::current_path(started);

    // No folder of the player's choice and none of the system's: no home, no roaming or XDG folder.
    env.unset("TOLVO_EDITOR_CONFIG").unset("APPDATA").unset("XDG_CONFIG_HOME").unset("HOME").unset("USERPROFILE");
    const editor::app::StartContext context{editor::CompiledValues{false, "nightly", std::nullopt, std::nullopt},
                                            [](std::string_view name) -> std::optional<std::string> {
                                                if (name == "TOLVO_EDITOR_NO_DETECT")
                                                    return "1";
                                                return std::nullopt;
                                            },
                                            std::chrono::steady_clock::now()};
    auto app = editor::app::new_app(context, editor::NoRequest{}, std::nullopt);
    const std::optional<editor::Toast> said = app.toast;
    app.settings.arena = "arena-7";
    editor::app::save_settings(app);
    editor::app::on_exit(app);
    EXPECT_TRUE(std::filesystem::is_empty(started));
    ASSERT_TRUE(said.has_value());
    EXPECT_EQ(said->kind, editor::ToastKind::Error);
    EXPECT_EQ(said->text, "The settings have no folder (no application data folder: none of APPDATA, XDG_CONFIG_HOME, "
                          "HOME is set). They last until the editor closes.");
    EXPECT_EQ(app.stored.config_dir.parent_path(), temp.path() / "tmp");
    const std::string saved = base::read_file(app.stored.config_dir / "settings.json", test_file_limit).value_or("");
    EXPECT_NE(saved.find("\"arena\": \"arena-7\""), std::string::npos) << saved;
}

// A settings file that cannot be written is said once, with why, until a save works again; the settings stay in
// memory and go out with that save.
TEST(AppStart, SettingsThatCannotBeSavedAreSaidSoOnce)
{
    platform::testing::TempFolder temp;
    platform::testing::ScopedEnv env;
    env.set("LOCALAPPDATA", (temp.path() / "local").string());
    const std::filesystem::path config = temp.path() / "config";
    // A file where the folder goes: the write fails as on a folder that cannot be made.
    ASSERT_TRUE(base::write_file_atomic(config, "not a folder", "t").has_value());
    auto app = make_app({{"TOLVO_EDITOR_CONFIG", config.string()}});
    app.toast.reset();

    app.settings.arena = "arena-7";
    editor::app::save_settings(app);
    ASSERT_TRUE(app.toast.has_value());
    EXPECT_EQ(app.toast->kind, editor::ToastKind::Error);
    EXPECT_EQ(app.toast->text.rfind("The settings could not be saved: ", 0), 0u) << app.toast->text;
    EXPECT_NE(app.toast->text.find("They last until the editor closes."), std::string::npos) << app.toast->text;

    app.toast.reset();
    editor::app::save_settings(app);
    EXPECT_FALSE(app.toast.has_value()) << "said once, not at every change";

    std::filesystem::remove(config);
    editor::app::save_settings(app);
    EXPECT_FALSE(app.toast.has_value());
    const std::string saved = base::read_file(config / "settings.json", test_file_limit).value();
    EXPECT_NE(saved.find("\"arena\": \"arena-7\""), std::string::npos);

    // After a save that worked, a new failure is said again.
    std::filesystem::remove_all(config);
    ASSERT_TRUE(base::write_file_atomic(config, "not a folder", "t").has_value());
    editor::app::save_settings(app);
    EXPECT_TRUE(app.toast.has_value());
}

} // namespace

namespace {

std::string saved_map(const std::filesystem::path& config)
{
    auto text = base::read_file(config / "settings.json", test_file_limit);
    if (!text)
        return "(no file)";
    const auto at = text->find("\"map\": ");
    return at == std::string::npos ? "(no map)" : text->substr(at + 7, text->find('\n', at) - at - 7);
}

// A load of the map being opened ends as the map loader ends one: with a map, or with its failure.
void finish_map_load(editor::app::App& app, bool loaded)
{
    editor::app::WorldWire wire(app);
    editor::view::ViewState& view = wire.in().view;
    if (!view.channel)
        view.channel = std::make_shared<render::load::MapLoadChannel>();
    render::load::MapLoadMessage::Finished finished = std::string("the package is damaged");
    if (loaded) {
        auto map = std::make_unique<render::load::LoadedMap>();
        map->name = app.loaded_map.map_name;
        finished = std::move(map);
    }
    view.channel->send(render::load::MapLoadMessage{app.loaded_map.map_generation, std::move(finished)});
    editor::view::poll_map_load(wire.in());
}

TEST(AppStart, OnlyAMapThatOpenedIsRememberedInTheSettings)
{
    platform::testing::TempFolder temp;
    const std::filesystem::path config = temp.path() / "config";
    std::filesystem::create_directories(config);
    std::ofstream(config / "settings.json") << R"({"map": "de_mirage"})";
    // No CS2 install here: the map of the start shows markers only, and the map of the last start stays remembered.
    auto app = make_app({{"TOLVO_EDITOR_CONFIG", config.string()}, {"TOLVO_EDITOR_MAP", "de_nuke"}});
    EXPECT_EQ(app.loaded_map.map_name, "de_nuke");
    EXPECT_EQ(app.settings.map, "de_mirage");
    // A demo's map that isn't installed is shown the same way, and the next start doesn't open on it either.
    editor::app::open_map(app, "de_cache", false);
    EXPECT_EQ(app.settings.map, "de_mirage");
    EXPECT_NE(saved_map(config), "\"de_cache\",");

    // A load that fails is not remembered; one that ends with the map is, and saved at once.
    editor::app::open_map(app, "de_dust2", true);
    finish_map_load(app, false);
    EXPECT_EQ(app.settings.map, "de_mirage");
    editor::app::open_map(app, "de_dust2", true);
    finish_map_load(app, true);
    EXPECT_EQ(app.settings.map, "de_dust2");
    EXPECT_EQ(saved_map(config), "\"de_dust2\",");

    // Opening the settled map again without force does nothing; with force it loads again.
    const auto generation = app.loaded_map.map_generation;
    editor::app::open_map(app, "de_dust2", false);
    EXPECT_EQ(app.loaded_map.map_generation, generation);
    editor::app::open_map(app, "de_dust2", true);
    EXPECT_EQ(app.loaded_map.map_generation, generation + 1);
}

// A CS2 install as the game files need it: the main package and the maps folder.
std::filesystem::path make_install(const std::filesystem::path& root)
{
    std::filesystem::create_directories(root / "game" / "csgo" / "maps");
    EXPECT_TRUE(base::write_file_atomic(root / "game" / "csgo" / "pak01_dir.vpk", "vpk", "t").has_value());
    EXPECT_TRUE(base::write_file_atomic(root / "game" / "csgo" / "maps" / "de_dust2.vpk", "vpk", "t").has_value());
    return std::filesystem::canonical(root);
}

// A state folder whose launcher setup file may name an install, and that install, in a folder of their own.
struct LauncherInstall {
    platform::testing::TempFolder temp;
    platform::testing::ScopedEnv env;
    std::filesystem::path data;
    std::filesystem::path game;
    std::filesystem::path config;

    LauncherInstall()
    {
        env.set("LOCALAPPDATA", (temp.path() / "local").string());
        data = temp.path() / "local" / "tolvo";
        std::filesystem::create_directories(data);
        game = make_install(temp.path() / "cs2");
        config = temp.path() / "config";
    }
    void setup(const std::string& text) const
    {
        ASSERT_TRUE(base::write_file_atomic(data / "setup-nightly.json", text, "t").has_value());
    }
};

TEST(AppStart, TheLaunchersSetupFileNamesTheCs2Folder)
{
    const LauncherInstall folders;
    const platform::testing::TempFolder& temp = folders.temp;
    const std::filesystem::path& data = folders.data;
    const std::filesystem::path& game = folders.game;
    const std::filesystem::path& config = folders.config;
    const auto setup = [&](const std::string& text) { folders.setup(text); };

    // Detection is off (the tests' App never searches the machine), yet the launcher's folder is taken; it stays
    // the launcher's and is not copied into the editor's settings.
    setup(R"({"version": 1, "cs2": {"root": ")" + game.string() + R"("}, "later": false})");
    auto app = make_app({{"TOLVO_EDITOR_CONFIG", config.string()}});
    ASSERT_TRUE(app.game_files.cs2_install);
    EXPECT_EQ(app.game_files.cs2_install->root, game);
    EXPECT_FALSE(app.game_files.cs2_notice);
    EXPECT_EQ(app.game_files.installed_maps, std::vector<std::string>{"de_dust2"});
    EXPECT_FALSE(app.settings.cs2_root);

    // Another channel's file is not this editor's.
    std::filesystem::rename(data / "setup-nightly.json", data / "setup-beta.json");
    auto other = make_app({{"TOLVO_EDITOR_CONFIG", config.string()}});
    EXPECT_FALSE(other.game_files.cs2_install);
    EXPECT_EQ(other.game_files.cs2_notice, "");

    // A folder that holds no install is passed over.
    setup(R"({"version": 1, "cs2": {"root": ")" + (temp.path() / "config").string() + R"("}})");
    auto wrong = make_app({{"TOLVO_EDITOR_CONFIG", config.string()}});
    EXPECT_FALSE(wrong.game_files.cs2_install);
    EXPECT_EQ(wrong.game_files.cs2_notice, "");
}

// With an install that lacks the map, the view shows the markers on the grid without trying a load that can only
// fail: no error toast, and the chip says the map is not in the install.
TEST(AppStart, AMapTheInstallLacksHasNoModelAndStartsNoLoad)
{
    const LauncherInstall folders;
    const std::filesystem::path& game = folders.game;
    folders.setup(R"({"version": 1, "cs2": {"root": ")" + game.string() + R"("}})");
    const std::filesystem::path& config = folders.config;
    auto app = make_app({{"TOLVO_EDITOR_CONFIG", config.string()}, {"TOLVO_EDITOR_MAP", "de_nuke"}});
    ASSERT_TRUE(app.game_files.cs2_install);
    EXPECT_TRUE(std::holds_alternative<editor::app::MapNoModel>(app.loaded_map.map_status));
    EXPECT_EQ(app.camera.eye.z, 2000);
    // Switching to another map the install lacks is the same; the installed one loads.
    editor::app::open_map(app, "de_inferno", false);
    EXPECT_TRUE(std::holds_alternative<editor::app::MapNoModel>(app.loaded_map.map_status));
    EXPECT_FALSE(app.toast);
    editor::app::open_map(app, "de_dust2", false);
    EXPECT_TRUE(std::holds_alternative<editor::app::MapLoading>(app.loaded_map.map_status));
    // A map of another mode, left out of the map list, loads when its package is there.
    ASSERT_TRUE(base::write_file_atomic(game / "game" / "csgo" / "maps" / "aim_box.vpk", "vpk", "t").has_value());
    editor::app::open_map(app, "aim_box", false);
    EXPECT_TRUE(std::holds_alternative<editor::app::MapLoading>(app.loaded_map.map_status));
    EXPECT_TRUE(std::find(app.game_files.installed_maps.begin(), app.game_files.installed_maps.end(), "aim_box") ==
                app.game_files.installed_maps.end());
}

TEST(AppTools, SetToolOpensTheFurtherToolsForAToolTheArenaDoesNotList)
{
    struct Case {
        const char* name;
        editor::Tool tool;
        bool opens;
    };
    // The first arena is peek duels, whose tool bar lists Select, Move, Spawn, Bot and Zone.
    const Case cases[] = {
        {"listed", editor::BasicTool::Zone, false},
        {"select", editor::BasicTool::Select, false},
        {"not listed", editor::BasicTool::Wall, true},
        {"place tool", editor::PlaceTool{"Door"}, true},
        {"waypoint", editor::BasicTool::Waypoint, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = make_app();
        editor::app::set_tool(app, c.tool);
        EXPECT_EQ(app.tool, c.tool);
        EXPECT_EQ(app.windows.more_tools_open, c.opens);
    }
}

TEST(AppTools, AnotherToolEndsThePathBeingDrawn)
{
    auto app = make_app();
    editor::app::set_tool(app, editor::BasicTool::Path);
    app.pointer.path_in_progress = 3;
    editor::app::set_tool(app, editor::BasicTool::Path); // the same tool again keeps it
    EXPECT_EQ(app.pointer.path_in_progress, 3u);
    editor::app::set_tool(app, editor::BasicTool::Select);
    EXPECT_EQ(app.pointer.path_in_progress, 0u);
}

// A new document ends whatever belonged to the old one: the path being drawn, and on signing out also the game's
// result that waited to be shown; the starter arena is then the one state of a fresh history.
TEST(AppDocument, InstallingEndsThePathBeingDrawnAndSigningOutForgetsTheGamesResult)
{
    auto app = make_app();
    editor::app::set_tool(app, editor::BasicTool::Path);
    app.pointer.path_in_progress = 2;
    editor::app::replace_document(app, base::json::Value(base::json::Object{}));
    EXPECT_EQ(app.pointer.path_in_progress, 0u);

    app.pointer.path_in_progress = 2;
    app.game_link.chosen_take = 3;
    app.game_link.shown_take = editor::play::ShownTake{"run", base::json::Value(base::json::Object{})};
    editor::app::sign_out(app);
    EXPECT_FALSE(app.game_link.chosen_take);
    EXPECT_FALSE(app.game_link.shown_take);
    EXPECT_EQ(app.pointer.path_in_progress, 0u);
    EXPECT_EQ(::arena::json::str_field(app.document.arena, "Name"), "arena 1");
    EXPECT_TRUE(app.document.history.undo.empty());
    EXPECT_TRUE(app.document.history.redo.empty());
    EXPECT_FALSE(app.settings.steam_id);
}

TEST(AppTools, AnotherToolDropsTheFirstCornerOfAZoneOrWall)
{
    // A zone's first corner must not become the start of a wall drawn with the next tool.
    auto app = make_app();
    editor::app::set_tool(app, editor::BasicTool::Zone);
    editor::view::ViewState& view = editor::view::state(app.view_state);
    view.pending = editor::view::PendingPoint{editor::BasicTool::Zone, {10, 20, 0}};
    app.scene_dirty = false;
    editor::app::set_tool(app, editor::BasicTool::Zone); // the same tool again keeps it
    ASSERT_TRUE(view.pending);
    EXPECT_FALSE(app.scene_dirty);
    editor::app::set_tool(app, editor::BasicTool::Wall);
    EXPECT_FALSE(view.pending);
    EXPECT_TRUE(app.scene_dirty); // the outline of the zone being drawn goes
}

} // namespace
