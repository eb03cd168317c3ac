// The menu bar's menus and the dialogs of the modal host on a headless GUI context: what each menu lists, the
// markers of the current map and tool, a menu opened by a scripted step, the Settings dialog's save, the
// confirmation's Enter and the staff notices.
#include "tolvo-editor/app/dialog_rows.h"
#include "tolvo-editor/app/backend_shell.h"
#include "tolvo-editor/app/bars.h"
#include "tolvo-editor/app/menus.h"
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/app/preview_host.h"
#include "tolvo-editor/app/training_window.h"
#include "tolvo-editor/app/selection_ops.h"
#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/services/backend/backend.h"
#include "tolvo-editor/views/web/panels.h"
#include "tolvo-editor/views/dock/layout_ops.h"
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/tests/json_value.h"
#include "tolvo-editor/imports/map_names.h"
#include "tolvo-editor/tests/web_state_setup.h"
#include "tolvo-editor/tests/box_map.h"
#include "tolvo-editor/tests/drawn_glyphs.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/gui/theme.h"

#include "platform/tests/temp_folder.h"
#include "test-support/loopback_server.h"
#include "arena-format/json/access.h"
#include "base/json/parse.h"
#include "base/json/readers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <fstream>

namespace {

using editor::testing::make_app;
namespace menus = editor::menus;

bool has(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

class Menus : public editor::testing::HeadlessGui {
protected:
    editor::app::App framed_app()
    {
        auto app = make_app();
        app.game_files.cs2_notice.reset();
        frame(app);
        return app;
    }

    // Where the pointer hovers the item of that label in the menu a scripted step opens ("File", "View/Layers"):
    // none when no row of the menu is that item, enabled (it is not there, or it is greyed: the toolkit still
    // names a greyed item hovered, and says so).
    std::optional<ImVec2> menu_item_at(editor::app::App& app, const std::string& path, std::string_view label)
    {
        app.scripted.script_menu = path;
        frame(app);
        if (!popup_open())
            return std::nullopt;
        ImGuiWindow* menu = ImGui::GetCurrentContext()->OpenPopupStack.back().Window;
        const ImGuiID id = ImHashStr(label.data(), label.size(), menu->ID);
        for (float y = menu->Pos.y + 3; y < menu->Pos.y + menu->Size.y; y += 4) {
            ImGui::GetIO().MousePos = ImVec2(menu->Pos.x + 30, y);
            frame(app);
            if (ImGui::GetCurrentContext()->HoveredId == id && !ImGui::GetCurrentContext()->HoveredIdDisabled)
                return ImGui::GetIO().MousePos;
        }
        return std::nullopt;
    }

    // Signed in as `me`, with an arena of the service open that the list shows as the user's own.
    void sign_in_with_own_arena(editor::app::App& app, const base::Uuid& me, bool is_new)
    {
        editor::backend::set_token(app.backend, "session");
        contract::Me account;
        account.id = me;
        editor::backend::set_account_state(app.backend, account, false);
        editor::backend::set_origin(app.backend, editor::backend::ArenaOrigin{"a1", std::nullopt, std::nullopt, 1,
                                                                              is_new, std::nullopt, true});
        editor::backend::ArenaRow row;
        row.id = "a1";
        row.owner = me.to_string();
        row.author = me.to_string();
        editor::backend::set_rows(app.backend, {row});
    }
};

TEST_F(Menus, TheirItemsInOrder)
{
    auto app = framed_app();
    const std::string file = drawn_text([&] { menus::file_menu(app); });
    for (std::string_view item : {"New arena…", "Find arena…", "Import demo…", "Import training map…", "Open map",
                                  "Save now", "Publish arena", "Delete arena…", "Settings…", "Sign out"})
        EXPECT_TRUE(has(file, item)) << item << "\n" << file;
    EXPECT_LT(file.find("Find arena…"), file.find("Settings…"));

    app.tool = editor::PlaceTool{"Vent"};
    const std::string edit = drawn_text([&] { menus::edit_menu(app); });
    for (std::string_view item : {"Deselect", "Rename selection", "Delete selection", "Rotate +15°", "Rotate -15°",
                                  "Face camera direction", "   Select", "\u2022 Vent / glass", "   Door", "   Bomb"})
        EXPECT_TRUE(has(edit, item)) << item << "\n" << edit;

    const std::string view = drawn_text([&] { menus::view_menu(app); });
    for (std::string_view item : {"Fly to selection", "Reset camera", "Lighting", "Baked lighting (experimental)",
                                  "Ambient occlusion", "3D bot models", "Timeline", "Layers", "Navigation hint",
                                  "Texture detail", "Panels", "Reset panels"})
        EXPECT_TRUE(has(view, item)) << item << "\n" << view;
    // No map world is loaded: the collision overlay is there, greyed.
    EXPECT_TRUE(has(view, "Collision overlay"));

    const std::string game = drawn_text([&] { menus::game_menu(app); });
    for (std::string_view item : {"Play in game", "Check in game", "Stop in game", "Start CS2 and connect",
                                  "Local server…"})
        EXPECT_TRUE(has(game, item)) << item << "\n" << game;
}

TEST_F(Menus, TheMapMenuMarksTheCurrentMapAndWhatIsInstalled)
{
    auto app = framed_app();
    app.game_files.installed_maps = {"de_nuke", "cs_office"};
    app.loaded_map.map_name = "de_vertigo";
    const std::string text = drawn_text([&] { menus::map_menu(app); });
    EXPECT_TRUE(has(text, "MAPS"));
    EXPECT_TRUE(has(text, "\u2022 Vertigo")) << text;
    EXPECT_TRUE(has(text, "   Mirage")) << text;
    EXPECT_TRUE(has(text, "not installed · markers only")) << text;
    EXPECT_TRUE(has(text, "   Office")) << text; // after the nine, with its title made from its name
    EXPECT_LT(text.find("Vertigo"), text.find("Office"));
    EXPECT_TRUE(has(text, "Choose CS2 folder…"));
}

TEST_F(Menus, AScriptedStepOpensAMenuAndItsSubmenu)
{
    auto app = framed_app();
    EXPECT_FALSE(popup_open());
    app.scripted.script_menu = "View/Panels";
    frame(app);
    EXPECT_FALSE(app.scripted.script_menu);
    EXPECT_EQ(ImGui::GetCurrentContext()->OpenPopupStack.Size, 2);
    frame(app); // it stays open
    EXPECT_EQ(ImGui::GetCurrentContext()->OpenPopupStack.Size, 2);
    ASSERT_EQ(app.scripted.menu_titles.size(), 5u);
    EXPECT_EQ(app.scripted.menu_titles[0].first, "File");
    EXPECT_EQ(app.scripted.menu_titles[4].first, "Help");
}

// The "Open map" choice closes the open arena: changes that the server doesn't hold (here an arena edited signed
// out) are not left behind without a question, and the question's answer switches the map.
TEST_F(Menus, AMapChoiceAsksBeforeLeavingChangesTheServerDoesntHold)
{
    auto app = framed_app();
    ASSERT_EQ(app.loaded_map.map_name, "de_mirage");
    // The starter arena as first shown, then edited.
    app.document.arena.get_if<base::json::Object>()->insert_or_assign("Name", base::json::Value("mine, edited"));
    editor::mark_changed(app.document);
    frame(app);
    // The map's entry of File → Open map, as the pointer finds it.
    app.scripted.script_menu = "File/Open map";
    frame(app);
    ASSERT_EQ(ImGui::GetCurrentContext()->OpenPopupStack.Size, 2);
    ImGuiWindow* maps = ImGui::GetCurrentContext()->OpenPopupStack.back().Window;
    const ImGuiID entry = ImHashStr("   Inferno", 0, ImHashStr("de_inferno", 0, maps->ID));
    std::optional<ImVec2> at;
    for (float y = maps->Pos.y + 3; !at && y < maps->Pos.y + maps->Size.y; y += 4) {
        ImGui::GetIO().MousePos = ImVec2(maps->Pos.x + 30, y);
        frame(app);
        if (ImGui::GetCurrentContext()->HoveredId == entry)
            at = ImGui::GetIO().MousePos;
    }
    ASSERT_TRUE(at);
    click(app, *at);
    EXPECT_EQ(app.loaded_map.map_name, "de_mirage");
    EXPECT_EQ(::arena::json::str_field(app.document.arena, "Name"), "mine, edited");
    ASSERT_TRUE(app.modal);
    const auto* question = std::get_if<editor::app::ConfirmModal>(&*app.modal);
    ASSERT_TRUE(question);
    EXPECT_EQ(question->title, "Switch to Inferno?");
    EXPECT_TRUE(has(question->text, "“mine, edited” has changes the server doesn't hold")) << question->text;
    EXPECT_EQ(question->button, "Switch to Inferno");

    // Confirmed, the map changes and its starter arena opens.
    std::optional<editor::app::Modal> put_back;
    app.dock_state.frame_keys = {{editor::keys::enter}};
    drawn_text([&] {
        bool keep_open = true;
        editor::app::show_modal(*app.modal, keep_open, app, put_back);
    });
    EXPECT_EQ(app.loaded_map.map_name, "de_inferno");
    EXPECT_NE(::arena::json::str_field(app.document.arena, "Name"), "mine, edited");
}

// An arena without changes, or with changes the server will take, gives way to the map at once.
TEST_F(Menus, AMapChoiceWithNothingToLoseSwitchesAtOnce)
{
    auto app = framed_app();
    frame(app);
    editor::app::choose_map(app, "de_nuke");
    EXPECT_FALSE(app.modal);
    EXPECT_EQ(app.loaded_map.map_name, "de_nuke");
}

TEST(MapNames, Titles)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"de_dust2", "Dust II"}, {"DE_DUST2", "DUST2"},     {"cs_office", "Office"}, {"de_cache", "Cache"},
        {"ar_baggage_2", "Baggage_2"}, {"mymap", "Mymap"}, {"", ""},               {"de_", "de_"},
        {"_x", "X"},             {"de_\u00dftadt", "SStadt"}, {"de_\u00e9t\u00e9", "\u00c9t\u00e9"},
        // Past Latin-1 too: Polish, Cyrillic, and a ligature whose capital is two letters.
        {"de_\u0107wiczenia", "\u0106wiczenia"},
        {"de_\u043c\u043e\u0441\u043a\u0432\u0430", "\u041c\u043e\u0441\u043a\u0432\u0430"},
        {"de_\ufb01nal", "FInal"},
        {"de_\xff" "map", "\xff" "map"}, // a byte that starts no character stays as it is
    };
    for (const auto& [name, title] : cases)
        EXPECT_EQ(editor::map_display_name(name), title) << name;
}

