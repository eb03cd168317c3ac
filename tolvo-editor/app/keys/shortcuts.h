#pragma once
// The editor's keyboard shortcuts, read from the frame's own key events: one action per key, in order, with the
// guards for an open dialog and a focused text field.
namespace editor::app {
struct App;
}

namespace editor::keys {

// Handles every key of `app.dock_state.frame_keys`. While a dialog is open or a text field has the keyboard, only Ctrl+S
// (always), Ctrl+N (not with a dialog) and Enter (not in a text field) act.
void handle_shortcuts(app::App& app, bool text_field_focused);

// The New arena command: refused with "Sign in first." while signed out.
void new_arena_command(app::App& app);

// Starts renaming the selected object in its Outline row (the Outline tab is shown, its layer unfolded); nothing
// without a selection that exists.
void rename_selection(app::App& app);

// The Save command: examples and arenas that can't be saved say why; without an open arena, nothing.
void save_command(app::App& app);

// Deletes the bots of a multi-selection together, in one edit.
void delete_selected_bots(app::App& app);

} // namespace editor::keys
