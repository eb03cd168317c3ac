/*
 * Drives the web API client against a loopback HTTP server and checks what goes out on the wire
 * and which error comes back. Small helpers build a client, build a request from it, send that
 * request and take the transport failure out of a result; the tests chain them in that order and
 * then read the requests the server recorded. Failures of the setup are thrown, while failures
 * under test stay in the result and are compared by kind and text. The last tests send nothing:
 * they check how errors are worded and how the transport's own errors turn into API errors.
 */
#include "contract/client/api_client.h"
#include "contract/client/request.h"
#include "contract/client/transport.h"

#include "test-support/loopback_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <variant>
#include <thread>

namespace {

using namespace std::chrono_literals;
using contract::ApiError;
using contract::client::ApiClient;
using contract::client::Method;
using contract::client::Request;
using contract::client::RequestContext;
using test_support::CannedAnswer;
using test_support::http_answer;
using test_support::LoopbackServer;
using test_support::RecordedRequest;
using TransportKind = ApiError::Transport::Kind;

// An empty object with status 200 is enough for tests that look at the request and not at the
// answer.
CannedAnswer ok_answer(const RecordedRequest&)
{
    return http_answer(200, {"Content-Type: application/json"}, "{}");
}

// Throws where a test would assert, because gtest's ASSERT macros need a function returning void;
// the exception fails the test with the error's text.
ApiClient launcher_client(const std::string& base_url)
{
    auto client = contract::client::new_launcher_client(base_url, "1.2.3");
    if (!client)
        throw std::runtime_error(client.error().to_string());
    return std::move(client).value();
}

// Only building can throw here. A context with an unacceptable header value passes through and is
// refused later by the send, which the refusal test below relies on.
Request request_for(const ApiClient& client, Method method, std::string_view path, const RequestContext& context = {})
{
    auto request = contract::client::build_request(client, method, path, context);
    if (!request)
        throw std::runtime_error(request.error().to_string());
    return std::move(request).value();
}

// Any answer counts as success here: the status is not looked at, only whether the send gave an
// error.
contract::client::Response send_ok(const Request& request, contract::client::BodyUse use = {})
{
    auto response = contract::client::send(request, use);
    if (!response)
        throw std::runtime_error(response.error().to_string());
    return std::move(response).value();
}

// The reference points into the result passed in, so it must not be used after that result is
// gone. A temporary is fine within one expression, as in `transport_of(send(request)).kind`.
const ApiError::Transport& transport_of(const base::Result<contract::client::Response, ApiError>& result)
{
    // Stands in when the result is no transport failure, so that a failed expectation is reported
    // without reading through a null pointer; it is static because a reference to it is returned.
    static const ApiError::Transport none{};
    EXPECT_FALSE(result.has_value());
    if (result.has_value())
        return none;
    const auto* transport = result.error().get_if<ApiError::Transport>();
    EXPECT_NE(transport, nullptr) << result.error().to_string();
    return transport != nullptr ? *transport : none;
}

// The final slash decides how relative paths resolve: "v1/me" against "/a/b" would replace the
// last segment and give "/a/v1/me", while against "/a/b/" it gives "/a/b/v1/me".
TEST(ApiClient, BaseUrlPathGetsFinalSlashAndPathsResolveBelowIt)
{
    LoopbackServer server(ok_answer);
    struct Case {
        std::string base_path;
        std::string stored_path;
    };
    for (const Case& c : std::vector<Case>{{"/api", "/api/"}, {"/api/", "/api/"}, {"", "/"}, {"/a/b", "/a/b/"}}) {
        SCOPED_TRACE(c.base_path);
        ApiClient client = launcher_client(server.base_url(c.base_path));
        EXPECT_EQ(client.base_url(), server.base_url(c.stored_path));
        send_ok(request_for(client, Method::get, "v1/me"));
        // Each case sends one request and waits for its answer, so the last one recorded belongs
        // to this case.
        EXPECT_EQ(server.requests().back().target, c.stored_path + "v1/me");
    }
}

TEST(ApiClient, RelativePathThatCannotBeResolvedIsInvalid)
{
    ApiClient client = launcher_client("https://api.example.test/api");
    // Two leading slashes start a host, and the bracket of this one is never closed, so the path
    // cannot be resolved even though the base URL is good. The error carries the path, not the
    // base.
    auto request = contract::client::build_request(client, Method::get, "//[::1", {});
    ASSERT_FALSE(request.has_value());
    EXPECT_EQ(request.error(), ApiError(ApiError::InvalidBaseUrl{"//[::1"}));
    // A space in the query is no reason to refuse: it is escaped as %20, and the base "/api" has
    // gained its slash.
    EXPECT_EQ(request_for(client, Method::get, "v1/arenas?q=a b").url(), "https://api.example.test/api/v1/arenas?q=a%20b");
}

TEST(ApiClient, RefusesBaseUrlThatIsNotAbsolute)
{
    // Each text fails in its own way: no scheme, a scheme that would start with a digit, nothing
    // at all, a missing colon, an empty scheme, a scheme without a host, and a space inside the
    // host.
    for (std::string text : {"v1/me", "127.0.0.1:8000/api", "", "http//x", "://x", "mailto:x", "http://exa mple/"}) {
        SCOPED_TRACE(text);
        auto client = contract::client::new_launcher_client(text, "1.0");
        ASSERT_FALSE(client.has_value());
        EXPECT_EQ(client.error(), ApiError(ApiError::InvalidBaseUrl{text}));
        // The text is quoted as it was given, so the empty one shows as two backticks side by
        // side.
        EXPECT_EQ(client.error().to_string(), "invalid API URL `" + text + "`");
    }
}

// The version becomes part of header lines, so control characters are refused when the client is
// made, before there is a request. The error is the one used for a bad base URL, with the version
// as its text.
TEST(ApiClient, RefusesVersionThatCannotBeAHeaderValue)
{
    // The length 4 keeps the NUL in the string; without it the literal would end at "1.0", which
    // is a valid version, and the case would check nothing.
    for (std::string version : std::vector<std::string>{"1.0\r\nx-evil: 1", std::string("1.0\0", 4), "1.0\x7F", "\x1B[31m"}) {
        auto client = contract::client::new_launcher_client("https://api.example.test/", version);
        ASSERT_FALSE(client.has_value());
        EXPECT_EQ(client.error(), ApiError(ApiError::InvalidBaseUrl{version}));
    }
    // A tab and bytes above 0x7F may stand in a header value.
    EXPECT_TRUE(contract::client::new_launcher_client("https://api.example.test/", "1.0\tbeta \xC3\xA9").has_value());
}

// The two ways of making a client differ in their headers: the launcher's own function sends
// x-launcher-version alone, the general one with the editor's identity sends the x-client pair.
// Each is also checked for the absence of the other's headers.
TEST(ApiClient, LauncherAndEditorSendTheirOwnIdentity)
{
    LoopbackServer server(ok_answer);
    ApiClient launcher = launcher_client(server.base_url());
    auto editor = contract::client::new_client(
        server.base_url(), contract::client::ApplicationIdentity{contract::client::ClientApp::editor, "0.9.1"});
    ASSERT_TRUE(editor.has_value());

    send_ok(request_for(launcher, Method::get, "v1/me"));
    send_ok(request_for(*editor, Method::get, "v1/me"));
    // The sends ran one after the other, so index 0 is the launcher and index 1 the editor.
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);

