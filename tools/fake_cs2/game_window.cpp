/*
 * Draws one plain X11 window through a display connection of its own. Opening connects, names and
 * maps the window, then hands the connection and window to the object, whose destructor releases
 * both. No event loop runs here, so the window only shows its background.
 */
#include "tools/fake_cs2/game_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

struct fake_cs2::GameWindow::Impl {
    Display* display = nullptr;
    ::Window window = 0;
};

fake_cs2::GameWindow::GameWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

fake_cs2::GameWindow::~GameWindow()
{
    // The window goes first, because destroying it needs the connection that the next call closes.
    XDestroyWindow(impl_->display, impl_->window);
    XCloseDisplay(impl_->display);
}

std::unique_ptr<fake_cs2::GameWindow> fake_cs2::GameWindow::open(const std::string& title)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->display = display;
    int screen = DefaultScreen(display);
    // A dark red that a screenshot tells apart from the launcher's windows at a glance.
    impl->window = XCreateSimpleWindow(display, RootWindow(display, screen), 40, 40, 640, 400, 0,
                                       BlackPixel(display, screen), 0x5a1010);
    XStoreName(display, impl->window, title.c_str());
    XChangeProperty(display, impl->window, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), int(title.size()));
    // Xlib reads 32-bit property data as an array of long, even where long has 64 bits, so the pid
    // is widened first.
    long pid = long(getpid());
    XChangeProperty(display, impl->window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    XMapWindow(display, impl->window);
    // Requests wait in Xlib's buffer, and nothing later in this function would send them.
    XFlush(display);
    return std::unique_ptr<GameWindow>(new GameWindow(std::move(impl)));
}
