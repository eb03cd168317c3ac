/*
 * Sends whole requests through net::send to loopback servers and compares what the server
 * recorded, what came back and which kind of error a failure gives. send_ok turns a transport
 * failure into an exception, and error_of does the reverse, taking the error out of a call that
 * should fail. Refusals that must come before any traffic are proved by the server having no
 * requests. The tests of time-outs and stops rest on gaps between the delay, the limit and the
 * moment of the stop, so these are to be changed together. The last test ends every call in its
 * process and therefore runs in a child process.
 */
#include "net/http_client.h"

#include "test-support/loopback_server.h"

#include "base/url.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;
using net::HttpClient;
using net::HttpRequest;
using net::Method;
using net::Response;
using net::TransportError;
using test_support::CannedAnswer;
using test_support::http_answer;
using test_support::LoopbackServer;
using test_support::RecordedRequest;

CannedAnswer ok_answer(const RecordedRequest&)
{
    return http_answer(200, {"Content-Type: application/json"}, "{}");
}

// A failed set-up is thrown with its text, since the callers use the client straight away.
HttpClient client_with(net::HttpClientOptions options = {})
{
    auto client = HttpClient::create(std::move(options));
    if (!client)
        throw std::runtime_error(net::to_string(client.error()));
    return std::move(client).value();
}

HttpRequest request_to(const LoopbackServer& server, std::string_view path, Method method = Method::get)
{
    return HttpRequest(server.base_url(path), method);
}

// For calls that should get an answer, so that the response can be read without a further check. A
// status such as 302 or 404 is an answer too and does not throw; only a transport failure does.
Response send_ok(const HttpClient& client, const HttpRequest& request, net::BodyUse use = {})
{
    auto response = net::send(client, request, use);
    if (!response)
        throw std::runtime_error(net::to_string(response.error()));
    return std::move(response).value();
}

// The error of a failed send, or a default one (with a test failure) when it succeeded.
TransportError error_of(const base::Result<Response, TransportError>& result)
{
    // EXPECT_FALSE records a failure and goes on, so the next line has to test again before it
    // reads the error.
    EXPECT_FALSE(result.has_value());
    return result.has_value() ? TransportError{} : result.error();
}

