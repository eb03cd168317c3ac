#include "desktop/crash_watch.h"

#include "desktop/identity.h"
#include "desktop/local/local_server.h"
#include "desktop/logging.h"

#include "cs2-local-server/process/processes.h"

#include "platform/data_folders.h"
#include "platform/shell/deep_link.h"

#include <algorithm>
#include <span>

#include <cstdlib>
#include <unistd.h>
#include <spdlog/spdlog.h>

base::Result<platform::crash_watch::Watcher, base::IoError>
desktop::crash_watch::start_watcher(const std::vector<std::string>& argv,
                                    const std::optional<platform::crash_watch::Restarts>& restarts)
{
    std::filesystem::path program = TRY(platform::crash_watch::own_program());
    std::vector<std::string> again = argv;
    if (again.size() > 1) {
        std::vector<std::string> schemes(url_schemes.begin(), url_schemes.end());
        const std::vector<std::string> links =
            platform::shell::pick_deep_links(std::span(again).subspan(1), schemes);
        again.erase(std::remove_if(again.begin() + 1, again.end(),
                                   [&](const std::string& arg) {
                                       return std::find(links.begin(), links.end(), arg) != links.end();
                                   }),
                    again.end());
    }
    return platform::crash_watch::Watcher::start(program, restarts, again, [](bool refused, const std::string& line) {
        if (refused)
            spdlog::error("launcher.crash: the launcher's {}", line);
        else
            spdlog::warn("launcher.crash: the launcher's {}", line);
    });
}

void desktop::crash_watch::main(const std::vector<std::string>& args)
{
    // The launcher is this process's parent while the watch begins: its id and start time are taken now, and
    // name the server it may leave behind.
    local_server::process::SystemProcesses processes;
    const auto launcher = static_cast<std::uint32_t>(::getppid());
    const std::optional<base::Timestamp> launcher_started_at = processes.start_time(launcher);
    // The folder of the launcher's files, the local server's state files among them, as the launcher finds it.
    const std::optional<std::filesystem::path> data_folder = platform::data_dir();
    bool logging = false;
    // Only once the launcher has gone: its log is then the watcher's to add to.
    auto start_logging = [&] {
        if (!logging) {
            if (auto folder = platform::app_local_dir(app_id))
                (void)init_logging(*folder / "logs");
        }
        logging = true;
    };
    int status = platform::crash_watch::watch(
        args, {.limit = restart_limit,
               .variable = restarts_variable,
               .say = [&](bool refused, const std::string& line) {
                   start_logging();
                   if (refused)
                       spdlog::error("launcher.crash: the launcher {}", line);
                   else
                       spdlog::warn("launcher.crash: the launcher {}", line);
               },
               // Nothing comes back for the launcher's server: it ends with the launcher's run instead of waiting,
               // its owner gone, for whichever start comes next.
               .left = [&] {
                   if (!data_folder)
                       return;
                   start_logging();
                   (void)local::end_server_left_by(*data_folder, launcher, launcher_started_at, processes);
               }});
    if (auto logger = spdlog::default_logger())
        logger->flush();
    std::_Exit(status);
}