TEST(DialogRows, AutosaveChoicesAndTheShortcutList)
{
    using editor::settings_dialog::autosave_face;
    EXPECT_EQ(autosave_face(30), "30 s after the last change");
    EXPECT_EQ(autosave_face(45), "45 s after the last change");
    EXPECT_EQ(autosave_face(0), "Off: only when you save");
    EXPECT_EQ(autosave_face(-2), "Off: only when you save");
    const auto items = editor::settings_dialog::autosave_items();
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[4], (std::pair<float, std::string>{0, "Off: only when you save"}));

    const auto groups = editor::keys::shortcut_groups();
    ASSERT_EQ(groups.size(), 5u);
    EXPECT_EQ(groups[1].title, "Tools");
    ASSERT_EQ(groups[1].rows.size(), 16u);
    EXPECT_EQ(groups[1].rows[0], (editor::keys::ShortcutRow{"V", "Select"}));
    EXPECT_EQ(groups[1].rows[9], (editor::keys::ShortcutRow{"", "Smoke (World)"}));
    EXPECT_EQ(groups[1].rows[15], (editor::keys::ShortcutRow{"", "Bomb (Objects)"}));
    EXPECT_EQ(groups[2].rows.size(), 9u);
    EXPECT_EQ(groups[4].rows.back(), (editor::keys::ShortcutRow{"?", "This list"}));
}

TEST(DialogRows, StaffNoticeTexts)
{
    contract::OwnerNotice notice;
    notice.subject_name = "Mirage prefire";
    notice.created_at = base::Timestamp::from_sys_time(std::chrono::sys_days{std::chrono::year{2026} / 3 / 5} +
                                                       std::chrono::hours{23} + std::chrono::minutes{30});
    EXPECT_EQ(editor::home::notice_heading(notice), "Staff unpublished your arena \u201cMirage prefire\u201d");
    EXPECT_EQ(editor::home::notice_date(notice), "2026-03-05");
    notice.kind = contract::OwnerNoticeKind::set;
    notice.action = contract::OwnerNoticeAction::deleted;
    EXPECT_EQ(editor::home::notice_heading(notice), "Staff deleted your set \u201cMirage prefire\u201d");
}

class Dialogs : public editor::testing::HeadlessGui {
protected:
    // One frame of the dialog's content: gives whether it stays open.
    bool show(editor::app::App& app, editor::app::Modal modal, std::optional<editor::app::Modal>* kept = nullptr)
    {
        std::optional<editor::app::Modal> put_back;
        drawn_text([&] {
            bool keep_open = true;
            editor::app::show_modal(std::move(modal), keep_open, app, put_back);
        });
        if (kept)
            *kept = put_back;
        return put_back.has_value();
    }
};

TEST_F(Dialogs, SavingTheSettingsChecksTheFolder)
{
    platform::testing::TempFolder config;
    auto app = make_app({{"TOLVO_EDITOR_CONFIG", config.path().string()}});
    std::optional<editor::app::Modal> kept;
    editor::app::SettingsModal dialog{"  /nowhere/cs2  ", ""};
    EXPECT_TRUE(show(app, dialog, &kept));
    EXPECT_TRUE(std::get<editor::app::SettingsModal>(*kept).error.empty()); // nothing checked before Save

    bool keep_open = true;
    editor::app::save_settings_dialog(dialog, keep_open, app);
    EXPECT_TRUE(keep_open);
    EXPECT_EQ(dialog.error, "/nowhere/cs2 isn't a CS2 install.");
    EXPECT_FALSE(std::filesystem::exists(config.path() / "settings.json.tmp"));

    // Blanks only: closes, writes the settings, leaves the install alone.
    std::filesystem::remove(config.path() / "settings.json");
    dialog.path = "   ";
    editor::app::save_settings_dialog(dialog, keep_open, app);
    EXPECT_FALSE(keep_open);
    EXPECT_TRUE(std::filesystem::exists(config.path() / "settings.json"));
    EXPECT_FALSE(app.game_files.cs2_install);

    // A real install (its package and maps folder) becomes the editor's and the map is opened again.
    const std::filesystem::path game = config.path() / "Counter-Strike Global Offensive";
    std::filesystem::create_directories(game / "game" / "csgo" / "maps");
    std::ofstream(game / "game" / "csgo" / "pak01_dir.vpk") << "vpk";
    const auto generation = app.loaded_map.map_generation;
    dialog.path = game.string();
    keep_open = true;
    editor::app::save_settings_dialog(dialog, keep_open, app);
    EXPECT_FALSE(keep_open);
    ASSERT_TRUE(app.game_files.cs2_install);
    EXPECT_EQ(app.settings.cs2_root, app.game_files.cs2_install->root);
    EXPECT_EQ(app.loaded_map.map_generation, generation + 1);
    // The same install again: only the settings are written.
    keep_open = true;
    editor::app::save_settings_dialog(dialog, keep_open, app);
    EXPECT_EQ(app.loaded_map.map_generation, generation + 1);
    // So is the same folder written another way (a trailing separator, a "." part): no rebuild of the map.
    for (const std::string& spelling : {game.string() + "/", (game.parent_path() / "." / game.filename()).string()}) {
        SCOPED_TRACE(spelling);
        dialog.path = spelling;
        keep_open = true;
        editor::app::save_settings_dialog(dialog, keep_open, app);
        EXPECT_FALSE(keep_open);
        EXPECT_EQ(app.loaded_map.map_generation, generation + 1);
    }

    EXPECT_FALSE(editor::app::dismissable(editor::app::SettingsModal{}));
    EXPECT_TRUE(editor::app::dismissable(editor::app::AboutModal{}));
}

