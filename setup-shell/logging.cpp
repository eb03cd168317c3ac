#include "setup-shell/logging.h"

#include "setup-shell/uninstall_copy.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <cstdlib>

std::filesystem::path setup::shell::log_path(std::string_view file_name)
{
    return uninstall_copy::temp_folder() / std::string(file_name);
}

void setup::shell::init_logging(std::string_view file_name)
{
    std::shared_ptr<spdlog::sinks::basic_file_sink_mt> sink;
    try {
        sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(log_path(file_name).string(), true);
    } catch (const spdlog::spdlog_ex&) {
        return;
    }
    auto logger = std::make_shared<spdlog::logger>("quarro_setup", sink);
    logger->set_pattern("%Y-%m-%dT%H:%M:%S.%fZ %l %v", spdlog::pattern_time_type::utc);
    auto level = spdlog::level::info;
    if (const char* wanted = std::getenv("SPDLOG_LEVEL"); wanted != nullptr && *wanted != '\0') {
        auto parsed = spdlog::level::from_str(wanted);
        // from_str answers "off" for any word it does not know; only a real "off" turns the log off.
        if (parsed != spdlog::level::off || std::string_view(wanted) == "off")
            level = parsed;
    }
    logger->set_level(level);
    logger->flush_on(spdlog::level::trace);
    spdlog::set_default_logger(logger);
}