    EXPECT_EQ(requests[0].header("User-Agent"), "QuarroLauncher/1.2.3 (windows)");
    EXPECT_EQ(requests[0].header("x-launcher-version"), "1.2.3");
    EXPECT_EQ(requests[0].header("x-client-app"), std::nullopt);
    EXPECT_EQ(requests[0].header("x-client-version"), std::nullopt);

    EXPECT_EQ(requests[1].header("User-Agent"), "tolvo-editor/0.9.1 (windows)");
    EXPECT_EQ(requests[1].header("x-client-app"), "editor");
    EXPECT_EQ(requests[1].header("x-client-version"), "0.9.1");
    EXPECT_EQ(requests[1].header("x-launcher-version"), std::nullopt);
}

// The launcher's identity given to the general function is not the same as the launcher's own
// function: it adds the x-client pair to x-launcher-version and uses another product name in the
// User-Agent.
TEST(ApiClient, ApplicationFormOfTheLauncherSendsAllThreeIdentityHeaders)
{
    LoopbackServer server(ok_answer);
    auto client = contract::client::new_client(
        server.base_url(), contract::client::ApplicationIdentity{contract::client::ClientApp::launcher, "2.0"});
    ASSERT_TRUE(client.has_value());
    send_ok(request_for(*client, Method::get, "v1/me"));
    auto names = server.only_request().header_names();
    auto app = std::find(names.begin(), names.end(), "x-client-app");
    ASSERT_NE(app, names.end());
    // Taking three neighbouring names checks that the headers stand together and in this order,
    // not merely that they are present.
    EXPECT_EQ(std::vector<std::string>(app, app + 3),
              (std::vector<std::string>{"x-client-app", "x-launcher-version", "x-client-version"}));
    EXPECT_EQ(server.only_request().header("User-Agent"), "tolvo-launcher/2.0 (windows)");
}

