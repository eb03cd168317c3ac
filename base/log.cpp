#include "base/log.h"

#include "base/daily_file_sink.h"
#include "base/log_entry.h"

#include <cstdlib>
#include <memory>
#include <spdlog/cfg/env.h>
#include <spdlog/logger.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <system_error>
#include <vector>

namespace {

// UTC timestamps, like the file names, so that a line's date always matches its file.
constexpr const char* file_pattern = "%Y-%m-%dT%H:%M:%S.%fZ %l [%t] %v";
constexpr const char* stderr_pattern = "%Y-%m-%dT%H:%M:%S.%fZ %^%l%$ [%t] %v";

std::unique_ptr<spdlog::formatter> utc_formatter(const char* pattern)
{
    return std::make_unique<spdlog::pattern_formatter>(pattern, spdlog::pattern_time_type::utc);
}

} // namespace

base::Result<void, base::IoError> base::init_logging(const LogOptions& options)
{
    std::vector<spdlog::sink_ptr> sinks;
    if (!options.folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.folder, ec);
        if (ec)
            return unexpected(IoError { "create folder", options.folder, ec });
        sinks.push_back(TRY(DailyFileSink::open({
            .folder = options.folder,
            .prefix = options.prefix,
            .suffix = options.suffix,
            .max_files = options.max_files,
            .max_file_bytes = options.max_file_bytes,
        })));
        sinks.back()->set_formatter(utc_formatter(file_pattern));
    }
    if (options.stderr_copy == StderrCopy::on) {
        auto mode = std::getenv("NO_COLOR") ? spdlog::color_mode::never : spdlog::color_mode::automatic;
        sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>(mode));
        sinks.back()->set_formatter(utc_formatter(stderr_pattern));
    }

    auto logger = std::make_shared<OneLineLogger>("", sinks.begin(), sinks.end());
    // The default level first, so that SPDLOG_LEVEL only has to name what differs; load_env_levels leaves the
    // level alone when the variable is unset or names no valid level.
    spdlog::set_level(options.default_level);
    logger->set_level(options.default_level);
    spdlog::set_default_logger(std::move(logger));
    spdlog::cfg::load_env_levels();
    return {};
}
