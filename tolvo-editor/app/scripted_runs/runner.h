#pragma once
// The runner of scripted test runs: once a frame it takes the next step of TOLVO_EDITOR_SCRIPT, when the editor is
// idle, and does what a user would do or prints a line of the editor's state to the standard error stream.
#include "tolvo-editor/gui/frame_host.h"

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string_view>

namespace editor::app {
struct App;
}

namespace editor::debug {

// The most a step reads of an arena file it names: one a test wrote, a few MB at most.
inline constexpr std::uintmax_t arena_file_limit = std::uintmax_t{64} << 20;

// Runs at most one step; keeps frames coming while a script exists. Lines go to `out` (the standard error stream
// in the editor).
void run_script(app::App& app, gui::FrameHost& host, std::ostream& out);
void run_script(app::App& app, gui::FrameHost& host);

// One step's handler: the App, the window, the step's argument and the stream for its lines. Returns whether it
// took the step; a step it declines goes on to the run preview's steps.
using StepFunction = std::function<bool(app::App&, gui::FrameHost&, std::string_view argument, std::ostream& out)>;

// The handler of a step name, or null when the runner knows no such step.
const StepFunction* find_step(std::string_view name);

// The diagnostic line of `info`: "capture=<c> map=<m> arenas=<n>".
std::string info_line(const app::App& app);

} // namespace editor::debug
