#pragma once
// The editor's one native window: GLFW on the platform's window system, drawn through the GPU layer, with the GUI
// toolkit's loop calling the application's per-frame update until the window closes.
#include "tolvo-editor/app/app.h"
#include "tolvo-editor/gui/png.h"

#include "base/result.h"

#include <functional>
#include <string>

namespace editor::gui {

struct WindowOptions {
    std::string app_name;   // the window's class name and the name of the toolkit's own storage
    std::string title;
    int width = 1440;       // inner size
    int height = 900;
    int min_width = 960;
    int min_height = 600;
    Picture icon;
};

struct WindowError {
    std::string text;
    std::string to_string() const { return text; }
};

// Opens the window, builds the App with `create` once the GUI and its GPU state exist, and runs frames until the
// window closes (the user, or the App asking). Fails when the window system, the window or the GPU device cannot
// be opened, or when the GPU is lost.
base::Result<void, WindowError> run_window(const WindowOptions& options,
                                           const std::function<app::App(const gfx::DevicePtr&)>& create);

} // namespace editor::gui
