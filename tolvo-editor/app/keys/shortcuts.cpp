/*
 * Applies the key presses collected for a frame to the app. handle_shortcuts takes the events in
 * order and passes each through a chain of tests, where the first that claims it ends its
 * handling: held repeats, Ctrl N and Ctrl S, Enter, the block for dialogs and text fields, the
 * other Ctrl keys, the timeline, and last the plain keys. The order of these tests decides which
 * keys still work while typing or under a dialog. The remaining functions are the commands behind
 * the keys; they change the app's document, settings or view state and mark the scene or view
 * dirty where they do so themselves.
 */
#include "tolvo-editor/app/keys/shortcuts.h"
#include "tolvo-editor/document/labels.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/new_arena_dialog.h"
#include "tolvo-editor/app/selection_ops.h"
#include "tolvo-editor/app/backend_shell.h"
#include "tolvo-editor/services/backend/backend.h"
#include "tolvo-editor/views/ui/bot_selection.h"
#include "tolvo-editor/views/bulk/bulk_edits.h"
#include "tolvo-editor/app/play_frame.h"
#include "tolvo-editor/app/preview_host.h"
#include "tolvo-editor/views/dock/dock.h"
#include "tolvo-editor/app/wire_ui.h"
#include "tolvo-editor/app/wire_timeline.h"
#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/selection.h"
#include "tolvo-editor/document/tools.h"
#include "tolvo-editor/views/timeline_ui/timeline_keys.h"
#include "tolvo-editor/views/world/pick_mode.h"
#include "arena-format/json/access.h"

#include <algorithm>
#include <string>

namespace editor::keys {

namespace {

// An empty object counts as no open arena, just like a value that isn't an object.
bool arena_open(const app::App& app)
{
    const auto* object = app.document.arena.get_if<base::json::Object>();
    return object && !object->empty();
}

void select_all_bots(app::App& app)
{
    // A hidden bot layer is shown again first, so that the selection can be seen. This happens
    // even when the layout turns out to have no bots, and the settings are saved only if the layer
    // was hidden.
    if (std::find(app.settings.hidden_layers.begin(), app.settings.hidden_layers.end(), "bot") !=
        app.settings.hidden_layers.end()) {
        settings::toggle_layer(app.settings.hidden_layers, "bot");
        app::save_settings(app);
    }
    const auto bots = ::arena::json::array_at_path(app.document.arena, "Bots");
    // Holds positions in the whole Bots array, not positions among the shown bots, because select
    // expects the former. With layouts A, B, A and A open it becomes 0 and 2.
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < bots.size(); ++i)
        if (arena::layout_of(bots[i]) == app.document.layout)
            shown.push_back(i);
    if (shown.empty())
        return;
    // The first shown bot becomes the main selection. This has to come before the ids are added,
    // since select leaves no further bots selected.
    select(app.document, shown.front(), ObjectKind::Bot);
    // The id list is filled only for two or more bots and then includes the main one too. A single
    // bot stays an ordinary selection with an empty list.
    if (shown.size() > 1)
        for (std::size_t i : shown)
            app.document.selection.bots.emplace_back(::arena::json::id_of(bots[i]));
}

void select_tool_of_key(app::App& app, Key key)
{
    for (const tools::ToolInfo& info : tools::tool_table()) {
        // Only one-character keys of the table can match, compared exactly, and the first matching
        // tool wins. Keys that handle_shortcuts has a case for, such as R or G, don't get here.
        if (info.key.size() == 1 && static_cast<Key>(info.key[0]) == key) {
            app::set_tool(app, info.base);
            return;
        }
    }
}

// One press undoes one thing: the open preview, then a pick, a placement, the choosing of wake
// bots and a path being drawn. The selection is cleared only when none of these was under way, so
// cancelling a step doesn't lose it.
void cancel_or_deselect(app::App& app)
{
    if (app.run_preview.preview_open) {
        app.run_preview.preview_open = false;
        app.run_preview.preview_playing = false;
        app.view_dirty = true;
        return;
    }
    if (view::end_pick(view::state(app.view_state), app.scene_dirty))
        return;
    if (app.view_state && app.view_state->placement) {
        app.view_state->placement.reset();
        app.scene_dirty = true;
        return;
    }
    if (app.pointer.picking_wake_bots) {
        app.pointer.picking_wake_bots.reset();
        app.scene_dirty = true;
        return;
    }
    if (app.pointer.path_in_progress != 0 || app.pointer.extending_path) {
        views::end_path_drawing(app.pointer);
        app.scene_dirty = true;
        return;
    }
    select(app.document, 0, ObjectKind::None);
}

} // namespace

