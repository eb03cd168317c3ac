#pragma once
// Carrying out what a button of an arena's guide checklist asks for: a tool, an object of the open arena, the
// Record panel, a demo import, the run preview, a play in the game or a new arena.
#include "tolvo-editor/document/lookup.h"

#include <string_view>

namespace editor::app {
struct App;
}

namespace editor::guide {

// Runs `action`, pressed on the guide step `step_key` of the open arena. A tool name that chooses no tool and an id
// that names no object do nothing.
void run_hint_action(app::App& app, std::string_view step_key, const HintAction& action);

} // namespace editor::guide
