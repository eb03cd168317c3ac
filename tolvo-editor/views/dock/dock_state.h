#pragma once
// The dock between frames: what it drew this frame and the tab being dragged (the layout itself is in the
// settings), and the keys pressed this frame (the window's and the script's).
#include "tolvo-editor/gui/key_events.h"
#include "tolvo-editor/views/dock/frame_state.h"

#include <vector>

namespace editor::dock {

struct DockState {
    FrameState dock_frame;
    std::vector<keys::KeyEvent> frame_keys;
};

} // namespace editor::dock
