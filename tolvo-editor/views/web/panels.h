#pragma once
// What the editor's chrome draws of the web service: the sign-in panel (the content of the menu bar's sign-in
// popup), the save indicator and the Save button of the menu bar, and the window shown while the last save runs as the editor closes. Each draws what
// it is handed and reports a click; the shell acts on it.
#include "tolvo-editor/services/backend/backend.h"

#include <cstdint>
#include <string_view>

namespace editor::backend {

struct ExitSave;

// The hint and the "Sign in through Steam" button; "Waiting for the browser…" and disabled while `waiting`. True in
// the frame the button is clicked (never while waiting).
bool draw_sign_in_panel(bool waiting);
// The save indicator's dot and label colours (packed RGBA) for a state word, and the factor a saving dot's colour
// and alpha are multiplied by at `seconds` of the toolkit's time.
struct SaveIndicatorColours {
    std::uint32_t dot = 0;
    std::uint32_t label = 0;
    bool operator==(const SaveIndicatorColours&) const = default;
};
SaveIndicatorColours save_indicator_colours(std::string_view state);
float save_pulse(double seconds);
// The indicator's width for that label: the dot's room and the label.
float save_indicator_width(const SaveStatus& status);
// The dot and the label of the save state, the tooltip while hovered (with the hand while it says "error"); true in
// the frame it is clicked ("Changed elsewhere · Reload" reloads, "Save failed · Retry" retries). Nothing is drawn,
// and false is returned, for an empty label.
bool draw_save_indicator(const SaveStatus& status);
// The "Save" button: filled while there is something to send ("dirty", "error"), greyed while saving, "Save now
// (<shortcut>)" as its tooltip; true in the frame it is clicked.
bool draw_save_button(const SaveStatus& status, std::string_view shortcut);
float save_button_width();
// A centred window with the arena's name and the time the last save has taken so far.
void draw_exit_progress(const ExitSave& save);

} // namespace editor::backend
