#include "desktop/crash_watch.h"

#include "desktop/identity.h"
#include "desktop/logging.h"

#include "platform/data_folders.h"
#include "platform/shell/deep_link.h"

#include <algorithm>
#include <span>

#include <cstdlib>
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
    return platform::crash_watch::Watcher::start(program, restarts, again);
}

void desktop::crash_watch::main(const std::vector<std::string>& args)
{
    bool logging = false;
    int status = platform::crash_watch::watch(
        args, {.limit = restart_limit,
               .variable = restarts_variable,
               .say = [&logging](bool refused, const std::string& line) {
                   // Only once the launcher has gone: its log is then the watcher's to add to.
                   if (!logging) {
                       if (auto folder = platform::app_local_dir(app_id))
                           (void)init_logging(*folder / "logs");
                       logging = true;
                   }
                   if (refused)
                       spdlog::error("launcher.crash: the launcher {}", line);
                   else
                       spdlog::warn("launcher.crash: the launcher {}", line);
               }});
    if (auto logger = spdlog::default_logger())
        logger->flush();
    std::_Exit(status);
}
