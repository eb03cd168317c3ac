#pragma once
// The shell's side of the problem rows: the Problems window over the App, and a kept click carried out on it.
#include "tolvo-editor/views/shared/problem_rows.h"

namespace editor::app {
struct App;
}

namespace editor::problems {

// Acts on a kept click: "Show" selects the object and flies the camera to it, or, for a problem that names none,
// clears the selection and, when the problem is about a setting, opens Arena settings on the page that holds it; a
// fix is applied.
void apply_row_action(app::App& app, const PendingAction& pending);

} // namespace editor::problems

namespace editor::app {

// The contents of the Problems window: the rows, or "No problems: the arena is ready to play."; with an error among
// them, the note that the arena saves as a draft. A click on a row is acted on after the window.
void problems_window(App& app);

} // namespace editor::app
