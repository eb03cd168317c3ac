#pragma once
// Whether this machine draws GL in software. The engine draws its pages through GL when it may; with Mesa's software
// rasterizer (no graphics device the driver can use) that costs every page: each new kind of drawing compiles its
// shaders on the processor first (0.1 to 0.5 s a page on a fresh web process), and painting in memory is quicker.
#include <optional>
#include <string_view>

namespace platform::shell {

// Whether a device's EGL extension list (space-separated) names Mesa's software device.
bool software_device(std::string_view device_extensions);

// The device that Mesa's surfaceless platform takes (the first render node, else its software rasterizer), asked
// through EGL: true when it is the software one. Nothing when EGL cannot tell (another vendor's EGL, no surfaceless
// platform, no device query): the engine then chooses as it would.
std::optional<bool> gl_is_software();

} // namespace platform::shell
