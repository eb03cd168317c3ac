#pragma once
// The New arena dialog: what the player will practise (a built-in or one's own template), where the arena is saved,
// its name, and the way into the demo and training-map imports.
#include <optional>
#include <string>

namespace editor::app {

struct App;

struct NewArenaDialog {
    std::string selected; // the template key last clicked; empty: none yet
    std::string name;
    std::optional<std::string> team; // none: "My library"
    // The user template row being renamed, with its text, and the one asked about deleting.
    std::optional<std::string> renaming;
    std::string rename_text;
    bool focus_rename = false; // the rename field takes the keyboard when next drawn
    std::optional<std::string> confirm_delete;
};

// Opens the dialog in the modal slot, with `selected` preset.
void open_new_arena(App& app, std::string selected = {});

// One frame of the dialog; clears `keep_open` when it closes.
void draw_new_arena(App& app, NewArenaDialog& dialog, bool& keep_open);

// What confirming does: a demo template hands over to the demo import; signed out, "Sign in first.".
void confirm_new_arena(App& app, const NewArenaDialog& dialog);

// The demo file chooser ("Import a CS2 demo").
void open_demo_picker(App& app);

} // namespace editor::app
