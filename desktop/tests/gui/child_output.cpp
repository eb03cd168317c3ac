#include "desktop/tests/gui/child_output.h"

#include <poll.h>
#include <unistd.h>

namespace {

constexpr std::size_t kept_bytes = 1 << 20;

} // namespace

desktop::testing::ChildOutput::ChildOutput(platform::UniqueFd out, platform::UniqueFd err)
    : out_(std::move(out)), err_(std::move(err))
{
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
    return text_;
}

void desktop::testing::ChildOutput::read()
{
    // poll() skips negative descriptors: a stream at its end is set to -1.
    pollfd streams[2] = {{out_.get(), POLLIN, 0}, {err_.get(), POLLIN, 0}};
    char buffer[4096];
    while (!stopping_ && (streams[0].fd >= 0 || streams[1].fd >= 0)) {
        if (::poll(streams, 2, 100) <= 0)
            continue;
        for (pollfd& stream : streams) {
            if (stream.fd < 0 || (stream.revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                continue;
            ssize_t got = ::read(stream.fd, buffer, sizeof buffer);
            if (got <= 0) {
                stream.fd = -1;
                continue;
            }
            std::lock_guard lock(mutex_);
            text_.append(buffer, std::size_t(got));
            if (text_.size() > kept_bytes)
                text_.erase(0, text_.size() - kept_bytes);
        }
    }
}
