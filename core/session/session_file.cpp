#include "core/session/session_file.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <system_error>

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

namespace {

namespace fs = std::filesystem;

// Why a file that is there could not be read, and whether it can ever hold a sign-in.
struct Finding {
    std::string reason;
    bool broken = false;
};

Finding find_problem(const base::IoError& error)
{
    const bool broken = error.code == std::errc::illegal_byte_sequence || error.code == std::errc::file_too_large;
    return Finding{error.to_string(), broken};
}

} // namespace

std::optional<std::string> session_file::FileSessionStore::load()
{
    auto read = contract::session_file::read(data_);
    if (read && *read)
        return std::move(**read);
    // No file, or a blank one (white space alone, as a signed-out program may leave it): signed out, nothing said.
    if (read || !data_.data_folder)
        return std::nullopt;
    const fs::path file = *data_.data_folder / file_name(data_);
    // Held while the file is looked at and moved, so that two looks at once say it once.
    auto lost = lost_.lock();
    if (*lost)
        return std::nullopt;
    auto finding = find_problem(read.error());
    if (!finding.broken) {
        spdlog::warn("session_file.read: the session file cannot be read; the sign-in is asked again error={}",
                     finding.reason);
        *lost = session::LostSignIn{finding.reason, std::nullopt};
        return std::nullopt;
    }
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch());
    fs::path aside = file;
    aside += ".broken-" + std::to_string(now.count());
    std::error_code moved;
    fs::rename(file, aside, moved);
    if (moved) {
        spdlog::error("session_file.read: the session file is broken and could not be kept aside; the sign-in is "
                      "asked again error={} move={}",
                      finding.reason, moved.message());
        *lost = session::LostSignIn{finding.reason, std::nullopt};
        return std::nullopt;
    }
    spdlog::error("session_file.read: the session file is broken; the sign-in is asked again and the file is kept "
                  "aside error={} aside={}",
                  finding.reason, aside.string());
    *lost = session::LostSignIn{finding.reason, std::move(aside)};
    return std::nullopt;
}

bool session_file::FileSessionStore::save(const std::string& token)
{
    if (!session_file::write(data_, token))
        return false;
    lost_.lock()->reset();
    return true;
}
