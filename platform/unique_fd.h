#pragma once
// An owned file descriptor that is closed when its owner goes away, and whole reads and writes on one (pipes to and
// from child processes, mostly).
#include "base/io_error.h"
#include "base/result.h"

#include <string>
#include <string_view>

namespace platform {

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { reset(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Gives up ownership without closing.
    int release();
    // Closes the current descriptor (errors of close are dropped: the descriptor is gone either way) and takes fd.
    void reset(int fd = -1);

private:
    int fd_ = -1;
};

// Writes every byte, resuming after partial writes and interruptions. Writing to a pipe whose reader has gone fails
// with EPIPE instead of raising SIGPIPE, which would end the whole program.
base::Result<void, base::IoError> write_all(const UniqueFd& fd, std::string_view bytes);

} // namespace platform
