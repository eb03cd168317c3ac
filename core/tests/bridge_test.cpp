#include "core/bridge/bridge.h"

#include "core/tests/http_test_client.h"
#include "web/router.h"

#include "base/runtime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A server with a few routes of each kind behind the boot gate, booted once by the fixture.
class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        web::RouteSet timed;
        timed.get("/hello", [](web::Request&) { return web::Response::text(200, "hello"); })
            .post("/echo",
                  [](web::Request& request) {
                      auto body = request.body();
                      if (!body)
                          return web::body_rejection(body.error());
                      return web::Response::text(200, std::string(*body));
                  },
                  {.body_limit = 16})
            .post("/only-post", [](web::Request&) { return web::Response::empty(204); })
            .get("/slow",
                 [this](web::Request&) {
                     std::this_thread::sleep_for(400ms);
                     slow_finished = true;
                     return web::Response::text(200, "late");
                 })
            .get("/panic", [](web::Request&) -> web::Response { throw std::runtime_error("broken invariant"); })
            .get("/split",
                 [](web::Request&) {
                     web::Response response = web::Response::text(200, "x");
                     response.headers.set("x-evil", "a\r\nset-cookie: b=c");
                     return response;
                 })
            .get("/own-id",
                 [](web::Request&) {
                     web::Response response = web::Response::text(200, "x");
                     response.headers.set("x-request-id", "from-handler");
                     response.headers.set("referrer-policy", "unsafe-url");
                     return response;
                 });
        timed.fallback([](web::Request&) { return web::into_response(web::NotFound{}); });
        timed.time_limit(100ms);
        web::RouteSet routes;
        routes.get("/untimed", [](web::Request&) {
            std::this_thread::sleep_for(300ms);
            return web::Response::text(200, "waited");
        });
        routes.merge(std::move(timed));

        web::AppOptions options;
        options.answer_headers = {{"content-security-policy", "default-src 'self'"},
                                  {"x-content-type-options", "nosniff"},
                                  {"referrer-policy", "no-referrer"}};
        app = web::App::create(web::Router(std::move(routes)), options, runtime);
        auto served = bridge::serve(app, runtime);
        ASSERT_TRUE(served.has_value());
        bridge_ = *served;
        port = static_cast<std::uint16_t>(std::stoi(bridge_.base_url.substr(bridge_.base_url.rfind(':') + 1)));
        host = "127.0.0.1:" + std::to_string(port);
        token = bridge_.boot_url.substr(bridge_.boot_url.rfind('/') + 1);
    }
    void TearDown() override { runtime.stop(); }

    test::Reply get(const std::string& target, std::vector<std::string> headers)
    {
        test::Connection connection(port);
        return connection.send(test::request("GET", target, headers));
    }
    // A request as the booted webview sends it.
    test::Reply page(const std::string& method, const std::string& target, const std::string& body = {},
                     std::vector<std::string> extra = {})
    {
        std::vector<std::string> headers = {"Host: " + host, "Cookie: quarro_launch=" + token};
        headers.insert(headers.end(), extra.begin(), extra.end());
        test::Connection connection(port);
        return connection.send(test::request(method, target, headers, body), method == "HEAD");
    }
    static void expect_security_headers(const test::Reply& reply)
    {
        EXPECT_EQ(reply.headers.get("content-security-policy"), "default-src 'self'");
        EXPECT_EQ(reply.headers.get("x-content-type-options"), "nosniff");
        EXPECT_EQ(reply.headers.get("referrer-policy"), "no-referrer");
    }

    base::Runtime runtime{base::RuntimeOptions{.threads = 2, .blocking_threads = 4}};
    std::shared_ptr<web::App> app;
    bridge::Bridge bridge_;
    std::uint16_t port = 0;
    std::string host;
    std::string token;
    std::atomic<bool> slow_finished{false};
};

