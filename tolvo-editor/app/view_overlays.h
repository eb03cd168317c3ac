#pragma once
// The boxes the shell lays over the window each frame from the application's state: the set over the central view
// and the toast. Their bodies and frames are the views' shared overlays.
#include "tolvo-editor/views/dock/frame_state.h"

namespace editor::app {
struct App;
}

namespace editor::overlays {

// The whole set over the central view's rectangle this frame: map chip, navigation hint, loading box.
void central_view_overlays(app::App& app, const dock::Rect& view);

// The toast of the window, while one is shown.
void toast_overlay(app::App& app);

} // namespace editor::overlays
