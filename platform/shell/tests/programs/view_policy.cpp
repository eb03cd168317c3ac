// A program for the drawing tests: opens one window of the shell and prints its view's hardware acceleration policy
// ("never" or "engine": whatever the engine chose) and whether GL is drawn in software here ("software" or
// "hardware"), then ends. Its own process, so that the environment the engine reads at its start is the test's.
#include "platform/shell/application.h"
#include "platform/shell/gtk_internals.h"
#include "platform/shell/software_gl.h"

#include <iostream>

int main()
{
    auto app = platform::shell::Application::create({});
    if (!app) {
        std::cerr << "view_policy: " << app.error().message << "\n";
        return 2;
    }
    auto window = app->create_window(platform::shell::WindowOptions{.label = "main"});
    if (!window) {
        std::cerr << "view_policy: " << window.error().message << "\n";
        return 2;
    }
    WebKitSettings* settings = webkit_web_view_get_settings(platform::shell::WindowFactory::impl(**window).webview);
    bool never = webkit_settings_get_hardware_acceleration_policy(settings) == WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER;
    std::cout << (never ? "never" : "engine") << " "
              << (platform::shell::gl_is_software().value_or(false) ? "software" : "hardware") << std::endl;
    return 0;
}
