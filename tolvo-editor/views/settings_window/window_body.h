#pragma once
// What the Arena settings window holds: the arena's name and the list of its eight sections on the left, the open
// section's page on the right. Drawn inside the window that the per-frame update opens while a section is open.
namespace editor::app {

struct App;

// Draws the window's content into the current window; a click in the list opens that section.
void draw_arena_settings_body(App& app);

// The "Arena settings" toggle button: drawn selected while the window is open; a click opens it on General or
// closes it.
void arena_settings_toggle(App& app);

} // namespace editor::app
