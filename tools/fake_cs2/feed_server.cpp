/*
 * Makes a key and a release, then serves the release's folder through a small HTTP loop. The
 * socket is already listening when the address is printed, so whoever reads that line can connect
 * at once. Connections are handled one after the other, each with one request and one answer
 * before it is closed. serve_feed returns only when the setup fails; the accept loop has no exit.
 */
#include "tools/fake_cs2/feed_server.h"

#include "tools/fake_cs2/feed.h"

#include "base/file.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <iostream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// The most served of one stored file: an add-on archive a test made, far below this.
constexpr std::uintmax_t stored_file_limit = std::uintmax_t{1} << 30;

// send may take only part of the bytes, so the rest is offered again until none is left.
// MSG_NOSIGNAL turns a connection closed by the peer into an error instead of a SIGPIPE that would
// end the process.
void send_all(int socket, std::string_view bytes)
{
    while (!bytes.empty()) {
        auto sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
}

// One request on a fresh connection: a GET of a file below the storage, or 404.
void answer(int socket, const fs::path& storage)
{
    std::string request;
    char buffer[4096];
    // The size is checked before each read, so a request can grow to at most 16383 + 4096 = 20479
    // bytes.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
        auto got = ::recv(socket, buffer, sizeof buffer, 0);
        if (got <= 0)
            return;
        request.append(buffer, static_cast<std::size_t>(got));
    }
    auto line = request.substr(0, request.find("\r\n"));
    std::string target;
    if (line.starts_with("GET ")) {
        // For "GET /plugins/nightly/latest.json HTTP/1.1" the second space is at 32, so the target
        // is the 28 characters from 4 on. Other methods leave the target empty, which ends in the
        // 404.
        auto end = line.find(' ', 4);
        target = line.substr(4, end == std::string::npos ? std::string::npos : end - 4);
    }
    std::optional<std::string> bytes;
    // relative_path drops the leading slash; joining an absolute path would replace the storage
    // folder instead of extending it.
    if (target.starts_with("/") && target.find("..") == std::string::npos && target.find('?') == std::string::npos)
        if (auto read = base::read_file(storage / fs::path(target).relative_path(), stored_file_limit))
            bytes = std::move(*read);
    if (!bytes) {
        send_all(socket, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        return;
    }
    send_all(socket, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(bytes->size()) +
                         "\r\nConnection: close\r\n\r\n");
    send_all(socket, *bytes);
}

} // namespace

int fake_cs2::serve_feed(const fs::path& folder)
{
    std::error_code ec;
    fs::create_directories(folder / "storage", ec);
    auto key = make_feed_key(folder);
    if (!key) {
        std::cerr << "fake_cs2: " << key.error() << "\n";
        return 1;
    }
    if (auto published = publish_feed(folder / "storage", *key, {}); !published) {
        std::cerr << "fake_cs2: " << published.error() << "\n";
        return 1;
    }
    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The port is still zero at bind, so the system picks a free one, and getsockname then writes
    // it into address for the line printed below.
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(listener, 16) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        std::cerr << "fake_cs2: the feed's socket could not be opened\n";
        return 1;
    }
    std::cout << "url http://127.0.0.1:" << ntohs(address.sin_port) << "/\n"
              << "key " << (folder / "feed.pub").string() << "\n"
              << std::flush;
    for (;;) {
        int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        // A client that sends nothing would hold up all the others, so each recv gives up after
        // five seconds.
        timeval limit{5, 0};
        ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        answer(client, folder / "storage");
        ::close(client);
    }
}
