#pragma once
// The blocking TCP stream under an RCON connection: every read and write is bounded by the socket time-out.
// Kept apart from rcon.h so that Asio stays in this library's .cpp files.
#include "cs2-server-link/link_error.h"

#include "base/result.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <chrono>
#include <cstddef>
#include <span>
#include <string_view>

namespace server_link::rcon {

class Stream {
public:
    explicit Stream(std::chrono::milliseconds timeout);

    // Tries each resolved address of host and port until one connects, within `timeout` for all of them.
    base::Result<void, LinkError> connect(std::string_view host, std::uint16_t port, std::chrono::milliseconds timeout);
    base::Result<void, LinkError> write_all(std::span<const std::byte> bytes);
    base::Result<void, LinkError> read_exact(std::span<std::byte> out);

private:
    boost::asio::io_context io_;
    boost::asio::ip::tcp::socket socket_;
    std::chrono::milliseconds timeout_;
};

} // namespace server_link::rcon
