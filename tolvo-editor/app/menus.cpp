/*
 * Draws the editor's menus and runs their commands in immediate mode: an item is drawn, its
 * enabled state worked out from `App`, and its click acted on in the same pass. menu_bar opens the
 * top menus through begin_menu, and the nested ones go through it too, so a scripted menu path can
 * be followed one name per level. Dialogs are not drawn here: an item stores one in `app.modal`
 * and host_modal shows it. Check boxes write straight into the settings, so each menu that holds
 * them must also call save_settings after a change.
 */
#include "tolvo-editor/app/menus.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/preview_host.h"
#include "tolvo-editor/app/choosers.h"
#include "tolvo-editor/app/new_arena_dialog.h"
#include "tolvo-editor/app/selection_ops.h"
#include "tolvo-editor/app/training_window.h"
#include "tolvo-editor/views/ui/bot_selection.h"
#include "tolvo-editor/views/dock/dock.h"
#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/app/wire_ui.h"
#include "tolvo-editor/document/selection.h"
#include "tolvo-editor/document/tools.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/app/keys/shortcuts.h"
#include "tolvo-editor/imports/map_names.h"
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "tolvo-editor/views/world/layers.h"
#include "tolvo-editor/app/backend_shell.h"
#include "tolvo-editor/app/play_frame.h"

#include "cs2-assets/discovery.h"
#include "arena-format/json/access.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <string>

