/*
 * Runs the HTTP client against loopback servers with canned answers and checks both what reaches
 * the server and what comes back. Whole answers come through net::get with a body limit; streamed
 * ones go to a Recorder, whose return values decide whether the transfer goes on. Request counts
 * are read from servers that belong to one test. Several tests race a short limit against a much
 * later answer, so their durations have to stay well apart.
 */
#include "net/http_client.h"

#include "test-support/loopback_server.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stop_token>
#include <thread>

namespace {

using namespace std::chrono_literals;
using net::HttpClient;
using net::HttpClientOptions;
using net::HttpGet;
using net::ProxyUse;
using net::StreamLimits;
using test_support::CannedAnswer;
using test_support::http_answer;
using test_support::LoopbackServer;
using test_support::RecordedRequest;

// Throws when the set-up fails, so a test ends with the client's own error text instead of going
// on without a client.
HttpClient client_with(HttpClientOptions options = {})
{
    auto client = HttpClient::create(std::move(options));
    if (!client)
        throw std::runtime_error(net::to_string(client.error()));
    return std::move(client).value();
}

HttpClientOptions proxy_use(ProxyUse proxy)
{
    HttpClientOptions options;
    options.proxy = proxy;
    return options;
}

HttpGet get_of(const LoopbackServer& server, std::string_view path)
{
    return HttpGet(base::Url::parse(server.base_url(path)).value());
}

// Records what the stream hands on.
struct Recorder : net::StreamSink {
    bool head(const net::Response& head) override
    {
        status = head.status;
        const std::string* length = head.header("Content-Length");
        // header gives null for an absent field, so the pointer is tested before it is read.
        content_length = length ? *length : "";
        return accept_head;
    }
    bool piece(std::string_view bytes) override
    {
        body.append(bytes);
        // The bytes are kept before the size is tested, so the piece that reaches stop_after is
        // recorded too.
        return body.size() < stop_after;
    }
    std::uint16_t status = 0;
    std::string content_length;
    std::string body;
    bool accept_head = true;
    // SIZE_MAX is out of reach for a test's body, so by default the stream runs to its end.
    std::size_t stop_after = SIZE_MAX;
};

// Temporarily names a proxy in the environment, as a system set-up would.
class ProxyVariable {
public:
    // The environment belongs to the whole process, so this object has to live until the requests
    // that should see the proxy are done. The last argument makes setenv replace a value that is
    // already there.
    explicit ProxyVariable(const std::string& proxy) { ::setenv("http_proxy", proxy.c_str(), 1); }
    ~ProxyVariable() { ::unsetenv("http_proxy"); }
};

TEST(HttpClient, SendsOnlyItsUserAgentAndTheCallersHeadersAndFollowsNoRedirect)
{
    // A client that followed the redirect would not hand back the 302 and its Location, which are
    // both checked below.
    LoopbackServer server([](const RecordedRequest&) { return http_answer(302, {"Location: https://elsewhere.test/"}); });
    struct Case {
        std::string name;
        std::optional<std::string> user_agent;
    };
    for (const Case& c : {Case{"anonymous", std::nullopt}, Case{"named", "tolvo-launcher/1.2.3 (windows)"}}) {
        SCOPED_TRACE(c.name);
        HttpGet request = get_of(server, "/730/x.dem.bz2?secret=1");
        // The caller's Host is to replace the one that the loopback address would give.
        request.headers = {{"Host", "replay5.example.net"}, {"Range", "bytes=100-"}};
        auto answer = net::get(client_with({.user_agent = c.user_agent}), request, 1024);
        ASSERT_TRUE(answer.has_value()) << net::to_string(answer.error());
        EXPECT_EQ(answer->status, 302);
        EXPECT_EQ(*answer->header("location"), "https://elsewhere.test/");
        RecordedRequest sent = server.requests().back();
        EXPECT_EQ(sent.target, "/730/x.dem.bz2?secret=1");
        EXPECT_EQ(sent.header("Host"), "replay5.example.net");
        EXPECT_EQ(sent.header("Range"), "bytes=100-");
        // Both sides are optional, so the anonymous case demands that no User-Agent is sent at
        // all, not even a default one.
        EXPECT_EQ(sent.header("User-Agent"), c.user_agent);
        EXPECT_EQ(sent.header("Authorization"), std::nullopt);
        EXPECT_EQ(sent.header("x-launcher-version"), std::nullopt);
    }
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST(HttpClient, RefusesAUserAgentThatCannotBeAHeaderValue)
{
    // The line break would end the User-Agent line and start a header of its own, so no client is
    // made and the error hands back the refused text.
    auto client = HttpClient::create({.user_agent = "tolvo\r\nX-Evil: 1"});
    ASSERT_FALSE(client.has_value());
    EXPECT_EQ(client.error(), net::ClientSetupError(net::InvalidUserAgent{"tolvo\r\nX-Evil: 1"}));
}

TEST(HttpClient, KeepsABodyUpToTheLimitAndRefusesALongerOne)
{
    LoopbackServer server([](const RecordedRequest&) { return http_answer(200, {}, std::string(64, 'x')); });
    HttpClient client = client_with();
    // A body of 64 bytes just fits a limit of 64; the limit of 63 further down makes the same body
    // one byte too long.
    auto whole = net::get(client, get_of(server, "/img"), 64);
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(whole->body, std::string(64, 'x'));

    auto refused = net::get(client, get_of(server, "/img"), 63);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), net::TransportError(net::AnswerRefused{net::AnswerRefused::Why::too_long, "the answer is longer than 63 bytes"}));
}

