#include "desktop/tests/gui/child_output.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr std::size_t kept_bytes = 1 << 20;

void make_non_blocking(const platform::UniqueFd& fd)
{
    if (fd.valid())
        ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) | O_NONBLOCK);
}

} // namespace

desktop::testing::ChildOutput::ChildOutput(platform::UniqueFd out, platform::UniqueFd err)
    : out_(std::move(out)), err_(std::move(err))
{
    // Both the thread and text() read, so neither may block on a pipe the other has just emptied.
    make_non_blocking(out_);
    make_non_blocking(err_);
    reader_ = std::thread([this] { read(); });
}

desktop::testing::ChildOutput::~ChildOutput()
{
    stopping_ = true;
    reader_.join();
}

std::string desktop::testing::ChildOutput::text() const
{
    std::lock_guard lock(mutex_);
    // What has arrived but the thread has not read yet, so that text() taken after the child ended is complete.
    take_available();
    return text_;
}

bool desktop::testing::ChildOutput::take_available() const
{
    bool open = false;
    char buffer[4096];
    for (const platform::UniqueFd* stream : {&out_, &err_}) {
        if (!stream->valid() || ended_[stream == &err_])
            continue;
        ssize_t got;
        while ((got = ::read(stream->get(), buffer, sizeof buffer)) > 0)
            text_.append(buffer, std::size_t(got));
        if (got == 0 || (errno != EAGAIN && errno != EINTR))
            ended_[stream == &err_] = true;
        else
            open = true;
    }
    if (text_.size() > kept_bytes)
        text_.erase(0, text_.size() - kept_bytes);
    return open;
}

void desktop::testing::ChildOutput::read()
{
    pollfd streams[2] = {{out_.get(), POLLIN, 0}, {err_.get(), POLLIN, 0}};
    while (!stopping_) {
        if (::poll(streams, 2, 100) <= 0)
            continue;
        std::lock_guard lock(mutex_);
        if (!take_available())
            return;
        // poll() skips negative descriptors: a stream at its end is left out.
        for (int i = 0; i < 2; ++i) {
            if (ended_[i])
                streams[i].fd = -1;
        }
    }
}
