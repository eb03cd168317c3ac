#pragma once
// Talking to the test's X display from outside the program under test. Kept apart from the test files: Xlib's
// macros (None, Bool, ...) collide with GoogleTest's names.
#include <string>

namespace desktop::testing {

// Asks the shown top-level window titled `title` to close, as a window manager's close button does; false when no such
// window exists or the display cannot be opened.
bool close_window(const std::string& title);

} // namespace desktop::testing