TEST(Send, RefusesHostileHeadersBeforeAnythingIsSent)
{
    // Shared by all the cases, so that one look at its requests at the end covers them together.
    LoopbackServer server(ok_answer);
    HttpClient client = client_with();
    struct Case {
        std::string name;
        net::Header header;
        std::string message;
    };
    // The token's length is given because a plain literal would end at the NUL: 10 bytes for
    // "Bearer tok", 1 for the NUL and 2 for "en" make 13. A bad value is reported under its
    // header's name, while a bad name is not repeated in the message.
    std::vector<Case> cases = {
        {"line break in a value", {"x-client-ip", "1.2.3.4\r\nX-Injected: yes"},
         "invalid value for the header `x-client-ip`"},
        {"bare line feed", {"x-client-user-agent", "agent\nGET /admin HTTP/1.1"},
         "invalid value for the header `x-client-user-agent`"},
        {"NUL in a token", {"Authorization", std::string("Bearer tok\0en", 13)},
         "invalid value for the header `Authorization`"},
        {"DEL", {"accept-language", "pl\x7F"}, "invalid value for the header `accept-language`"},
        {"name with a colon", {"X-A: b", "c"}, "invalid header name"},
        {"empty name", {"", "c"}, "invalid header name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequest request = request_to(server, "/v1/me");
        // A valid header goes first, so a check that looked only at the start of the list would
        // let the bad one through.
        request.headers = {{"Accept", "*/*"}, c.header};
        EXPECT_EQ(error_of(net::send(client, request)), TransportError(net::HeaderRefused{c.message}));
    }
    EXPECT_TRUE(server.requests().empty());
}

// An address built from outside texts (an id of millions of letters) is refused with its limit before anything is
// sent: past the HTTP library's own room for a request's head it failed as "Out of memory", which reads as the
// machine's. The head's room is the address and the header lines together.
TEST(Send, ARequestHeadLongerThanTheClientSendsIsRefusedWithItsLimitBeforeAnythingIsSent)
{
    LoopbackServer server(ok_answer);
    HttpClient client = client_with();
    // Built from the constant, so the expected text follows the limit when that changes.
    const std::string refusal =
        "the request's address and header lines are longer than " + std::to_string(net::longest_request_head) + " bytes";
    struct Case {
        std::string name;
        std::size_t path_bytes;
        std::size_t header_bytes;
    };
    // In the last case each half would fit alone; only their sum, with the fixed parts such as
    // "/v1/arenas/" on top, goes past the limit. The third case passes it in the same way, with
    // the address alone: the letters fill the whole limit and the rest of the address comes on
    // top.
    std::vector<Case> cases = {
        {"an address of 2 MiB", 2u << 20, 0},
        {"an address of 4,000,000 letters", 4'000'000, 0},
        {"an address just past the room", net::longest_request_head, 0},
        {"an address and a header past the room together", net::longest_request_head / 2, net::longest_request_head / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequest request = request_to(server, "/v1/arenas/" + std::string(c.path_bytes, 'W'));
        // Without header bytes the request carries no header of the caller's, so the address alone
        // has to cause the refusal.
        if (c.header_bytes != 0)
            request.headers = {{"X-Long", std::string(c.header_bytes, 'h')}};
        EXPECT_EQ(error_of(net::send(client, request)), TransportError(net::HeaderRefused{refusal}));
    }
    EXPECT_TRUE(server.requests().empty());
    // A long address within the room still goes.
    send_ok(client, request_to(server, "/v1/arenas/" + std::string(net::longest_request_head / 2, 'W')));
    // There were no requests before this call, so the one counted is the long address that fits.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST(Send, BodilessWritesCarryNoContentType)
{
    LoopbackServer server(ok_answer);
    HttpClient client = client_with();
    for (Method method : {Method::post, Method::put, Method::patch, Method::delete_})
        send_ok(client, request_to(server, "/v1/me/faceit", method));
    auto requests = server.requests();
    // Ends the test when a request is missing, before the loop below would pass over fewer than
    // four.
    ASSERT_EQ(requests.size(), 4u);
    std::vector<std::string> methods;
    for (const auto& request : requests) {
        SCOPED_TRACE(request.method);
        methods.push_back(request.method);
        EXPECT_EQ(request.header("Content-Type"), std::nullopt) << request.head;
        EXPECT_EQ(request.header("Expect"), std::nullopt);
        EXPECT_TRUE(request.body.empty());
        // Whether a DELETE without a body states a length is left open; the other three must say
        // that it is 0.
        if (request.method != "DELETE") {
            EXPECT_EQ(request.header("Content-Length"), "0");
        }
    }
    // Each send returns before the next begins, so the server's order is the order of the calls.
    EXPECT_EQ(methods, (std::vector<std::string>{"POST", "PUT", "PATCH", "DELETE"}));
}

TEST(Send, HeadersGoOutInOrderAndALargeBodyWithoutExpect)
{
    LoopbackServer server(ok_answer);
    HttpClient client = client_with({.user_agent = "tolvo-launcher/1.0 (windows)"});
    HttpRequest request = request_to(server, "/v1/sets/1", Method::put);
    // Large enough that libcurl would otherwise ask for "100-continue".
    std::string body = "{\"x\":\"" + std::string(200000, 'a') + "\"}";
    request.headers = {{"x-request-id", "r"}, {"If-Match", "\"12\""}, {"Content-Type", "application/json"}};
    request.body = body;
    send_ok(client, request);

    auto received = server.only_request();
    EXPECT_EQ(received.method, "PUT");
    EXPECT_EQ(received.body, body);
    EXPECT_EQ(received.header("Expect"), std::nullopt);
    EXPECT_EQ(received.header("User-Agent"), "tolvo-launcher/1.0 (windows)");
    auto names = received.header_names();
    auto from = std::find(names.begin(), names.end(), "x-request-id");
    ASSERT_NE(from, names.end());
    // Three names in a row are compared, so a header of the client's own between the caller's
    // would fail the test.
    EXPECT_EQ(std::vector<std::string>(from, from + 3),
              (std::vector<std::string>{"x-request-id", "If-Match", "Content-Type"}));
    // The client's own header comes before the caller's. A missing User-Agent fails here too,
    // because find then gives the end, which is not before from.
    EXPECT_LT(std::find(names.begin(), names.end(), "User-Agent"), from);
}

TEST(Send, RedirectsComeBackUnfollowed)
{
    // The Location leads back to this same server, so a followed redirect would show up as a
    // second request.
    LoopbackServer server([](const RecordedRequest&) { return http_answer(302, {"Location: /elsewhere"}, "moved"); });
    auto response = send_ok(client_with(), request_to(server, "/v1/content/media/x"));
    EXPECT_EQ(response.status, 302);
    EXPECT_EQ(*response.header("location"), "/elsewhere");
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST(Send, KeepsOnlyTheFinalAnswersHeaders)
{
    LoopbackServer server([](const RecordedRequest&) {
        // The blanks around the ETag are to go while its quotes stay, as they are part of the
        // value. X-Two comes twice to show that a look-up gives the first of equal names.
        CannedAnswer answer = http_answer(201, {"ETag:  \"7\"  ", "X-Two: a", "X-Two: b"}, "body");
        // An interim answer goes ahead of the final one on the same connection. Its header would
        // still be found below if the fields of both answers were gathered in one list.
        answer.bytes = "HTTP/1.1 100 Continue\r\nX-Interim: 1\r\n\r\n" + answer.bytes;
        return answer;
    });
    auto response = send_ok(client_with(), request_to(server, "/v1/x"));
    EXPECT_EQ(response.status, 201);
    EXPECT_EQ(response.header("X-Interim"), nullptr);
    EXPECT_EQ(*response.header("etag"), "\"7\"");
    EXPECT_EQ(*response.header("x-two"), "a");
    EXPECT_EQ(response.body, "body");
}

TEST(Send, SkipsTheBodyOfSuccessOnlyWhenAsked)
{
    // The handler holds this by reference, so one server can give a success first and a refusal
    // after the change below.
    int status = 200;
    LoopbackServer server([&status](const RecordedRequest&) { return http_answer(status, {}, "{\"a\":1}"); });
    HttpClient client = client_with();
    auto skip = net::BodyUse::skip_on_success;
    EXPECT_EQ(send_ok(client, request_to(server, "/v1/x"), skip).body, "");
    EXPECT_EQ(send_ok(client, request_to(server, "/v1/x")).body, "{\"a\":1}");
    status = 404;
    // Asking to skip covers successes only: the 404 keeps its body, so the caller can still read
    // what the server said.
    EXPECT_EQ(send_ok(client, request_to(server, "/v1/x"), skip).body, "{\"a\":1}");
}

TEST(Send, KeepsABodyUpToItsLimitAndEndsALongerOne)
{
    int status = 200;
    LoopbackServer server([&status](const RecordedRequest&) { return http_answer(status, {}, std::string(64, 'x')); });
    HttpClient client = client_with();
    HttpRequest request = request_to(server, "/v1/x");
    // A new request starts with the general limit, which the next line replaces for this one
    // request.
    EXPECT_EQ(request.max_body, net::longest_answer);
    request.max_body = 64;
    EXPECT_EQ(send_ok(client, request).body, std::string(64, 'x'));

    request.max_body = 63;
    // The server still sends 64 bytes, which is now one more than allowed.
    EXPECT_EQ(error_of(net::send(client, request)),
              TransportError(net::AnswerRefused{net::AnswerRefused::Why::too_long, "the answer is longer than 63 bytes"}));
    // A skipped body is never held, so it cannot be too long; a refusal's body is held and counted.
    EXPECT_EQ(send_ok(client, request, net::BodyUse::skip_on_success).body, "");
    status = 500;
    EXPECT_EQ(error_of(net::send(client, request, net::BodyUse::skip_on_success)),
              TransportError(net::AnswerRefused{net::AnswerRefused::Why::too_long, "the answer is longer than 63 bytes"}));
}

TEST(Send, TheRequestsTimeOutReplacesTheClientsAndTheTextHoldsNoAddress)
{
    LoopbackServer server([](const RecordedRequest&) {
        CannedAnswer answer = http_answer(200, {}, "{}");
        answer.delay = 3s;
        return answer;
    });
    // The request's limit is 200 ms, the server answers after 3 s and the client's own limit is 10
    // s. An end within 2 s therefore shows that the request's limit was the one in force.
    HttpClient client = client_with({.user_agent = std::nullopt, .timeout = 10s});
    HttpRequest request = request_to(server, "/api/v1/arenas/abc");
    request.timeout = 200ms;
    auto started = std::chrono::steady_clock::now();
    auto error = error_of(net::send(client, request));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
    ASSERT_TRUE(std::holds_alternative<net::TimedOut>(error)) << net::to_string(error);
    std::string text = net::to_string(error);
    // The host, the port and a piece of the path are looked for one by one, since the text could
    // give away any of them alone.
    for (std::string part : {std::string("127.0.0.1"), std::to_string(server.port()), std::string("arenas")})
        EXPECT_EQ(text.find(part), std::string::npos) << text;
}

TEST(Send, UnreachableHostGivesConnectFailedWithoutTheAddress)
{
    // The server picks a port and goes away at the end of the block, so nothing should be
    // listening there when the call is made.
    std::uint16_t port;
    {
        LoopbackServer closed(ok_answer);
        port = closed.port();
    }
    HttpRequest request("http://127.0.0.1:" + std::to_string(port) + "/v1/me");
    auto error = error_of(net::send(client_with(), request));
    ASSERT_TRUE(std::holds_alternative<net::ConnectFailed>(error)) << net::to_string(error);
    std::string text = net::to_string(error);
    EXPECT_EQ(text.find("127.0.0.1"), std::string::npos) << text;
    EXPECT_EQ(text.find(std::to_string(port)), std::string::npos) << text;
}

TEST(Send, StopRequestEndsAWaitingCall)
{
    LoopbackServer server([](const RecordedRequest&) {
        CannedAnswer answer = http_answer(200, {}, "{}");
        // Longer than the 4 s allowed below, so a call that waited for its answer would be too
        // late.
        answer.delay = 5s;
        return answer;
    });
    HttpClient client = client_with();
    std::stop_source stop;
    HttpRequest request = request_to(server, "/v1/me");
    request.cancel = stop.get_token();
    auto started = std::chrono::steady_clock::now();
    // The call runs on another thread, which leaves this one free to ask for the stop while it
    // waits.
    auto call = std::async(std::launch::async, [&] { return net::send(client, request); });
    std::this_thread::sleep_for(200ms);
    stop.request_stop();
    auto result = call.get();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 4s);
    EXPECT_TRUE(std::holds_alternative<net::Cancelled>(error_of(result)));

    // A call whose stop was requested before it started sends nothing.
    auto before = server.requests().size();
    // The request still carries the same token, and a stop once requested cannot be taken back, so
    // this call starts out stopped.
    EXPECT_TRUE(std::holds_alternative<net::Cancelled>(error_of(net::send(client, request))));
    EXPECT_EQ(server.requests().size(), before);
}

TEST(Send, CallsShareTheClientsConnections)
{
    LoopbackServer server(ok_answer);
    HttpClient client = client_with();
    // The calls go one after another, so each can use the connection that the one before it left
    // open.
    for (int i = 0; i < 3; ++i)
        send_ok(client, request_to(server, "/v1/me"));
    EXPECT_EQ(server.connections_accepted(), 1);

    // Many at once from many threads: every call completes, and connections are reused rather than one per call.
    constexpr int threads = 8;
    constexpr int calls_per_thread = 10;
    std::vector<std::future<int>> workers;
    for (int t = 0; t < threads; ++t) {
        // The workers use client and server by reference. Both outlive them, because get below
        // waits for each worker before the test ends.
        workers.push_back(std::async(std::launch::async, [&] {
            int ok = 0;
            for (int i = 0; i < calls_per_thread; ++i)
                ok += net::send(client, request_to(server, "/v1/me")).has_value() ? 1 : 0;
            return ok;
        }));
    }
    int succeeded = 0;
    for (auto& worker : workers)
        succeeded += worker.get();
    EXPECT_EQ(succeeded, threads * calls_per_thread);
    // At most one further connection for each thread beside the first one: 1 + 8 = 9 for the 80
    // calls made here.
    EXPECT_LE(server.connections_accepted(), 1 + threads);
}

} // namespace

namespace {

// A stop that comes while libcurl waits for an answer (it waits up to a second at a time) ends the call at once,
// not at the next look: here that look would have been the call's time-out, half a second after the stop.
TEST(Send, AStopEndsTheWaitItCameIn)
{
    LoopbackServer server([](const RecordedRequest&) {
        CannedAnswer answer = http_answer(200, {}, "{}");
        // The stop comes at about 500 ms, the call's time-out at 1000 ms and the answer at 1500
        // ms. A stop noticed only when the time-out struck would risk giving TimedOut instead of
        // Cancelled.
        answer.delay = 1500ms;
        return answer;
    });
    HttpClient client = client_with();
    std::stop_source stop;
    HttpRequest request = request_to(server, "/v1/me");
    request.cancel = stop.get_token();
    request.timeout = 1000ms;
    auto call = std::async(std::launch::async, [&] { return net::send(client, request); });
    std::this_thread::sleep_for(500ms);
    stop.request_stop();
    const TransportError error = error_of(call.get());
    EXPECT_TRUE(std::holds_alternative<net::Cancelled>(error)) << net::to_string(error);
}

} // namespace

// An answer that came but breaks HTTP is the peer answering wrongly, not the peer out of reach; a peer that closes
// before saying anything is still a broken connection.
TEST(Send, AMalformedAnswerIsToldApartFromABrokenConnection)
{
    // The first 500 of these lines take about 7,400 bytes, far less than the 65,536 allowed for
    // the header, so it is the number of lines that gets the answer refused.
    std::string many_lines;
    for (int line = 0; line < 20000; ++line)
        many_lines += "X-Line-" + std::to_string(line) + ": v\r\n";
    struct Case {
        std::string name;
        std::string bytes;
        TransportError expected;
    };
    // Two lines of 40,000 bytes would each fit into 65,536, but together they do not, so the limit
    // has to count the whole header. The chunk size ffff announces 65,535 bytes, of which 9
    // follow. Once an answer has begun, breaking off makes it malformed; only the peer that closes
    // without sending a byte gives ReceiveFailed.
    std::vector<Case> cases = {
        {"a header of a megabyte",
         "HTTP/1.1 200 OK\r\nX-Big: " + std::string(1 << 20, 'a') + "\r\nContent-Length: 2\r\n\r\n{}",
         net::AnswerMalformed{"the answer's header is longer than 65536 bytes"}},
        {"header lines past the limit, each short",
         "HTTP/1.1 200 OK\r\n" + many_lines + "Content-Length: 2\r\n\r\n{}",
         net::AnswerMalformed{"the answer has more than 500 header lines"}},
        {"a header longer than the limit over many lines",
         "HTTP/1.1 200 OK\r\nX-A: " + std::string(40000, 'a') + "\r\nX-B: " + std::string(40000, 'b')
             + "\r\nContent-Length: 2\r\n\r\n{}",
         net::AnswerMalformed{"the answer's header is longer than 65536 bytes"}},
        {"a chunk longer than what follows",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nffff\r\n{}\r\n0\r\n\r\n",
         net::AnswerMalformed{"Transferred a partial file"}},
        {"a chunk size that is no number",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n{}\r\n0\r\n\r\n",
         net::AnswerMalformed{"Failure when receiving data from the peer"}},
        {"a body shorter than its length", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{}",
         net::AnswerMalformed{"Transferred a partial file"}},
        {"nothing at all", "", net::ReceiveFailed{"Server returned nothing (no headers, no data)"}},
    };
    HttpClient client = client_with();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The connection is closed after the bytes, so a body that is too short ends there instead
        // of keeping the call waiting for the rest.
        LoopbackServer server([&c](const RecordedRequest&) { return CannedAnswer{c.bytes, 0ms, true}; });
        TransportError error = error_of(net::send(client, request_to(server, "/v1/me")));
        // Errors are compared by kind as well as by text, so the failure message prints the kind's
        // index beside the text.
        EXPECT_EQ(error, c.expected) << "kind " << error.index() << ": " << net::to_string(error);
    }
}

namespace {

// At the program's end every call stops: one waiting for a peer that took it and never answers ends with Cancelled
// long before its own time limit (the peer's answer would come after it), whatever client it went through, and a
// later call sends nothing. In a process of its own, since the program's end cannot be taken back.
TEST(SendDeathTest, TheProgramsEndStopsEveryCall)
{
    // In this style the child process starts the test binary afresh instead of going on from a
    // fork, which suits a body that starts threads of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto run = [] {
        LoopbackServer server([](const RecordedRequest&) {
            CannedAnswer answer = http_answer(200, {}, "{}");
            answer.delay = 60s;
            return answer;
        });
        // Two clients, so that the stop is seen to reach calls of more than one. Their 30 s limit
        // lies below the server's 60 s delay, so without the stop both calls would end as
        // something other than cancelled or answered.
        HttpClient first = client_with({.timeout = 30s});
        HttpClient second = client_with({.timeout = 30s});
        auto waiting = std::async(std::launch::async, [&] { return net::send(first, request_to(server, "/v1/a")); });
        auto streaming = std::async(std::launch::async, [&] {
            // Accepts whatever comes, so the sink itself never gives the stream a reason to stop.
            struct Sink : net::StreamSink {
                bool head(const Response&) override { return true; }
                bool piece(std::string_view) override { return true; }
            } sink;
            return net::stream_get(second, net::HttpGet(*base::Url::parse(server.base_url("/v1/b"))), {}, sink);
        });
        // Waits until both calls have reached the server, for at most about 500 times 10 ms, or 5
        // s. A stop before that could end a call that had not been sent yet; the count printed
        // next would show it.
        for (int i = 0; i < 500 && server.requests().size() < 2; ++i)
            std::this_thread::sleep_for(10ms);
        std::string shown = "asked=" + std::to_string(server.requests().size());
        net::cancel_every_call();
        // Sums up a result in a word, adding the error's text when it is not Cancelled, so a
        // mismatch explains itself in the child's output.
        auto said = [](const auto& result) {
            if (result)
                return std::string("answered");
            return std::string(std::holds_alternative<net::Cancelled>(result.error()) ? "cancelled" : "other: ") +
                   (std::holds_alternative<net::Cancelled>(result.error()) ? "" : net::to_string(result.error()));
        };
        shown += " send=" + said(waiting.get());
        const auto streamed = streaming.get();
        // A stream can end for reasons of its own beside a transport error. When it did break on
        // one, that inner error is put into a Result, so that said can judge both calls alike.
        const auto* broken = streamed ? nullptr : std::get_if<net::StreamBroken>(&streamed.error());
        shown += " stream=" + (broken ? said(base::Result<Response, TransportError>(base::unexpected(broken->error)))
                                      : std::string(streamed ? "answered" : "another stop"));
        // The stop is not limited to calls under way: this new one ends as cancelled too, and the
        // count after it stays at 2.
        shown += " later=" + said(net::send(second, request_to(server, "/v1/c")));
        shown += " asked=" + std::to_string(server.requests().size());
        // EXPECT_EXIT matches its pattern against what the child writes to stderr.
        std::fputs(shown.c_str(), stderr);
        // Ends the child without running destructors or exit handlers, so its exit does not depend
        // on the server coming down with answers still pending.
        std::_Exit(0);
    };
    // The closing $ allows nothing after the last count, so a text ending in asked=20 would not
    // pass for asked=2.
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0),
                "asked=2 send=cancelled stream=cancelled later=cancelled asked=2$");
}

} // namespace