TEST(RequestContext, HeadersFollowTheIdentityInMemberOrder)
{
    LoopbackServer server(ok_answer);
    ApiClient client = launcher_client(server.base_url());
    RequestContext context;
    // Filled in reverse to show that the order is the members', not the filling's.
    context.visitor_country = "PL";
    context.accept_language = "pl-PL,pl;q=0.9";
    context.request_id = "req-1";
    context.client_user_agent = "Mozilla/5.0";
    context.client_ip = "203.0.113.7";
    context.bearer_token = "secret-token";
    send_ok(request_for(client, Method::get, "v1/me", context));

    auto request = server.only_request();
    auto names = request.header_names();
    auto first = std::find(names.begin(), names.end(), "x-launcher-version");
    ASSERT_NE(first, names.end());
    // The range runs to the end of the head, so a further header after the context's would fail
    // the test too.
    EXPECT_EQ(std::vector<std::string>(first, names.end()),
              (std::vector<std::string>{"x-launcher-version", "Authorization", "x-client-ip", "x-client-user-agent",
                                        "x-request-id", "accept-language", "x-visitor-country"}));
    EXPECT_EQ(request.header("Authorization"), "Bearer secret-token");
    EXPECT_EQ(request.header("x-client-ip"), "203.0.113.7");
    EXPECT_EQ(request.header("x-client-user-agent"), "Mozilla/5.0");
    EXPECT_EQ(request.header("x-request-id"), "req-1");
    EXPECT_EQ(request.header("accept-language"), "pl-PL,pl;q=0.9");
    EXPECT_EQ(request.header("x-visitor-country"), "PL");
    // The identity comes before everything of the call; curl's own lines before that.
    EXPECT_LT(std::find(names.begin(), names.end(), "User-Agent"), first);
}

// An unset member and an empty string are different: the first leaves its header out, the second
// sends the header with an empty value.
TEST(RequestContext, AbsentMembersAddNothingAndEmptyOnesStillCount)
{
    LoopbackServer server(ok_answer);
    ApiClient client = launcher_client(server.base_url());
    send_ok(request_for(client, Method::get, "v1/me"));
    RequestContext empty_token;
    empty_token.bearer_token = "";
    empty_token.request_id = "";
    send_ok(request_for(client, Method::get, "v1/me", empty_token));

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const char* name : {"Authorization", "x-client-ip", "x-client-user-agent", "x-request-id",
                             "accept-language", "x-visitor-country", "Content-Type"})
        EXPECT_EQ(requests[0].header(name), std::nullopt) << name;
    // The raw head is searched because the space after "Bearer" and the line end right behind it
    // are part of what is checked.
    EXPECT_NE(requests[1].head.find("\r\nAuthorization: Bearer \r\n"), std::string::npos) << requests[1].head;
    // An empty value, not an absent header. libcurl leaves out a custom header given as a name and
    // colon with nothing behind it, so the empty case needs care of its own.
    EXPECT_EQ(requests[1].header("x-request-id"), "");
}