namespace editor::menus {

namespace {

// An item of the menu item form: a disabled item tells why in its tooltip.
bool item(const char* label, const char* key, bool enabled, const char* hover = nullptr,
          const char* disabled_hover = nullptr)
{
    // The click is kept in a variable because IsItemHovered asks about the item drawn last, so
    // nothing may be drawn between the two. Without AllowWhenDisabled a greyed item would not
    // count as hovered. `hover` wins whenever it is given, even on a greyed item: publish_item
    // passes null for it when its item is greyed, so that the reason shows instead.
    const bool clicked = ImGui::MenuItem(label, key, false, enabled);
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
        if (hover)
            ImGui::SetTooltip("%s", hover);
        else if (!enabled && disabled_hover)
            ImGui::SetTooltip("%s", disabled_hover);
    }
    return clicked;
}

// Looks the object up in the document instead of testing the selection's kind: a kind can be set
// while the lookup finds nothing, and renaming or deleting needs a real object.
bool selection_exists(const app::App& app)
{
    return selected_object(app.document.arena, app.document.selection) != nullptr;
}

// An arena counts as open when the document's root is a JSON object with at least one member; an
// empty object or a root of another type counts as none.
bool arena_open(const app::App& app)
{
    const auto* object = app.document.arena.get_if<base::json::Object>();
    return object && !object->empty();
}

// One of the View menu's lighting options: greyed (its value kept) when it may not be changed.
void lighting_option(bool enabled, bool& changed, bool& value, const char* label, const char* hover = nullptr)
{
    // BeginDisabled and EndDisabled must stay paired, so both test the same `enabled`, a copy that
    // the click can't alter. `changed` is raised here but not lowered, which lets view_menu pass
    // one flag through several options and save once at the end.
    if (!enabled)
        ImGui::BeginDisabled();
    if (ImGui::Checkbox(label, &value))
        changed = true;
    if (hover && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("%s", hover);
    if (!enabled)
        ImGui::EndDisabled();
}

bool same_tool(const Tool& a, const Tool& b) { return a == b; }

// Tests from the outside in, since each step needs the one before: a view state, then movement
// data for its map, then at least one triangle in it.
bool map_has_collision(const app::App& app)
{
    return app.view_state && app.view_state->map.movement && !app.view_state->map.movement->triangles().empty();
}

} // namespace

std::string_view marker(bool current) { return current ? "\u2022 " : "   "; }

// Follows the script's path by using up its first name when that name is `label`. With "File/Open
// map", the call for "File" opens that menu and leaves "Open map"; file_menu then calls this for
// "Open map", which has no slash, so the path is reset and the script's part is over. A name that
// doesn't match leaves the path as it is.
bool begin_menu(app::App& app, const char* label, bool enabled)
{
    if (app.scripted.script_menu) {
        std::string& path = *app.scripted.script_menu;
        const auto slash = path.find('/');
        const std::string first = path.substr(0, slash);
        if (first == label) {
            // OpenPopup has to come before BeginMenu and in the same window, because BeginMenu
            // finds its popup by the ID that the label gives there. `path` refers into
            // `script_menu`, so it must not be touched after the reset below.
            ImGui::OpenPopup(label);
            if (slash == std::string::npos)
                app.scripted.script_menu.reset();
            else
                path.erase(0, slash + 1);
        }
    }
    return ImGui::BeginMenu(label, enabled);
}

// Draws each title and, if its menu is open, the body under it. The titles' screen rectangles are
// gathered anew on each call, in the order the menus are drawn.
void menu_bar(app::App& app)
{
    app.scripted.menu_titles.clear();
    auto menu = [&](const char* title, void (*body)(app::App&)) {
        // Read before begin_menu, which moves the cursor on past the title. The rectangle kept
        // below starts here and is as large as the title's text, without the padding around it.
        const ImVec2 at = ImGui::GetCursorScreenPos();
        const bool open = begin_menu(app, title);
        const ImVec2 size = ImGui::CalcTextSize(title);
        app.scripted.menu_titles.emplace_back(title, dock::Rect{at.x, at.y, at.x + size.x, at.y + size.y});
        // ImGui wants EndMenu only after a BeginMenu that returned true, so both the body and
        // EndMenu stay inside this test.
        if (open) {
            body(app);
            ImGui::EndMenu();
        }
    };
    menu("File", file_menu);
    menu("Edit", edit_menu);
    menu("View", view_menu);
    menu("Game", game_menu);
    menu("Help", help_menu);
}

namespace {

// The File menu's account items wait for the service to say who the user is, not only for a held session: until
// then the arena list, the teams and the ownership they rest on are not known.
bool account_ready(app::App& app) { return app::signed_in(app) && app.backend.state().account.has_value(); }

// Publish or unpublish the open arena, by what the arena list says of it.
void publish_item(app::App& app)
{
    // `entry` stays null for a new arena and for one whose id is not in the arena list; either way
    // the item is greyed with "Open a saved arena first".
    const auto& origin = app.backend.state().origin;
    const backend::ArenaRow* entry = nullptr;
    if (origin && !origin->is_new)
        for (const backend::ArenaRow& row : app.backend.state().rows)
            if (row.id == origin->id)
                entry = &row;
    const bool unpublish = entry && entry->published;
    const std::string& saved = app::open_text(app);
    // True when the open text is exactly what was last saved. It matters for an arena that needs
    // changes first: with `changes_required` set and both texts equal the item is refused, and
    // once the open text differs from the saved one it is offered again. An empty open text does
    // not count as unchanged.
    const bool unchanged = origin && origin->saved_text && !saved.empty() && *origin->saved_text == saved;
    const bool in_team = origin && origin->team;
    const bool staff_refused = entry && !entry->published && entry->changes_required && unchanged;
    // The order sets which reason is told when several apply: the team rule comes first, then the
    // staff rule, then the general one.
    const char* refused = in_team         ? "An arena in a team's library is never published"
                          : staff_refused ? "Staff unpublished this arena: change it and save it before it is published again"
                                          : "Open a saved arena first";
    const bool enabled = account_ready(app) && entry && !in_team && !staff_refused;
    const char* hover = unpublish ? "Only you see it again; its runs and leaderboard are kept"
                                  : "Every player can find and play it (its pending changes are saved first)";
    // item() stands first in the condition so that it is drawn even without an origin; the other
    // way round the item would vanish from the menu instead of being greyed.
    if (!item(unpublish ? "Unpublish arena" : "Publish arena", nullptr, enabled, enabled ? hover : nullptr, refused) ||
        !origin)
        return;
    if (in_team) {
        app::show_toast(app, "An arena in a team's library is never published", 4, ToastKind::Info);
        return;
    }
    if (origin->is_new || !app::signed_in(app)) {
        app::show_toast(app, "Save the arena first: place its player spawn.", 4, ToastKind::Info);
        return;
    }
    // The flag is the state wanted: for a published row `unpublish` is true and false is passed,
    // for an unpublished row true is passed.
    app::request_publish(app, !unpublish);
}

// The copies of the open arena into a team's library or the player's own, shown by whose arena it is.
void copy_items(app::App& app)
{
    // Unlike the publish item, these are left out instead of greyed when they don't apply: without
    // an origin, for a new arena, with no account known, or when the arena list has no row for the
    // open arena.
    const auto& web = app.backend.state();
    if (!web.origin || web.origin->is_new || !web.account)
        return;
    const backend::ArenaRow* entry = nullptr;
    for (const backend::ArenaRow& row : web.rows)
        if (row.id == web.origin->id)
            entry = &row;
    if (!entry)
        return;
    // The row's owner and author are compared with the account's id as text. The two items exclude
    // each other: the first needs a row outside a team, the second a row inside one.
    const std::string me = web.account->id.to_string();
    const bool signed_in = account_ready(app);
    if (!web.teams.empty() && !entry->team && entry->owner == me) {
        // With several teams the team is chosen in a dialog, the first of the service's list to begin with; with one
        // there is nothing to choose.
        const bool several = web.teams.size() > 1;
        if (item(several ? "Copy to a team's library…" : "Copy to a team's library", nullptr, signed_in,
                 "A copy under a new id, in the team's library; this arena stays yours")) {
            // Only the dialog needs a team to begin with; with a single team the request goes out
            // at once. Both use the first team, which the check for an empty list above
            // guarantees.
            if (several)
                app.modal = app::CopyToTeamModal{web.teams.front().id};
            else
                app::request_copy(app, web.teams.front().id);
        }
    }
    if (entry->team && entry->author == me &&
        item("Copy to my library", nullptr, signed_in, "A copy under a new id, in your own library, which you can publish"))
        app::request_copy(app, std::nullopt);
}

} // namespace

// The items differ in what they wait for: a new arena and a deletion need a known account, saving
// needs an open arena that may be changed, and finding or importing needs nothing.
void file_menu(app::App& app)
{
    const bool signed_in = account_ready(app);
    if (item("New arena…", "Ctrl N", signed_in))
        keys::new_arena_command(app);
    // Showing the tab is not enough to type in it, so a flag is left in `arena_lists` asking for
    // the focus to go to the find field.
    if (item("Find arena…", "/", true)) {
        app::show_dock_tab(app, DockTab::Arenas);
        app.arena_lists.focus_find_arena = true;
    }
    if (item("Import demo…", nullptr, true,
            "Replay a round (or every round) of a CS2 demo (.dem, .dem.zst): each player becomes a bot. You can also "
            "drop a demo on the window."))
        app::open_demo_picker(app);
    if (item("Import training map…", nullptr, true,
            "Turn the zeduvas of a Workshop training map into arenas, one per zeduva, in a set. You can also drop its "
            ".vpk on the window."))
        app::open_training_import(app);
    ImGui::Separator();
    if (begin_menu(app, "Open map")) {
        map_menu(app);
        ImGui::EndMenu();
    }
    ImGui::Separator();
    const auto& origin = app.backend.state().origin;
    // All five conditions must hold: a document with content, an origin, the right to change it,
    // and neither the not-owner nor the read-only state. save_command can be reached by key as
    // well, so greying the item here is not the only guard.
    if (item("Save now", "Ctrl+S", arena_open(app) && origin && origin->may_change && !app.backend.state().not_owner
                                    && !app.backend.state().read_only))
        keys::save_command(app);
    publish_item(app);
    copy_items(app);
    // Asked first even for an arena the service never held: its document is what the deletion throws away.
    if (item("Delete arena…", nullptr, signed_in && origin && origin->may_change))
        app.modal = app::ConfirmModal{"Delete arena",
                                      "Delete \u201c" + std::string(::arena::json::str_field(app.document.arena, "Name")) +
                                          "\u201d? Sets that use it stop playing it.",
                                      "Delete", app::DeleteArena{origin->id}};
    ImGui::Separator();
    if (item("Settings…", nullptr, true))
        app.modal = app::settings_dialog(app);
    // Rests on the held token alone and not on account_ready, so a user can sign out even before
    // the service has said whose account it is.
    if (item("Sign out", nullptr, app.backend.state().handle.token.has_value(), "Signs you out of the launcher too"))
        app::sign_out(app);
}

// Items that act on the selection have three different tests: a set kind is enough to deselect,
// renaming and deleting need the object to exist, and turning asks selection::turnable.
void edit_menu(app::App& app)
{
    Selection& selection = app.document.selection;
    const bool kind_set = selection.kind != ObjectKind::None;
    const bool exists = selection_exists(app);
    if (item("Undo", "Ctrl Z", !app.document.history.undo.empty()))
        app::undo(app);
    if (item("Redo", "Ctrl Y", !app.document.history.redo.empty()))
        app::redo(app);
    ImGui::Separator();
    // Deselecting stays possible when the kind is set but the object can't be found, so such a
    // selection can still be cleared.
    if (item("Deselect", "Esc", kind_set)) {
        select(app.document, 0, ObjectKind::None);
        app.view_dirty = true;
    }
    if (item("Rename selection", "F2", exists))
        keys::rename_selection(app);
    if (item("Delete selection", "Del", exists)) {
        // Several selected bots go through their own command because it removes them in one edit,
        // which makes it one step to undo.
        if (ui::several_bots_selected(app.document))
            keys::delete_selected_bots(app);
        else
            selection::delete_selection(app);
    }
    ImGui::Separator();
    const bool turnable = selection::turnable(app.document);
    if (item("Rotate +15°", "R", turnable))
        selection::rotate_selected(app.document, 15);
    if (item("Rotate -15°", "F", turnable))
        selection::rotate_selected(app.document, -15);
    if (item("Face camera direction", "Y", turnable))
        selection::face_camera(app.document, app.camera.yaw);
    ImGui::Separator();
    for (const tools::ToolInfo& info : tools::tool_table()) {
        // A row of the tool table with a `place` name stands for a PlaceTool of that name; a row
        // without one stands for its base tool. The Tool is built for each row because it serves
        // both the marker's comparison and the click.
        const Tool tool = info.place.empty() ? Tool(info.base) : Tool(PlaceTool{std::string(info.place)});
        const std::string label = std::string(marker(same_tool(tool, app.tool))) + std::string(info.label);
        const std::string key(info.key);
        if (ImGui::MenuItem(label.c_str(), key.empty() ? nullptr : key.c_str()))
            app::set_tool(app, tool);
    }
}

void reset_panels(app::App& app)
{
    // Only the dock layout and the two side widths are taken from a default Settings; the user's
    // other settings keep their values.
    const Settings defaults;
    app.settings.dock = defaults.dock;
    app.settings.left_width = defaults.left_width;
    app.settings.right_width = defaults.right_width;
    app::save_settings(app);
}

void reset_camera(app::App& app)
{
    // The map's own start pose, the same for every arena of the map: the spawn the first camera may have turned to
    // is the arena's, and a reset gives back a pose that doesn't move with it.
    app::set_camera_for_map(app.camera, app.loaded_map.map_name);
    app.view_dirty = true;
}

void view_menu(app::App& app)
{
    // Each box writes its value in place and raises `changed`; the save and the redraw mark follow
    // once at the end. The panels and texture submenus save by themselves, as they don't use the
    // flag.
    Settings& settings = app.settings;
    bool changed = false;
    if (item("Fly to selection", "G", app.document.selection.kind != ObjectKind::None))
        selection::focus_selection(app);
    if (item("Reset camera", nullptr, true))
        reset_camera(app);
    ImGui::Separator();
    if (ImGui::Checkbox("Lighting", &settings.lighting))
        changed = true;
    // `settings.lighting` is read after its own box was drawn, so switching lighting off greys
    // these two in the same frame while their values stay for when it is switched on again.
    lighting_option(settings.lighting, changed, settings.baked_lighting, "Baked lighting (experimental)",
                    "Light the world from the map's own lightmaps");
    lighting_option(settings.lighting, changed, settings.ao, "Ambient occlusion");
    // The collision overlay needs the loaded map's collision data: greyed until a map with some has loaded.
    lighting_option(map_has_collision(app), changed, app.windows.collision_overlay, "Collision overlay");
    if (ImGui::Checkbox("3D bot models", &settings.bot_models))
        changed = true;
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Bots as their agent and weapon (else the hull box)");
    if (ImGui::Checkbox("Timeline", &settings.timeline_open)) {
        changed = true;
        // A hidden timeline playing on would move the bots unseen and keep the window drawing every frame; the run
        // preview has its own bar in the view and plays on.
        app.timeline.playing = false;
    }
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Keyframe the bots' movement and play it back");
    if (begin_menu(app, "Layers")) {
        layers_menu(app);
        ImGui::EndMenu();
    }
    ImGui::Separator();
    if (ImGui::Checkbox("Navigation hint", &settings.nav_hint))
        changed = true;
    if (begin_menu(app, "Texture detail")) {
        texture_detail_menu(app);
        ImGui::EndMenu();
    }
    if (begin_menu(app, "Panels")) {
        if (dock::panels_menu(app.settings.dock))
            app::save_settings(app);
        ImGui::EndMenu();
    }
    if (item("Reset panels", nullptr, true, "Every pane back where it started"))
        reset_panels(app);
    if (changed) {
        app::save_settings(app);
        app.view_dirty = true;
    }
}

void game_menu(app::App& app)
{
    if (item("Play in game", "F6", true))
        play::play_in_game(app);
    if (item("Check in game", nullptr, true,
             "Every variant, played by the server with the real bot driver; the real paths come back")) {
        // The name is copied out of the document first; an arena without one is checked under the
        // name "arena".
        std::string name(::arena::json::str_field(app.document.arena, "Name"));
        play::check_in_game(app, {}, name.empty() ? "arena" : name);
    }
    const auto& status = play::game(app).server_status;
    // A server that is asleep counts as linked just as a connected one does, so it can be stopped
    // as well. Without a status, or with another one, the item is greyed.
    const bool linked = status && (std::holds_alternative<local_server::status::Connected>(*status) ||
                                   std::holds_alternative<local_server::status::Asleep>(*status));
    if (item("Stop in game", nullptr, linked, nullptr, "No game server is linked."))
        play::stop_in_game(app);
    ImGui::Separator();
    // The label alone changes here; the click calls the same function in both cases.
    const char* start = play::bottle_missing(app) ? "Copy connect command" : "Start CS2 and connect";
    if (item(start, nullptr, play::may_start_cs2(play::game(app), app.settings)))
        play::start_cs2_and_connect(app);
    if (item("Local server…", nullptr, true, "The Play in game panel: address, password, driver"))
        app::show_dock_tab(app, DockTab::Play);
}

void help_menu(app::App& app)
{
    if (ImGui::MenuItem("Keyboard shortcuts", "?"))
        app.modal = app::ShortcutsModal{};
    if (ImGui::MenuItem("About the editor"))
        app.modal = app::AboutModal{};
}

void map_menu(app::App& app)
{
    // The maps come from map_choices, installed or not. One that isn't installed can still be
    // chosen, and its note says that only markers will be shown.
    ui::section_label("MAPS");
    for (const std::string& map : app::map_choices(app)) {
        const bool installed = std::find(app.game_files.installed_maps.begin(), app.game_files.installed_maps.end(), map) !=
                               app.game_files.installed_maps.end();
        const std::string label = std::string(marker(map == app.loaded_map.map_name)) + map_display_name(map);
        const std::string note = installed ? map : "not installed · markers only";
        // The map's own name is the ID, so two maps with the same display name remain separate
        // items, and an item keeps its identity apart from other rows with the same label.
        ImGui::PushID(map.c_str());
        if (ImGui::MenuItem(label.c_str(), note.c_str()))
            app::choose_map(app, map);
        ImGui::PopID();
    }
    ImGui::Separator();
    if (ImGui::MenuItem("Choose CS2 folder…")) {
        ImGui::CloseCurrentPopup();
        if (app::can_choose(app)) {
            app::start_choosing(app, app::ChoiceFor::cs2_folder);
        } else {
            // Without the system's folder picker, the Settings dialog takes the folder typed or detected.
            app.modal = app::settings_dialog(app);
        }
    }
}

// `shown` is a throwaway copy for the check box. The click goes through toggle_layer, which also
// gets the document and the run preview, and the next frame reads the result back from
// layer_visible.
void layers_menu(app::App& app)
{
    for (const KindInfo& kind : object_kinds) {
        // The box says what the view shows: through the player's eyes that is the bots alone, whatever is hidden.
        bool shown = outline::layer_visible(app.settings, app.run_preview, kind.kind);
        const std::string label(kind.label);
        if (ImGui::Checkbox(label.c_str(), &shown)) {
            outline::toggle_layer(app.settings, app.document, app.run_preview, kind.kind);
            app::save_settings(app);
            app.view_dirty = true;
        }
    }
}

void texture_detail_menu(app::App& app)
{
    // The number beside each label is the value stored in the settings; a stored size that is none
    // of the three leaves every row unmarked.
    constexpr std::array<std::pair<const char*, std::uint32_t>, 3> rows = {
        {{"Low (512 px)", 512}, {"Normal (1024 px)", 1024}, {"High (2048 px)", 2048}}};
    for (const auto& [label, size] : rows) {
        if (ImGui::Selectable(label, app.settings.texture_size == size)) {
            // The size is set and saved before the map is opened again, so that the reopened map
            // finds the new value. A click on the row already chosen reopens the map too.
            app.settings.texture_size = size;
            app::save_settings(app);
            app::open_map(app, app.loaded_map.map_name, true);
            ImGui::CloseCurrentPopup();
        }
    }
}

} // namespace editor::menus