TEST_F(Dialogs, AnotherInstallSearchesItsWorkshopFolderAgain)
{
    namespace fs = std::filesystem;
    platform::testing::TempFolder config;
    auto app = make_app({{"TOLVO_EDITOR_CONFIG", config.path().string()}});
    const auto finish_search = [&app] {
        for (int round = 0; round < 6000 && !app.import_reads.training_scan->done; ++round) {
            editor::app::poll_training_scan(app);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(app.import_reads.training_scan->done);
    };
    // The first training-map import searched while the editor had no install.
    editor::app::start_training_scan(app);
    finish_search();
    const fs::path library = config.path() / "library";
    const fs::path package = library / "steamapps" / "workshop" / "content" / "730" / "45" / "45.vpk";
    ASSERT_TRUE(std::none_of(app.import_reads.training_scan->found.begin(), app.import_reads.training_scan->found.end(),
                             [&](const auto& f) { return f.map.path == package; }));

    // The install the user then names lives in a Steam library with a Workshop item.
    const fs::path game = library / "steamapps" / "common" / "Counter-Strike Global Offensive";
    fs::create_directories(game / "game" / "csgo" / "maps");
    std::ofstream(game / "game" / "csgo" / "pak01_dir.vpk") << "vpk";
    fs::create_directories(package.parent_path());
    std::ofstream(package) << "x";
    editor::app::SettingsModal dialog{game.string(), ""};
    bool keep_open = true;
    editor::app::save_settings_dialog(dialog, keep_open, app);
    ASSERT_TRUE(app.game_files.cs2_install);

    // The training-map import lists what the new install's library holds.
    finish_search();
    const auto& found = app.import_reads.training_scan->found;
    EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const auto& f) { return f.map.path == package; }));
}

TEST_F(Dialogs, EnterConfirmsOnce)
{
    auto app = make_app();
    auto arena = R"({"Bots": [{"Id": "b1"}, {"Id": "b2"}]})";
    auto raw = base::json::parse(arena).value();
    editor::app::replace_document(app, base::json::read_json_value(raw.root()).value());
    app.dock_state.frame_keys = {{editor::keys::enter}};
    EXPECT_FALSE(show(app, editor::app::ConfirmModal{"Delete this bot?", "", "Delete", editor::app::DeleteObject{"bot", 1}}));
    EXPECT_EQ(editor::objects_of_kind(app.document.arena, editor::ObjectKind::Bot).size(), 1u);
    app.dock_state.frame_keys.clear();
    EXPECT_TRUE(show(app, editor::app::ConfirmModal{"Delete this bot?", "", "Delete", editor::app::DeleteObject{"bot", 0}}));
    EXPECT_EQ(editor::objects_of_kind(app.document.arena, editor::ObjectKind::Bot).size(), 1u);
    app.dock_state.frame_keys = {{editor::keys::enter}};
    EXPECT_FALSE(show(app, editor::app::ConfirmModal{"?", "", "Delete", editor::app::DeleteObject{"nonsense", 0}}));
    EXPECT_EQ(editor::objects_of_kind(app.document.arena, editor::ObjectKind::Bot).size(), 1u);
}

// Deleting an object other than the selection (an Outline row, a Record tab row) keeps the selection: the bot stays
// selected through a zone's delete and through a route's, asked about first and confirmed later.
TEST_F(Dialogs, DeletingAnotherObjectKeepsTheSelection)
{
    using editor::ObjectKind;
    auto app = make_app();
    auto raw = base::json::parse(R"({"Bots":[{"Id":"b1"},{"Id":"b2"}],"Zones":[{"Id":"z1"}],"Routes":[{"Id":"r1"}]})");
    editor::app::replace_document(app, base::json::read_json_value(raw.value().root()).value());
    editor::select(app.document, 0, ObjectKind::Bot);
    editor::selection::delete_object(app, ObjectKind::Zone, 0);
    EXPECT_TRUE(editor::objects_of_kind(app.document.arena, ObjectKind::Zone).empty());
    EXPECT_EQ(editor::objects_of_kind(app.document.arena, ObjectKind::Bot).size(), 2u);
    EXPECT_EQ(app.document.selection.kind, ObjectKind::Bot);
    EXPECT_EQ(app.document.selection.index, 0u);

    editor::selection::delete_object(app, ObjectKind::Route, 0);
    ASSERT_TRUE(app.modal);
    // Asked, not done: a Cancel now leaves the route and the selection as they are.
    EXPECT_EQ(editor::objects_of_kind(app.document.arena, ObjectKind::Route).size(), 1u);
    EXPECT_EQ(app.document.selection.kind, ObjectKind::Bot);
    editor::app::Modal asked = std::move(*app.modal);
    app.modal.reset();
    app.dock_state.frame_keys = {{editor::keys::enter}};
    EXPECT_FALSE(show(app, std::move(asked)));
    EXPECT_TRUE(editor::objects_of_kind(app.document.arena, ObjectKind::Route).empty());
    EXPECT_EQ(app.document.selection.kind, ObjectKind::Bot);
    EXPECT_EQ(app.document.selection.index, 0u);

    // Deleting the selected kind lets the selection go, whichever bot it was.
    editor::selection::delete_object(app, ObjectKind::Bot, 1);
    EXPECT_EQ(app.document.selection.kind, ObjectKind::None);
}

TEST_F(Dialogs, StaffNoticesCloseByThemselvesWhenAllAreRead)
{
    auto app = make_app();
    EXPECT_FALSE(show(app, editor::app::StaffNoticesModal{}));
    contract::OwnerNotice notice;
    notice.subject_name = "Nuke smokes";
    editor::backend::set_notices(app.backend, {notice});
    EXPECT_TRUE(show(app, editor::app::StaffNoticesModal{}));
    notice.read = true;
    editor::backend::set_notices(app.backend, {notice});
    EXPECT_FALSE(show(app, editor::app::StaffNoticesModal{}));
}

} // namespace

