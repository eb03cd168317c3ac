#pragma once
// The switches a start of quarro_launcher may begin with. Each counts only as the first argument, so that a link
// or any later argument is never taken for one: "--render-helper" makes the process the render helper,
// "--crash-watch" the watcher a launcher starts to bring it back after a crash (desktop/crash_watch.h), and
// "--automation" (only in builds that have automation) is a normal launcher start whose window a WebDriver service
// may drive. Everything else is left for the single-instance hand-over and the start links.
#include <string>
#include <vector>

namespace desktop {

enum class StartRole { launcher, render_helper, crash_watch };

struct StartArgs {
    StartRole role = StartRole::launcher;
    bool automation = false;
    // The program's arguments (argv[0] first) without the automation switch.
    std::vector<std::string> args;

    bool operator==(const StartArgs&) const = default;
};

// `automation_available` says whether this build has automation; without it "--automation" stays an argument like
// any unknown one.
StartArgs read_start_args(std::vector<std::string> args, bool automation_available);

} // namespace desktop