void new_arena_command(app::App& app)
{
    if (!app::signed_in(app)) {
        app::show_toast(app, "Sign in first.", 4, ToastKind::Error);
        return;
    }
    app::open_new_arena(app);
}

void rename_selection(app::App& app)
{
    const Selection& selection = app.document.selection;
    const KindInfo* info = kind_info(selection.kind);
    const base::json::Value* object = selected_object(app.document.arena, selection);
    // Covers both an empty selection and an index that no longer names an object.
    if (!info || !object)
        return;
    const std::string layer(info->layer);
    // The row is shown to type in: its group unfolds, whatever entries folded it.
    const std::size_t folded = app.settings.folded_layers.size();
    settings::unfold_kind_layer(app.settings.folded_layers, selection.kind);
    // The size tells whether unfolding removed an entry, so the settings are written only when
    // something changed.
    if (app.settings.folded_layers.size() != folded)
        app::save_settings(app);
    // The field starts from the name the row shows (an unnamed object's default title), so Enter keeps it.
    app.outline.pending_rename =
        PendingRename{layer, selection.index, labels::describe_object(selection.kind, *object, selection.index)};
    app::show_dock_tab(app, DockTab::Outline);
}

// Checks the reasons against saving one after another and reports only the first that applies.
// Without an open arena it does nothing, not even a toast.
void save_command(app::App& app)
{
    if (!arena_open(app))
        return;
    const base::json::Value& arena = app.document.arena;
    if (::arena::json::str_field(arena, "Id").starts_with("example")) {
        app::show_toast(app, "Examples aren't saved: Duplicate to edit makes a copy of your own.", 4, ToastKind::Info);
        return;
    }
    if (!app.document.wrong_types.empty()) {
        app::show_toast_owned(app, "Not saved: the arena is read-only, " + app.document.wrong_types.front().text() + ".",
                              5, ToastKind::Error);
        return;
    }
    if (!backend::is_current_format(arena)) {
        app::show_toast(app, "Not saved: the arena is in the old format.", 5, ToastKind::Error);
        return;
    }
    if (::arena::json::array_at_path(arena, "Player.Spawns").empty()) {
        app::show_toast(app, "Not saved: the arena needs a player spawn.", 5, ToastKind::Error);
        return;
    }
    // The document is adopted only when signed in, because && stops at the first false. If either
    // part fails, the same toast is shown and save_now isn't called.
    if (app::signed_in(app) && app::adopt_open_document(app, true))
        app::save_now(app);
    else
        app::show_toast(app, "Sign in first.", 5, ToastKind::Error);
}

void delete_selected_bots(app::App& app)
{
    bulk::delete_selected_bots(app.document);
    // A pick under way ends along with the deletion instead of staying active after the selected
    // bots are gone.
    view::end_pick(view::state(app.view_state), app.scene_dirty);
}

