/*
 * Formats a window's X11 id as lowercase hex, so id 255 gives "x11:ff"; a null window counts as id
 * 0.
 */
#include "tolvo-editor/gui/native_window.h"

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>

#include <fmt/format.h>

namespace editor::gui {

std::string portal_window_handle(GLFWwindow* window)
{
    const ::Window id = window ? glfwGetX11Window(window) : 0;
    return id == 0 ? std::string() : fmt::format("x11:{:x}", static_cast<unsigned long>(id));
}

} // namespace editor::gui
