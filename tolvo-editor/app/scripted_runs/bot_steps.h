#pragma once
// Script steps that edit the selected bot's variants and timeline and drive the timeline's playback: the recipe of
// the shown variant, its mirror, the mix, a randomness preset, a roll, keys at the playhead, and the playhead.
#include "tolvo-editor/app/scripted_runs/runner.h"

namespace editor::debug {

// The steps by name, for the runner's table.
const std::map<std::string_view, StepFunction>& bot_steps();

} // namespace editor::debug
