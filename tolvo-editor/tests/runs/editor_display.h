#pragma once
// The virtual display a running editor draws on, opened from a test as the editor opened it.
#include <X11/Xlib.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace editor::testing {

// Opens the display `name` with the key file `authority` (the editor's DISPLAY and XAUTHORITY); the test's own
// XAUTHORITY is as it was afterwards. Null when the display does not open.
inline ::Display* open_editor_display(const std::string& name, const std::string& authority)
{
    const char* kept = std::getenv("XAUTHORITY");
    const std::optional<std::string> before = kept ? std::optional<std::string>(kept) : std::nullopt;
    ::setenv("XAUTHORITY", authority.c_str(), 1);
    ::Display* display = XOpenDisplay(name.c_str());
    if (before)
        ::setenv("XAUTHORITY", before->c_str(), 1);
    else
        ::unsetenv("XAUTHORITY");
    return display;
}

// A top-level window and its place in the screen's pixels.
struct PlacedWindow {
    Window window = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

// The largest window mapped on the screen of `display`: the editor's, with no window manager.
inline std::optional<PlacedWindow> largest_mapped_window(::Display* display)
{
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count))
        return std::nullopt;
    std::optional<PlacedWindow> largest;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        if (!largest || long(attributes.width) * attributes.height > long(largest->width) * largest->height)
            largest = PlacedWindow{children[i], attributes.x, attributes.y, attributes.width, attributes.height};
    }
    if (children)
        XFree(children);
    return largest;
}

} // namespace editor::testing
