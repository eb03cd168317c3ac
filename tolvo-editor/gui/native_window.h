#pragma once
// The editor's window as other programs on the desktop name it, kept apart so that the window system's own headers
// (and their macros) reach no other file.
#include <string>

struct GLFWwindow;

namespace editor::gui {

// "x11:<hex window id>", the form in which the desktop portal takes the window a dialog belongs to; empty when the
// window has no X11 id.
std::string portal_window_handle(GLFWwindow* window);

} // namespace editor::gui