namespace {

TEST_F(Menus, ResetPanelsWritesTheDefaultsEvenWhenTheyAreThere)
{
    platform::testing::TempFolder config;
    auto app = make_app({{"TOLVO_EDITOR_CONFIG", config.path().string()}});
    std::filesystem::remove(config.path() / "settings.json");
    menus::reset_panels(app);
    EXPECT_TRUE(std::filesystem::exists(config.path() / "settings.json"));
    editor::dock::drag_tab(app.settings.dock, editor::DockTab::Check, 4, std::nullopt);
    app.settings.right_width = 500;
    menus::reset_panels(app);
    EXPECT_EQ(app.settings.dock, editor::Layout{});
    EXPECT_EQ(app.settings.right_width, 340);
}

TEST_F(Menus, TheViewShowsItsBoxesWhileTheyHaveSomethingToSay)
{
    auto app = framed_app();
    EXPECT_TRUE(shown("chip##map"));
    EXPECT_TRUE(shown("chip##nav"));
    EXPECT_FALSE(shown("capture"));
    EXPECT_FALSE(shown("wake_pick"));
    app.settings.nav_hint = false;
    auto raw = base::json::parse(R"({"status": "waiting_for_player", "kind": "route", "label": "Ramp"})").value();
    app.game_link.capture = base::json::read_json_value(raw.root()).value();
    // The pick of a zone of the arena: its banner stands while the zone does.
    auto zone = base::json::parse(R"({"Id": "z1", "Role": "Wake"})").value();
    editor::arena::add_object(app.document.arena, "Zones").push_back(base::json::read_json_value(zone.root()).value());
    app.pointer.picking_wake_bots = "z1";
    app.loaded_map.map_status = editor::app::MapLoading{"Reading", 0.3f};
    frame(app);
    EXPECT_FALSE(shown("chip##nav"));
    EXPECT_TRUE(shown("capture"));
    EXPECT_TRUE(shown("wake_pick"));
    EXPECT_TRUE(shown("loading"));
    // The capture box is as wide as the view less 28, at most 520, centred over it.
    frame(app); // a box that sizes itself has its size from its second frame on
    ImGuiWindow* view = ImGui::FindWindowByName("central_view");
    ImGuiWindow* capture = ImGui::FindWindowByName("capture");
    ASSERT_TRUE(view && capture);
    const float width = std::min(view->Size.x - 28, 520.0f);
    EXPECT_NEAR(capture->Pos.x, view->Pos.x + view->Size.x / 2 - width / 2, 0.5f);
    EXPECT_NEAR(capture->Pos.y, view->Pos.y + view->Size.y - 164, 0.5f);
}

} // namespace

namespace {

TEST_F(Menus, HidingTheNavigationHintLastsOverARestart)
{
    platform::testing::TempFolder config;
    const std::map<std::string, std::string> env = {{"TOLVO_EDITOR_CONFIG", config.path().string()}};
    {
        auto app = make_app(env);
        app.game_files.cs2_notice.reset();
        frame(app);
        frame(app); // a box that sizes itself has its size from its second frame on
        ImGuiWindow* chip = ImGui::FindWindowByName("chip##nav");
        ASSERT_TRUE(chip);
        // The "Hide" button is the chip's last item, 16 points square inside the 8-point margin.
        click(app, ImVec2(chip->Pos.x + chip->Size.x - 8 - 8, chip->Pos.y + chip->Size.y / 2));
        EXPECT_FALSE(app.settings.nav_hint);
        frame(app);
        EXPECT_FALSE(shown("chip##nav"));
    }
    auto again = make_app(env);
    EXPECT_FALSE(again.settings.nav_hint);
}

TEST_F(Menus, TheGuideStepsChipLeadsToTheChecklist)
{
    auto app = framed_app();
    EXPECT_TRUE(shown("steps_chip")); // the first arena's template has steps to do
    editor::select(app.document, 0, editor::ObjectKind::Bot);
    editor::dock::close_tab(app.settings.dock, editor::DockTab::Properties);
    app.windows.checklist_fold = 0; // the author folded the checklist away
    frame(app);
    ImGuiWindow* chip = ImGui::FindWindowByName("steps_chip");
    ASSERT_TRUE(chip);
    click(app, ImVec2(chip->Pos.x + chip->Size.x / 2, chip->Pos.y + chip->Size.y / 2));
    EXPECT_EQ(editor::dock::area_of(app.settings.dock, editor::DockTab::Properties), 2u);
    EXPECT_EQ(app.document.selection.kind, editor::ObjectKind::None);
    EXPECT_EQ(app.windows.checklist_fold, 1) << "the checklist is unfolded to be seen";
}

// An arena without a "Template" has the guide of the template its tags name, in the view as in its checklist: the
// chip shows that template's steps, and the script's step: runs one of them.
TEST_F(Menus, TheGuideStepsChipFollowsATemplateKnownByItsTags)
{
    auto app = framed_app();
    editor::app::replace_document(app, editor::testing::arena_value(R"({"Id":"a1","Tags":["aim","peek"],
        "Player":{"Spawns":[]}})"));
    frame(app);
    frame(app);
    ASSERT_TRUE(shown("steps_chip"));
    // "Next steps {done} / 5" (bold): the peek template's five steps, not the two of the blank one.
    const ImGuiWindow* chip = ImGui::FindWindowByName("steps_chip");
    const ImDrawList& list = *chip->DrawList;
    const std::u32string letters = editor::testing::drawn_letters(
        std::vector<ImDrawVert>(list.VtxBuffer.begin(), list.VtxBuffer.end()), *editor::gui::fonts().heading);
    EXPECT_NE(letters.find(U"Nextsteps"), std::u32string::npos);
    EXPECT_NE(letters.find(U"/5"), std::u32string::npos);
}

} // namespace

