#include "core/bridge/bridge.h"

// GCC 12 takes Asio's recycling operator delete of coroutine frames for a mismatch with the operator new that
// allocated them (a known false positive of -Wmismatched-new-delete on awaitable frames).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "web/headers.h"

#include "base/ascii.h"
#include "base/base64.h"
#include "base/random.h"
#include "base/runtime.h"

#include <boost/asio/ip/tcp.hpp>
#include <spdlog/spdlog.h>

#include <array>
#include <cstddef>

namespace {

constexpr std::string_view boot_path = "/__boot";

// Keeps the compiler from seeing through the value, so the comparison cannot be cut short.
unsigned char barrier(unsigned char value)
{
    asm volatile("" : "+r"(value) : : "memory");
    return value;
}

bool has_launch_cookie(const bridge::BootGate& gate, const web::Request& request)
{
    bool found = false;
    for (std::string_view line : request.headers().get_all("cookie")) {
        if (!web::is_header_text(line))
            continue;
        while (!line.empty()) {
            auto semicolon = line.find(';');
            std::string_view piece = base::trim_ascii(line.substr(0, semicolon), base::spaces_and_tabs);
            line = semicolon == std::string_view::npos ? std::string_view() : line.substr(semicolon + 1);
            auto equals = piece.find('=');
            if (equals == std::string_view::npos)
                continue;
            std::string_view name = base::trim_ascii(piece.substr(0, equals), base::spaces_and_tabs);
            std::string_view value = base::trim_ascii(piece.substr(equals + 1), base::spaces_and_tabs);
            // Every piece is compared, so how many cookies precede the right one does not show in the timing.
            if (name == bridge::launch_cookie && bridge::constant_time_equals(value, gate.token))
                found = true;
        }
    }
    return found;
}

web::Response forbidden()
{
    return web::Response::empty(403);
}

// Whether the request comes from a page of another origin. The cookie alone does not tell: the webview sends it to
// every port of 127.0.0.1, so a page of any other local server reaches this one with it ("same-site"). The
// webview's own requests are "same-origin", or "none" when the launcher itself loads an address, and carry this
// server's origin or none at all; its form posts carry the origin "null", since the pages ask for no referrer, so
// for those the site alone decides.
bool from_another_origin(const bridge::BootGate& gate, const web::Request& request)
{
    auto sites = request.headers().get_all("sec-fetch-site");
    if (sites.size() > 1 || (sites.size() == 1 && sites.front() != "same-origin" && sites.front() != "none"))
        return true;
    auto origins = request.headers().get_all("origin");
    if (origins.size() > 1)
        return true;
    return origins.size() == 1 && origins.front() != gate.origin && origins.front() != "null";
}

} // namespace

bool bridge::constant_time_equals(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        difference = barrier(static_cast<unsigned char>(difference | (a[i] ^ b[i])));
    return barrier(difference) == 0;
}

base::Result<std::string, bridge::TokenError> bridge::make_boot_token()
{
    std::array<std::byte, 32> bytes{};
    if (auto filled = base::random_bytes(bytes); !filled)
        return base::unexpected(TokenError{filled.error()});
    return base::base64url_encode(bytes);
}

std::optional<web::Response> bridge::boot_gate(BootGate& gate, const web::Request& request)
{
    std::string_view path = request.path();
    if (path == boot_path)
        return forbidden();
    if (path.starts_with(boot_path) && path[boot_path.size()] == '/') {
        std::string_view rest = path.substr(boot_path.size() + 1);
        if (request.method() != web::Method::Get || rest.empty() || rest.find('/') != std::string_view::npos)
            return forbidden();
        // The one-time use is spent only by the right token, so a wrong guess cannot lock the webview out.
        if (!constant_time_equals(rest, gate.token) || gate.used.exchange(true))
            return forbidden();
        std::string cookie = std::string(launch_cookie) + "=" + gate.token + "; HttpOnly; SameSite=Strict; Path=/";
        if (!web::is_safe_header_value(cookie))
            return web::Response::empty(500);
        web::Response booted = web::Response::see_other("/");
        booted.headers.set("set-cookie", std::move(cookie));
        return booted;
    }
    auto host = request.headers().get("host");
    if (!host || !web::is_header_text(*host) || *host != gate.host)
        return forbidden();
    if (from_another_origin(gate, request))
        return forbidden();
    if (!has_launch_cookie(gate, request))
        return forbidden();
    return std::nullopt;
}

base::Result<bridge::Bridge, bridge::ServeError> bridge::serve(std::shared_ptr<const web::App> app,
                                                          base::Runtime& runtime, web::ServerOptions options)
{
    namespace asio = boost::asio;
    asio::ip::tcp::acceptor acceptor(runtime.executor());
    boost::system::error_code ec;
    asio::ip::tcp::endpoint loopback(asio::ip::make_address_v4("127.0.0.1"), 0);
    if (acceptor.open(loopback.protocol(), ec); !ec)
        if (web::close_on_exec(acceptor.native_handle(), ec); !ec)
            if (acceptor.bind(loopback, ec); !ec)
            acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec)
        return base::unexpected(base::IoError{"bind the local page server", {}, ec});
    auto local = acceptor.local_endpoint(ec);
    if (ec)
        return base::unexpected(base::IoError{"read the local page server's address", {}, ec});

    std::string host = "127.0.0.1:" + std::to_string(local.port());
    std::string base_url = "http://" + host;
    auto token = make_boot_token();
    if (!token)
        return base::unexpected(token.error());
    Bridge bridge{base_url, base_url + std::string(boot_path) + "/" + *token};

    auto gate = std::make_shared<BootGate>(std::move(*token), std::move(host));
    auto service = std::make_shared<web::Service>();
    service->gate = [gate](const web::Request& request) { return boot_gate(*gate, request); };
    service->body_limit = [app](const web::Request& request) { return app->body_limit(request); };
    service->handle = [app](web::Request request) { return app->handle(std::move(request)); };

    runtime.spawn("bridge.serve", [](asio::ip::tcp::acceptor acceptor, std::shared_ptr<const web::Service> service,
                                     web::ServerOptions options) -> asio::awaitable<void> {
        std::string error = co_await web::serve_connections(std::move(acceptor), std::move(service), options);
        spdlog::error("bridge.serve: local page server error: {}", error);
    }(std::move(acceptor), std::move(service), options));
    return bridge;
}
