#pragma once
// The dock's game tabs: Play (the game-server card, play/check/stop, the zeduva checks, the last run and check, the
// server settings), Record (recording weapons, routes and zeduvas to record) and Check (the coordinate check). Each
// draws into the current GUI window, the dock's tab.

namespace editor::app {
struct App;
}

namespace editor::play {

void draw_play_tab(app::App& app);
void draw_record_tab(app::App& app);
void draw_check_tab(app::App& app);

} // namespace editor::play
