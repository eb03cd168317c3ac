#pragma once
// The application as the window loop sees it: the App behind a frame client, which the loop calls for each frame,
// for a close asked by the user, for dropped files and for the last save as the window goes.
#include "tolvo-editor/app/app.h"
#include "tolvo-editor/gui/window.h"

#include <memory>

namespace editor::app {

std::unique_ptr<gui::FrameClient> window_client(App app);

} // namespace editor::app
