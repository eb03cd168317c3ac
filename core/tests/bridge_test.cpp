#include "core/bridge/bridge.h"

#include "core/tests/http_test_client.h"
#include "web/router.h"

#include "base/runtime.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <poll.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A connection made with the system's calls, every wait bounded: the tests below need to tell an answer from a
// connection the server closed or never took, and to make the socket before the process runs short of them.
class RawConnection {
public:
    RawConnection() : fd_(::socket(AF_INET, SOCK_STREAM, 0))
    {
        timeval wait{10, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;
    ~RawConnection()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    bool open() const { return fd_ >= 0; }

    bool connect(std::uint16_t port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }

    bool send(std::string_view bytes)
    {
        while (!bytes.empty()) {
            auto sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

    // The status of the next answer, its body read by its Content-Length; 0 when the connection ended or nothing
    // came within the wait.
    unsigned read_status()
    {
        std::size_t end;
        while ((end = received_.find("\r\n\r\n")) == std::string::npos) {
            if (!receive())
                return 0;
        }
        std::string head = received_.substr(0, end);
        std::size_t length = 0;
        if (auto at = head.find("\r\nContent-Length: "); at != std::string::npos)
            length = std::stoul(head.substr(at + 18));
        while (received_.size() < end + 4 + length) {
            if (!receive())
                return 0;
        }
        received_.erase(0, end + 4 + length);
        if (!head.starts_with("HTTP/1.1 ") || head.size() < 12)
            return 0;
        return static_cast<unsigned>(std::stoul(head.substr(9, 3)));
    }

    // Whether the server ended the connection (within the wait) without sending anything more.
    bool closed_by_server()
    {
        char byte = 0;
        auto got = ::recv(fd_, &byte, 1, 0);
        return got == 0 || (got < 0 && errno == ECONNRESET);
    }

private:
    bool receive()
    {
        char chunk[4096];
        auto got = ::recv(fd_, chunk, sizeof chunk, 0);
        if (got <= 0)
            return false;
        received_.append(chunk, static_cast<std::size_t>(got));
        return true;
    }

    int fd_;
    std::string received_;
};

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

namespace {

TEST_F(BridgeTest, RequestsFromAnotherOriginAreRefusedEvenWithTheCookie)
{
    const std::string own = "http://" + host;
    struct Case {
        const char* name;
        std::vector<std::string> headers;
        unsigned status;
    };
    // The webview's own requests carry this origin or none, and are same-origin, or none when the launcher loads
    // an address itself; a page of another local server reaches this one as same-site, with the cookie.
    const std::vector<Case> cases = {
        {"no Origin, no Sec-Fetch-Site", {}, 200},
        {"own origin", {"Origin: " + own}, 200},
        {"same-origin", {"Sec-Fetch-Site: same-origin"}, 200},
        {"none", {"Sec-Fetch-Site: none"}, 200},
        {"own origin and same-origin", {"Origin: " + own, "Sec-Fetch-Site: same-origin"}, 200},
        {"another port", {"Origin: http://127.0.0.1:" + std::to_string(port + 1)}, 403},
        {"localhost", {"Origin: http://localhost:" + std::to_string(port)}, 403},
        {"another host", {"Origin: https://example.org"}, 403},
        {"null, same-origin (the window's own form posts)", {"Origin: null", "Sec-Fetch-Site: same-origin"}, 200},
        {"null alone", {"Origin: null"}, 200},
        {"null, same-site", {"Origin: null", "Sec-Fetch-Site: same-site"}, 403},
        {"null, cross-site", {"Origin: null", "Sec-Fetch-Site: cross-site"}, 403},
        {"another origin, same-origin", {"Origin: https://example.org", "Sec-Fetch-Site: same-origin"}, 403},
        {"two Sec-Fetch-Site lines", {"Sec-Fetch-Site: same-origin", "Sec-Fetch-Site: cross-site"}, 403},
        {"own origin then another", {"Origin: " + own, "Origin: https://example.org"}, 403},
        {"same-site", {"Sec-Fetch-Site: same-site"}, 403},
        {"cross-site", {"Sec-Fetch-Site: cross-site"}, 403},
        {"cross-site with own origin", {"Origin: " + own, "Sec-Fetch-Site: cross-site"}, 403},
        {"an unknown site", {"Sec-Fetch-Site: elsewhere"}, 403},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reply = page("GET", "/hello", {}, c.headers);
        EXPECT_EQ(reply.status, c.status);
        if (c.status == 403) {
            EXPECT_EQ(reply.body, "");
        }
    }
    // Posts of the window itself, as the webview sends them: a script's with the origin, a form's with "null"
    // (the pages ask for no referrer); and the same from a page of another local server.
    EXPECT_EQ(page("POST", "/echo", "a=1", {"Origin: " + own, "Sec-Fetch-Site: same-origin"}).body, "a=1");
    EXPECT_EQ(page("POST", "/echo", "a=1", {"Origin: null", "Sec-Fetch-Site: same-origin"}).body, "a=1");
    EXPECT_EQ(page("POST", "/echo", "a=1", {"Origin: http://127.0.0.1:8000", "Sec-Fetch-Site: same-site"}).status,
              403);
    EXPECT_EQ(page("POST", "/echo", "a=1", {"Origin: null", "Sec-Fetch-Site: same-site"}).status, 403);
}

TEST_F(BridgeTest, TwoHostLinesAre400WhicheverComesFirst)
{
    const std::string cookie = "Cookie: quarro_launch=" + token;
    for (const auto& hosts : {std::vector<std::string>{"Host: " + host, "Host: example.org"},
                              std::vector<std::string>{"Host: example.org", "Host: " + host},
                              std::vector<std::string>{"Host: " + host, "Host: " + host}}) {
        SCOPED_TRACE(hosts.front() + ", " + hosts.back());
        std::vector<std::string> headers = hosts;
        headers.push_back(cookie);
        auto reply = get("/hello", headers);
        EXPECT_EQ(reply.status, 400);
        EXPECT_EQ(reply.body, "");
        EXPECT_TRUE(reply.closed_after);
    }
    EXPECT_EQ(page("GET", "/hello").status, 200);
}

TEST_F(BridgeTest, AHeaderOverTheLimitIs431)
{
    const std::string start = "GET /hello HTTP/1.1\r\nHost: " + host + "\r\nCookie: quarro_launch=" + token + "\r\n";
    // Just within the limit: served.
    {
        RawConnection connection;
        ASSERT_TRUE(connection.connect(port));
        std::string filler(web::max_request_header - start.size() - 64, 'a');
        ASSERT_TRUE(connection.send(start + "X-Filler: " + filler + "\r\n\r\n"));
        EXPECT_EQ(connection.read_status(), 200);
    }
    RawConnection connection;
    ASSERT_TRUE(connection.connect(port));
    ASSERT_TRUE(connection.send(start + "X-Filler: " + std::string(web::max_request_header, 'a') + "\r\n\r\n"));
    EXPECT_EQ(connection.read_status(), 431);
    EXPECT_TRUE(connection.closed_by_server());
    EXPECT_EQ(page("GET", "/hello").status, 200);
}

// A process of its own holding `count` connections to the port open until it is dropped. Each sends `head` first
// (nothing when empty); with a `trickle` period, each then sends one more byte every period, up to `most_bytes`,
// and a connection the server closed is made again and sends `head` again, as a client set on holding the server
// would. Only system calls run in it between fork and exit: the test's process has threads.
class Flood {
public:
    struct Options {
        int count = 0;
        std::string head = {};
        std::chrono::milliseconds trickle{0};
        int most_bytes = 0;
    };

    Flood(std::uint16_t port, Options options)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        std::vector<int> fds(static_cast<std::size_t>(options.count), -1);
        std::vector<int> sent(fds.size(), 0);
        int ready[2];
        int hold[2];
        if (::pipe(ready) != 0 || ::pipe(hold) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(hold[1]);
            // The flood's own descriptors are not the server's: it takes as many as the system grants it.
            rlimit limit{};
            if (::getrlimit(RLIMIT_NOFILE, &limit) == 0) {
                limit.rlim_cur = limit.rlim_max;
                ::setrlimit(RLIMIT_NOFILE, &limit);
            }
            auto connect = [&](int& fd) {
                fd = ::socket(AF_INET, SOCK_STREAM, 0);
                timeval wait{1, 0};
                ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
                if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
                    return false;
                return options.head.empty() ||
                       ::send(fd, options.head.data(), options.head.size(), MSG_NOSIGNAL) ==
                           static_cast<ssize_t>(options.head.size());
            };
            int opened = 0;
            for (; opened < options.count; ++opened) {
                if (!connect(fds[static_cast<std::size_t>(opened)]))
                    break;
            }
            (void)!::write(ready[1], &opened, sizeof opened);
            pollfd released{hold[0], POLLIN, 0};
            const int period = static_cast<int>(options.trickle.count());
            while (period > 0 && ::poll(&released, 1, period) == 0) {
                for (std::size_t i = 0; i < fds.size(); ++i) {
                    if (sent[i] >= options.most_bytes)
                        continue;
                    if (::send(fds[i], "x", 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1) {
                        ++sent[i];
                        continue;
                    }
                    ::close(fds[i]);
                    sent[i] = 0;
                    connect(fds[i]);
                }
            }
            char byte = 0;
            (void)!::read(hold[0], &byte, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(hold[0]);
        hold_ = hold[1];
        if (pid_ > 0 && ::read(ready[0], &opened_, sizeof opened_) != sizeof opened_)
            opened_ = 0;
        ::close(ready[0]);
    }
    Flood(const Flood&) = delete;
    Flood& operator=(const Flood&) = delete;
    ~Flood()
    {
        if (hold_ >= 0)
            ::close(hold_);
        if (pid_ > 0)
            ::waitpid(pid_, nullptr, 0);
    }

    int opened() const { return opened_; }

private:
    pid_t pid_ = -1;
    int hold_ = -1;
    int opened_ = 0;
};

// The process's soft limit on descriptors, lowered for a test and put back after it.
class LoweredDescriptorLimit {
public:
    explicit LoweredDescriptorLimit(rlim_t soft)
    {
        ::getrlimit(RLIMIT_NOFILE, &before_);
        rlimit lowered = before_;
        lowered.rlim_cur = soft;
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    LoweredDescriptorLimit(const LoweredDescriptorLimit&) = delete;
    LoweredDescriptorLimit& operator=(const LoweredDescriptorLimit&) = delete;
    ~LoweredDescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &before_); }

private:
    rlimit before_{};
};

TEST_F(BridgeTest, TheWindowIsServedWhileIdleConnectionsOutnumberTheDescriptors)
{
    // The window's connection is made before the flood: the window lives in another process, whose descriptors
    // the flood does not take.
    RawConnection window;
    ASSERT_TRUE(window.open());
    LoweredDescriptorLimit limit(256);
    Flood flood(port, {.count = 600});
    ASSERT_EQ(flood.opened(), 600);

    ASSERT_TRUE(window.connect(port));
    const std::string request =
        "GET /hello HTTP/1.1\r\nHost: " + host + "\r\nCookie: quarro_launch=" + token + "\r\n\r\n";
    ASSERT_TRUE(window.send(request));
    EXPECT_EQ(window.read_status(), 200);
    ASSERT_TRUE(window.send(request));
    EXPECT_EQ(window.read_status(), 200);
}

TEST_F(BridgeTest, TheWindowIsServedWhileCookieHoldersTrickleTheirBodies)
{
    // Clients that have the cookie send a post's header and then its body a byte at a time, far more of them
    // than the server serves at once, and make a new connection for each one closed.
    const std::string cookie = "Cookie: quarro_launch=" + token;
    Flood flood(port, {.count = 3000,
                       .head = "POST /echo HTTP/1.1\r\nHost: " + host + "\r\n" + cookie +
                               "\r\nContent-Length: 16\r\n\r\n",
                       .trickle = 500ms,
                       .most_bytes = 15});
    ASSERT_EQ(flood.opened(), 3000);

    // The window's requests, each on a new connection, while old tricklers are dropped and new ones come.
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        RawConnection get;
        ASSERT_TRUE(get.connect(port));
        ASSERT_TRUE(get.send("GET /hello HTTP/1.1\r\nHost: " + host + "\r\n" + cookie + "\r\n\r\n"));
        EXPECT_EQ(get.read_status(), 200);
        RawConnection post;
        ASSERT_TRUE(post.connect(port));
        ASSERT_TRUE(post.send(test::request("POST", "/echo", {"Host: " + host, cookie}, "abc")));
        EXPECT_EQ(post.read_status(), 200);
        std::this_thread::sleep_for(700ms);
    }
}

// A server behind the gate with its own options, for the tests of the connection limits.
struct SmallServer {
    explicit SmallServer(web::ServerOptions options)
    {
        web::RouteSet routes;
        routes.get("/hello", [](web::Request&) { return web::Response::text(200, "hello"); })
            .post("/take",
                  [](web::Request& request) {
                      auto body = request.body();
                      if (!body)
                          return web::body_rejection(body.error());
                      return web::Response::text(200, std::to_string(body->size()));
                  },
                  {.body_limit = 4096});
        app = web::App::create(web::Router(std::move(routes)), {}, runtime);
        auto served = bridge::serve(app, runtime, options);
        if (!served)
            return;
        port = static_cast<std::uint16_t>(std::stoi(served->base_url.substr(served->base_url.rfind(':') + 1)));
        fields = "Host: 127.0.0.1:" + std::to_string(port) +
                 "\r\nCookie: quarro_launch=" + served->boot_url.substr(served->boot_url.rfind('/') + 1) + "\r\n";
        request = "GET /hello HTTP/1.1\r\n" + fields + "\r\n";
    }
    // The header of a post to /take whose body has `length` bytes.
    std::string post_head(std::size_t length) const
    {
        return "POST /take HTTP/1.1\r\n" + fields + "Content-Length: " + std::to_string(length) + "\r\n\r\n";
    }
    ~SmallServer() { runtime.stop(); }

    base::Runtime runtime{base::RuntimeOptions{.threads = 1, .blocking_threads = 1}};
    std::shared_ptr<web::App> app;
    std::uint16_t port = 0;
    std::string fields; // Host and Cookie lines
    std::string request;
};

TEST(BridgeConnections, OverTheCapTheConnectionSilentLongestGoesFirst)
{
    web::ServerOptions options;
    options.max_connections = 3;
    SmallServer server(options);
    ASSERT_NE(server.port, 0);

    RawConnection unspoken_first;
    ASSERT_TRUE(unspoken_first.connect(server.port));
    RawConnection kept;
    ASSERT_TRUE(kept.connect(server.port));
    ASSERT_TRUE(kept.send(server.request));
    ASSERT_EQ(kept.read_status(), 200); // now idle between requests
    RawConnection unspoken_second;
    ASSERT_TRUE(unspoken_second.connect(server.port));

    // A fourth takes the place of the oldest that never spoke.
    RawConnection fourth;
    ASSERT_TRUE(fourth.connect(server.port));
    ASSERT_TRUE(fourth.send(server.request));
    EXPECT_EQ(fourth.read_status(), 200);
    EXPECT_TRUE(unspoken_first.closed_by_server());

    // A fifth: the other silent one goes before the kept-alive ones.
    RawConnection fifth;
    ASSERT_TRUE(fifth.connect(server.port));
    ASSERT_TRUE(fifth.send(server.request));
    EXPECT_EQ(fifth.read_status(), 200);
    EXPECT_TRUE(unspoken_second.closed_by_server());
    ASSERT_TRUE(kept.send(server.request));
    EXPECT_EQ(kept.read_status(), 200);

    // With none silent, the longest idle between requests goes: the fourth, answered before the fifth and kept.
    RawConnection sixth;
    ASSERT_TRUE(sixth.connect(server.port));
    ASSERT_TRUE(sixth.send(server.request));
    EXPECT_EQ(sixth.read_status(), 200);
    EXPECT_TRUE(fourth.closed_by_server());
    ASSERT_TRUE(fifth.send(server.request));
    EXPECT_EQ(fifth.read_status(), 200);
}

TEST(BridgeConnections, OverTheCapABodyGoesAfterTheSilentOnesTheFurthestBehindFirst)
{
    web::ServerOptions options;
    options.max_connections = 3;
    options.body_grace = 10s;
    options.body_floor = 1000;
    SmallServer server(options);
    ASSERT_NE(server.port, 0);
    const std::string once = "GET /hello HTTP/1.1\r\n" + server.fields + "Connection: close\r\n\r\n";
    auto opened = [&](RawConnection& connection, const std::string& bytes) {
        return connection.connect(server.port) && connection.send(bytes);
    };

    RawConnection ahead;
    ASSERT_TRUE(opened(ahead, server.post_head(1000)));
    RawConnection behind;
    ASSERT_TRUE(opened(behind, server.post_head(1000)));
    // The older body sends on after the younger one began: its bytes buy it time the younger one has not earned.
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(ahead.send(std::string(600, 'a')));
    RawConnection silent;
    ASSERT_TRUE(silent.connect(server.port));
    std::this_thread::sleep_for(200ms);

    // A silent connection goes before any body.
    RawConnection first;
    ASSERT_TRUE(opened(first, once));
    EXPECT_EQ(first.read_status(), 200);
    EXPECT_TRUE(silent.closed_by_server());
    std::this_thread::sleep_for(100ms);

    // With only bodies left, the one furthest behind goes: not the oldest, nor the youngest.
    RawConnection youngest;
    ASSERT_TRUE(opened(youngest, server.post_head(1000)));
    std::this_thread::sleep_for(100ms);
    RawConnection second;
    ASSERT_TRUE(opened(second, once));
    EXPECT_EQ(second.read_status(), 200);
    EXPECT_TRUE(behind.closed_by_server());

    ASSERT_TRUE(ahead.send(std::string(400, 'a')));
    EXPECT_EQ(ahead.read_status(), 200);
    ASSERT_TRUE(youngest.send(std::string(1000, 'a')));
    EXPECT_EQ(youngest.read_status(), 200);
}

TEST(BridgeTimeouts, ABodySlowerThanTheFloorIsDroppedOnceItsGraceIsSpent)
{
    web::ServerOptions options;
    options.body_grace = 1s;
    options.body_floor = 1000;
    SmallServer server(options);
    ASSERT_NE(server.port, 0);

    struct Case {
        const char* name;
        std::size_t chunk;
        std::chrono::milliseconds period;
        bool answered;
    };
    const std::vector<Case> cases = {
        {"stops after its first byte", 1, 60s, false},
        {"goes on below the floor", 1, 100ms, false},
        {"keeps above the floor", 100, 50ms, true},
    };
    constexpr std::size_t length = 2000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawConnection client;
        ASSERT_TRUE(client.connect(server.port));
        ASSERT_TRUE(client.send(server.post_head(length)));
        std::atomic<bool> done{false};
        std::thread sender([&] {
            for (std::size_t sent = 0; sent < length && !done; sent += c.chunk) {
                if (!client.send(std::string(c.chunk, 'a')))
                    return;
                for (auto waited = 0ms; waited < c.period && !done; waited += 10ms)
                    std::this_thread::sleep_for(10ms);
            }
        });
        auto started = std::chrono::steady_clock::now();
        if (c.answered) {
            EXPECT_EQ(client.read_status(), 200);
        } else {
            EXPECT_TRUE(client.closed_by_server());
            EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        }
        done = true;
        sender.join();
    }
}

TEST(BridgeTimeouts, ANewConnectionHasLessTimeForItsFirstByteThanForItsHeader)
{
    web::ServerOptions options;
    options.first_byte_timeout = std::chrono::milliseconds(100);
    SmallServer server(options);
    ASSERT_NE(server.port, 0);

    RawConnection silent;
    ASSERT_TRUE(silent.connect(server.port));
    auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(silent.closed_by_server());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));

    // One that speaks at once is served, and may rest between requests for longer than the first byte's time.
    RawConnection speaking;
    ASSERT_TRUE(speaking.connect(server.port));
    ASSERT_TRUE(speaking.send(server.request));
    EXPECT_EQ(speaking.read_status(), 200);
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(speaking.send(server.request));
    EXPECT_EQ(speaking.read_status(), 200);
}

} // namespace
