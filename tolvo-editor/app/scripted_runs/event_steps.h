#pragma once
// Script steps that drive the Events window's rows through the edits its controls queue, start the pick of an event
// field in the 3D view as its pick button does, and print the rows with their problems.
#include "tolvo-editor/app/scripted_runs/runner.h"

#include <map>
#include <string_view>

namespace editor::debug {

// evwhen:<row>,<Event> sets the trigger kind; evonly:<row>,<filter> switches an optional filter on with its
// starting value; evif:<row> adds a condition; evdo:<row>,<action key> adds an action; evpick:<row>,When.<filter>
// | <row>,<action> | <row>,<action>.By waits for a click in the view; evrows prints "event: <label>: <summary>"
// and "event problem: <label>: <Error|Warning> <text>" lines. A row or name that doesn't exist prints why.
const std::map<std::string_view, StepFunction>& event_steps();

} // namespace editor::debug
