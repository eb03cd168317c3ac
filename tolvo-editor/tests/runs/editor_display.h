#pragma once
// The editor's private virtual display, opened from the test as the editor opened it (the display and the key its
// process was given): what the runs that act on the editor's window as another client of the display share.
#include <cstdlib>
#include <optional>
#include <string>

#include <X11/Xlib.h>

namespace editor::testing {

class EditorDisplay {
public:
    EditorDisplay(const std::string& name, const std::string& authority)
    {
        const char* kept = std::getenv("XAUTHORITY");
        const std::optional<std::string> before = kept ? std::optional<std::string>(kept) : std::nullopt;
        ::setenv("XAUTHORITY", authority.c_str(), 1);
        display_ = XOpenDisplay(name.c_str());
        if (before)
            ::setenv("XAUTHORITY", before->c_str(), 1);
        else
            ::unsetenv("XAUTHORITY");
    }
    ~EditorDisplay()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    EditorDisplay(const EditorDisplay&) = delete;
    EditorDisplay& operator=(const EditorDisplay&) = delete;
    bool open() const { return display_ != nullptr; }
    ::Display* x() const { return display_; }

    // A top-level window and its place in the screen's pixels.
    struct Placed {
        Window window = 0;
        int x = 0, y = 0, width = 0, height = 0;
    };
    // The largest window mapped on the screen: the editor's, with no window manager.
    std::optional<Placed> editor_window() const
    {
        Window root = DefaultRootWindow(display_), parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display_, root, &root, &parent, &children, &count))
            return std::nullopt;
        std::optional<Placed> largest;
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes attributes{};
            if (!XGetWindowAttributes(display_, children[i], &attributes) || attributes.map_state != IsViewable)
                continue;
            if (!largest || long(attributes.width) * attributes.height > long(largest->width) * largest->height)
                largest = Placed{children[i], attributes.x, attributes.y, attributes.width, attributes.height};
        }
        if (children)
            XFree(children);
        return largest;
    }

private:
    ::Display* display_ = nullptr;
};

} // namespace editor::testing
