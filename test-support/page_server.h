#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for webview tests: fixed answers by path, and a record of every request.
#include <arpa/inet.h>
#include <atomic>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace platform::shell::testing {

struct Answer {
    std::string body;
    std::string content_type = "text/html; charset=utf-8";
    std::vector<std::string> headers = {}; // extra header lines, "Name: value"
    int status = 200;
};

struct Request {
    std::string path;
    std::string head; // request line and headers as received
};

class LoopbackServer {
public:
    explicit LoopbackServer(std::map<std::string, Answer> answers) : answers_(std::move(answers))
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 16) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("the test server could not listen");
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;
    ~LoopbackServer()
    {
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    std::vector<Request> requests() const
    {
        std::lock_guard lock(mutex_);
        return requests_;
    }

    bool was_asked_for(const std::string& path) const
    {
        for (const Request& request : requests()) {
            if (request.path == path)
                return true;
        }
        return false;
    }

private:
    void serve()
    {
        while (!stop_) {
            pollfd watch{listener_, POLLIN, 0};
            if (::poll(&watch, 1, 50) <= 0)
                continue;
            int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            answer(client);
            ::close(client);
        }
    }

    void answer(int client)
    {
        timeval timeout{2, 0};
        ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        std::string head;
        char buffer[4096];
        while (head.find("\r\n\r\n") == std::string::npos) {
            ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0)
                return;
            head.append(buffer, size_t(got));
        }
        size_t start = head.find(' ') + 1;
        std::string path = head.substr(start, head.find(' ', start) - start);
        {
            std::lock_guard lock(mutex_);
            requests_.push_back({path, head.substr(0, head.find("\r\n\r\n"))});
        }
        auto found = answers_.find(path);
        Answer reply = found != answers_.end() ? found->second : Answer{"not here", "text/plain", {}, 404};
        std::string response = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nContent-Type: " +
                               reply.content_type + "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                               "\r\nConnection: close\r\nCache-Control: no-store\r\n";
        for (const std::string& header : reply.headers)
            response += header + "\r\n";
        response += "\r\n" + reply.body;
        for (size_t sent = 0; sent < response.size();) {
            ssize_t put = ::send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
            if (put <= 0)
                return;
            sent += size_t(put);
        }
    }

    std::map<std::string, Answer> answers_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
};

} // namespace platform::shell::testing