TEST_F(BridgeTest, AddressesAndToken)
{
    EXPECT_EQ(bridge_.base_url, "http://" + host);
    EXPECT_EQ(bridge_.boot_url, bridge_.base_url + "/__boot/" + token);
    EXPECT_EQ(token.size(), 43u);
    EXPECT_EQ(token.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    auto other = bridge::make_boot_token();
    ASSERT_TRUE(other.has_value());
    EXPECT_NE(*other, token);
}

TEST_F(BridgeTest, TheBootTokenIsUsableOnceAndOnlyByTheRightRequest)
{
    const std::string boot = "/__boot/" + token;
    // Wrong method or shape: refused, and the one-time use stays unspent.
    test::Connection connection(port);
    EXPECT_EQ(connection.send(test::request("POST", boot, {"Host: " + host})).status, 403);
    for (std::string target : {std::string("/__boot"), std::string("/__boot/"), boot + "/", boot + "x",
                               "/__boot/" + token.substr(1), boot + "/x"}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(get(target, {"Host: " + host}).status, 403);
    }
    // Accepted once, without a Host header and with a query.
    auto booted = get(boot + "?from=main", {});
    EXPECT_EQ(booted.status, 303);
    EXPECT_EQ(booted.headers.get("location"), "/");
    EXPECT_EQ(booted.headers.get("set-cookie"), "quarro_launch=" + token + "; HttpOnly; SameSite=Strict; Path=/");
    EXPECT_FALSE(booted.headers.contains("x-request-id")); // the gate's answers pass no other layer
    EXPECT_FALSE(booted.headers.contains("content-security-policy"));
    EXPECT_EQ(get(boot, {"Host: " + host}).status, 403);
    // A boot path never reaches the router, cookie or not.
    EXPECT_EQ(page("GET", boot).status, 403);
    EXPECT_EQ(page("GET", "/hello").status, 200);
}

TEST_F(BridgeTest, EveryOtherRequestNeedsTheBoundHostAndTheLaunchCookie)
{
    const std::string cookie = "Cookie: quarro_launch=" + token;
    struct Case {
        const char* name;
        std::vector<std::string> headers;
        unsigned status;
    };
    const std::vector<Case> cases = {
        {"right host and cookie", {"Host: " + host, cookie}, 200},
        {"no host", {cookie}, 403},
        {"no cookie", {"Host: " + host}, 403},
        {"localhost", {"Host: localhost:" + std::to_string(port), cookie}, 403},
        {"no port", {"Host: 127.0.0.1", cookie}, 403},
        {"other port", {"Host: 127.0.0.1:" + std::to_string(port + 1), cookie}, 403},
        {"trimmed pieces", {"Host: " + host, "Cookie: a=1;  quarro_launch = " + token + " ; b=2"}, 200},
        {"capital name", {"Host: " + host, "Cookie: QUARRO_LAUNCH=" + token}, 403},
        {"changed value", {"Host: " + host, "Cookie: quarro_launch=" + token.substr(1) + "A"}, 403},
        {"value with more after =", {"Host: " + host, cookie + "=more"}, 403},
        {"second cookie line", {"Host: " + host, "Cookie: a=1", cookie}, 200},
        {"piece without =", {"Host: " + host, "Cookie: junk; " + cookie.substr(8)}, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reply = get("/hello", c.headers);
        EXPECT_EQ(reply.status, c.status);
        if (c.status == 403) {
            EXPECT_EQ(reply.body, "");
        }
    }
}

TEST_F(BridgeTest, RoutedAnswersCarryTheSharedLayers)
{
    auto hello = page("GET", "/hello");
    EXPECT_EQ(hello.body, "hello");
    expect_security_headers(hello);
    auto id = hello.headers.get("x-request-id");
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(id->size(), 36u);
    EXPECT_EQ((*id)[14], '4'); // a version 4 UUID
    EXPECT_NE(page("GET", "/hello").headers.get("x-request-id"), id);
    // A given id comes back unchanged; a handler's own id is kept; handler values of security headers are replaced.
    EXPECT_EQ(page("GET", "/hello", {}, {"x-request-id: abc-123"}).headers.get("x-request-id"), "abc-123");
    auto own = page("GET", "/own-id", {}, {"x-request-id: abc"});
    EXPECT_EQ(own.headers.get("x-request-id"), "from-handler");
    EXPECT_EQ(own.headers.get("referrer-policy"), "no-referrer");

    auto missing = page("GET", "/nowhere");
    EXPECT_EQ(missing.status, 404);
    expect_security_headers(missing);
    EXPECT_TRUE(missing.headers.contains("x-request-id"));

    auto not_allowed = page("GET", "/only-post");
    EXPECT_EQ(not_allowed.status, 405);
    EXPECT_EQ(not_allowed.headers.get("allow"), "POST");
    expect_security_headers(not_allowed);

    auto head = page("HEAD", "/hello");
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.headers.get("content-length"), "5");
    EXPECT_EQ(head.body, "");
    expect_security_headers(head);
}

TEST_F(BridgeTest, BodiesOverTheRouteLimitAre413)
{
    EXPECT_EQ(page("POST", "/echo", std::string(16, 'a')).body, std::string(16, 'a'));
    auto large = page("POST", "/echo", std::string(17, 'a'));
    EXPECT_EQ(large.status, 413);
    EXPECT_EQ(large.body, "Failed to buffer the request body: length limit exceeded");
    EXPECT_TRUE(large.closed_after);
    expect_security_headers(large);

    // A chunked body is counted as it arrives.
    test::Connection connection(port);
    auto chunked = connection.send("POST /echo HTTP/1.1\r\nHost: " + host + "\r\nCookie: quarro_launch=" + token +
                                   "\r\nTransfer-Encoding: chunked\r\n\r\n10\r\n" + std::string(16, 'b') +
                                   "\r\n4\r\nbbbb\r\n0\r\n\r\n");
    EXPECT_EQ(chunked.status, 413);
}

TEST_F(BridgeTest, SlowRoutesAre408AndUntimedRoutesWait)
{
    auto slow = page("GET", "/slow");
    EXPECT_EQ(slow.status, 408);
    EXPECT_EQ(slow.body, "");
    expect_security_headers(slow);
    EXPECT_TRUE(slow.headers.contains("x-request-id"));
    EXPECT_FALSE(slow_finished); // answered before the handler ended
    EXPECT_EQ(page("GET", "/untimed").body, "waited");
}

TEST_F(BridgeTest, APanickingHandlerIs500AndTheServerGoesOn)
{
    // Several connections panic at once and the server still serves.
    std::vector<std::thread> clients;
    std::atomic<int> panicked{0};
    for (int i = 0; i < 4; ++i) {
        clients.emplace_back([&] {
            auto reply = page("GET", "/panic");
            if (reply.status == 500 && reply.body == "Service panicked" &&
                reply.headers.get("content-type") == "text/plain; charset=utf-8" &&
                reply.headers.contains("x-request-id") && !reply.headers.contains("content-security-policy"))
                ++panicked;
        });
    }
    for (auto& client : clients)
        client.join();
    EXPECT_EQ(panicked, 4);
    EXPECT_EQ(page("GET", "/hello").status, 200);
}

TEST_F(BridgeTest, AnswerHeadersWithControlCharactersAreNeverSent)
{
    auto reply = page("GET", "/split");
    EXPECT_EQ(reply.status, 500);
    EXPECT_FALSE(reply.headers.contains("x-evil"));
    EXPECT_FALSE(reply.headers.contains("set-cookie"));
    EXPECT_EQ(page("GET", "/hello").status, 200);
}

TEST_F(BridgeTest, KeepAliveServesSeveralRequestsOnOneConnection)
{
    test::Connection connection(port);
    std::vector<std::string> headers = {"Host: " + host, "Cookie: quarro_launch=" + token};
    EXPECT_EQ(connection.send(test::request("GET", "/hello", headers)).body, "hello");
    EXPECT_EQ(connection.send(test::request("POST", "/echo", headers, "abc")).body, "abc");
    EXPECT_EQ(connection.send(test::request("GET", "/nowhere", headers)).status, 404);
}

} // namespace

