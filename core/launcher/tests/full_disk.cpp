// The stand-ins for write() and pwritev() (the atomic file write's) that make a FullDisk: every caller in this
// program reaches these definitions before the C library's, and they pass straight through to the system while no
// FullDisk lives.
#include "core/launcher/tests/full_disk.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

std::atomic<bool> armed{false};
std::mutex folder_mutex;
std::string full_folder; // guarded by folder_mutex; ends with "/"

bool is_below_full_folder(int fd)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    char target[PATH_MAX];
    std::string link = "/proc/self/fd/" + std::to_string(fd);
    ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
    if (length <= 0)
        return false;
    std::lock_guard lock(folder_mutex);
    return std::string_view(target, static_cast<std::size_t>(length)).starts_with(full_folder);
}

} // namespace

extern "C" ssize_t write(int fd, const void* buffer, size_t count)
{
    if (count > 0 && armed.load() && is_below_full_folder(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return ::syscall(SYS_write, fd, buffer, count);
}

extern "C" ssize_t pwritev(int fd, const struct iovec* pieces, int count, off_t offset)
{
    std::size_t total = 0;
    for (int i = 0; i < count; ++i)
        total += pieces[i].iov_len;
    if (total > 0 && armed.load() && is_below_full_folder(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return ::syscall(SYS_pwritev, fd, pieces, count, offset, 0);
}

test::FullDisk::FullDisk(const std::filesystem::path& folder)
{
    {
        std::lock_guard lock(folder_mutex);
        full_folder = std::filesystem::weakly_canonical(folder).string() + "/";
    }
    armed = true;
}

test::FullDisk::~FullDisk()
{
    armed = false;
}
