#pragma once
// What the editor's chrome draws of the web service: the sign-in panel (the content of the menu bar's sign-in
// popup), the save status chip, and the window shown while the last save runs as the editor closes.
namespace editor::app {
struct App;
}

namespace editor::backend {

struct ExitSave;

// The hint and the "Sign in through Steam" button; "Waiting for the browser…" and disabled while a sign-in runs.
void draw_sign_in_panel(app::App& app);
// The chip with the save state; a click on "Changed elsewhere · Reload" reloads, on "Save failed · Retry" retries.
void draw_save_status(app::App& app);
// A centred window with the arena's name and the time the last save has taken so far.
void draw_exit_progress(const app::App& app, const ExitSave& save);

} // namespace editor::backend
