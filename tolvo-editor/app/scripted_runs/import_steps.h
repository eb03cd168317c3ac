#pragma once
// Script steps of the imports' ways in and of the training import's map: a scripted run prepares what the next file
// chooser answers, opens a chooser as its button does, or drops files, all without a desktop; and it picks the map
// a training map plays on and shows it, as the import window's rows do.
#include "tolvo-editor/app/scripted_runs/runner.h"

namespace editor::debug {

// choose:<path>: the next chooser the editor opens answers the path ("cancel": it is cancelled; "missing": the
// desktop has no chooser). Choosers of the rest of the run show nothing.
bool step_choose(app::App& app, gui::FrameHost& host, std::string_view argument, std::ostream& out);
// browse:<what>: opens a chooser as its button does: "demo" (File > Import demo), "vpk" (the training import's
// Browse…), "cs2" (Maps > Choose CS2 folder…), "settings" (the Settings dialog's Choose…).
bool step_browse(app::App& app, gui::FrameHost& host, std::string_view argument, std::ostream& out);
// drop:<path>[|<path>…]: the files are dropped on the window, in that order.
bool step_drop(app::App& app, gui::FrameHost& host, std::string_view argument, std::ostream& out);
// trainingon:<map>: the open training import's "plays on" map, as its drop-down sets it.
bool step_trainingon(app::App& app, gui::FrameHost& host, std::string_view argument, std::ostream& out);
// trainingshow: the training import's "Show on" button: loads the plays-on map in the view.
bool step_trainingshow(app::App& app, gui::FrameHost& host, std::string_view argument, std::ostream& out);

} // namespace editor::debug
