#pragma once
// The window "main": its sizes from the primary monitor, its creation on the boot address with the webview hooks
// that keep it on the launcher's own pages, and showing a page in it from outside a request. Everything here runs
// on the GUI thread.
#include "desktop/launcher.h"

#include "platform/shell/application.h"
#include "platform/shell/geometry.h"
#include "platform/shell/window.h"

#include "base/result.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace desktop {

inline constexpr std::string_view main_label = "main";
// Painted under the pages before they draw: the pages' own dark background.
inline constexpr platform::shell::Rgba main_background{15, 20, 26, 255};

struct WindowSizes {
    platform::shell::LogicalSize inner;
    platform::shell::LogicalSize minimum;
    bool operator==(const WindowSizes&) const = default;
};

// The monitor's logical size capped at 1280x800, and at 1024x680 for the minimum; 1280x800 and 1024x680 when the
// size is not known.
WindowSizes main_window_sizes(std::optional<platform::shell::LogicalSize> monitor);

// The sizes for the primary monitor; a failed query is logged and gives the defaults.
WindowSizes primary_monitor_sizes(platform::shell::Application& app);

// Builds "main" hidden on `boot_url`, without decorations, with the hooks bound to `base_url`; destroying it ends
// the application with status 0. Fails with the reason when the address does not parse or the window cannot be
// built.
base::Result<std::shared_ptr<platform::shell::Window>, std::string> build_main_window(Shell& shell,
                                                                                     const std::string& boot_url,
                                                                                     const std::string& base_url);

// Moves the window left by the width of an invisible left frame, so that it sits where it was placed; failures
// are logged.
void correct_placement(platform::shell::Window& window);

// Loads `address` in "main" without bringing it forward. Fails with "the launcher window is closed" when "main"
// is gone, or with the load's error.
base::Result<void, std::string> navigate_main_window(platform::shell::Application& app, std::string_view address);

// Loads `address` in "main" and brings it forward; fails as navigate_main_window.
base::Result<void, std::string> show_in_main_window(platform::shell::Application& app, std::string_view address);

// Un-minimises "main" and gives it the keyboard focus; a failure is logged at debug level.
void focus_main_window(platform::shell::Application& app);

// Opens an address in the system browser on the blocking pool; a failure is logged.
void open_in_browser(Shell& shell, std::string url);

// The navigation, new-window and page-load hooks of "main".
platform::shell::WebViewHooks main_window_hooks(Shell& shell, std::string base_url);

} // namespace desktop
