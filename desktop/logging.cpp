#include "desktop/logging.h"

#include "base/log.h"

base::Result<void, base::IoError> desktop::init_logging(const std::filesystem::path& folder)
{
    return base::init_logging({
        .folder = folder,
        .prefix = "launcher",
        .suffix = "log",
        .default_level = spdlog::level::info,
        .stderr_copy = base::StderrCopy::on,
        // A week of daily files, today's included: a launcher that runs for months does not fill the disk.
        .max_files = 7,
    });
}
