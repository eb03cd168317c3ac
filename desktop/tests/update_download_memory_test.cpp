// What the updater's download of a setup program holds in memory at its limit: a stand-in release storage streams
// a program as large as the limit, or larger, from one small buffer, so that the peak the test measures is the
// download's own.
#include "desktop/updates/http_updater.h"

#include "platform/tests/temp_folder.h"
#include "test-support/peak_memory.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using desktop::updates::HttpUpdater;

constexpr std::uint64_t mib = 1024 * 1024;

// Answers one GET with `length` bytes of a setup program, announced in a Content-Length or sent until it closes,
// written in pieces of one buffer; it stops writing when the launcher closes the connection.
class StreamingStorage {
public:
    StreamingStorage(std::uint64_t length, std::optional<std::uint64_t> announced)
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0
            || ::listen(listener_, 4) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            throw std::runtime_error("the stand-in storage could not listen");
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this, length, announced] { serve(length, announced); });
    }
    StreamingStorage(const StreamingStorage&) = delete;
    StreamingStorage& operator=(const StreamingStorage&) = delete;
    ~StreamingStorage()
    {
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/files/quarro_setup-0.3.0"; }
    // The bytes of the body the launcher took before it closed or the body ended.
    std::uint64_t sent() const { return sent_; }

private:
    void serve(std::uint64_t length, std::optional<std::uint64_t> announced)
    {
        int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            return;
        std::string request;
        char in[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            auto got = ::recv(fd, in, sizeof in, 0);
            if (got <= 0) {
                ::close(fd);
                return;
            }
            request.append(in, static_cast<std::size_t>(got));
        }
        std::string head = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
        if (announced)
            head += "Content-Length: " + std::to_string(*announced) + "\r\n";
        head += "\r\n";
        bool open = write_all(fd, head.data(), head.size());
        const std::string piece(256 * 1024, '\x7f');
        while (open && sent_ < length) {
            auto size = static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), length - sent_));
            open = write_all(fd, piece.data(), size);
            if (open)
                sent_ += size;
        }
        ::shutdown(fd, SHUT_WR);
        ::close(fd);
    }

    static bool write_all(int fd, const char* data, std::size_t size)
    {
        while (size > 0) {
            auto put = ::send(fd, data, size, MSG_NOSIGNAL);
            if (put <= 0)
                return false;
            data += put;
            size -= static_cast<std::size_t>(put);
        }
        return true;
    }

    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::thread thread_;
    std::uint64_t sent_ = 0;
};

} // namespace

// The setup program is held whole until its signature is checked. Held near the limit, its buffer must not have
// grown by doubling: the copy into a doubled buffer would hold half as much again as the limit, or more, beside it.
// The limit here is a power of two, where doubling lands exactly on it and its peak is the least it can be.
TEST(UpdateDownloadMemory, AProgramAtTheLimitOrOverItHoldsNoMoreThanTheLimit)
{
    constexpr std::uint64_t limit = 64 * mib;
    struct Case {
        const char* name;
        std::uint64_t length;
        std::optional<std::uint64_t> announced;
        bool taken;
    };
    const Case cases[] = {
        {"unannounced, one piece over the limit", limit + mib, std::nullopt, false},
        {"unannounced, at the limit", limit, std::nullopt, true},
        {"announced, at the limit", limit, limit, true},
    };
    platform::testing::TempFolder folder;
    auto updater = HttpUpdater::create({.public_key = "", .current_version = "0.2.0-staging.127",
                                        .download_folder = folder.path() / "downloads", .launcher_args = {},
                                        .download_limit = limit});
    ASSERT_TRUE(updater.has_value());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StreamingStorage storage(c.length, c.announced);
        platform::shell::FoundUpdate update{.version = "0.3.0", .download_url = storage.url()};
        reset_peak();
        const long before = peak_kib();
        auto body = updater->download(update, [](std::uint64_t, std::optional<std::uint64_t>) {}, {});
        const long taken = peak_kib() - before;
        if (c.taken) {
            ASSERT_TRUE(body.has_value()) << body.error().message;
            EXPECT_EQ(body->size(), limit);
        } else {
            ASSERT_FALSE(body.has_value());
            EXPECT_EQ(body.error().message, "the setup program is larger than 67108864 bytes");
        }
        EXPECT_LT(taken, static_cast<long>((limit + 16 * mib) / 1024)) << "KiB of peak memory taken";
    }
}
