#pragma once
// Whether this machine draws GL in software. The engine draws its pages through GL when it may; with Mesa's software
// rasterizer (no graphics device its drivers can use) each new kind of drawing in a web process first compiles its
// shaders on the processor, and a page's first paint waited up to half a second for it. Drawn in memory instead, the
// same pages paint at once.
#include <optional>
#include <string_view>

namespace platform::shell {

// Whether a device's EGL extension list (space-separated) names Mesa's software device.
bool software_device(std::string_view device_extensions);

// Whether every device EGL lists is Mesa's software one. Nothing when EGL cannot tell (no device enumeration, no
// device at all, more devices than it looks at).
std::optional<bool> gl_is_software();

// The engine's environment switch that has it draw its pages in memory.
inline constexpr const char* draw_in_memory_switch = "WEBKIT_DISABLE_COMPOSITING_MODE";

// Sets the switch above where GL is drawn in software (`software`) and the environment does not name it already, so
// that a player's own choice stands; true when it set it. It changes the environment: call it before any thread.
bool draw_pages_in_memory_where_gl_is_software(std::optional<bool> software);

// Whether this process set the switch itself.
bool pages_drawn_in_memory_by_choice();

// Whether the engine draws the pages in memory, as it reads its switch: named with any value but "0".
bool pages_drawn_in_memory();

} // namespace platform::shell
