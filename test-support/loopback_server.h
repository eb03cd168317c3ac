#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests that need a real peer: it listens on a port the OS picks, serves
// each connection on its own thread (keeping it open between requests), records every request exactly as it
// arrived, and answers with what the test's handler returns, byte for byte, so a test can send any answer at all.
#include "base/ascii.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace test_support {

struct RecordedRequest {
    std::string head; // request line and header lines, exactly as received, up to the blank line
    std::string method;
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers; // in order; values without surrounding spaces
    std::string body;
    int connection = 0; // which accepted connection carried it, counting from 1

    // The first header with this name (letter case ignored).
    std::optional<std::string> header(std::string_view name) const
    {
        for (const auto& [key, value] : headers) {
            if (base::ascii_iequals(key, name))
                return value;
        }
        return std::nullopt;
    }
    std::vector<std::string> header_names() const
    {
        std::vector<std::string> names;
        for (const auto& header : headers)
            names.push_back(header.first);
        return names;
    }
};

struct CannedAnswer {
    std::string bytes; // written as they are
    std::chrono::milliseconds delay{0}; // waited before writing
    bool close = false; // close the connection after writing
    // Written after `bytes` again and again until the client goes away or the server stops: a peer whose answer
    // never ends. The connection is closed afterwards.
    std::string endless = {};
    // Bytes a second `bytes` are written at, in slices of a twentieth of a second: a slow link. 0: at once.
    std::uint64_t pace = 0;
};

// A complete answer with Content-Length; `headers` are whole lines without the line end.
inline CannedAnswer http_answer(int status, std::vector<std::string> headers = {}, std::string body = {})
{
    std::string bytes = "HTTP/1.1 " + std::to_string(status) + " Status\r\n";
    for (const auto& line : headers)
        bytes += line + "\r\n";
    bytes += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    return {std::move(bytes)};
}

class LoopbackServer {
public:
    using Handler = std::function<CannedAnswer(const RecordedRequest&)>;