TEST(HttpClient, TheClientsTimeOutBoundsTheWholeRequest)
{
    LoopbackServer server([](const RecordedRequest&) {
        CannedAnswer answer = http_answer(200, {}, "late");
        // Ten times the client's 200 ms, so the time-out comes well before the answer.
        answer.delay = 2s;
        return answer;
    });
    auto answer = net::get(client_with({.user_agent = std::nullopt, .timeout = 200ms}), get_of(server, "/slow"), 1024);
    ASSERT_FALSE(answer.has_value());
    EXPECT_TRUE(std::holds_alternative<net::TimedOut>(answer.error())) << net::to_string(answer.error());
}

TEST(HttpClient, UsesTheEnvironmentsProxyOnlyWhenAllowed)
{
    // The two servers differ in their bodies, so the body tells which way a request went.
    LoopbackServer target([](const RecordedRequest&) { return http_answer(200, {}, "direct"); });
    LoopbackServer proxy([](const RecordedRequest&) { return http_answer(200, {}, "proxied"); });
    // Stays set to the end of the test, so ProxyUse::none is tried with the variable still in
    // place.
    ProxyVariable variable(proxy.base_url(""));
    // A name rather than the loopback address, which libcurl may exempt from proxies by itself.
    HttpGet request(base::Url::parse("http://marrowfin.test:" + std::to_string(target.port()) + "/x").value());

    auto through = net::get(client_with(proxy_use(ProxyUse::system)), request, 1024);
    ASSERT_TRUE(through.has_value()) << net::to_string(through.error());
    EXPECT_EQ(through->body, "proxied");
    // A proxy is asked with the whole address, not just the path. The host name need not resolve,
    // since the proxy server answers by itself.
    EXPECT_EQ(proxy.only_request().target, "http://marrowfin.test:" + std::to_string(target.port()) + "/x");

    HttpGet direct = get_of(target, "/x");
    auto around = net::get(client_with(proxy_use(ProxyUse::none)), direct, 1024);
    ASSERT_TRUE(around.has_value()) << net::to_string(around.error());
    EXPECT_EQ(around->body, "direct");
    // Still the one request from before: the direct call left the proxy alone.
    EXPECT_EQ(proxy.requests().size(), 1u);
}

