#pragma once
// The window "main": its sizes from the primary monitor, its creation on the boot address with the webview hooks
// that keep it on the launcher's own pages, and showing a page in it from outside a request. Everything here runs
// on the GUI thread.
#include "desktop/launcher.h"

#include "core/config/from_env.h"

#include "platform/shell/application.h"
#include "platform/shell/geometry.h"
#include "platform/shell/window.h"

#include "base/result.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace desktop {

inline constexpr std::string_view main_label = "main";
// Painted under the pages before they draw: the pages' own dark background.
inline constexpr platform::shell::Rgba main_background{15, 20, 26, 255};
// The window's web process keeps what heavy pages took (a replay's data, the showcase's frames, the videos) long
// after they are left. Past this growth over its size as the first page was left, and at least the least growth
// more, the next of the launcher's pages starts in a fresh process (platform::shell::WebProcessLimit). With the pages
// drawn through GL, a new player's first page, the sign-in, holds about 0.75 of what the dashboard does, and a tour
// of the other pages with their videos levels off near 1.35 times the dashboard in one process: the limit lands near
// 1.25 times the dashboard. Drawn in memory (where GL is drawn in software), the process is smaller (the dashboard
// about 195 MB, 330 before), the sign-in holds about 0.9 of the dashboard, the pages without a video stay under 1.1
// times it, and the first video in a process adds 65 to 80 MB (the media framework): the smaller least growth puts
// the limit near 1.2 times the dashboard, under what a video or a replay leaves.
inline constexpr double main_web_process_growth = 1.2;
inline constexpr std::uint64_t main_web_process_least_growth = 160ull << 20;
inline constexpr std::uint64_t main_web_process_least_growth_in_memory = 64ull << 20;
// A fresh process is past the limit again after a handful of ordinary pages (measured on a new player's tour: a move
// every three to five pages, each 0.1 to 0.15 s slower than in its process); after a move the next waits at least
// this long, so that a player going through the pages meets at most one slower page a minute...
inline constexpr std::chrono::milliseconds main_web_process_least_interval{60'000};
// ...but for a page that grew the process by this much from the start of its load to the next page's: a replay
// played (20 to 140 MB) or a video page (35 to 60 MB), whose memory stays after them. The other pages add 2 to 30
// MB each as the engine's caches fill. Within the least interval, leaving such a page is checked against the limit
// all the same, so that the heavy pages of a short visit are left behind with them.
inline constexpr std::uint64_t main_web_process_page_growth = 48ull << 20;

// Whether the launcher's page at `uri` may hold a video (a lesson, a course's description, a guide page): its first
// load in a fresh web process builds the engine's video controls anew there, about half a second more than in the
// old one, so that a move waits for the next page.
bool page_may_hold_video(std::string_view uri);
// A build that lets the environment configure the launcher may set the growth here, the least growth and the least
// interval then none: 0 moves to a fresh process at nearly every page, for the tests of that road. Read only from 0
// to this.
inline constexpr std::string_view web_process_growth_variable = "MARROWFIN_WEB_PROCESS_GROWTH";
inline constexpr double most_web_process_growth = 100;

// The main window's web process limit: the constants above (the least growth for pages `drawn_in_memory` or not), or
// the growth that `env` names where the build allows it. A value that is no number from 0 to most_web_process_growth is logged and the constants stay.
platform::shell::WebProcessLimit main_web_process_limit(bool allow_env, const config::EnvLookup& env,
                                                         bool drawn_in_memory);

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
