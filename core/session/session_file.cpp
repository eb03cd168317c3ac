#include "core/session/session_file.h"

#include <spdlog/spdlog.h>

std::optional<std::string> session_file::read(const StoreData& data)
{
    // The editor reads and writes the same file: one that cannot be read now (a passing lock, permission or disk
    // error, bytes that are no text) is left where it is, and reads as no token without a log line, since it is read
    // again every second.
    auto token = contract::session_file::read(data);
    if (!token)
        return std::nullopt;
    return std::move(*token);
}

bool session_file::write(const StoreData& data, const std::string& token)
{
    auto written = contract::session_file::write(data, token);
    if (!written) {
        spdlog::warn("session_file.write: the session file could not be written error={}", written.error().to_string());
        return false;
    }
    return *written;
}

void session_file::remove(const StoreData& data)
{
    auto removed = contract::session_file::remove(data);
    if (!removed)
        spdlog::warn("session_file.remove: the session file could not be removed error={}",
                     removed.error().to_string());
}
