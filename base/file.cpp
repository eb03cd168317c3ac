#include "base/file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the descriptor it owns when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now so that a failing close (delayed write errors on some file systems) can be reported.
    int close()
    {
        int rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

bool write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

} // namespace

base::Result<void, base::IoError> base::write_file_atomic(const std::filesystem::path& target, std::string_view bytes,
                                                          const std::string& temp_name, AtomicWriteOptions options)
{
    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    std::filesystem::path temp = folder / temp_name;

    FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, options.mode));
    if (!fd.valid())
        return unexpected(io_error_from_errno("create", temp));
    // O_CREAT leaves the mode of an existing leftover temporary as it was; make it what the caller asked.
    if (::fchmod(fd.get(), options.mode) != 0 || !write_all(fd.get(), bytes) || ::fsync(fd.get()) != 0 ||
        fd.close() != 0) {
        auto error = io_error_from_errno("write", temp);
        ::unlink(temp.c_str());
        return unexpected(error);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        auto error = io_error_from_errno("rename", temp);
        ::unlink(temp.c_str());
        return unexpected(error);
    }
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid() || ::fsync(dir.get()) != 0)
        return unexpected(io_error_from_errno("sync folder", folder));
    return {};
}

base::Result<std::string, base::IoError> base::read_file(const std::filesystem::path& file)
{
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid())
        return unexpected(io_error_from_errno("open", file));
    std::string bytes;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return unexpected(io_error_from_errno("read", file));
        }
        if (n == 0)
            return bytes;
        bytes.append(buffer, static_cast<size_t>(n));
    }
}
