#pragma once
// The New arena dialog: what the player will practise (a built-in or one's own template), where the arena is saved,
// its name, and the way into the demo and training-map imports.
#include <optional>
#include <string>

namespace editor::app {

struct App;

// The template a new arena starts from unless another is chosen.
inline constexpr const char* default_template_key = "peek-duels";

struct NewArenaDialog {
    std::string selected; // the template key last clicked; one that names no template stands for the blank one
    std::string name;
    std::optional<std::string> team; // none: "My library"
    // The user template row being renamed, with its text, and the one asked about deleting.
    std::optional<std::string> renaming;
    std::string rename_text;
    bool focus_rename = false; // the rename field takes the keyboard when next drawn
    std::optional<std::string> confirm_delete;
};

// The dialog as it opens: `selected` chosen and `name` offered, nothing else set.
NewArenaDialog new_arena_state(std::string selected, std::string name);
// Opens the dialog in the modal slot (dropping any other dialog) with the default template chosen and the next
// numbered name of the open map offered, so that Create at once makes an arena.
void open_new_arena(App& app);
void open_new_arena(App& app, NewArenaDialog state);

// One frame of the dialog; clears `keep_open` when it closes.
void draw_new_arena(App& app, NewArenaDialog& dialog, bool& keep_open);

// What confirming does: a demo template hands over to the demo import; signed out, "Sign in first.".
void confirm_new_arena(App& app, const NewArenaDialog& dialog);

// The demo file chooser ("Import a CS2 demo").
void open_demo_picker(App& app);

} // namespace editor::app
