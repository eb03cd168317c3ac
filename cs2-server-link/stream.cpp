#include "cs2-server-link/stream.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <algorithm>
#include <optional>
#include <string>

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

using Clock = std::chrono::steady_clock;

server_link::LinkError unreachable(const boost::system::error_code& ec)
{
    return server_link::Unreachable { ec.message() };
}

// Runs one asynchronous operation on the stream's own context for at most `limit`; an operation still pending then
// is cancelled and reported as timed out. The context runs only here, so no handler outlives the call.
template <typename Start>
boost::system::error_code run_for(
    asio::io_context& io, tcp::socket& socket, std::chrono::milliseconds limit, Start start)
{
    std::optional<boost::system::error_code> result;
    start([&](const boost::system::error_code& ec, auto&&...) { result = ec; });
    io.restart();
    io.run_for(limit);
    if (result)
        return *result;
    boost::system::error_code ignored;
    socket.cancel(ignored);
    io.restart();
    io.run();
    return asio::error::timed_out;
}

} // namespace

server_link::rcon::Stream::Stream(std::chrono::milliseconds timeout)
    : socket_(io_)
    , timeout_(timeout)
{
}

base::Result<std::unique_ptr<server_link::rcon::Stream>, server_link::LinkError> server_link::rcon::Stream::open(
    std::chrono::milliseconds timeout)
{
    // Asio makes the context's event queue and wake-up descriptors when the socket is tied to it, and throws when
    // the process has none left. That must stay an error of this one connection: thrown, it would end whatever
    // thread runs the call, in the launcher a pool thread and with it the program.
    try {
        return std::unique_ptr<Stream>(new Stream(timeout));
    } catch (const boost::system::system_error& error) {
        return base::unexpected(LinkError { Unreachable { "could not open a connection: " + error.code().message() } });
    }
}

std::chrono::milliseconds server_link::rcon::Stream::limit() const
{
    if (!deadline_)
        return timeout_;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline_ - Clock::now());
    return std::clamp(left, std::chrono::milliseconds::zero(), timeout_);
}

base::Result<void, server_link::LinkError> server_link::rcon::Stream::connect(
    std::string_view host, std::uint16_t port, std::chrono::milliseconds timeout)
{
    tcp::resolver resolver(io_);
    boost::system::error_code ec;
    auto endpoints = resolver.resolve(std::string(host), std::to_string(port), ec);
    if (ec)
        return base::unexpected(unreachable(ec));
    auto deadline = Clock::now() + timeout;
    LinkError last = Unreachable { "no address" };
    for (const auto& entry : endpoints) {
        auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (remaining <= std::chrono::milliseconds::zero())
            break;
        boost::system::error_code ignored;
        socket_.close(ignored);
        // Opened here rather than by the connect, so that a process out of descriptors says so plainly. Another
        // address (IPv4 after IPv6) may still open.
        boost::system::error_code opened;
        socket_.open(entry.endpoint().protocol(), opened);
        if (opened) {
            last = Unreachable { "could not open a connection: " + opened.message() };
            continue;
        }
        auto result
            = run_for(io_, socket_, remaining, [&](auto handler) { socket_.async_connect(entry.endpoint(), handler); });
        if (!result) {
            // The socket options only shorten waits; a failure to set one changes nothing that matters.
            socket_.set_option(tcp::no_delay(true), ignored);
            return {};
        }
        last = unreachable(result);
    }
    boost::system::error_code ignored;
    socket_.close(ignored);
    return base::unexpected(last);
}

base::Result<void, server_link::LinkError> server_link::rcon::Stream::write_all(std::span<const std::byte> bytes)
{
    auto ec = run_for(io_, socket_, limit(),
        [&](auto handler) { asio::async_write(socket_, asio::buffer(bytes.data(), bytes.size()), handler); });
    if (ec)
        return base::unexpected(unreachable(ec));
    return {};
}

base::Result<void, server_link::LinkError> server_link::rcon::Stream::read_exact(std::span<std::byte> out)
{
    auto ec = run_for(io_, socket_, limit(),
        [&](auto handler) { asio::async_read(socket_, asio::buffer(out.data(), out.size()), handler); });
    if (ec)
        return base::unexpected(unreachable(ec));
    return {};
}