    // Listens on `port`, or on one the system picks when it is 0 (a stand-in taking the place of another).
    explicit LoopbackServer(Handler handler, std::uint16_t port = 0) : handler_(std::move(handler))
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listener_ < 0)
            throw std::runtime_error("socket failed");
        int on = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(listener_, 64) != 0
            || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            throw std::runtime_error("bind or listen failed");
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { accept_loop(); });
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;
    ~LoopbackServer()
    {
        stopping_ = true;
        acceptor_.join();
        std::vector<std::thread> connections;
        {
            std::lock_guard lock(mutex_);
            connections.swap(connections_);
        }
        for (auto& connection : connections)
            connection.join();
        ::close(listener_);
    }

    std::uint16_t port() const { return port_; }
    std::string base_url(std::string_view path = "/") const
    {
        return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
    }

    std::vector<RecordedRequest> requests() const
    {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    RecordedRequest only_request() const
    {
        auto all = requests();
        if (all.size() != 1)
            throw std::runtime_error("expected one request, got " + std::to_string(all.size()));
        return all.front();
    }
    int connections_accepted() const { return accepted_; }

private:
    // Waits until fd is readable; false when the server stops first.
    bool wait_readable(int fd)
    {
        while (!stopping_) {
            pollfd entry{fd, POLLIN, 0};
            int ready = ::poll(&entry, 1, 20);
            if (ready > 0)
                return true;
            if (ready < 0 && errno != EINTR)
                return false;
        }
        return false;
    }

    void accept_loop()
    {
        while (wait_readable(listener_)) {
            int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            int number = ++accepted_;
            std::lock_guard lock(mutex_);
            connections_.emplace_back([this, fd, number] { serve(fd, number); });
        }
    }

    // Reads more bytes into `buffer`; false at the end of the stream, on an error or when stopping.
    bool read_more(int fd, std::string& buffer)
    {
        if (!wait_readable(fd))
            return false;
        char chunk[4096];
        ssize_t got = ::recv(fd, chunk, sizeof(chunk), 0);
        if (got <= 0)
            return false;
        buffer.append(chunk, static_cast<std::size_t>(got));
        return true;
    }

    // False when the client went away (or stopped reading for good) before all was written.
    bool write_all(int fd, std::string_view rest)
    {
        while (!rest.empty()) {
            if (!wait_writable(fd))
                return false;
            ssize_t sent = ::send(fd, rest.data(), rest.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                continue;
            if (sent <= 0)
                return false;
            rest.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

    // Each slice goes when the pace has reached it since the first, so the rate holds on average.
    bool write_paced(int fd, std::string_view rest, std::uint64_t pace)
    {
        const auto start = std::chrono::steady_clock::now();
        const std::size_t slice = static_cast<std::size_t>(std::max<std::uint64_t>(pace / 20, 1));
        std::uint64_t sent = 0;
        while (!rest.empty() && !stopping_) {
            const auto due = start + std::chrono::microseconds(sent * 1'000'000 / pace);
            std::this_thread::sleep_until(due);
            const std::string_view piece = rest.substr(0, slice);
            if (!write_all(fd, piece))
                return false;
            sent += piece.size();
            rest.remove_prefix(piece.size());
        }
        return rest.empty();
    }

    // Waits until fd takes more bytes; false when the server stops first or the peer is gone.
    bool wait_writable(int fd)
    {
        while (!stopping_) {
            pollfd entry{fd, POLLOUT, 0};
            int ready = ::poll(&entry, 1, 20);
            if (ready > 0)
                return (entry.revents & (POLLERR | POLLHUP)) == 0;
            if (ready < 0 && errno != EINTR)
                return false;
        }
        return false;
    }

    void serve(int fd, int number)
    {
        std::string buffer;
        for (;;) {
            std::size_t end;
            while ((end = buffer.find("\r\n\r\n")) == std::string::npos) {
                if (!read_more(fd, buffer)) {
                    ::close(fd);
                    return;
                }
            }
            RecordedRequest request;
            request.connection = number;
            request.head = buffer.substr(0, end + 2);
            buffer.erase(0, end + 4);
            std::size_t line_end = request.head.find("\r\n");
            std::string line = request.head.substr(0, line_end);
            request.method = line.substr(0, line.find(' '));
            request.target = line.substr(line.find(' ') + 1, line.rfind(' ') - line.find(' ') - 1);
            for (std::size_t at = line_end + 2; at < request.head.size();) {
                std::size_t next = request.head.find("\r\n", at);
                std::string field = request.head.substr(at, next - at);
                std::size_t colon = field.find(':');
                request.headers.emplace_back(field.substr(0, colon),
                                             std::string(base::trim_ascii(field.substr(colon + 1), base::spaces_and_tabs)));
                at = next + 2;
            }
            std::size_t length = std::stoul(request.header("Content-Length").value_or("0"));
            while (buffer.size() < length) {
                if (!read_more(fd, buffer)) {
                    ::close(fd);
                    return;
                }
            }
            request.body = buffer.substr(0, length);
            buffer.erase(0, length);
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(request);
            }
            CannedAnswer answer = handler_(request);
            for (auto waited = std::chrono::milliseconds(0); waited < answer.delay && !stopping_;
                 waited += std::chrono::milliseconds(10))
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            bool written = answer.pace == 0 ? write_all(fd, answer.bytes) : write_paced(fd, answer.bytes, answer.pace);
            if (!answer.endless.empty()) {
                while (written && !stopping_)
                    written = write_all(fd, answer.endless);
                ::close(fd);
                return;
            }
            if (answer.close) {
                ::close(fd);
                return;
            }
        }
    }

    Handler handler_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_ = false;
    std::atomic<int> accepted_ = 0;
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::vector<std::thread> connections_; // guarded by mutex_
    std::vector<RecordedRequest> requests_; // guarded by mutex_
};

} // namespace test_support
