#include "cs2-local-server/lock.h"

#include "cs2-server-link/fs.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <string>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace lock = local_server::lock;

namespace {

// Something that is no file stands where the lock file belongs: an input/output error that says so, where the
// system's own reason would only say "Input/output error".
class NotRegularCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "downloads lock"; }
    std::string message(int) const override { return "the lock file is not a regular file"; }
    std::error_condition default_error_condition(int) const noexcept override
    {
        return std::make_error_condition(std::errc::io_error);
    }
};

base::IoError not_regular(const std::filesystem::path& path)
{
    static const NotRegularCategory category;
    return base::IoError{"lock", path, std::error_code(1, category)};
}

// One attempt: whatever stands in the way (a link, an empty folder) goes, then the file is opened without
// following a link and without truncating it.
base::Result<platform::UniqueFd, base::IoError> open_lock_file(const std::filesystem::path& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) {
        if (S_ISLNK(info.st_mode) && ::unlink(path.c_str()) != 0)
            return base::unexpected(base::io_error_from_errno("remove", path));
        if (S_ISDIR(info.st_mode) && ::rmdir(path.c_str()) != 0)
            return base::unexpected(base::io_error_from_errno("remove", path));
    }
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (errno == ELOOP || errno == EISDIR)
            return base::unexpected(not_regular(path));
        return base::unexpected(base::io_error_from_errno("open", path));
    }
    platform::UniqueFd file(fd);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return base::unexpected(not_regular(path));
    return file;
}

} // namespace

base::Result<lock::DownloadsLock, lock::LockError> lock::lock_downloads(
    const std::filesystem::path& folder, std::chrono::milliseconds wait)
{
    auto path = folder / "downloads.lock";
    if (auto made = server_link::fs::create_parent_folders(path); !made)
        return base::unexpected(LockError(made.release_error()));
    auto file = open_lock_file(path);
    if (!file)
        file = open_lock_file(path);
    if (!file)
        return base::unexpected(LockError(file.release_error()));

    auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(file->get(), LOCK_EX | LOCK_NB) == 0)
            return DownloadsLock(file.release_value());
        if (errno == EINTR)
            continue;
        // A file system without locks guards nothing, and must not stop the server from starting.
        if (errno == ENOLCK || errno == EOPNOTSUPP)
            return DownloadsLock(file.release_value());
        if (errno != EWOULDBLOCK)
            return base::unexpected(LockError(base::io_error_from_errno("lock", path)));
        if (std::chrono::steady_clock::now() >= deadline)
            return base::unexpected(LockError(Busy{}));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}
