#pragma once
// The dock's game tabs: Play (the game-server card, play/check/stop, the zeduva checks, the last run and check, the
// server settings), Record (recording weapons, routes and zeduvas to record) and Check (the coordinate check). Each
// draws into the current GUI window, so the dock can host it; until then a fixed panel shows the tab the problem
// buttons ask for.
#include <imgui.h>

namespace editor::app {
struct App;
}

namespace editor::play {

void draw_play_tab(app::App& app);
void draw_record_tab(app::App& app);
void draw_check_tab(app::App& app);

// The fixed panel at the right edge of `min`..`min + size` showing the shown tab when it is Play, Record or Check.
void draw_game_panel(app::App& app, ImVec2 min, ImVec2 size);

} // namespace editor::play