namespace {

// The File menu's arena items follow whose arena is open: the player's own (publish or unpublish, copy into a team)
// or one the player made in a team's library (copy into the player's own), and nothing for an arena not yet created.
TEST_F(Menus, TheFileMenusArenaItemsFollowWhoseArenaItIs)
{
    const base::Uuid me = base::Uuid::parse("7d0d8c4e-1b2a-4c3d-9e8f-0a1b2c3d4e5f").value();
    const base::Uuid team = base::Uuid::parse("11111111-2222-4333-8444-555555555555").value();
    const base::Uuid other_team = base::Uuid::parse("66666666-7777-4888-9999-aaaaaaaaaaaa").value();
    struct Case {
        const char* name;
        bool is_new;
        bool in_team;
        bool published;
        std::size_t teams;
        std::vector<std::string_view> shown;
        std::vector<std::string_view> hidden;
    };
    const std::vector<Case> cases = {
        {"OwnPublished", false, false, true, 1, {"Unpublish arena", "Copy to a team's library"},
         {"Copy to my library", "Copy to a team's library…"}},
        {"OwnWithTwoTeams", false, false, false, 2, {"Publish arena", "Copy to a team's library…"},
         {"Unpublish arena", "Copy to my library"}},
        {"MadeInATeam", false, true, false, 1, {"Publish arena", "Copy to my library"}, {"Copy to a team's library"}},
        {"NotCreatedYet", true, false, false, 1, {"Publish arena"}, {"Copy to"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = framed_app();
        editor::backend::set_token(app.backend, "session");
        contract::Me account;
        account.id = me;
        editor::backend::set_account_state(app.backend, account, app.backend.state().account_pending);
        editor::backend::set_origin(app.backend, editor::backend::ArenaOrigin{"a1", std::nullopt, std::nullopt, 1,
                                                                              c.is_new,
                                                                              c.in_team ? std::optional(team)
                                                                                        : std::nullopt,
                                                                              true});
        editor::backend::ArenaRow row;
        row.id = "a1";
        row.owner = me.to_string();
        row.author = me.to_string();
        if (c.in_team)
            row.team = team;
        row.published = c.published;
        editor::backend::set_rows(app.backend, {row});
        std::vector<editor::api::TeamChoice> teams;
        for (std::size_t i = 0; i < c.teams; ++i)
            teams.push_back({i == 0 ? "First team" : "Second team", std::nullopt, i == 0 ? team : other_team});
        editor::backend::set_teams(app.backend, std::move(teams));
        const std::string file = drawn_text([&] { menus::file_menu(app); });
        for (std::string_view item : c.shown)
            EXPECT_TRUE(has(file, item)) << item << "\n" << file;
        for (std::string_view item : c.hidden)
            EXPECT_FALSE(has(file, item)) << item << "\n" << file;
    }
}

TEST_F(Menus, TheSignInButtonNamesTheAccountOnceSignedIn)
{
    auto app = framed_app();
    EXPECT_EQ(editor::bars::sign_in_label(app.backend.state()), "Sign in");
    editor::backend::set_token(app.backend, "session");
    contract::Me account;
    account.steam.steam_id64 = "76561198000000001";
    editor::backend::set_account_state(app.backend, account, false);
    EXPECT_EQ(editor::bars::sign_in_label(app.backend.state()), "76561198000000001"); // no name: the SteamID64
    account.display_name = "Alice";
    editor::backend::set_account_state(app.backend, account, false);
    EXPECT_EQ(editor::bars::sign_in_label(app.backend.state()), "Alice");
    const std::string bar = drawn_text([&] { editor::bars::menu_bar_row(app); });
    EXPECT_NE(bar.find("Alice"), std::string::npos) << bar;
    EXPECT_EQ(bar.find("Sign in"), std::string::npos) << bar;
}

// Signed in with no settings kept, a click on the account's name in the top bar opens its menu, drawn with the
// fonts' atlas as every other window: the account's name, its Steam ID and "Sign out" in the popup's own list.
TEST_F(Menus, AClickOnTheAccountsNameOpensItsMenu)
{
    // The window's renderer names the atlas; a draw list that lost it cannot take text.
    ImGui::GetIO().Fonts->SetTexID(reinterpret_cast<ImTextureID>(std::intptr_t{1}));
    auto app = framed_app();
    editor::backend::set_token(app.backend, "session");
    contract::Me account;
    account.steam.steam_id64 = "76561198000000001";
    account.display_name = "Alice";
    editor::backend::set_account_state(app.backend, account, false);
    frame(app);

    // The rightmost item of the top bar is the account's button.
    ImGuiWindow* bar = ImGui::FindWindowByName("menubar");
    ASSERT_NE(bar, nullptr);
    std::optional<ImVec2> button;
    for (float x = bar->Pos.x + bar->Size.x - 2; x > bar->Pos.x + bar->Size.x / 2 && !button; x -= 4) {
        ImGui::GetIO().MousePos = ImVec2(x, bar->Pos.y + 17);
        frame(app);
        if (ImGui::GetCurrentContext()->HoveredId != 0)
            button = ImGui::GetIO().MousePos;
    }
    ASSERT_TRUE(button);
    click(app, *button);
    frame(app);
    ASSERT_TRUE(popup_open());
    const ImGuiWindow* menu = ImGui::GetCurrentContext()->OpenPopupStack.back().Window;
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->Active);
    EXPECT_GT(menu->Pos.y, bar->Pos.y);
    const std::vector<ImDrawVert> drawn(menu->DrawList->VtxBuffer.begin(), menu->DrawList->VtxBuffer.end());
    for (const char* text : {"Alice", "Sign out"}) {
        ImGui::NewFrame();
        ImGui::Begin("alone");
        const ImU32 colour = ImGui::GetColorU32(ImGuiCol_Text);
        const auto glyphs = editor::testing::drawn_vertices([&] {
            ImGui::GetWindowDrawList()->AddText(ImGui::GetCursorScreenPos(), colour, text);
        });
        ImGui::End();
        ImGui::Render();
        EXPECT_TRUE(editor::testing::drawn_among(drawn, glyphs, colour)) << text;
    }
    for (const ImDrawCmd& command : menu->DrawList->CmdBuffer) {
        if (command.ElemCount > 0) {
            EXPECT_EQ(command.TextureId, ImGui::GetIO().Fonts->TexID);
        }
    }
}

TEST_F(Menus, TheStatusBarShowsTheWorldPointUnderThePointer)
{
    auto app = framed_app();
    EXPECT_NE(drawn_text([&] { editor::bars::status_bar(app); }).find("Cursor  -"), std::string::npos);
    editor::view::state(app.view_state).pointer_floor = editor::Double3{-300.34, 1600, 96.5};
    const std::string bar = drawn_text([&] { editor::bars::status_bar(app); });
    EXPECT_NE(bar.find("Cursor  -300.3  1600.0  96.5"), std::string::npos) << bar;
    // A floor a hair below zero, as a ray meets it, and a camera a hair west of zero looking a hair below east: the
    // numbers read as the zeros they round to, never with a minus sign.
    editor::view::state(app.view_state).pointer_floor = editor::Double3{-0.04, 12.5, -1e-9};
    app.camera.eye.x = -0.3f;
    app.camera.yaw = -0.01f;
    const std::string near_zero = drawn_text([&] { editor::bars::status_bar(app); });
    EXPECT_NE(near_zero.find("Cursor  0.0  12.5  0.0"), std::string::npos) << near_zero;
    EXPECT_NE(near_zero.find("Camera  0  "), std::string::npos) << near_zero;
    EXPECT_NE(near_zero.find("·  0.0°"), std::string::npos) << near_zero;
    EXPECT_EQ(near_zero.find("-0"), std::string::npos) << near_zero;
}

// The open arena's save state sits in the menu bar, with a Save button while the service lacks the changes; the
// status bar ends with the problems chip at its right edge and says nothing of saving.
TEST_F(Menus, TheMenuBarCarriesTheSaveStateAndTheStatusBarEndsWithTheProblemsChip)
{
    const base::Uuid me = base::Uuid::parse("7d0d8c4e-1b2a-4c3d-9e8f-0a1b2c3d4e5f").value();
    auto app = framed_app();
    sign_in_with_own_arena(app, me, false);
    const std::string label = editor::app::save_status(app).label;
    ASSERT_FALSE(label.empty());
    EXPECT_TRUE(has(drawn_text([&] { editor::bars::menu_bar_row(app); }), label));
    EXPECT_TRUE(editor::bars::save_button_shown(app));

    EXPECT_FALSE(has(drawn_text([&] { editor::bars::status_bar(app); }), label));
    ImGui::NewFrame();
    ImGui::SetNextWindowSize(ImVec2(1200, 24));
    ImGui::Begin("status", nullptr, ImGuiWindowFlags_NoDecoration);
    editor::bars::status_bar(app);
    EXPECT_NEAR(ImGui::GetItemRectMax().x - ImGui::GetWindowPos().x, ImGui::GetWindowContentRegionMax().x, 1);
    ImGui::End();
    ImGui::Render();

    // Saved as it is: the indicator says so and the button goes.
    auto origin = *app.backend.state().origin;
    origin.saved_text = editor::backend::saved_text(app.document.arena);
    editor::backend::set_origin(app.backend, origin);
    EXPECT_FALSE(editor::bars::save_button_shown(app));
    EXPECT_TRUE(has(drawn_text([&] { editor::bars::menu_bar_row(app); }), "Saved"));
    editor::backend::set_origin(app.backend, std::nullopt);
    EXPECT_FALSE(editor::bars::save_button_shown(app));
}

// A selected object's long name is cut short in the status bar: the map status, the camera and the problems chip
// at the right edge all stay in view.
TEST_F(Menus, ALongNameInTheStatusBarLeavesTheRestInView)
{
    auto app = framed_app();
    const std::string name(300, 'N');
    editor::app::replace_document(app,
        editor::testing::arena_value(
            R"({"Id":"a1","Bots":[{"Id":"b1","Name":")" + name + R"(","Pos":{"X":0,"Y":0,"Z":0}}]})"));
    editor::select(app.document, 0, editor::ObjectKind::Bot);
    ImGui::NewFrame();
    ImGui::SetNextWindowSize(ImVec2(1200, 24));
    ImGui::Begin("status", nullptr, ImGuiWindowFlags_NoDecoration);
    ImGui::LogToBuffer();
    editor::bars::status_bar(app);
    const std::string text = ImGui::GetCurrentContext()->LogBuffer.c_str();
    ImGui::LogFinish();
    EXPECT_NEAR(ImGui::GetItemRectMax().x - ImGui::GetWindowPos().x, ImGui::GetWindowContentRegionMax().x, 1);
    ImGui::End();
    ImGui::Render();
    EXPECT_TRUE(has(text, "Camera")) << text;
    EXPECT_TRUE(has(text, "NNN")) << text;
}

TEST(SaveIndicator, ColoursByStateWord)
{
    using editor::backend::SaveIndicatorColours;
    const std::uint32_t grey = IM_COL32(0xb4, 0xb4, 0xb4, 255), red = IM_COL32(0xec, 0x5b, 0x62, 255),
                        amber = IM_COL32(0xe8, 0xa3, 0x3d, 255);
    const std::pair<const char*, SaveIndicatorColours> cases[] = {
        {"saved", {IM_COL32(0x2f, 0xb3, 0x6b, 255), grey}},
        {"saving", {IM_COL32(0x37, 0x8e, 0xf0, 255), grey}},
        {"dirty", {amber, grey}},
        {"error", {red, red}},
        {"blocked", {amber, amber}},
        {"", {IM_COL32(0x5e, 0x5e, 0x5e, 255), grey}},
    };
    for (const auto& [state, colours] : cases) {
        SCOPED_TRACE(state);
        EXPECT_EQ(editor::backend::save_indicator_colours(state), colours);
    }
    // The saving dot swings between 0.4 and 1 of its colour.
    EXPECT_NEAR(editor::backend::save_pulse(std::acos(-1.0) / 12), 1.0f, 1e-5);
    EXPECT_NEAR(editor::backend::save_pulse(std::acos(-1.0) / 4), 0.4f, 1e-5);
}

// The Save button sends at a click unless a save is under way; its tooltip names the shortcut. The indicator
// shows the hand over an error and a click on it is reported.
class SaveWidgets : public editor::testing::HeadlessGui {};

TEST_F(SaveWidgets, TheButtonWaitsForTheSaveInFlightAndTheIndicatorTakesClicks)
{
    const std::pair<const char*, bool> button_cases[] = {{"dirty", true}, {"error", true}, {"blocked", true},
                                                          {"saving", false}};
    for (const auto& [state, clickable] : button_cases) {
        SCOPED_TRACE(state);
        bool clicked = false;
        editor::testing::click_last_widget(
            [&, state = state] { clicked |= editor::backend::draw_save_button({"x", state, ""}, "Ctrl+S"); });
        EXPECT_EQ(clicked, clickable);
    }
    const std::pair<const char*, ImGuiMouseCursor> indicator_cases[] = {{"error", ImGuiMouseCursor_Hand},
                                                                         {"dirty", ImGuiMouseCursor_Arrow}};
    for (const auto& [state, cursor] : indicator_cases) {
        SCOPED_TRACE(state);
        bool clicked = false;
        editor::testing::click_last_widget([&, state = state] {
            clicked |= editor::backend::draw_save_indicator({"Save failed · Retry", state, "why"});
        });
        EXPECT_TRUE(clicked);
        EXPECT_EQ(ImGui::GetMouseCursor(), cursor);
    }
}

} // namespace

namespace {

// The Layers submenu ticks what the view shows: the kinds that the settings don't hide, and in the player's view of a
// run preview only the bots. A click there still turns the kind's layer over in the settings, and saves them.
TEST_F(Menus, TheLayersBoxesTickWhatTheViewShows)
{
    auto app = framed_app();
    editor::app::replace_document(app,
        editor::testing::arena_value(R"({"Id":"a","Map":"de_test","Name":"n","Format":2,)"
                                     R"("Player":{"Spawns":[{"Id":"s","Pos":{"X":0,"Y":-500,"Z":0},"Yaw":90}]},)"
                                     R"("Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v"}]}]})"));
    app.settings.hidden_layers = {"zone", "no-such-layer"};
    std::string text = drawn_text([&] { menus::layers_menu(app); });
    EXPECT_TRUE(has(text, "[x] Player spawn")) << text;
    EXPECT_TRUE(has(text, "[x] Bots")) << text;
    EXPECT_TRUE(has(text, "[ ] Zones")) << text;

    editor::app::start_preview(app, true, 3);
    ASSERT_TRUE(app.run_preview.preview);
    app.run_preview.preview_open = true;
    editor::app::toggle_player_view(app);
    ASSERT_TRUE(editor::app::in_player_view(app));
    text = drawn_text([&] { menus::layers_menu(app); });
    EXPECT_TRUE(has(text, "[x] Bots")) << text;
    for (const char* kind : {"Player spawn", "Zeduvas", "Routes", "Zones", "Walls", "Points", "Paths", "World", "Props",
                             "Targets", "Bomb"})
        EXPECT_TRUE(has(text, std::string("[ ] ") + kind)) << kind << "\n" << text;
    app.settings.hidden_layers.push_back("bot");
    text = drawn_text([&] { menus::layers_menu(app); });
    EXPECT_TRUE(has(text, "[ ] Bots")) << text;

    // A click on the unticked "Walls" of the player's view hides the walls all the same.
    ImGuiID id = 0;
    for (int frame = 0; frame < 3; ++frame) {
        drawn_text([&] {
            if (frame == 0)
                id = ImGui::GetID("Walls");
            if (frame == 1)
                ImGui::ActivateItem(id);
            menus::layers_menu(app);
        });
    }
    const auto& hidden = app.settings.hidden_layers;
    EXPECT_NE(std::find(hidden.begin(), hidden.end(), "wall"), hidden.end());
    EXPECT_NE(std::find(hidden.begin(), hidden.end(), "no-such-layer"), hidden.end());
}

const base::Uuid me = base::Uuid::parse("7d0d8c4e-1b2a-4c3d-9e8f-0a1b2c3d4e5f").value();
const base::Uuid first_team = base::Uuid::parse("11111111-2222-4333-8444-555555555555").value();
const base::Uuid second_team = base::Uuid::parse("66666666-7777-4888-9999-aaaaaaaaaaaa").value();

// With one team there is nothing to choose: the copy is asked for at once; with two the choice dialog opens on the
// first team.
TEST_F(Menus, ACopyIntoTheOnlyTeamGoesAtOnceAndSeveralTeamsAreChosenFrom)
{
    for (std::size_t teams : {1u, 2u}) {
        SCOPED_TRACE(teams);
        auto app = framed_app();
        sign_in_with_own_arena(app, me, false);
        std::vector<editor::api::TeamChoice> choices = {{"First team", std::nullopt, first_team}};
        if (teams == 2)
            choices.push_back({"Second team", std::nullopt, second_team});
        editor::backend::set_teams(app.backend, std::move(choices));
        // A save under way: the copy waits behind it, in the queue.
        editor::backend::set_saving(app.backend, true);
        const std::string label = teams == 1 ? "Copy to a team's library" : "Copy to a team's library\u2026";
        const auto at = menu_item_at(app, "File", label);
        ASSERT_TRUE(at);
        click(app, *at);
        const auto& pending = app.backend.state().pending;
        if (teams == 1) {
            EXPECT_FALSE(popup_open()) << "the menu closed";
            EXPECT_FALSE(app.modal);
            ASSERT_EQ(pending.size(), 1u);
            const auto* copy = std::get_if<editor::backend::action::Copy>(&pending.front());
            ASSERT_TRUE(copy);
            EXPECT_EQ(copy->id, "a1");
            EXPECT_EQ(copy->team, first_team);
        } else {
            EXPECT_TRUE(pending.empty());
            ASSERT_TRUE(app.modal);
            const auto* dialog = std::get_if<editor::app::CopyToTeamModal>(&*app.modal);
            ASSERT_TRUE(dialog);
            EXPECT_EQ(dialog->team, first_team);
        }
    }
}

// An arena the service never held is asked about too: its document is what the deletion throws away.
TEST_F(Menus, DeletingAnArenaNotYetOnTheServiceAsksFirst)
{
    auto app = framed_app();
    sign_in_with_own_arena(app, me, true);
    app.document.arena.get_if<base::json::Object>()->insert_or_assign("Name", base::json::Value("Mine"));
    editor::mark_changed(app.document);
    frame(app);
    const auto at = menu_item_at(app, "File", "Delete arena\u2026");
    ASSERT_TRUE(at);
    click(app, *at);
    EXPECT_EQ(::arena::json::str_field(app.document.arena, "Name"), "Mine");
    ASSERT_TRUE(app.modal);
    const auto* question = std::get_if<editor::app::ConfirmModal>(&*app.modal);
    ASSERT_TRUE(question);
    EXPECT_EQ(question->text, "Delete \u201cMine\u201d? Sets that use it stop playing it.");
}

// The collision overlay is offered greyed until a map with collision data is there.
TEST_F(Menus, TheCollisionOverlayIsGreyedUntilAMapWithCollisionHasLoaded)
{
    auto app = framed_app();
    EXPECT_FALSE(menu_item_at(app, "View", "Collision overlay"));
    std::vector<sim::bvh::Triangle> triangles;
    editor::testing::add_box(triangles, {-100, -100, -20}, {100, 100, 0});
    editor::view::state(app.view_state).map.movement =
        std::make_shared<sim::bvh::Bvh>(sim::bvh::Bvh::build(triangles));
    const auto at = menu_item_at(app, "View", "Collision overlay");
    ASSERT_TRUE(at);
    click(app, *at);
    EXPECT_TRUE(app.windows.collision_overlay);
}

// Hiding the timeline through the View menu stops its playback: nothing plays unseen, and the window goes back
// to waiting for input instead of drawing every frame.
TEST_F(Menus, HidingTheTimelineStopsItsPlaybackAndItsRepaints)
{
    auto app = framed_app();
    editor::app::replace_document(
        app, editor::testing::arena_value(
                 R"({"Id":"a1","Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Timeline":{)"
                 R"("Walk":[{"T":1,"V":true},{"T":30,"V":false}]}}]}]})"));
    app.settings.timeline_open = true;
    app.timeline.playing = true;
    frame(app);
    EXPECT_EQ(frame(app).repaint, std::chrono::milliseconds(0)) << "a playing timeline draws every frame";
    const auto at = menu_item_at(app, "View", "Timeline");
    ASSERT_TRUE(at);
    click(app, *at);
    EXPECT_FALSE(app.settings.timeline_open);
    EXPECT_FALSE(app.timeline.playing);
    ImGui::GetIO().MousePos = ImVec2(-100, -100);
    frame(app);
    const auto repaint = frame(app).repaint;
    ASSERT_TRUE(repaint);
    EXPECT_GT(*repaint, std::chrono::milliseconds(0));
}

} // namespace

namespace {

base::json::Value arena_value(std::string_view text)
{
    auto raw = base::json::parse(text).value();
    return base::json::read_json_value(raw.root()).value();
}

// "Delete selection" acts at once, except on what was recorded in game (a zeduva, a route), which is asked about
// by its name first; the last target set takes its member along and a deleted path ends its drawing.
TEST_F(Menus, DeleteSelectionAsksOnlyForWhatWasRecordedInGame)
{
    using editor::ObjectKind;
    auto app = framed_app();
    editor::app::replace_document(app, arena_value(R"({"Bots":[{"Id":"b1"},{"Id":"b2"}],
        "Zeduvas":[{"Id":"g1","Name":"Window smoke"}],"Paths":[{"Id":"p1","Points":[]}],"Targets":[{"Id":"t1"}]})"));
    frame(app);
    editor::select(app.document, 1, ObjectKind::Bot);
    const auto at = menu_item_at(app, "Edit", "Delete selection");
    ASSERT_TRUE(at);
    click(app, *at);
    EXPECT_FALSE(app.modal);
    EXPECT_EQ(editor::objects_of_kind(app.document.arena, ObjectKind::Bot).size(), 1u);
    EXPECT_EQ(app.document.selection.kind, ObjectKind::None);

    editor::select(app.document, 0, ObjectKind::Zeduva);
    editor::selection::delete_selection(app);
    ASSERT_TRUE(app.modal);
    const auto* question = std::get_if<editor::app::ConfirmModal>(&*app.modal);
    ASSERT_TRUE(question);
    EXPECT_EQ(question->title, "Delete Window smoke");
    EXPECT_EQ(question->text,
              "Delete \u201cWindow smoke\u201d? It was recorded in game: getting it back means recording it again.");
    EXPECT_EQ(editor::objects_of_kind(app.document.arena, ObjectKind::Zeduva).size(), 1u);
    app.modal.reset();

    editor::select(app.document, 0, ObjectKind::Target);
    editor::selection::delete_selection(app);
    EXPECT_FALSE(::arena::json::field(app.document.arena, "Targets"));

    app.pointer.path_in_progress = 1;
    editor::select(app.document, 0, ObjectKind::Path);
    editor::selection::delete_selection(app);
    EXPECT_EQ(app.pointer.path_in_progress, 0u);
    EXPECT_TRUE(editor::objects_of_kind(app.document.arena, ObjectKind::Path).empty());
}

} // namespace

namespace {

// "Save now" is offered for an arena of the service that the account may change, and greyed once the service said
// the account may not.
TEST_F(Menus, SaveNowIsGreyedForAnArenaTheAccountMayNotChange)
{
    auto app = framed_app();
    sign_in_with_own_arena(app, me, false);
    EXPECT_TRUE(menu_item_at(app, "File", "Save now"));
    editor::backend::set_not_owner(app.backend, true);
    EXPECT_FALSE(menu_item_at(app, "File", "Save now"));
}

// Until the service has said who the user is, a held session does not make the File menu's account items usable:
// "New arena…", "Publish arena" and "Delete arena…" are greyed, and offered once the account is known.
TEST_F(Menus, TheFileMenusAccountItemsWaitForTheAccount)
{
    auto app = framed_app();
    sign_in_with_own_arena(app, me, false);
    editor::backend::set_account_state(app.backend, std::nullopt, true);
    for (std::string_view label : {"New arena…", "Publish arena", "Delete arena…"})
        EXPECT_FALSE(menu_item_at(app, "File", std::string(label))) << label;
    EXPECT_TRUE(menu_item_at(app, "File", "Sign out"));
    contract::Me account;
    account.id = me;
    editor::backend::set_account_state(app.backend, account, false);
    for (std::string_view label : {"New arena…", "Publish arena", "Delete arena…"})
        EXPECT_TRUE(menu_item_at(app, "File", std::string(label))) << label;
}

// The copy from the File menu reaches the service and says which library it went to once the answer is in.
TEST_F(Menus, ACopyToTheTeamGoesToTheServiceAndNamesItsLibrary)
{
    test_support::LoopbackServer service([](const test_support::RecordedRequest& request) {
        if (request.target.ends_with("/copy"))
            return test_support::http_answer(200, {"Content-Type: application/json"},
                                             R"({"id":"c1","revision":1,"rules_revision":"r","warnings":[]})");
        return test_support::http_answer(503);
    });
    auto app = framed_app();
    sign_in_with_own_arena(app, me, false);
    editor::backend::set_teams(app.backend, {{"First team", std::nullopt, first_team}});
    editor::backend::set_handle(app.backend, editor::api::new_handle(service.base_url(), "session", std::nullopt));
    editor::backend::set_origin(app.backend,
                                editor::backend::ArenaOrigin{"a1", std::nullopt,
                                                             editor::backend::saved_text(app.document.arena), 1, false,
                                                             std::nullopt, true});
    const auto at = menu_item_at(app, "File", "Copy to a team's library");
    ASSERT_TRUE(at);
    click(app, *at);
    bool told = false;
    for (int i = 0; i < 3000 && !told; ++i) {
        frame(app);
        told = app.toast && app.toast->text == "Copied to First team.";
        if (!told)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(told) << (app.toast ? app.toast->text : "no toast");
    const auto requests = service.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/v1/arenas/a1/copy");
    EXPECT_EQ(requests[0].body, R"({"team_id":"11111111-2222-4333-8444-555555555555"})");
    EXPECT_EQ(requests[0].header("Authorization"), "Bearer session");
}

} // namespace

namespace {

namespace launch = server_link::launch;
using editor::play::HostPlatform;

// The Game menu's start of CS2 on each system, through a launcher that records the command instead of starting it.
class Cs2FromTheGameMenu : public Menus {
protected:
    editor::app::App starting_app(HostPlatform platform, const std::string& host)
    {
        auto app = framed_app();
        app.cs2_start.platform = platform;
        app.cs2_start.home = home.path();
        app.cs2_start.launcher = [this](const launch::LaunchCommand& command) -> base::Result<void, std::string> {
            started.push_back(command);
            if (refusal)
                return base::unexpected(*refusal);
            return {};
        };
        app.settings.local_host = host;
        app.settings.local_port = 27015;
        app.settings.local_password = "join-secret";
        editor::play::game(app).server_status = editor::local_server::status::NotRunning{"not running"};
        return app;
    }
    std::filesystem::path cs2_in_bottle(const std::string& bottle)
    {
        const auto cs2 = home.path() / "Library/Application Support/CrossOver/Bottles" / bottle /
                         "drive_c/Program Files (x86)/Steam/steamapps/common/Counter-Strike Global Offensive";
        std::filesystem::create_directories(cs2);
        const auto wine = launch::wine_path(home.path() / "Applications/CrossOver.app");
        std::filesystem::create_directories(wine.parent_path());
        std::ofstream(wine) << "#!/bin/sh\n";
        return cs2;
    }
    void choose(editor::app::App& app, std::string_view label)
    {
        const auto at = menu_item_at(app, "Game", label);
        ASSERT_TRUE(at) << label;
        click(app, *at);
    }
    std::string toast_text(const editor::app::App& app) const { return app.toast ? app.toast->text : std::string(); }

