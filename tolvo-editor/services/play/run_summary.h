#pragma once
// The one-line summary of a run that the game server played: the scripted runs print it, and the play in game's
// toasts and rows show it.
#include "tolvo-editor/services/files/link_answers.h"

#include <string>
#include <string_view>

namespace editor::play {

// "“<arena>” cleared in <s> s · <kills> · <deaths>" for a win, "“<arena>” failed (<reason>) after …" for a failure
// ("Fail" when the run gives no reason), "“<arena>”: <result> after …" for any other result and "“<arena>”: run <n>
// ended" when the run has none. Seconds with one decimal; "kill"/"death" singular only for exactly one.
std::string run_summary(std::string_view arena_name, const local_server::RunResult& run);
// Whether the run's outcome is a win (exactly "Win").
bool run_won(const local_server::RunResult& run);

} // namespace editor::play