// A line break in a value would end the header and let the rest pass as further header lines.
// Building the request succeeds with such values; the send refuses them.
TEST(Send, RefusesHostileHeaderValuesBeforeAnythingIsSent)
{
    LoopbackServer server(ok_answer);
    ApiClient client = launcher_client(server.base_url());
    struct Case {
        std::string name;
        RequestContext context;
    };
    std::vector<Case> cases(4);
    cases[0] = {"line break in client ip", {}};
    cases[0].context.client_ip = "1.2.3.4\r\nX-Injected: yes";
    cases[1] = {"bare line feed in user agent", {}};
    cases[1].context.client_user_agent = "agent\nGET /admin HTTP/1.1";
    cases[2] = {"NUL in token", {}};
    // The length 6 keeps the NUL and the two letters after it; without it the token would be a
    // harmless "tok".
    cases[2].context.bearer_token = std::string("tok\0en", 6);
    cases[3] = {"DEL in language", {}};
    cases[3].context.accept_language = "pl\x7F";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = contract::client::send(request_for(client, Method::get, "v1/me", c.context));
        const auto& transport = transport_of(result);
        EXPECT_EQ(transport.kind, TransportKind::refused_header);
        // The message must not repeat the refused value: it may be a token, and error texts get
        // shown or logged.
        EXPECT_EQ(transport.message.find("Injected"), std::string::npos);
        EXPECT_EQ(transport.message.find("tok"), std::string::npos);
    }
    // A header added by an operation is checked the same way.
    Request request = request_for(client, Method::get, "v1/sets/x");
    request.add_header("If-None-Match", "\"1\"\r\nX-Injected: yes");
    EXPECT_EQ(transport_of(contract::client::send(request)).kind, TransportKind::refused_header);
    // Covers all five sends above, the four cases and the added header.
    EXPECT_TRUE(server.requests().empty());
}

// Headers go out in the order context, operation, body: x-request-id from the context, then the
// added If-Match, then the Content-Type that came with the body.
TEST(Send, BodyGoesOutWithItsContentTypeAfterTheContextHeaders)
{
    LoopbackServer server(ok_answer);
    ApiClient client = launcher_client(server.base_url());
    RequestContext context;
    context.request_id = "r";
    Request request = request_for(client, Method::put, "v1/sets/1", context);
    request.add_header("If-Match", "\"12\"");
    // Large enough that libcurl would otherwise ask for "100-continue".
    std::string body = "{\"x\":\"" + std::string(200000, 'a') + "\"}";
    request.set_body(body, "application/json");
    send_ok(request);

    auto received = server.only_request();
    EXPECT_EQ(received.method, "PUT");
    EXPECT_EQ(received.body, body);
    // With an Expect header the client would hold the body back while waiting for an interim
    // answer, which delays the call when the server sends none.
    EXPECT_EQ(received.header("Expect"), std::nullopt);
    auto names = received.header_names();
    auto from = std::find(names.begin(), names.end(), "x-request-id");
    ASSERT_NE(from, names.end());
    EXPECT_EQ(std::vector<std::string>(from, from + 3),
              (std::vector<std::string>{"x-request-id", "If-Match", "Content-Type"}));
    EXPECT_EQ(received.header("Content-Type"), "application/json");
}

TEST(Send, TimeOutGivesTransportWithoutTheAddress)
{
    LoopbackServer server([](const RecordedRequest&) {
        CannedAnswer answer = http_answer(200, {}, "{}");
        // The answer comes after 3 s and the request gives up after 200 ms; the 2 s limit below
        // lies between the two, so passing it shows that the time-out ended the call and not the
        // answer.
        answer.delay = 3s;
        return answer;
    });
    ApiClient client = launcher_client(server.base_url("/api/"));
    Request request = request_for(client, Method::get, "v1/arenas/abc");
    request.set_timeout(200ms);
    auto started = std::chrono::steady_clock::now();
    auto result = contract::client::send(request);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
    const auto& transport = transport_of(result);
    EXPECT_EQ(transport.kind, TransportKind::timeout);
    std::string text = result.error().to_string();
    EXPECT_TRUE(text.starts_with("request to the API failed: ")) << text;
    // Host, port and path must all stay out of the text, which may be shown to a user.
    for (std::string part : {std::string("127.0.0.1"), std::to_string(server.port()), std::string("arenas")})
        EXPECT_EQ(text.find(part), std::string::npos) << text;
}

TEST(Send, StopRequestEndsAWaitingCall)
{
    LoopbackServer server([](const RecordedRequest&) {
        CannedAnswer answer = http_answer(200, {}, "{}");
        answer.delay = 5s;
        return answer;
    });
    ApiClient client = launcher_client(server.base_url());
    std::stop_source stop;
    RequestContext context;
    context.cancel = stop.get_token();
    auto started = std::chrono::steady_clock::now();
    // The lambda refers to the client and the context by reference, so the future is read before
    // either goes out of scope.
    auto call = std::async(std::launch::async,
                           [&] { return contract::client::send(request_for(client, Method::get, "v1/me", context)); });
    // Gives the call time to be waiting for its answer; a stop requested earlier would check only
    // the case further down, where nothing is sent.
    std::this_thread::sleep_for(200ms);
    stop.request_stop();
    auto result = call.get();
    // Below the 5 s the answer takes, so the call cannot have ended by being answered.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 4s);
    EXPECT_EQ(transport_of(result).kind, TransportKind::cancelled);

    // A call whose stop was requested before it started sends nothing.
    auto before = server.requests().size();
    // A stop cannot be taken back, so the same context still carries a stopped token.
    auto late = contract::client::send(request_for(client, Method::get, "v1/me", context));
    EXPECT_EQ(transport_of(late).kind, TransportKind::cancelled);
    EXPECT_EQ(server.requests().size(), before);
}

