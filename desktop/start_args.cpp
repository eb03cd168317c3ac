/*
 * Chooses the process's role from args[1] alone and hands the arguments on.
 */
#include "desktop/start_args.h"

#include "platform/crash_watch.h"

desktop::StartArgs desktop::read_start_args(std::vector<std::string> args, bool automation_available)
{
    StartArgs start;
    if (args.size() > 1 && args[1] == "--render-helper")
        start.role = StartRole::render_helper;
    else if (args.size() > 1 && args[1] == platform::crash_watch::watcher_switch)
        start.role = StartRole::crash_watch;
    else if (args.size() > 1 && args[1] == "--automation" && automation_available) {
        start.automation = true;
        // Only this switch is removed: {"q", "--automation", "x"} becomes {"q", "x"}, while the
        // two role switches stay in the list.
        args.erase(args.begin() + 1);
    }
    start.args = std::move(args);
    return start;
}
