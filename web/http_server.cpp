#include "web/http_server.h"

// GCC 12 takes Asio's recycling operator delete of coroutine frames for a mismatch with the operator new that
// allocated them (a known false positive of -Wmismatched-new-delete on awaitable frames).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "web/headers.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/span_body.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <spdlog/spdlog.h>

#include <cerrno>
#include <fcntl.h>
#include <limits>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

namespace {

web::Request to_request(const http::request<http::empty_body>& head)
{
    web::Method method = web::method_from_name(std::string_view(head.method_string().data(), head.method_string().size()));
    web::Request request(method, std::string(head.target()));
    request.set_method_text(std::string(head.method_string()));
    for (const auto& field : head)
        request.headers().add(std::string(field.name_string()), std::string(field.value()));
    return request;
}

// An answer whose header would carry a control character is never sent: a value built from request data could
// otherwise split it. The fault is the program's, so it becomes a 500.
web::Response checked(web::Response response)
{
    for (const auto& [name, value] : response.headers) {
        if (!web::is_safe_header_value(value) || !web::is_safe_header_value(name) || name.empty()) {
            spdlog::error("http.answer: an answer header held a control character and was refused name={}", name);
            return web::Response::empty(500);
        }
    }
    return response;
}

asio::awaitable<bool> write_response(beast::tcp_stream& stream, web::Response response, unsigned version,
                                     bool head_request, bool keep_alive)
{
    response = checked(std::move(response));
    http::response<http::span_body<const char>> message;
    message.version(version);
    message.result(response.status);
    for (const auto& [name, value] : response.headers)
        message.insert(name, value);
    message.keep_alive(keep_alive);
    std::string_view body = response.body.view();
    message.content_length(body.size());
    if (!head_request)
        message.body() = beast::span<const char>(body.data(), body.size());
    boost::system::error_code ec;
    if (head_request) {
        // The length of the GET answer goes out, its bytes do not.
        http::response_serializer<http::span_body<const char>> serializer(message);
        co_await http::async_write_header(stream, serializer, asio::redirect_error(asio::use_awaitable, ec));
    } else {
        co_await http::async_write(stream, message, asio::redirect_error(asio::use_awaitable, ec));
    }
    co_return !ec;
}

asio::awaitable<void> serve_connection(beast::tcp_stream stream, std::shared_ptr<const web::Service> service,
                                       web::ServerOptions options)
{
    beast::flat_buffer buffer;
    for (;;) {
        http::request_parser<http::empty_body> head_parser;
        head_parser.header_limit(static_cast<std::uint32_t>(options.header_limit));
        // The route's own limit is applied once the route is known.
        head_parser.body_limit(std::numeric_limits<std::uint64_t>::max());
        boost::system::error_code ec;
        stream.expires_after(options.header_timeout);
        co_await http::async_read_header(stream, buffer, head_parser, asio::redirect_error(asio::use_awaitable, ec));
        if (ec)
            co_return; // closed, timed out or not HTTP: nothing to answer

        const auto& head = head_parser.get();
        const unsigned version = head.version();
        const bool head_request = head.method() == http::verb::head;
        bool keep_alive = head.keep_alive();
        web::Request request = to_request(head);

        web::Response response;
        if (auto answer = service->gate(request)) {
            response = std::move(*answer);
            if (!head_parser.is_done())
                keep_alive = false; // the unread body would be taken for the next request
        } else {
            std::size_t limit = service->body_limit(request);
            http::request_parser<http::string_body> body_parser(std::move(head_parser));
            body_parser.body_limit(limit);
            auto length = body_parser.content_length();
            if (length && *length > limit) {
                request.set_body_error(web::BodyTooLarge{});
                keep_alive = false;
            } else if (!body_parser.is_done()) {
                stream.expires_after(options.body_timeout);
                // A client that asked whether to send its body waits for this before it does.
                if (beast::iequals(body_parser.get()[http::field::expect], "100-continue")) {
                    http::response<http::empty_body> go_on(http::status::continue_, version);
                    co_await http::async_write(stream, go_on, asio::redirect_error(asio::use_awaitable, ec));
                    if (ec)
                        co_return;
                }
                co_await http::async_read(stream, buffer, body_parser, asio::redirect_error(asio::use_awaitable, ec));
                if (ec == http::error::body_limit) {
                    request.set_body_error(web::BodyTooLarge{});
                    keep_alive = false;
                } else if (ec == beast::error::timeout || ec == asio::error::eof ||
                           ec == asio::error::connection_reset) {
                    co_return; // the peer is gone or stalled: there is nobody to answer
                } else if (ec) {
                    request.set_body_error(web::BodyReadFailed{ec.message()});
                    keep_alive = false;
                } else {
                    request.set_body(std::move(body_parser.get().body()));
                }
            }
            stream.expires_never(); // the route's own time limit bounds the handler
            response = co_await service->handle(std::move(request));
        }
        stream.expires_after(options.body_timeout);
        if (!co_await write_response(stream, std::move(response), version, head_request, keep_alive))
            co_return;
        if (!keep_alive) {
            stream.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ec);
            co_return;
        }
    }
}

} // namespace

void web::close_on_exec(int descriptor, boost::system::error_code& error)
{
    int flags = ::fcntl(descriptor, F_GETFD);
    if (flags < 0 || ::fcntl(descriptor, F_SETFD, flags | FD_CLOEXEC) < 0)
        error.assign(errno, boost::system::system_category());
    else
        error.clear();
}

asio::awaitable<std::string> web::serve_connections(asio::ip::tcp::acceptor acceptor,
                                                    std::shared_ptr<const Service> service, ServerOptions options)
{
    for (;;) {
        boost::system::error_code ec;
        auto socket = co_await acceptor.async_accept(asio::make_strand(acceptor.get_executor()),
                                                     asio::redirect_error(asio::use_awaitable, ec));
        if (ec == asio::error::operation_aborted)
            co_return ec.message();
        if (ec) {
            // Out of descriptors, or a connection reset before it was accepted: the listener itself is fine, so
            // wait a moment (not to spin while descriptors are short) and go on.
            spdlog::warn("http.accept: a connection could not be accepted error={}", ec.message());
            asio::steady_timer pause(acceptor.get_executor(), std::chrono::milliseconds(100));
            co_await pause.async_wait(asio::redirect_error(asio::use_awaitable, ec));
            continue;
        }
        // A program the launcher starts must not keep the player's connection (Asio accepts without the flag).
        if (web::close_on_exec(socket.native_handle(), ec); ec)
            spdlog::warn("http.accept: a connection could not be kept from started programs error={}", ec.message());
        auto executor = socket.get_executor();
        asio::co_spawn(executor, serve_connection(beast::tcp_stream(std::move(socket)), service, options),
                       [](std::exception_ptr error) {
                           if (!error)
                               return;
                           try {
                               std::rethrow_exception(error);
                           } catch (const std::exception& e) {
                               spdlog::error("http.connection: a connection failed error={}", e.what());
                           }
                       });
    }
}
