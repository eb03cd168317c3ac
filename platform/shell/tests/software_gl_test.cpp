#include "platform/shell/software_gl.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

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

// The engine's switch is set only where GL is known to be drawn in software, and never over a value the player's
// environment gives it (a "0" that asks for GL drawing stays).
TEST(SoftwareGl, TheSwitchIsSetOnlyWhereGlIsSoftwareAndTheEnvironmentDoesNotNameIt)
{
    const char* name = platform::shell::draw_in_memory_switch;
    const char* outside = std::getenv(name);
    const std::optional<std::string> kept = outside ? std::optional<std::string>(outside) : std::nullopt;
    struct Case {
        const char* name;
        std::optional<bool> software;
        const char* before;
        bool set;
        const char* after;
        bool in_memory; // as the engine reads the switch: named with anything but "0"
    };
    const Case cases[] = {
        {"software, not named", true, nullptr, true, "1", true},
        {"software, named 0", true, "0", false, "0", false},
        {"software, named empty", true, "", false, "", true},
        {"software, named 1", true, "1", false, "1", true},
        {"a device", false, nullptr, false, nullptr, false},
        {"a device, named 1", false, "1", false, "1", true},
        {"cannot tell", std::nullopt, nullptr, false, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.before)
            ::setenv(name, c.before, 1);
        else
            ::unsetenv(name);
        EXPECT_EQ(platform::shell::draw_pages_in_memory_where_gl_is_software(c.software), c.set);
        const char* now = std::getenv(name);
        if (c.after)
            EXPECT_EQ(now ? std::string(now) : std::string("(unset)"), c.after);
        else
            EXPECT_EQ(now, nullptr);
        EXPECT_EQ(platform::shell::pages_drawn_in_memory(), c.in_memory);
    }
    EXPECT_TRUE(platform::shell::pages_drawn_in_memory_by_choice());
    if (kept)
        ::setenv(name, kept->c_str(), 1);
    else
        ::unsetenv(name);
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
