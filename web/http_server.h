#pragma once
// Serving HTTP/1.1 on a listening socket: one coroutine per connection reads a request's header, lets the gate
// answer it or learns the body limit, reads the body within that limit and hands the request to the handler.
// Open connections are capped, so that connections which never speak cannot take every descriptor of the process.
// Beast stays inside http_server.cpp.
#include "web/request.h"
#include "web/response.h"

#include <utility> // before Asio: Boost 1.74's awaitable.hpp uses std::exchange without including it

#include <boost/asio/awaitable.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace web {

struct Service {
    // Answers a request from its header alone, before its body is read, or lets it pass (nothing).
    std::function<std::optional<Response>(const Request&)> gate;
    // The largest body the request's route accepts; a longer one reaches the handler as BodyTooLarge.
    std::function<std::size_t(const Request&)> body_limit;
    // Answers a request that passed the gate. Awaited on the connection's strand.
    std::function<boost::asio::awaitable<Response>(Request)> handle;
};

// The most connections served at once. Past it, each new connection takes the place of another: first the one
// silent longest since it was accepted, then the one idle longest between requests, then, among those whose
// request is arriving (header or body), the one furthest behind the floor pace below. A connection whose request is
// handled or answered is never dropped; with only such connections open, the new one is closed at once. Who holds
// the launch cookie is no help in telling the window from others, since anyone who has it can copy it: a client
// that sends its request at once, as the window does, always gets ahead of those sending slowly.
inline constexpr std::size_t max_open_connections = 128;

// A request body's first stretch of time, in which it may arrive at any pace.
inline constexpr std::chrono::milliseconds body_grace{3000};

// The slowest pace a body may keep past its grace, in bytes per second: each byte buys the time it takes at this
// pace, and a body may be at most its grace ahead, so a burst cannot buy the right to stall. A body that falls
// behind is closed without an answer.
inline constexpr std::size_t body_floor_rate = 32 * 1024;

// How long a new connection may take to send the first byte of its first request.
inline constexpr std::chrono::milliseconds first_byte_timeout{10000};

// The largest request header accepted: a larger one is answered 431 and the connection closed.
inline constexpr std::size_t max_request_header = 64 * 1024;

// The heap a connection's stream takes while it is served, for requests whose bodies are read up to `body_limit`:
// a request's header as read (under its limit) and its fields, its body, the answer written from them, and the
// connection's own state; one request is held at a time, so pipelined requests take no more.
inline constexpr std::uint64_t connection_heap_ratio = 4;
constexpr std::uint64_t connection_heap_floor(std::size_t body_limit)
{
    return 4 * std::uint64_t{max_request_header} + 2 * std::uint64_t{body_limit} + (std::uint64_t{1} << 20);
}

struct ServerOptions {
    // How long a connection may take to deliver a request's header (and how long it may sit idle between requests).
    std::chrono::milliseconds header_timeout{30000};
    // How long the body of one request may take to arrive.
    std::chrono::milliseconds body_timeout{30000};
    // A body's time at any pace, and the rate it must keep past it (bytes per second).
    std::chrono::milliseconds body_grace = web::body_grace;
    std::size_t body_floor = body_floor_rate;
    // The largest request header accepted; a larger one is answered 431 and ends the connection.
    std::size_t header_limit = max_request_header;
    // How long a new connection may take to send its first byte.
    std::chrono::milliseconds first_byte_timeout = web::first_byte_timeout;
    // The most connections open at once (at least one).
    std::size_t max_connections = max_open_connections;
};

// Marks a descriptor close-on-exec, so that no program the launcher starts inherits it; sets `error` when it cannot.
void close_on_exec(int descriptor, boost::system::error_code& error);

// Accepts connections until the acceptor is closed, serving each on its own strand; a failed accept is logged and
// accepting goes on. Returns the text of the error that ended it.
boost::asio::awaitable<std::string> serve_connections(boost::asio::ip::tcp::acceptor acceptor,
                                                      std::shared_ptr<const Service> service, ServerOptions options);

} // namespace web
