#include "core/session/session_file.h"

#include "base/white_space.h"

#include "base/file.h"
#include "base/utf8.h"

#include <spdlog/spdlog.h>

#include <system_error>
#include <unistd.h>

std::string session_file::file_name(const StoreData& data)
{
    return "session-" + data.file_word;
}

std::string session_file::temporary_name(const StoreData& data)
{
    return ".session-" + data.file_word + "." + std::to_string(static_cast<unsigned long>(::getpid())) + ".tmp";
}

std::optional<std::string> session_file::read(const StoreData& data)
{
    if (!data.data_folder)
        return std::nullopt;
    // The editor reads and writes the same file: one that cannot be read now (a passing lock, permission or disk
    // error) is left where it is, and reads as no token without a log line, since it is read again every second.
    auto bytes = base::read_file(*data.data_folder / file_name(data));
    if (!bytes || !base::is_valid_utf8(*bytes))
        return std::nullopt;
    std::string_view token = base::trim_white_space(*bytes);
    if (token.empty())
        return std::nullopt;
    return std::string(token);
}

bool session_file::write(const StoreData& data, const std::string& token)
{
    if (!data.data_folder)
        return false;
    std::error_code ec;
    std::filesystem::create_directories(*data.data_folder, ec);
    if (ec) {
        spdlog::warn("session_file.write: the session file could not be written error={}", ec.message());
        return false;
    }
    auto written = base::write_file_atomic(*data.data_folder / file_name(data), token + "\n", temporary_name(data),
                                           {.mode = 0600});
    if (!written) {
        spdlog::warn("session_file.write: the session file could not be written error={}", written.error().to_string());
        return false;
    }
    return true;
}

void session_file::remove(const StoreData& data)
{
    if (!data.data_folder)
        return;
    std::error_code ec;
    std::filesystem::remove(*data.data_folder / file_name(data), ec);
    if (ec && ec != std::errc::no_such_file_or_directory)
        spdlog::warn("session_file.remove: the session file could not be removed error={}", ec.message());
}
