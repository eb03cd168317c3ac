// One small answer through the whole chain of the local page server (boot gate, request id, logging, panic
// catcher, answer headers, time limit, router, route chain) against the same answer from a bare Beast server on the
// same runtime, over one keep-alive loopback connection each. Two cases: the route chain on the blocking pool (every
// route that may block) and inline on the connection's thread (assets, redirects, pages without web API calls).
// Reports both latencies and their ratio from one run. Each repetition warms both connections up; the medians over
// the repetitions count.
#include "core/bridge/bridge.h"
#include "web/app.h"
#include "web/router.h"

#include "base/runtime.h"

#include <benchmark/benchmark.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/connect.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <chrono>

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// Answers requests on one connection until a read or write fails, which is also how it ends when
// the client closes. The buffer lives outside the loop because a read may take in bytes of the
// following request.
asio::awaitable<void> bare_connection(tcp::socket socket)
{
    beast::flat_buffer buffer;
    for (;;) {
        http::request<http::string_body> request;
        boost::system::error_code ec;
        co_await http::async_read(socket, buffer, request, asio::redirect_error(asio::use_awaitable, ec));
        if (ec)
            co_return;
        http::response<http::string_body> response(http::status::ok, request.version());
        response.set(http::field::content_type, "text/plain; charset=utf-8");
        response.body() = "hello";
        // Sets the content length. On a connection that stays open the client could not tell
        // otherwise where the answer ends.
        response.prepare_payload();
        co_await http::async_write(socket, response, asio::redirect_error(asio::use_awaitable, ec));
        if (ec)
            co_return;
    }
}

// Gives each connection its own coroutine, so accepting goes on while others are served. A failed
// accept throws and thereby ends the loop.
asio::awaitable<void> bare_server(tcp::acceptor acceptor)
{
    for (;;) {
        auto socket = co_await acceptor.async_accept(asio::use_awaitable);
        asio::co_spawn(acceptor.get_executor(), bare_connection(std::move(socket)), asio::detached);
    }
}

// A keep-alive client connection that sends one fixed request and reads one answer at a time.
class Client {
public:
    Client(std::uint16_t port, std::string raw) : socket_(io_), raw_(std::move(raw))
    {
        socket_.connect({asio::ip::make_address_v4("127.0.0.1"), port});
    }
    // Writes the request, then blocks until the whole answer is read, so no two requests are ever
    // under way on one connection. A network error throws.
    unsigned round_trip()
    {
        asio::write(socket_, asio::buffer(raw_));
        http::response<http::string_body> response;
        http::read(socket_, buffer_, response);
        return response.result_int();
    }

private:
    // Must stay declared before the socket, which is built from it and has to be destroyed first.
    asio::io_context io_;
    tcp::socket socket_;
    beast::flat_buffer buffer_;
    std::string raw_;
};

