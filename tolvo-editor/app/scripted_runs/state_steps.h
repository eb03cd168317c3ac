#pragma once
// Script steps that print the open arena's save state and its record on the web service, and compare its rules
// revision with what the service holds.
#include "tolvo-editor/app/scripted_runs/runner.h"

#include <string>

namespace editor::debug {

// state: "state: <status> current=<record>", the save status and the open arena's record on the service (None
// without one).
bool step_state(app::App& app, gui::FrameHost& host, std::string_view argument, std::ostream& out);
// arenaid: "arena: id=<the document's Id> current=<record>".
bool step_arenaid(app::App& app, gui::FrameHost& host, std::string_view argument, std::ostream& out);
// apirev:<id> (or "current", the open document's Id): fetches that arena, blocking the frame, and prints
// "apirev: <id> stored=<s> editor=<e> revision=<r> flights=<f>", or "apirev: <argument>: <message>" on failure.
bool step_apirev(app::App& app, gui::FrameHost& host, std::string_view argument, std::ostream& out);

// The lines' pieces: the save status and the open arena's record, in their debug form.
std::string status_debug(const app::App& app);
std::string current_debug(const app::App& app);

} // namespace editor::debug
