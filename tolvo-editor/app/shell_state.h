#pragma once
// The state only the shell itself keeps between frames: the start-up values and the frame clock, the unattended
// run, the imports' reads in flight and the system's file choosers.
#include "tolvo-editor/handed_starts.h"
#include "tolvo-editor/script.h"
#include "tolvo-editor/document/prepared_arena.h"
#include "tolvo-editor/gui/key_events.h"
#include "tolvo-editor/services/files/dock_layout.h"
#include "tolvo-editor/services/workers.h"
#include "tolvo-editor/views/dock/frame_state.h"

#include "base/json/value.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::shell {
class FileChooser;
}

namespace editor::app {

struct Choosing;
struct DemoReading;
struct TrainingScanHandle;

// Start-up and timing.
struct Start {
    std::optional<std::filesystem::path> data_dir;
    std::optional<std::string> open_arena_request; // --open-arena
    // What later starts for these settings handed over, for the frame to carry out; none: nothing comes.
    std::shared_ptr<HandedStarts> handed_starts;
    std::chrono::steady_clock::time_point created_at;
    std::chrono::steady_clock::time_point last_frame_at;
};

// One frame's pointer of a scripted run: where it is and whether the primary button is held.
struct ScriptPointer {
    float x = 0;
    float y = 0;
    bool down = false;
};

// The unattended run: its script, the screenshot asked for (TOLVO_EDITOR_SHOT) and the frames waited for it, the
// script's keys for the next frame, the script's pointer states for the next frames (one a frame, oldest first),
// where the menu bar's titles were drawn in the last frame (by title, for steps that open a menu), and the menu or
// dock tab whose context menu a step opens in the next frame.
struct Scripted {
    std::optional<debug::Script> script;
    std::optional<std::string> shot_request;
    std::uint32_t shot_frames = 0;
    std::vector<keys::KeyEvent> script_keys;
    // The pointer of the coming frames, one a frame, as a scripted drag moves it (screen points, primary button).
    std::deque<ScriptPointer> script_pointer;
    std::vector<std::pair<std::string, dock::Rect>> menu_titles;
    std::optional<std::string> script_menu;
    std::optional<DockTab> script_tab_menu;
    // The arena file an `arena:` step opens: read, parsed and looked at for members of a wrong type on a thread of
    // its own, as an arena fetched from the service is, so that the frame that installs it pays only the install.
    struct ArenaRead {
        std::string path; // as the step gave it
        std::optional<PreparedArena> arena;
        // Why there is no arena: "cannot be read", "doesn't read: " and the reader's error, "is no arena".
        std::string failure;
    };
    std::future<ArenaRead> arena_read;
};

// The imports' reads: a demo read for an import (until its answer is taken), the search of the Workshop folders
// for training maps, the zeduvas of the training import for the view to show, and the threads that read them
// (last, so that they end before the rest goes).
struct ImportReads {
    std::shared_ptr<DemoReading> demo_reading;
    std::shared_ptr<TrainingScanHandle> training_scan;
    std::vector<base::json::Value> training_preview;
    services::Workers readers;
};

// The system's file chooser (made on first use), the one choice in flight, why there is none once the desktop
// said so (the choose buttons are greyed with it), and the editor's window as the choosers name their parent
// ("x11:<hex id>"; empty: none).
struct Choosers {
    std::shared_ptr<platform::shell::FileChooser> file_chooser;
    std::shared_ptr<Choosing> choosing;
    std::optional<std::string> chooser_missing;
    std::string window_handle;
};

} // namespace editor::app
