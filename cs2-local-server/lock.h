#pragma once
// The downloads lock: an exclusive lock on "downloads.lock" in the folder it guards, so that two starts, or a start
// and an installation of the add-ons, never work in that folder at once, also across programs. The lock is
// advisory and goes with its handle, also when its holder crashes.
#include "platform/unique_fd.h"

#include "base/io_error.h"
#include "base/result.h"

#include <chrono>
#include <filesystem>
#include <variant>

namespace local_server::lock {

// Held while the object lives.
class DownloadsLock {
public:
    explicit DownloadsLock(platform::UniqueFd file) : file_(std::move(file)) {}

private:
    platform::UniqueFd file_;
};

// Another holder kept the lock for the whole wait.
struct Busy {};
using LockError = std::variant<Busy, base::IoError>;

// Takes the lock of `folder` (made when missing), retrying every 100 ms for at most `wait`. Fails with Busy, or with
// the I/O error of making the folder, opening the file ("the lock file is not a regular file" when a folder or link
// that cannot be removed stands there) or locking it.
base::Result<DownloadsLock, LockError> lock_downloads(const std::filesystem::path& folder, std::chrono::milliseconds wait);

} // namespace local_server::lock
