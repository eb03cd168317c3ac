#include "setup-shell/logging.h"

#include "setup-core/linux_system.h"

#include "base/log_entry.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Whether this run may empty the log: only when no other run of the setup holds it. A second start (one that the
// single-instance check then hands over to the running window) adds its lines to the running one's log instead of
// wiping it. The lock lasts as long as the process.
bool take_log(const std::filesystem::path& file)
{
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    // Kept open on purpose: closing it would end the lock.
    return true;
}

} // namespace

std::optional<std::filesystem::path> setup::shell::log_path(std::string_view file_name)
{
    auto folder = own_folder();
    if (!folder)
        return std::nullopt;
    return *folder / std::string(file_name);
}

void setup::shell::init_logging(std::string_view file_name)
{
    auto file = log_path(file_name);
    if (!file)
        return;
    std::shared_ptr<spdlog::sinks::basic_file_sink_mt> sink;
    try {
        sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file->string(), take_log(*file));
    } catch (const spdlog::spdlog_ex&) {
        return;
    }
    auto logger = std::make_shared<base::OneLineLogger>("quarro_setup", spdlog::sinks_init_list{sink});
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
