#pragma once
// What the Arena settings window holds: the arena's name and the list of its eight sections on the left, the open
// section's page on the right. Drawn inside the window that the per-frame update opens while a section is open.
namespace editor::app {

struct App;

// Draws the window's content into the current window; a click in the list opens that section.
void draw_arena_settings_body(App& app);

} // namespace editor::app