void handle_shortcuts(app::App& app, bool text_field_focused)
{
    for (const KeyEvent& event : app.dock_state.frame_keys) {
        // Held keys repeat only for turning the selection.
        if (event.repeat && event.key != 'R' && event.key != 'F')
            continue;
        // Both Enter keys count, and Ctrl with Enter is treated as plain Enter.
        const bool is_enter = event.key == enter || event.key == keypad_enter;
        // These two stand ahead of the dialog and text field test, so Ctrl S works while typing
        // and under a dialog. Ctrl N works while typing, but under a dialog it is swallowed
        // without effect.
        if (event.command && !is_enter) {
            if (event.key == 'N') {
                if (!app.modal)
                    new_arena_command(app);
                continue;
            }
            if (event.key == 'S') {
                save_command(app);
                continue;
            }
        }
        if (is_enter) {
            if (!text_field_focused && app.pointer.path_in_progress != 0) {
                views::end_path_drawing(app.pointer);
                app::show_toast(app, "Path done.", 4, ToastKind::Info);
            }
            // Enter is used up here even when no path is being drawn, so neither the timeline nor
            // the tool keys see it.
            continue;
        }
        // The dialog is tested anew for each event: if one key opens a dialog, the later keys of
        // the same frame already stop here.
        if (app.modal || text_field_focused)
            continue;
        if (event.command) {
            switch (event.key) {
            case 'A':
                select_all_bots(app);
                break;
            case 'Y':
                app::redo(app);
                break;
            case 'Z':
                if (event.shift)
                    app::redo(app);
                else
                    app::undo(app);
                break;
            case 'R':
                // The fine step: holding Ctrl R for five events turns the selection by 5°, while
                // the plain key would turn it by 75°.
                selection::rotate_selected(app.document, 1);
                break;
            case 'F':
                selection::rotate_selected(app.document, -1);
                break;
            default:
                break;
            }
            // Ends the handling of every Ctrl press, known or not, so that Ctrl R doesn't also
            // turn by 15° and an unused combination doesn't choose a tool.
            continue;
        }
        // The timeline has first claim on plain keys, including Esc, Del and Space; what it takes
        // doesn't reach the switch below.
        if (timeline_ui::timeline_key(app::TimelineWire(app).in(), event))
            continue;
        switch (event.key) {
        case escape:
            cancel_or_deselect(app);
            break;
        case backspace:
        case del:
            // Several selected bots go through the bulk edit; one bot or another kind of object
            // takes the ordinary deletion.
            if (ui::several_bots_selected(app.document))
                delete_selected_bots(app);
            else
                selection::delete_selection(app);
            break;
        case space:
            // With a preview open, Space pauses or resumes it at its current time. Otherwise it
            // opens one only if the timeline is open and the selection isn't a bot; in other cases
            // it does nothing.
            if (app.run_preview.preview_open)
                app.run_preview.preview_playing = !app.run_preview.preview_playing;
            else if (app.settings.timeline_open && app.document.selection.kind != ObjectKind::Bot) {
                // A new run plays from its start: what a paused preview was last asked to show is not this one's.
                app.run_preview.preview_open = true;
                app.run_preview.preview_seconds = 0;
                app.run_preview.preview_playing = true;
            }
            break;
        case slash:
            // Shift with the slash key stands for "?" and opens the shortcuts list; the bare key
            // goes to the arena search.
            if (event.shift) {
                app.modal = app::ShortcutsModal{};
            } else {
                app::show_dock_tab(app, DockTab::Arenas);
                app.arena_lists.focus_find_arena = true;
            }
            break;
        case 'R':
            selection::rotate_selected(app.document, 15);
            break;
        case 'F':
            selection::rotate_selected(app.document, -15);
            break;
        case 'Y':
            selection::face_camera(app.document, app.camera.yaw);
            break;
        case 'G':
            selection::focus_selection(app);
            break;
        case f2:
            rename_selection(app);
            break;
        case f5:
            app::toggle_player_view(app);
            break;
        case f6:
            play::play_in_game(app);
            break;
        default:
            // Any key without a case of its own is tried as a tool key, so a new case above takes
            // that key away from a tool using it.
            select_tool_of_key(app, event.key);
            break;
        }
    }
}

} // namespace editor::keys
