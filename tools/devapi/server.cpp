// The network half of the stand-in, the one place that speaks HTTP: an acceptor on a thread of its own, one
// coroutine per connection that reads a request, asks the service and writes its answer.
#include "tools/devapi/server.h"

#include <utility> // first: Boost 1.74's awaitable.hpp uses std::exchange without including it

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <spdlog/spdlog.h>

#include <exception>
#include <thread>

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

constexpr std::uint64_t body_limit = 32 * 1024 * 1024;
// A connection that sends nothing for this long is closed, so an idle client cannot hold it forever.
constexpr std::chrono::seconds idle_timeout { 120 };

devapi::Request to_request(http::request<http::string_body>& message)
{
    devapi::Headers headers;
    for (const auto& field : message)
        headers.push_back({ std::string(field.name_string()), std::string(field.value()) });
    return devapi::Request::make(std::string(message.method_string()), std::string(message.target()),
        std::move(headers), std::move(message.body()));
}

http::response<http::string_body> to_message(devapi::Response response, unsigned version, bool keep_alive)
{
    http::response<http::string_body> message { static_cast<http::status>(response.status), version };
    for (auto& header : response.headers)
        message.set(header.name, header.value);
    message.body() = std::move(response.body);
    message.keep_alive(keep_alive);
    message.prepare_payload();
    return message;
}

void log_failed_task(std::exception_ptr failure)
{
    if (!failure)
        return;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        spdlog::error("devapi.connection: a connection failed error={}", error.what());
    }
}

// g++ 12 takes the frame's sized operator delete of Boost 1.74's awaitable for a mismatch with its operator new
// (a false report: both are the frame's own recycling allocator).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
asio::awaitable<void> serve_connection(tcp::socket socket, devapi::Service& service)
{
    beast::tcp_stream stream(std::move(socket));
    beast::flat_buffer buffer;
    for (;;) {
        http::request_parser<http::string_body> parser;
        parser.body_limit(body_limit);
        stream.expires_after(idle_timeout);
        beast::error_code error;
        co_await http::async_read(stream, buffer, parser, asio::redirect_error(asio::use_awaitable, error));
        if (error)
            co_return; // the peer closed, went idle or sent no HTTP: nothing to answer
        auto message = parser.release();
        bool keep_alive = message.keep_alive();
        unsigned version = message.version();
        auto response = service.handle(to_request(message));
        if (response.delay.count() > 0) {
            stream.expires_never();
            asio::steady_timer timer(co_await asio::this_coro::executor);
            timer.expires_after(response.delay);
            co_await timer.async_wait(asio::redirect_error(asio::use_awaitable, error));
        }
        stream.expires_after(idle_timeout);
        co_await http::async_write(stream, to_message(std::move(response), version, keep_alive),
            asio::redirect_error(asio::use_awaitable, error));
        if (error || !keep_alive)
            break;
    }
    beast::error_code ignored;
    stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
}

asio::awaitable<void> accept_connections(tcp::acceptor& acceptor, devapi::Service& service)
{
    for (;;) {
        beast::error_code error;
        auto socket = co_await acceptor.async_accept(asio::redirect_error(asio::use_awaitable, error));
        if (error == asio::error::operation_aborted)
            co_return;
        if (error)
            continue;
        asio::co_spawn(acceptor.get_executor(), serve_connection(std::move(socket), service), log_failed_task);
    }
}
#pragma GCC diagnostic pop

} // namespace

struct devapi::Server::Network {
    asio::io_context io { 1 };
    tcp::acceptor acceptor { io };
    std::thread thread;
    std::uint16_t port = 0;
};

base::Result<std::unique_ptr<devapi::Server>, devapi::ServerError> devapi::Server::create(
    const std::filesystem::path& fixtures)
{
    auto service = Service::load(fixtures);
    if (!service)
        return base::unexpected(ServerError { "the fixtures in " + fixtures.string() + " do not load: "
            + service.error().message });
    return std::unique_ptr<Server>(new Server(std::move(*service)));
}

devapi::Server::Server(std::unique_ptr<Service> service)
    : service_(std::move(service))
{
}

devapi::Server::~Server()
{
    stop();
}

base::Result<std::uint16_t, devapi::ServerError> devapi::Server::start(std::uint16_t port)
{
    if (network_)
        return base::unexpected(ServerError { "the server is already started" });
    auto network = std::make_unique<Network>();
    tcp::endpoint endpoint(asio::ip::make_address_v4("127.0.0.1"), port);
    beast::error_code error;
    network->acceptor.open(endpoint.protocol(), error);
    if (!error)
        network->acceptor.set_option(asio::socket_base::reuse_address(true), error);
    if (!error)
        network->acceptor.bind(endpoint, error);
    if (!error)
        network->acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error)
        return base::unexpected(
            ServerError { "could not listen on 127.0.0.1:" + std::to_string(port) + ": " + error.message() });
    network->port = network->acceptor.local_endpoint().port();
    service_->set_origin("http://127.0.0.1:" + std::to_string(network->port));

    asio::co_spawn(network->io, accept_connections(network->acceptor, *service_), log_failed_task);
    network->thread = std::thread([io = &network->io] { io->run(); });
    network_ = std::move(network);
    spdlog::info("devapi.start: the web API stand-in is listening port={}", network_->port);
    return network_->port;
}

void devapi::Server::stop()
{
    if (!network_)
        return;
    network_->io.stop();
    network_->thread.join();
    network_.reset();
}

std::uint16_t devapi::Server::port() const
{
    return network_ ? network_->port : 0;
}

std::string devapi::Server::origin() const
{
    return "http://127.0.0.1:" + std::to_string(port());
}

std::vector<devapi::LoggedRequest> devapi::Server::request_log() const
{
    return service_->request_log();
}

void devapi::Server::clear_log()
{
    service_->clear_log();
}

base::Result<void, std::string> devapi::Server::inject_failure(FailureRule rule)
{
    return service_->inject_failure(std::move(rule));
}

void devapi::Server::clear_failures()
{
    service_->clear_failures();
}

void devapi::Server::reset()
{
    service_->reset();
}

base::Result<std::string, std::string> devapi::Server::issue_sign_in_code(
    const std::string& challenge, std::optional<std::string> locale)
{
    return service_->issue_sign_in_code(challenge, std::move(locale));
}
