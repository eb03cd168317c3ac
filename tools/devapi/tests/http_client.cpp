/*
 * Sends one HTTP request over a fresh loopback connection and turns the reply into a plain
 * `HttpAnswer`, whose methods look up headers and parse the body. Everything blocks on the calling
 * thread, and nothing is kept between calls. The Asio and Beast calls used here report a failed
 * connect, write or read by throwing, so a test sees a broken connection as an exception, not as a
 * status.
 */
#include "tools/devapi/tests/http_client.h"

#include "tools/devapi/json_access.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <gtest/gtest.h>

#include <strings.h>

namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;

} // namespace

std::string devapi::testing::HttpAnswer::header(std::string_view name) const
{
    for (const auto& [key, value] : headers) {
        // The lengths are compared first because a `string_view` need not end in a null, and
        // because a prefix must not match: `Content` is not `Content-Type`.
        if (key.size() == name.size() && ::strncasecmp(key.data(), name.data(), name.size()) == 0)
            return value;
    }
    return {};
}

bool devapi::testing::HttpAnswer::has_header(std::string_view name) const
{
    for (const auto& [key, value] : headers) {
        if (key.size() == name.size() && ::strncasecmp(key.data(), name.data(), name.size()) == 0)
            return true;
    }
    return false;
}

base::json::Value devapi::testing::HttpAnswer::json() const
{
    auto value = devapi::parse_json(body);
    EXPECT_TRUE(value.has_value()) << "not JSON: " << body;
    return value ? std::move(*value) : base::json::Value();
}

devapi::testing::HttpAnswer devapi::testing::http_request(std::uint16_t port, std::string_view method,
    std::string_view target, const HeaderList& headers, const std::string& body)
{
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    socket.connect({ asio::ip::make_address_v4("127.0.0.1"), port });

    http::request<http::string_body> request;
    request.method_string(boost::beast::string_view(method.data(), method.size()));
    request.target(boost::beast::string_view(target.data(), target.size()));
    request.version(11);
    request.set(http::field::host, "127.0.0.1:" + std::to_string(port));
    request.set(http::field::connection, "close");
    // These are set after the defaults, so a caller can replace `Host` or `Connection`. `set` also
    // replaces an earlier value, so a name given twice keeps only its last one.
    for (const auto& [name, value] : headers)
        request.set(name, value);
    if (!body.empty()) {
        if (request.find(http::field::content_type) == request.end())
            request.set(http::field::content_type, "application/json");
        request.body() = body;
    }
    // Works out Content-Length from the body, so it has to come after the body is in place and
    // before the write.
    request.prepare_payload();
    http::write(socket, request);

    boost::beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
    // Raises Beast's default limit for a response body, which a large media file could pass; a
    // longer body makes the read throw.
    parser.body_limit(64 * 1024 * 1024);
    // A 304 and a 204 carry no body; HEAD is not used here.
    http::read(socket, buffer, parser);
    auto response = parser.release();

    HttpAnswer answer;
    answer.status = response.result_int();
    // Fields that occur more than once stay separate entries in the order received.
    for (const auto& field : response)
        answer.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    answer.body = std::move(response.body());
    return answer;
}