    platform::testing::TempFolder home;
    std::vector<launch::LaunchCommand> started;
    std::optional<std::string> refusal;
};

TEST_F(Cs2FromTheGameMenu, ThroughTheSystemOpener)
{
    struct Case {
        HostPlatform platform;
        const char* program;
    };
    for (const Case& c : {Case{HostPlatform::Windows, "explorer.exe"}, Case{HostPlatform::Linux, "xdg-open"}}) {
        SCOPED_TRACE(c.program);
        started.clear();
        auto app = starting_app(c.platform, "localhost");
        choose(app, "Start CS2 and connect");
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0], (launch::LaunchCommand{c.program, {"steam://connect/127.0.0.1:27015"}}));
        EXPECT_EQ(toast_text(app), "Starting CS2 through Steam (steam://connect/127.0.0.1:27015)\u2026");
        ASSERT_TRUE(app.toast);
        EXPECT_EQ(app.toast->kind, editor::ToastKind::Info);
    }
}

TEST_F(Cs2FromTheGameMenu, AnAddressCs2CannotJoinStartsNothing)
{
    for (const HostPlatform platform : {HostPlatform::Windows, HostPlatform::Mac}) {
        auto app = starting_app(platform, "two words");
        choose(app, platform == HostPlatform::Mac ? "Copy connect command" : "Start CS2 and connect");
        EXPECT_TRUE(started.empty());
        EXPECT_EQ(toast_text(app), "\u201ctwo words\u201d isn't an address CS2 can connect to.");
        ASSERT_TRUE(app.toast);
        EXPECT_EQ(app.toast->kind, editor::ToastKind::Error);
    }
}

TEST_F(Cs2FromTheGameMenu, AFailedStartTellsTheWayInByHand)
{
    refusal = "No such file or directory";
    auto app = starting_app(HostPlatform::Linux, "192.168.1.20");
    choose(app, "Start CS2 and connect");
    EXPECT_EQ(toast_text(app), "Couldn't open steam://connect/192.168.1.20:27015: No such file or directory. Start CS2 "
                               "and type \u201cconnect 192.168.1.20:27015\u201d in its console.");
    ASSERT_TRUE(app.toast);
    EXPECT_EQ(app.toast->kind, editor::ToastKind::Error);
}

TEST_F(Cs2FromTheGameMenu, UnderCrossOverWithoutABottleTheLineIsCopied)
{
    auto app = starting_app(HostPlatform::Mac, "");
    EXPECT_FALSE(menu_item_at(app, "Game", "Start CS2 and connect"));
    ImGui::SetClipboardText("");
    choose(app, "Copy connect command");
    EXPECT_TRUE(started.empty());
    // The join password stays out of the copied line.
    EXPECT_STREQ(ImGui::GetClipboardText(), "connect 127.0.0.1:27015");
    EXPECT_EQ(toast_text(app),
              "Copied \u201cconnect 127.0.0.1:27015\u201d: start CS2 in CrossOver, open its console (~) and paste it.");
}

TEST_F(Cs2FromTheGameMenu, UnderCrossOverTheBottlesSteamOpensTheLink)
{
    auto app = starting_app(HostPlatform::Mac, "192.168.1.20");
    app.game_files.cs2_install = editor::services::Cs2Install{cs2_in_bottle("Steam Bottle")};
    EXPECT_FALSE(menu_item_at(app, "Game", "Copy connect command"));
    choose(app, "Start CS2 and connect");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program,
              (home.path() / "Applications/CrossOver.app/Contents/SharedSupport/CrossOver/bin/wine").string());
    EXPECT_EQ(started[0].arguments, (std::vector<std::string>{"--bottle", "Steam Bottle", "--start",
                                                              "steam://connect/192.168.1.20:27015"}));
    EXPECT_EQ(toast_text(app),
              "Starting CS2 through Steam in the CrossOver bottle (steam://connect/192.168.1.20:27015)\u2026");

