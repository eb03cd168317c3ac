#pragma once
// The scripted runs' steps that play in the game (playgame, checkgame, stopgame, recordvariant, cancelcapture,
// recordflights, waitgame, waitthrows), print the game-server state (localinfo, throwsinfo), and open an arena
// from a file (arenafile).
#include "tolvo-editor/app/scripted_runs/runner.h"

#include <map>
#include <string_view>

namespace editor::debug {

const std::map<std::string_view, StepFunction>& game_steps();

} // namespace editor::debug
