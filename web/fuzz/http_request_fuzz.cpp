// Sends any bytes to the page server as one connection's stream, from a loopback client in this process that then
// ends its sending side: the request line and header reader, the gate, the body read within its limit (by length
// or in chunks) and pipelined requests after it. The connection must end with the answers written and no more
// memory or time than its requests allow; a request that holds the connection after its bytes end is a finding.
#include "web/http_server.h"
#include "test-support/fuzz_heap.h"

#include <utility> // before Asio: Boost 1.74's awaitable.hpp uses std::exchange without including it

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <netinet/in.h>
#include <spdlog/spdlog.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

namespace asio = boost::asio;

constexpr std::size_t body_limit = 4096;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

std::shared_ptr<const web::Service> service()
{
    auto served = std::make_shared<web::Service>();
    served->gate = [](const web::Request& request) -> std::optional<web::Response> {
        if (request.path().starts_with("/gated"))
            return web::Response::text(403, "gated");
        return std::nullopt;
    };
    served->body_limit = [](const web::Request&) { return body_limit; };
    served->handle = [](web::Request request) -> asio::awaitable<web::Response> {
        auto body = request.body();
        co_return web::Response::text(body ? 200 : 413, std::string(request.path()));
    };
    return served;
}

// Connects, sends the bytes, ends the sending side and reads the answers until the server closes.
void client(std::uint16_t port, const std::uint8_t* data, std::size_t size)
{
    const int socket_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    check(socket_fd >= 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    check(connect(socket_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
    // The server must close on its own once the bytes end; a minute without a byte is a hang.
    timeval wait{60, 0};
    setsockopt(socket_fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    std::size_t sent = 0;
    while (sent < size) {
        const ssize_t n = send(socket_fd, data + sent, size - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += static_cast<std::size_t>(n);
    }
    shutdown(socket_fd, SHUT_WR);
    char answer[4096];
    ssize_t n = 0;
    while ((n = recv(socket_fd, answer, sizeof answer, 0)) > 0) {
    }
    // Not a time-out: the server closed the connection (or reset it after refusing the request).
    check(n == 0 || errno == ECONNRESET);
    close(socket_fd);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    spdlog::set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const auto served = service();
    asio::io_context io{1};
    asio::ip::tcp::acceptor acceptor(io, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0));
    const std::uint16_t port = acceptor.local_endpoint().port();
    web::ServerOptions options;
    options.header_timeout = std::chrono::milliseconds(5000);
    options.body_timeout = std::chrono::milliseconds(5000);
    fuzz_heap::within("the page server", size, web::connection_heap_ratio, web::connection_heap_floor(body_limit), [&] {
        asio::co_spawn(io, web::serve_connections(std::move(acceptor), served, options), asio::detached);
        std::thread peer([&] {
            client(port, data, size);
            io.stop();
        });
        io.run();
        peer.join();
    });
    return 0;
}
