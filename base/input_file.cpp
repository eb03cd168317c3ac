#include "base/input_file.h"

#include <cerrno>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

base::InputFile::InputFile(InputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_), stamp_(other.stamp_), path_(std::move(other.path_))
{
}

base::InputFile& base::InputFile::operator=(InputFile&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        size_ = other.size_;
        stamp_ = other.stamp_;
        path_ = std::move(other.path_);
    }
    return *this;
}

base::InputFile::~InputFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

int base::InputFile::release()
{
    return std::exchange(fd_, -1);
}

base::Result<std::size_t, base::IoError> base::InputFile::read_at(std::uint64_t offset, std::span<char> into) const
{
    std::size_t done = 0;
    while (done < into.size()) {
        ssize_t n = ::pread(fd_, into.data() + done, into.size() - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return unexpected(io_error_from_errno("read", path_));
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

base::Result<void, base::IoError> base::InputFile::read_exact_at(std::uint64_t offset, std::span<char> into) const
{
    std::size_t got = TRY(read_at(offset, into));
    if (got != into.size())
        return unexpected(IoError{"read", path_, unexpected_end_of_file()});
    return {};
}

base::Result<base::InputFile, base::IoError> base::open_input_file(const std::filesystem::path& file, Links links)
{
    // O_NONBLOCK: opening a FIFO with no writer would wait for one for ever; a regular file opens as it would.
    int fd = ::open(file.c_str(),
                    O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (links == Links::not_followed ? O_NOFOLLOW : 0));
    if (fd < 0)
        return unexpected(io_error_from_errno("open", file));
    InputFile opened;
    opened.fd_ = fd;
    opened.path_ = file;
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return unexpected(io_error_from_errno("open", file));
    if (!S_ISREG(status.st_mode))
        return unexpected(IoError{"open", file, not_a_regular_file()});
    // Reads then wait for the disk as plain reads do.
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    opened.size_ = static_cast<std::uint64_t>(status.st_size);
    opened.stamp_ = stamp_of(status);
    return opened;
}