// Runs one case: starts both servers on one runtime, warms them up, then times them in turn. The
// argument only decides where the route chain runs, so the two benchmarks differ in nothing else.
void layer_chain_versus_bare_beast(benchmark::State& state, web::Runs runs)
{
    base::Runtime runtime({.threads = 2, .blocking_threads = 2});

    web::RouteSet routes;
    routes.get("/hello", [](web::Request&) { return web::Response::text(200, "hello"); }, {.body_limit = std::nullopt, .runs = runs});
    routes.fallback([](web::Request&) { return web::into_response(web::NotFound{}); });
    routes.layer([](web::Request& request, const web::Handler& next) {
        web::Response response = next(request);
        response.headers.set("cache-control", "no-store");
        return response;
    });
    routes.time_limit(std::chrono::seconds(30));
    web::AppOptions options;
    options.answer_headers = {{"content-security-policy", "default-src 'self'"},
                              {"x-content-type-options", "nosniff"},
                              {"referrer-policy", "no-referrer"}};
    auto app = web::App::create(web::Router(std::move(routes)), options, runtime);
    auto bridge = bridge::serve(app, runtime);
    if (!bridge) {
        state.SkipWithError("the page server did not start");
        return;
    }
    auto port_of = [](const std::string& url) {
        return static_cast<std::uint16_t>(std::stoi(url.substr(url.rfind(':') + 1)));
    };
    std::uint16_t chain_port = port_of(bridge->base_url);
    // The boot address ends in the token, whose base64url alphabet has no slash, so the last slash
    // always comes right before it. Sending it as the cookie spares the client the boot request.
    std::string token = bridge->boot_url.substr(bridge->boot_url.rfind('/') + 1);

    // Port 0 lets the system pick a free one. The acceptor listens from here on, so the client
    // below can connect even before the coroutine first accepts.
    tcp::acceptor acceptor(runtime.executor(), {asio::ip::make_address_v4("127.0.0.1"), 0});
    // Read before the acceptor is moved into the server's coroutine.
    std::uint16_t bare_port = acceptor.local_endpoint().port();
    asio::co_spawn(runtime.executor(), bare_server(std::move(acceptor)), asio::detached);

    // The gate compares the Host header with its own address, port included, and answers 403 on a
    // difference, so the real port has to be written here.
    Client chain(chain_port, "GET /hello HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(chain_port) +
                                 "\r\nCookie: quarro_launch=" + token + "\r\n\r\n");
    Client bare(bare_port, "GET /hello HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(bare_port) + "\r\n\r\n");
    // Leaves the costs of the first requests, such as filling caches and growing buffers, out of
    // the measured times.
    for (int i = 0; i < 1000; ++i) { // warm up both
        chain.round_trip();
        bare.round_trip();
    }

    std::chrono::nanoseconds chain_time{0};
    std::chrono::nanoseconds bare_time{0};
    // Each iteration asks both servers one after the other, so a slow moment of the machine tends
    // to burden both sides. The middle time ends the first span and starts the second. The
    // benchmark's own time covers both requests, which is why the separate sums become counters.
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        if (chain.round_trip() != 200)
            state.SkipWithError("the chain did not answer 200");
        auto t1 = std::chrono::steady_clock::now();
        if (bare.round_trip() != 200)
            state.SkipWithError("the bare server did not answer 200");
        auto t2 = std::chrono::steady_clock::now();
        chain_time += t1 - t0;
        bare_time += t2 - t1;
    }
    // Turns the sums into microseconds per request: 60 ms over 1000 iterations are 60, and against
    // 40 for the bare server the ratio is 1.5.
    double n = static_cast<double>(state.iterations());
    double chain_us = std::chrono::duration<double, std::micro>(chain_time).count() / n;
    double bare_us = std::chrono::duration<double, std::micro>(bare_time).count() / n;
    state.counters["chain_us"] = chain_us;
    state.counters["bare_us"] = bare_us;
    state.counters["ratio"] = chain_us / bare_us;
    // The bare server's accept loop has no end of its own, so the runtime is stopped once the
    // counters are set.
    runtime.stop();
}

void LayerChainVersusBareBeast(benchmark::State& state)
{
    layer_chain_versus_bare_beast(state, web::Runs::on_blocking_pool);
}

void InlineLayerChainVersusBareBeast(benchmark::State& state)
{
    layer_chain_versus_bare_beast(state, web::Runs::inline_on_io_thread);
}

// Runs each case seven times for at least a second and reports only the aggregates. Real time is
// needed because the servers work on other threads, whose effort the calling thread's CPU time
// would miss.
void settle(benchmark::internal::Benchmark* bench)
{
    bench->Unit(benchmark::kMicrosecond)->MinTime(1.0)->Repetitions(7)->ReportAggregatesOnly()->UseRealTime();
}

BENCHMARK(LayerChainVersusBareBeast)->Apply(settle);
BENCHMARK(InlineLayerChainVersusBareBeast)->Apply(settle);

} // namespace

BENCHMARK_MAIN();
