#pragma once
// The Arena settings window's toggle in the options bar. The window's content (the arena's name, the list of its
// eight sections and the open section's page) is drawn by the shell, which hands the sections what they read
// (app/wire_panels.h).
#include <cstdint>

namespace editor::arena_settings {

// The "Arena settings" toggle button for the window's open `section` (255: closed): drawn selected while the window
// is open; a click opens it on General or closes it.
void arena_settings_toggle(std::uint8_t& section);

} // namespace editor::arena_settings