TEST(StreamGet, HandsOnTheHeadAndTheWholeBody)
{
    // Far longer than one of libcurl's writes, so the body reaches the sink in pieces that have to
    // be joined in order.
    std::string demo(200'000, 'd');
    LoopbackServer server([&](const RecordedRequest&) { return http_answer(206, {"Content-Range: bytes 5-9/10"}, demo); });
    Recorder sink;
    auto done = net::stream_get(client_with(), get_of(server, "/demo"), {}, sink);
    ASSERT_TRUE(done.has_value()) << net::to_string(done.error());
    EXPECT_EQ(sink.status, 206);
    EXPECT_EQ(sink.content_length, "200000");
    EXPECT_EQ(sink.body, demo);
}

TEST(StreamGet, EndsForEachReasonToStop)
{
    struct Case {
        std::string name;
        CannedAnswer answer;
        StreamLimits limits;
        bool refuse_head = false;
        bool cancel = false;
        std::string expected;
        // Kept as a distance, because the deadline itself is a point in time that can be worked
        // out only when the transfer is about to start.
        std::optional<std::chrono::milliseconds> deadline_after = std::nullopt;
    };
    auto delayed = [](CannedAnswer answer, std::chrono::milliseconds delay) {
        answer.delay = delay;
        return answer;
    };
    // Announces more than it sends and keeps the connection open: the body stalls.
    CannedAnswer short_body{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789"};
    // The same 10 of 100 announced bytes, but the connection closes after them, which ends the
    // transfer at once instead of letting it stall.
    CannedAnswer cut_off = short_body;
    cut_off.close = true;
    // The limits and the stop come after 300 or 500 ms, well under the 4 s allowed below, while
    // the late head would take 5 s. A transfer that ignored its limit would therefore miss the
    // bound as well as the expected text.
    std::vector<Case> cases = {
        {"HeadLate", delayed(http_answer(200, {}, "x"), 5s), {.head_wait = 300ms}, false, false,
         "no answer came in time"},
        {"Stalled", short_body, {.stall = 300ms}, false, false, "the answer stalled"},
        {"Deadline", short_body, {}, false, false, "the deadline passed", 500ms},
        {"SinkRefusesHead", http_answer(404), {}, true, false, "the receiver stopped the transfer"},
        {"Cancelled", short_body, {}, false, true, "the transfer was cancelled"},
        {"CutOff", cut_off, {}, false, false, "Transferred a partial file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server([&](const RecordedRequest&) { return c.answer; });
        Recorder sink;
        sink.accept_head = !c.refuse_head;
        HttpGet request = get_of(server, "/demo");
        std::stop_source stop;
        request.cancel = stop.get_token();
        // Declared after stop, which its thread uses by reference: it is destroyed first and joins
        // its thread while stop still exists.
        std::jthread canceller;
        if (c.cancel)
            canceller = std::jthread([&] {
                std::this_thread::sleep_for(300ms);
                stop.request_stop();
            });
        auto started = std::chrono::steady_clock::now();
        // The case is const, so the deadline is added to a copy of its limits.
        StreamLimits limits = c.limits;
        if (c.deadline_after)
            limits.deadline = started + *c.deadline_after;
        auto done = net::stream_get(client_with(), request, limits, sink);
        ASSERT_FALSE(done.has_value());
        EXPECT_EQ(net::to_string(done.error()), c.expected);
        EXPECT_LT(std::chrono::steady_clock::now() - started, 4s);
    }
}

TEST(StreamGet, ASinkCanStopInTheMiddleOfTheBody)
{
    LoopbackServer server([](const RecordedRequest&) { return http_answer(200, {}, std::string(100'000, 'b')); });
    Recorder sink;
    // One byte is enough to reach this, so the first piece that is not empty stops the transfer.
    sink.stop_after = 1;
    auto done = net::stream_get(client_with(), get_of(server, "/demo"), {}, sink);
    ASSERT_FALSE(done.has_value());
    EXPECT_TRUE(std::holds_alternative<net::SinkStopped>(done.error()));
    // Shows that the stop took effect before the whole body had been handed on.
    EXPECT_LT(sink.body.size(), 100'000u);
}

} // namespace
