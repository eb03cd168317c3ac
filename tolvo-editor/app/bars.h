#pragma once
// The three thin bars around the window: the menu bar row (the mark, the title, the menus, and from the right the
// sign-in button, the save indicator, the Save button and the map button), the status bar (map state, camera, cursor, the shortcuts hint and the
// problems chip) and the tools bar (the arena's first tools, the further tools behind their toggle, Waypoint).
#include "tolvo-editor/document/tool.h"

#include <string>
#include <vector>

namespace editor::app {
struct App;
}
namespace editor::backend {
struct State;
}

namespace editor::bars {

void menu_bar_row(app::App& app);
// The sign-in button's label: "Sign in" ("Signing in…" while a sign-in is under way) while signed out; signed in,
// the account's name (its SteamID64 when the name is empty), or the session's SteamID64 until the account is known.
std::string sign_in_label(const backend::State& web);
void status_bar(app::App& app);
// Whether the menu bar shows its Save button: the open arena is the service's, it may be changed and it differs
// from what the service holds.
bool save_button_shown(const app::App& app);
void tools_bar(app::App& app);

// The map status text and its colour (packed RGBA): "<map> · loading", "<map> · ready in 2.5 s", ...
std::pair<std::string, std::uint32_t> map_status_line(const app::App& app);

// The tools the bar draws, in order: the first tools, then (when shown) the further ones, and Waypoint last while
// the timeline is open with a bot selected. `toggle` tells whether the toggle between them is drawn.
struct ToolsBarEntries {
    std::vector<Tool> first;
    std::vector<Tool> further;
    bool further_shown = false;
    bool arena_uses_further = false;
    bool waypoint = false;
};
ToolsBarEntries tools_bar_entries(const app::App& app);

} // namespace editor::bars
