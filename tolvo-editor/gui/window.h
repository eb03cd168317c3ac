#pragma once
// The editor's one native window: GLFW on the platform's window system, drawn through the GPU layer, with the GUI
// toolkit's loop calling the application's frame until the window closes. The window knows the application only
// through the frame client it is given.
#include "tolvo-editor/gui/frame_host.h"
#include "tolvo-editor/gui/png.h"

#include "cs2-render/gfx/device.h"
#include "base/result.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

// The last work before the window goes (the open arena's last save): the window keeps drawing its progress until it
// is done.
class ClosingWork {
public:
    virtual ~ClosingWork() = default;
    virtual bool done() const = 0;
    // One frame of its progress, between the toolkit's new frame and its render.
    virtual void draw() = 0;
};

// What the window loop calls on the application behind it, all on the window's thread.
class FrameClient {
public:
    virtual ~FrameClient() = default;
    // Once, before the first frame: `wake` asks the loop for a frame from any thread; `window_handle` names the
    // window as the system's choosers name their parent ("x11:<hex id>"; empty: none).
    virtual void attach(std::function<void()> wake, std::string window_handle) = 0;
    // The user asked to close the window: true lets it close, false keeps it open (the application asks first).
    virtual bool close_requested() = 0;
    // Files dropped on the window, in the window system's order.
    virtual void files_dropped(const std::vector<std::filesystem::path>& paths) = 0;
    // Before the toolkit's new frame, with the window's own input already in the toolkit: a scripted run puts its
    // pointer there.
    virtual void before_frame() {}
    // One frame, between the toolkit's new frame and its render.
    virtual void frame(FrameHost& host) = 0;
    // The loop has ended: the work to finish while the window still draws (none: nothing to wait for).
    virtual std::unique_ptr<ClosingWork> begin_closing() = 0;
    // The window is about to go; nothing is drawn after this.
    virtual void closed() = 0;
};

// A part of the screen in the window system's coordinates: the work area of a monitor.
struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
// Where a window `width` by `height` goes to stand centred in `area`; one larger than the area (either way) goes to
// its top left corner on that axis, so that its title bar stays on the screen.
std::pair<int, int> centred_in(const ScreenArea& area, int width, int height);

// Opens the window, builds the application's frame client with `create` once the GUI and its GPU state exist, and
// runs frames until the window closes (the user, or the application asking). Fails when the window system, the
// window or the GPU device cannot be opened, or when the GPU is lost.
base::Result<void, WindowError> run_window(
    const WindowOptions& options, const std::function<std::unique_ptr<FrameClient>(const gfx::DevicePtr&)>& create);

} // namespace editor::gui
