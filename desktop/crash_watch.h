#pragma once
// The launcher comes back after a crash: a start of the window starts the launcher's own program again as its
// watcher (platform::crash_watch::watcher_switch first), which starts the launcher once more when it crashed (a
// fatal error inside the web engine, say), at most `restart_limit` times in a row. The restarted launcher learns from
// its environment that it was started again, and its first page says so.
#include "platform/crash_watch.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop::crash_watch {

// Three restarts within ten minutes: a launcher that crashes again at every start does not come back for good.
inline constexpr platform::crash_watch::Limit restart_limit{3, std::chrono::minutes(10)};

// The environment variable the watcher sets on the launcher it starts again: the restarts so far
// (platform::crash_watch::to_text).
inline constexpr std::string_view restarts_variable = "QUARRO_LAUNCHER_RESTARTS";

// Starts the watcher of this launcher, `argv` being the program's whole command line as it was given (argv[0]
// first): the watcher starts it again with the same arguments, but for the links of the launcher's own schemes
// among them. A link was this start's errand and has been done (a sign-in link's code is spent once used). The
// watcher runs the program the kernel runs, not a path the environment or the command line names, so no one
// else's input chooses what it starts. Fails when the program's own file or the watcher cannot be had; the
// launcher then runs without coming back after a crash.
base::Result<platform::crash_watch::Watcher, base::IoError>
start_watcher(const std::vector<std::string>& argv, const std::optional<platform::crash_watch::Restarts>& restarts);

// The watcher: `args` are its own command line. Its lines go to the launcher's log. Ends the process.
[[noreturn]] void main(const std::vector<std::string>& args);

} // namespace desktop::crash_watch
