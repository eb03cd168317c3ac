#pragma once
// What the editor's chrome draws of the web service: the sign-in panel (the content of the menu bar's sign-in
// popup), the save status chip, and the window shown while the last save runs as the editor closes. Each draws what
// it is handed and reports a click; the shell acts on it.
#include "tolvo-editor/services/backend/backend.h"

namespace editor::backend {

struct ExitSave;

// The hint and the "Sign in through Steam" button; "Waiting for the browser…" and disabled while `waiting`. True in
// the frame the button is clicked (never while waiting).
bool draw_sign_in_panel(bool waiting);
// The chip with the save state; true in the frame it is clicked ("Changed elsewhere · Reload" reloads, "Save failed
// · Retry" retries). Nothing is drawn, and false is returned, for an empty label.
bool draw_save_status(const SaveStatus& status);
// A centred window with the arena's name and the time the last save has taken so far.
void draw_exit_progress(const ExitSave& save);

} // namespace editor::backend
