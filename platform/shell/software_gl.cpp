#include "platform/shell/software_gl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace platform::shell {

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
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (client == nullptr || std::string_view(client).find("EGL_MESA_platform_surfaceless") == std::string_view::npos)
        return std::nullopt;
    auto get_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    auto query_display = reinterpret_cast<PFNEGLQUERYDISPLAYATTRIBEXTPROC>(eglGetProcAddress("eglQueryDisplayAttribEXT"));
    auto query_device = reinterpret_cast<PFNEGLQUERYDEVICESTRINGEXTPROC>(eglGetProcAddress("eglQueryDeviceStringEXT"));
    if (get_display == nullptr || query_display == nullptr || query_device == nullptr)
        return std::nullopt;
    EGLDisplay display = get_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY)
        return std::nullopt;
    if (eglInitialize(display, nullptr, nullptr) == EGL_FALSE)
        return std::nullopt;
    std::optional<bool> answer;
    EGLAttrib device = 0;
    if (query_display(display, EGL_DEVICE_EXT, &device) == EGL_TRUE && device != 0)
        if (const char* extensions = query_device(reinterpret_cast<EGLDeviceEXT>(device), EGL_EXTENSIONS))
            answer = software_device(extensions);
    eglTerminate(display);
    return answer;
}

} // namespace platform::shell
