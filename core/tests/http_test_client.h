#pragma once
// A plain HTTP/1.1 client for the loopback tests: sends the bytes of a request as written, so tests control every
// header (or its absence), and reads one answer.
#include "web/headers.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace test {

struct Reply {
    unsigned status = 0;
    web::Headers headers;
    std::string body;
    bool closed_after = false; // the server ended the connection after this answer
};

// One connection to 127.0.0.1:port on which requests are sent one after the other.
class Connection {
public:
    explicit Connection(std::uint16_t port) : socket_(io_)
    {
        socket_.connect({boost::asio::ip::make_address_v4("127.0.0.1"), port});
    }

    Reply send(const std::string& raw, bool head = false)
    {
        boost::asio::write(socket_, boost::asio::buffer(raw));
        namespace http = boost::beast::http;
        http::response_parser<http::string_body> parser;
        parser.body_limit(64 * 1024 * 1024);
        parser.skip(head);
        http::read(socket_, buffer_, parser);
        Reply reply;
        reply.status = parser.get().result_int();
        for (const auto& field : parser.get())
            reply.headers.add(std::string(field.name_string()), std::string(field.value()));
        reply.body = parser.get().body();
        reply.closed_after = !parser.get().keep_alive();
        return reply;
    }

private:
    boost::asio::io_context io_;
    boost::asio::ip::tcp::socket socket_;
    boost::beast::flat_buffer buffer_;
};

// A request's bytes: the request line, the given header lines, Content-Length when there is a body, the body.
inline std::string request(const std::string& method, const std::string& target, const std::vector<std::string>& headers,
                           const std::string& body = {})
{
    std::string raw = method + " " + target + " HTTP/1.1\r\n";
    for (const auto& line : headers)
        raw += line + "\r\n";
    if (!body.empty() || method == "POST")
        raw += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    raw += "\r\n" + body;
    return raw;
}

} // namespace test
