/*
 * Wraps one file descriptor, with -1 standing for none, and turns failed system calls into error
 * codes. Moves pass the descriptor on, so that one object closes it. Reads and seeks share the
 * position the system keeps for the file, so a read goes on where the last call left off.
 */
#include "replay/read_only_file.h"

#include "base/input_file.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using replay::detail::ReadOnlyFile;

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1))
{
}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept
{
    // Without this test, assigning an object to itself would close its descriptor and then keep
    // the dead number.
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

ReadOnlyFile ReadOnlyFile::open(const std::filesystem::path& path, std::error_code& error)
{
    // Through base's door: a pipe or a device at a demo's or a match file's name is refused without waiting on it,
    // and no read of one can go on without end.
    auto opened = base::open_input_file(path);
    if (!opened) {
        error = opened.error().code;
        return {};
    }
    error.clear();
    return ReadOnlyFile(opened->release());
}

std::uint64_t ReadOnlyFile::size(std::error_code& error) const
{
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        error = std::error_code(errno, std::generic_category());
        return 0;
    }
    error.clear();
    return static_cast<std::uint64_t>(info.st_size);
}

std::ptrdiff_t ReadOnlyFile::read_some(std::span<std::uint8_t> into, std::error_code& error)
{
    ssize_t got = ::read(fd_, into.data(), into.size());
    if (got < 0) {
        error = std::error_code(errno, std::generic_category());
        return -1;
    }
    error.clear();
    return got;
}

bool ReadOnlyFile::read_exact(std::span<std::uint8_t> into, std::error_code& error)
{
    std::size_t done = 0;
    error.clear();
    while (done < into.size()) {
        // Asks for what is still missing: of 100 bytes with 60 read, the next call fills the last
        // 40.
        auto got = read_some(into.subspan(done), error);
        if (got < 0) {
            if (error == std::errc::interrupted)
                continue;
            return false;
        }
        // read_some has cleared `error` by now, which tells the end of the file from a failure.
        if (got == 0)
            return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

bool ReadOnlyFile::seek(std::uint64_t offset, std::error_code& error)
{
    // A place past the end is accepted here; the next read then finds the end of the file.
    if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) {
        error = std::error_code(errno, std::generic_category());
        return false;
    }
    error.clear();
    return true;
}
