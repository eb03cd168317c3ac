#pragma once
// Carrying out what a button of an arena's guide checklist asks for: a tool, an object of the open arena, a panel,
// an import, the run preview, a play in the game or a new arena.
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/document/lookup.h"
#include "tolvo-editor/views/shared/actions.h"

#include <string_view>

namespace editor::guide {

// Runs `action`, pressed on the guide step `step_key`. A tool name that chooses no tool and an id that names no
// object do nothing. Actions whose panel, dialog or worker this build does not have yet are logged and do nothing
// else.
void run_hint_action(OpenDocument& document, views::Actions& actions, std::string_view step_key,
                     const HintAction& action);

} // namespace editor::guide