namespace {

TEST_F(BridgeTest, OnlyOneOfManySimultaneousBootsSucceeds)
{
    std::atomic<int> booted{0};
    std::atomic<int> refused{0};
    std::vector<std::thread> webviews;
    for (int i = 0; i < 8; ++i) {
        webviews.emplace_back([&] {
            auto reply = get("/__boot/" + token, {});
            (reply.status == 303 ? booted : refused)++;
        });
    }
    for (auto& webview : webviews)
        webview.join();
    EXPECT_EQ(booted, 1);
    EXPECT_EQ(refused, 7);
}

TEST(BridgeTimeouts, AConnectionThatSendsNothingIsClosed)
{
    base::Runtime runtime({.threads = 1, .blocking_threads = 1});
    web::RouteSet routes;
    auto app = web::App::create(web::Router(std::move(routes)), {}, runtime);
    web::ServerOptions options;
    options.header_timeout = std::chrono::milliseconds(100);
    auto served = bridge::serve(app, runtime, options);
    ASSERT_TRUE(served.has_value());
    auto port = static_cast<std::uint16_t>(std::stoi(served->base_url.substr(served->base_url.rfind(':') + 1)));

    boost::asio::io_context io;
    boost::asio::ip::tcp::socket socket(io);
    socket.connect({boost::asio::ip::make_address_v4("127.0.0.1"), port});
    socket.write_some(boost::asio::buffer(std::string("GET / HTTP/1.1\r\n"))); // and never the rest
    char byte = 0;
    boost::system::error_code ec;
    auto started = std::chrono::steady_clock::now();
    socket.read_some(boost::asio::buffer(&byte, 1), ec);
    EXPECT_EQ(ec, boost::asio::error::eof);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    runtime.stop();
}

} // namespace

namespace {

TEST_F(BridgeTest, AClientThatAsksBeforeSendingItsBodyIsToldToGoOn)
{
    boost::asio::io_context io;
    boost::asio::ip::tcp::socket socket(io);
    socket.connect({boost::asio::ip::make_address_v4("127.0.0.1"), port});
    std::string head = "POST /echo HTTP/1.1\r\nHost: " + host + "\r\nCookie: quarro_launch=" + token +
                       "\r\nExpect: 100-continue\r\nContent-Length: 3\r\n\r\n";
    boost::asio::write(socket, boost::asio::buffer(head));
    boost::asio::streambuf interim;
    boost::asio::read_until(socket, interim, "\r\n\r\n");
    std::string first(boost::asio::buffers_begin(interim.data()), boost::asio::buffers_end(interim.data()));
    EXPECT_TRUE(first.starts_with("HTTP/1.1 100 Continue")) << first;
    interim.consume(first.find("\r\n\r\n") + 4);
    boost::asio::write(socket, boost::asio::buffer(std::string("abc")));
    boost::asio::read_until(socket, interim, "abc");
    std::string rest(boost::asio::buffers_begin(interim.data()), boost::asio::buffers_end(interim.data()));
    EXPECT_TRUE(rest.starts_with("HTTP/1.1 200 OK")) << rest;
    EXPECT_TRUE(rest.ends_with("abc"));
}

} // namespace
