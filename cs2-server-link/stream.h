#pragma once
// The blocking TCP stream under an RCON connection: every read and write is bounded by the socket time-out.
// Kept apart from rcon.h so that Asio stays in this library's .cpp files.
#include "cs2-server-link/link_error.h"

#include "base/result.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace server_link::rcon {

class Stream {
public:
    using Clock = std::chrono::steady_clock;

    // A stream whose reads and writes each wait at most `timeout`. Fails with Unreachable "could not open a
    // connection: {system text}" when this computer cannot give the stream what it needs (its event queue, a
    // socket), typically when the process has run out of file descriptors.
    static base::Result<std::unique_ptr<Stream>, LinkError> open(std::chrono::milliseconds timeout);

    // Tries each resolved address of host and port until one connects, within `timeout` for all of them.
    base::Result<void, LinkError> connect(std::string_view host, std::uint16_t port, std::chrono::milliseconds timeout);
    base::Result<void, LinkError> write_all(std::span<const std::byte> bytes);
    base::Result<void, LinkError> read_exact(std::span<std::byte> out);

    // Every read and write until the next call also ends by `deadline`, however the peer spaces its bytes; one
    // that would pass it fails as timed out. Nothing clears it.
    void set_deadline(std::optional<Clock::time_point> deadline) { deadline_ = deadline; }

private:
    explicit Stream(std::chrono::milliseconds timeout);
    // The time one read or write may take now: the time-out, cut to what is left before the deadline.
    std::chrono::milliseconds limit() const;

    boost::asio::io_context io_;
    boost::asio::ip::tcp::socket socket_;
    std::chrono::milliseconds timeout_;
    std::optional<Clock::time_point> deadline_;
};

} // namespace server_link::rcon
