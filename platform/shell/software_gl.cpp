#include "platform/shell/software_gl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <array>
#include <cstdlib>

namespace platform::shell {

namespace {

// More than any machine has; a list this long is not looked at, and the engine chooses as it would.
constexpr EGLint most_devices = 16;

bool set_by_choice = false;

} // namespace

bool software_device(std::string_view device_extensions)
{
    constexpr std::string_view software = "EGL_MESA_device_software";
    std::size_t at = 0;
    while (at < device_extensions.size()) {
        std::size_t end = device_extensions.find(' ', at);
        if (end == std::string_view::npos)
            end = device_extensions.size();
        if (device_extensions.substr(at, end - at) == software)
            return true;
        at = end + 1;
    }
    return false;
}

std::optional<bool> gl_is_software()
{
    // The devices are listed without a display: initializing one would load a driver, and terminating it unloads
    // the driver with what it keeps.
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (client == nullptr || std::string_view(client).find("EGL_EXT_device_enumeration") == std::string_view::npos)
        return std::nullopt;
    auto query_devices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
    auto query_device = reinterpret_cast<PFNEGLQUERYDEVICESTRINGEXTPROC>(eglGetProcAddress("eglQueryDeviceStringEXT"));
    if (query_devices == nullptr || query_device == nullptr)
        return std::nullopt;
    std::array<EGLDeviceEXT, most_devices> devices{};
    EGLint count = 0;
    if (query_devices(most_devices, devices.data(), &count) != EGL_TRUE || count <= 0 || count >= most_devices)
        return std::nullopt;
    for (EGLint i = 0; i < count; ++i) {
        const char* extensions = query_device(devices[static_cast<std::size_t>(i)], EGL_EXTENSIONS);
        if (extensions == nullptr || !software_device(extensions))
            return false;
    }
    return true;
}

bool draw_pages_in_memory_where_gl_is_software(std::optional<bool> software)
{
    if (!software.value_or(false) || std::getenv(draw_in_memory_switch) != nullptr)
        return false;
    if (::setenv(draw_in_memory_switch, "1", 0) != 0)
        return false;
    set_by_choice = true;
    return true;
}

bool pages_drawn_in_memory_by_choice()
{
    return set_by_choice;
}

bool pages_drawn_in_memory()
{
    const char* value = std::getenv(draw_in_memory_switch);
    return value != nullptr && std::string_view(value) != "0";
}

} // namespace platform::shell
