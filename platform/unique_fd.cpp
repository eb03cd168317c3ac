#include "platform/unique_fd.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <unistd.h>

namespace {

// Blocks SIGPIPE in this thread for its lifetime; a SIGPIPE raised meanwhile by our own write is consumed before
// the old mask returns, so it is never delivered. One raised by someone else before we started stays pending.
class SigpipeBlock {
public:
    SigpipeBlock()
    {
        sigemptyset(&pipe_only_);
        sigaddset(&pipe_only_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        was_pending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_only_, &old_mask_);
    }
    SigpipeBlock(const SigpipeBlock&) = delete;
    SigpipeBlock& operator=(const SigpipeBlock&) = delete;
    ~SigpipeBlock()
    {
        if (raised_ && !was_pending_) {
            const timespec no_wait{0, 0};
            while (sigtimedwait(&pipe_only_, nullptr, &no_wait) == -1 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
    }
    void note_raised() { raised_ = true; }

private:
    sigset_t pipe_only_{};
    sigset_t old_mask_{};
    bool was_pending_ = false;
    bool raised_ = false;
};

} // namespace

platform::UniqueFd& platform::UniqueFd::operator=(UniqueFd&& other) noexcept
{
    if (this != &other)
        reset(other.release());
    return *this;
}

int platform::UniqueFd::release()
{
    int fd = fd_;
    fd_ = -1;
    return fd;
}

void platform::UniqueFd::reset(int fd)
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
}

base::Result<void, base::IoError> platform::write_all(const UniqueFd& fd, std::string_view bytes)
{
    SigpipeBlock block;
    while (!bytes.empty()) {
        ssize_t n = ::write(fd.get(), bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EPIPE)
                block.note_raised();
            return base::unexpected(base::io_error_from_errno("write", {}));
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return {};
}
