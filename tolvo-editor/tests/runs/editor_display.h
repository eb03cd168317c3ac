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

} // namespace editor::testing
