#pragma once
// What the per-frame update may ask of the window it runs in: the next frame's time, closing, and a screen capture.
// The window loop implements it; panel tests use a recording stand-in.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "tolvo-editor/gui/key_events.h"
#include "tolvo-editor/gui/window_input.h"

namespace editor::gui {

class GuiRenderer;

class FrameHost {
public:
    virtual ~FrameHost() = default;
    // The next frame comes no later than `delay` from now (input may bring it sooner); the shortest request of a
    // frame wins. Zero: at once.
    virtual void request_repaint(std::chrono::milliseconds delay) = 0;
    // Closes the window once this frame's update is done; the frame is not drawn (the exit slot still runs).
    virtual void request_close() = 0;
    // Whether this frame or an earlier one asked for the window to close.
    virtual bool close_requested() const = 0;
    // Captures this frame's picture once it is drawn and writes it to `file` as a PNG. With `close_after`, a written
    // file is announced ("screenshot saved to <path>" on the standard output) and the window closes whether or not
    // the file could be written; without it, failures are dropped silently.
    virtual void request_screenshot(std::filesystem::path file, bool close_after) = 0;
    // While grabbed the pointer is hidden and held in the window, and its motion still arrives (mouse-look turns
    // the camera by it); let go, it shows again where the grab began. Asking for the state it is in does nothing.
    virtual void grab_pointer(bool grabbed) = 0;
    // The pointer shows the window system's crosshair after this frame, unless a widget drawn later asked the toolkit
    // for a shape of its own: the toolkit's set of shapes has none.
    virtual void show_crosshair() {}
    // Whether the window is seen now: false while it is unmapped, minimised or has no size. A frame of a window
    // nobody sees still does its work (workers' answers, the preview's clock) but draws nothing, the 3D view
    // included: what it would have drawn is drawn once the window is seen again.
    virtual bool seen() const { return true; }
    // The frames the window has drawn so far, shown or not (a screenshot of a window nobody sees is drawn, not shown).
    virtual std::uint64_t frames_drawn() const { return 0; }
    // The GUI's GPU renderer, where images such as the 3D view are registered; null without a GPU.
    virtual GuiRenderer* gui_renderer() { return nullptr; }
    // The keys pressed that this frame takes, in order (the frame the toolkit sees them in); the next call gives only
    // newer ones.
    virtual std::vector<keys::KeyEvent> take_key_events() { return {}; }
    // Hands `events` to the window as its window system does between two frames, through the same handling:
    // scripted runs type and tap keys through it. Without a window they go nowhere.
    virtual void window_input(std::span<const WindowEvent>) {}
};

} // namespace editor::gui
