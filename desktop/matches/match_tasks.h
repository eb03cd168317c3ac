#pragma once
// The desktop's doors to the match library: files dropped on the main window, and the background tasks started
// with the launcher (the demo download worker and the long-lived watch of the library).
#include "desktop/launcher.h"

#include <boost/asio/awaitable.hpp>

#include <chrono>
#include <filesystem>
#include <vector>

namespace desktop::matches {

// How often the library watch scans the folders and reads what they brought.
inline constexpr std::chrono::seconds library_interval{60};

// Started for every drop on the main window, on the GUI thread: hands the files to a task of their own and returns
// at once. Drops before the setup hook has run are let go.
void on_drop(Shell& shell, std::vector<std::filesystem::path> paths);

// The drop's task: after the first page has loaded, the files go to the library, and the Matches page is shown
// when they were taken in (a failure to show it is logged).
boost::asio::awaitable<void> take_dropped_files(platform::shell::Poster poster, platform::shell::Application* app,
                                                LauncherState launcher, std::vector<std::filesystem::path> paths);

// Starts the download worker (which hands finished downloads of an earlier run to the library) and the library
// watch on the runtime; returns at once.
void start_tasks(Shell& shell);

} // namespace desktop::matches
