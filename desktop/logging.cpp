#include "desktop/logging.h"

#include "base/log.h"

namespace {

base::LogOptions launcher_log(std::filesystem::path folder)
{
    return {
        .folder = std::move(folder),
        .prefix = "launcher",
        .suffix = "log",
        .default_level = spdlog::level::info,
        .stderr_copy = base::StderrCopy::on,
        // A week of daily files, today's included: a launcher that runs for months does not fill the disk.
        .max_files = 7,
    };
}

} // namespace

base::Result<void, base::IoError> desktop::init_logging(const std::filesystem::path& folder)
{
    auto logging = base::init_logging(launcher_log(folder));
    // A folder that takes no writes must not keep the window from opening: the log goes where the terminal sees it.
    if (!logging)
        (void)base::init_logging(launcher_log({}));
    return logging;
}