// For an answer with a problem the text is made of the status and the problem's code; its title
// "Not Found" does not appear.
TEST(ApiError, DisplayTexts)
{
    contract::Problem problem = contract::client::api_problem(404, "arena.not_found", "Not Found");
    struct Case {
        ApiError error;
        std::string text;
    };
    std::vector<Case> cases = {
        {ApiError::InvalidBaseUrl{"v1/me"}, "invalid API URL `v1/me`"},
        {ApiError::Transport{TransportKind::timeout, "Timeout was reached"},
         "request to the API failed: Timeout was reached"},
        {ApiError::Api{404, problem, std::nullopt}, "API returned 404: arena.not_found"},
        {ApiError::UnexpectedStatus{502}, "API returned unexpected status 502"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.error.to_string(), c.text);
}

// Each transport error maps to one kind, except a refused answer, which splits by its reason into
// too_long and no_room.
TEST(ApiError, TakesTheTransportsKindAndText)
{
    struct Case {
        std::string name;
        net::TransportError error;
        TransportKind kind;
    };
    std::vector<Case> cases = {
        {"connect", net::ConnectFailed{"Couldn't connect to server"}, TransportKind::connect},
        {"timeout", net::TimedOut{"Timeout was reached"}, TransportKind::timeout},
        {"cancelled", net::Cancelled{"Operation was aborted by an application callback"}, TransportKind::cancelled},
        {"header", net::HeaderRefused{"invalid header name"}, TransportKind::refused_header},
        {"receive", net::ReceiveFailed{"Failure when receiving data from the peer"}, TransportKind::receive},
        {"malformed", net::AnswerMalformed{"the answer has more than 500 header lines"}, TransportKind::malformed},
        {"too long", net::AnswerRefused{net::AnswerRefused::Why::too_long, "the answer is longer than 64 bytes"},
         TransportKind::too_long},
        {"no room", net::AnswerRefused{net::AnswerRefused::Why::no_room, "the answers in flight take more"},
         TransportKind::no_room},
        {"other", net::OtherFailure{"out of memory"}, TransportKind::other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected text comes from the transport itself, so this test fixes the mapping and
        // the prefix but not the transport's wording.
        std::string text = net::to_string(c.error);
        EXPECT_EQ(ApiError(c.error), ApiError(ApiError::Transport{c.kind, text}));
        EXPECT_EQ(ApiError(c.error).to_string(), "request to the API failed: " + text);
    }
    // Errors from setting up the HTTP client split in two: a bad user agent counts as a bad
    // setting and carries the refused text, while a client that could not be initialised counts as
    // a failed request.
    EXPECT_EQ(ApiError(net::ClientSetupError(net::InvalidUserAgent{"a\nb"})),
              ApiError(ApiError::InvalidBaseUrl{"a\nb"}));
    EXPECT_EQ(ApiError(net::ClientSetupError(net::ClientUnavailable{})).to_string(),
              "request to the API failed: the HTTP client could not be initialised");
}

// A "not found" made locally equals the one built from a service's 404, so callers can treat both
// in one branch.
TEST(ApiError, LocalNotFoundLooksLikeTheServices)
{
    ApiError error = contract::not_found_error("page.not_found");
    const auto* api = error.get_if<ApiError::Api>();
    ASSERT_NE(api, nullptr);
    EXPECT_EQ(api->status, 404);
    EXPECT_EQ(api->retry_after, std::nullopt);
    EXPECT_EQ(api->problem, contract::client::api_problem(404, "page.not_found", "Not Found"));
    EXPECT_EQ(api->problem.kind, "about:blank");
    EXPECT_EQ(error.to_string(), "API returned 404: page.not_found");
}

} // namespace