    // An install outside every bottle is another install: the search runs again at once and finds none.
    app.game_files.cs2_install = editor::services::Cs2Install{home.path() / "elsewhere"};
    EXPECT_TRUE(editor::play::bottle_missing(app));
    // Elsewhere than on a Mac no bottle is looked for.
    app.cs2_start.platform = HostPlatform::Linux;
    EXPECT_FALSE(editor::play::bottle_missing(app));
}

} // namespace

// The map button of the top bar is 24 points high and nothing of it is cut: the clip of the commands that paint its
// fill holds the whole of it.
TEST_F(Menus, TheMapButtonOfTheTopBarIsDrawnWhole)
{
    auto app = framed_app();
    frame(app);
    frame(app);
    const ImU32 fill = editor::gui::palette::field_fill.u32();
    bool found = false;
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
        if (!window->Active || std::string_view(window->Name).find("menubar") != 0)
            continue;
        for (const ImDrawCmd& command : window->DrawList->CmdBuffer) {
            ImVec2 low(1e9f, 1e9f);
            ImVec2 high(-1e9f, -1e9f);
            for (unsigned i = 0; i < command.ElemCount; ++i) {
                const ImDrawVert& vertex =
                    window->DrawList->VtxBuffer[window->DrawList->IdxBuffer[command.IdxOffset + i] + command.VtxOffset];
                if (vertex.col != fill)
                    continue;
                low = ImVec2(std::min(low.x, vertex.pos.x), std::min(low.y, vertex.pos.y));
                high = ImVec2(std::max(high.x, vertex.pos.x), std::max(high.y, vertex.pos.y));
            }
            if (high.y < low.y)
                continue;
            found = true;
            EXPECT_NEAR(high.y - low.y, 24, 1.0) << window->Name;
            EXPECT_LE(command.ClipRect.y, low.y) << window->Name;
            EXPECT_GE(command.ClipRect.w, high.y) << window->Name << ": the button ends at " << high.y;
        }
    }
    EXPECT_TRUE(found);
}
