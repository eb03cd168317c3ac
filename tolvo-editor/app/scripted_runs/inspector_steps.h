#pragma once
// Script steps that drive the Properties inspector: open an arena file, select any kind of object, and change a
// row of the selected object through the same writers the rows use.
#include "tolvo-editor/app/scripted_runs/runner.h"

namespace editor::debug {

// arena:<file>: the arena in the JSON file becomes the open document (prints why when it cannot).
bool step_arena(app::App& app, gui::FrameHost& host, std::string_view argument, std::ostream& out);
// pick:<kind>,<index>: selects the object by the kind's short name ("spawn" ... "bomb") and its index.
bool step_pick(app::App& app, gui::FrameHost& host, std::string_view argument, std::ostream& out);
// prop:<row>=<value>: the row of the selected object's section takes the value ("height=200", "role=Marker",
// "x=5", "yaw=30", "timer=55", "removelast"; a prop's "kind=Bhop" or "place", a target set's "origin=pick");
// prints when the row is not one of the selection's.
bool step_prop(app::App& app, gui::FrameHost& host, std::string_view argument, std::ostream& out);

} // namespace editor::debug
