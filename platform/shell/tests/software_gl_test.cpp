#include "platform/shell/software_gl.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST(SoftwareGl, MesasSoftwareDeviceIsToldByItsOwnExtensionOnly)
{
    const std::pair<const char*, bool> cases[] = {
        {"EGL_MESA_device_software EGL_EXT_device_drm_render_node", true},
        {"EGL_EXT_device_drm EGL_MESA_device_software", true},
        {"EGL_MESA_device_software", true},
        {"EGL_EXT_device_drm EGL_EXT_device_drm_render_node", false},
        {"EGL_MESA_device_softwareX EGL_XMESA_device_software", false},
        {"", false},
    };
    for (const auto& [extensions, software] : cases)
        EXPECT_EQ(platform::shell::software_device(extensions), software) << extensions;
}

// Without a render node Mesa can only draw in software; a machine with one (or with another vendor's EGL) has
// nothing this test can foretell.
TEST(SoftwareGl, AMachineWithoutARenderNodeDrawsInSoftware)
{
    std::error_code error;
    bool render_node = false;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        render_node = render_node || entry.path().filename().string().starts_with("renderD");
    auto software = platform::shell::gl_is_software();
    if (render_node || !software)
        GTEST_SKIP() << "a render node or no Mesa EGL here";
    EXPECT_TRUE(*software);
}

} // namespace
