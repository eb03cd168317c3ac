// What the updater's download of a setup program holds in memory at its limit and past it: a stand-in release
// storage streams a program as large as the limit, larger, or without end, from one small buffer, so that the peak
// the test measures is the download's own.
#include "desktop/updates/http_updater.h"

#include "platform/tests/temp_folder.h"
#include "test-support/weighing.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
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

// The setup program goes to a private file as it arrives and is checked from there: at the limit, past it or
// without end, the download holds some pieces in memory, never the program. What was taken is the owner's alone,
// in a folder of its own; a refused download leaves nothing.
TEST(UpdateDownloadMemory, AProgramAtTheLimitOrPastItIsWrittenAsItArrivesAndNotHeld)
{
    WEIGHS_MEMORY();
    constexpr std::uint64_t limit = 64 * mib;
    struct Case {
        const char* name;
        std::uint64_t length;
        std::optional<std::uint64_t> announced;
        bool taken;
    };
    const Case cases[] = {
        {"endless", std::numeric_limits<std::uint64_t>::max(), std::nullopt, false},
        {"unannounced, one piece over the limit", limit + mib, std::nullopt, false},
        {"unannounced, at the limit", limit, std::nullopt, true},
        {"announced, at the limit", limit, limit, true},
    };
    platform::testing::TempFolder folder;
    const auto downloads = folder.path() / "downloads";
    auto updater = HttpUpdater::create({.public_key = "", .current_version = "0.2.0-staging.127",
                                        .download_folder = downloads, .launcher_args = {}, .download_limit = limit});
    ASSERT_TRUE(updater.has_value());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StreamingStorage storage(c.length, c.announced);
        platform::shell::FoundUpdate update{.version = "0.3.0", .download_url = storage.url()};
        test_support::reset_peak();
        const long before = test_support::peak_kib();
        auto program = updater->download(update, [](std::uint64_t, std::optional<std::uint64_t>) {}, {});
        const long taken = test_support::peak_kib() - before;
        EXPECT_LT(taken, static_cast<long>((16 * mib) / 1024)) << "KiB of peak memory taken";
        if (c.taken) {
            ASSERT_TRUE(program.has_value()) << program.error().message;
            EXPECT_EQ(fs::file_size(program->file()), limit);
            EXPECT_EQ(program->file().parent_path(), program->folder());
            EXPECT_EQ(fs::status(program->file()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
            EXPECT_EQ(fs::status(program->folder()).permissions(), fs::perms::owner_all);
            const auto kept = program->folder();
            program = base::unexpected(platform::shell::UpdateError{"dropped"});
            EXPECT_FALSE(fs::exists(kept)) << "a program not installed leaves nothing";
        } else {
            ASSERT_FALSE(program.has_value());
            EXPECT_EQ(program.error().message, "the setup program is larger than 67108864 bytes");
        }
        EXPECT_TRUE(fs::is_empty(downloads));
    }
}
