/*
 * Checks how an HTTP answer becomes a value or an ApiError, both over a loopback server and on a
 * Response built by hand. A status from 200 to 299 hands the body to the decoder, or ignores it
 * where none is wanted. Any other status tested fails, as Api when the body reads as a Problem and
 * as UnexpectedStatus when it does not. The served tests build a OneAnswer from a canned answer,
 * take requests from it and send them with send_json or send_empty, so it must outlive those
 * calls.
 */
#include "contract/client/answer.h"
#include "contract/client/api_client.h"
#include "contract/client/request.h"
#include "contract/problem.h"

#include "test-support/loopback_server.h"

#include <gtest/gtest.h>

namespace {

using contract::ApiError;
using contract::Problem;
using contract::client::Method;
using contract::client::Response;
using test_support::CannedAnswer;
using test_support::http_answer;
using test_support::LoopbackServer;
using test_support::RecordedRequest;

// Serves one canned answer to every request.
class OneAnswer {
public:
    explicit OneAnswer(CannedAnswer answer)
        : answer_(std::move(answer)), server_([this](const RecordedRequest&) { return answer_; }),
          client_(contract::client::new_launcher_client(server_.base_url("/api/"), "1.0").value())
    {
    }

    contract::client::Request request(Method method = Method::get)
    {
        return contract::client::build_request(client_, method, "v1/thing", {}).value();
    }

private:
    // Members are built in this order and destroyed in reverse. The server's handler reads answer_
    // through the captured this, so answer_ has to exist before the server starts and outlast it,
    // and client_ needs the server's address.
    CannedAnswer answer_;
    LoopbackServer server_;
    contract::client::ApiClient client_;
};

// A complete problem whose own status is 429. Tests send it under other statuses too, to show
// which of the two numbers counts.
const std::string problem_body = R"({"title":"Too Many Requests","status":429,"code":"rate_limited"})";

TEST(Answer, EveryFailedStatusReadsAsApiOrUnexpectedStatus)
{
    struct Case {
        std::string name;
        CannedAnswer answer;
        ApiError error;
    };
    // Has to equal what problem_body decodes to, since the cases compare whole errors.
    Problem limited = contract::client::api_problem(429, "rate_limited", "Too Many Requests");
    Problem bad_request = contract::client::api_problem(400, "bad", "Bad");
    // Api holds the answer's status, the decoded problem and the seconds of Retry-After. With
    // problem_body under 503 and "  +7 ", the error is 503 and 7 while the problem inside still
    // says 429. A date gives no seconds, and a 302 is reported itself. UnexpectedStatus carries
    // the status alone, so the 30 seconds sent with "[1,2]" are dropped.
    const Case cases[] = {
        {"429 with Retry-After", http_answer(429, {"Retry-After: 30"}, problem_body), ApiError::Api{429, limited, 30}},
        {"Retry-After with spaces and plus", http_answer(503, {"Retry-After:  +7 "}, problem_body),
         ApiError::Api{503, limited, 7}},
        {"Retry-After as a date", http_answer(503, {"Retry-After: Wed, 21 Oct 2015 07:28:00 GMT"}, problem_body),
         ApiError::Api{503, limited, std::nullopt}},
        {"Retry-After on a 404", http_answer(404, {"Retry-After: 5"}, problem_body), ApiError::Api{404, limited, 5}},
        {"the answer's status wins over the body's", http_answer(500, {}, R"({"title":"Bad","status":400,"code":"bad"})"),
         ApiError::Api{500, bad_request, std::nullopt}},
        {"redirect with a problem", http_answer(302, {"Location: /x"}, problem_body), ApiError::Api{302, limited, {}}},
        {"404 without code", http_answer(404, {}, R"({"title":"Not Found","status":404})"),
         ApiError::UnexpectedStatus{404}},
        {"errors null", http_answer(404, {}, R"({"title":"t","status":404,"code":"c","errors":null})"),
         ApiError::UnexpectedStatus{404}},
        {"fractional status", http_answer(404, {}, R"({"title":"t","status":404.5,"code":"c"})"),
         ApiError::UnexpectedStatus{404}},
        {"empty body", http_answer(404), ApiError::UnexpectedStatus{404}},
        {"HTML page", http_answer(502, {"Content-Type: text/html"}, "<html>Bad Gateway</html>"),
         ApiError::UnexpectedStatus{502}},
        {"a JSON value that is not a problem, with Retry-After", http_answer(429, {"Retry-After: 30"}, "[1,2]"),
         ApiError::UnexpectedStatus{429}},
        {"300", http_answer(300, {}, "{}"), ApiError::UnexpectedStatus{300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneAnswer service(c.answer);
        // Problem is also the type asked for, so a body that decodes well must still not turn a
        // failed status into a success.
        auto json = contract::client::send_json<Problem>(service.request());
        ASSERT_FALSE(json.has_value());
        EXPECT_EQ(json.error(), c.error) << json.error().to_string();
        // A call that wants no body must read the failed one all the same and give an equal error.
        auto empty = contract::client::send_empty(service.request(Method::delete_));
        ASSERT_FALSE(empty.has_value());
        EXPECT_EQ(empty.error(), c.error) << empty.error().to_string();
    }
}

TEST(Answer, DisplayOfFailedAnswers)
{
    // The text shows the problem's code, not its title; without a readable problem only the status
    // is left to show.
    OneAnswer not_found(http_answer(404, {}, R"({"title":"Not Found","status":404,"code":"arena.not_found"})"));
    EXPECT_EQ(contract::client::send_empty(not_found.request()).error().to_string(),
              "API returned 404: arena.not_found");
    OneAnswer gateway(http_answer(502, {}, "<html>Bad Gateway</html>"));
    EXPECT_EQ(contract::client::send_empty(gateway.request()).error().to_string(),
              "API returned unexpected status 502");
}

TEST(Answer, SuccessBodiesAndTheirFailures)
{
    // An empty body is a decode failure for a caller that expects a value, yet a success for one
    // that expects none.
    OneAnswer no_content(http_answer(204));
    auto decoded = contract::client::send_json<Problem>(no_content.request());
    ASSERT_FALSE(decoded.has_value());
    const auto* transport = decoded.error().get_if<ApiError::Transport>();
    ASSERT_NE(transport, nullptr);
    EXPECT_EQ(transport->kind, ApiError::Transport::Kind::decode);
    EXPECT_TRUE(contract::client::send_empty(no_content.request(Method::post)).has_value());

    // 299 still counts as success, whatever the content type says.
    OneAnswer odd(http_answer(299, {"Content-Type: text/plain"}, problem_body));
    // The 429 inside the body plays no part here: the answer's own status decides.
    EXPECT_EQ(contract::client::send_json<Problem>(odd.request()).value().code, "rate_limited");
    EXPECT_TRUE(contract::client::send_empty(odd.request()).has_value());

    // Column 24 is the closing brace, the last of the body's 24 characters: only there is it
    // certain that no code follows.
    OneAnswer wrong(http_answer(200, {}, R"({"title":"t","status":1})"));
    auto missing = contract::client::send_json<Problem>(wrong.request());
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().to_string(),
              "request to the API failed: error decoding response body: missing field `code` at line 1 column 24");
}

TEST(Answer, StatusesOutsideSuccessOnAnAnswerInHand)
{
    // 199 and 300 sit directly outside the success range. The body is a full problem, so each must
    // come out as Api.
    for (std::uint16_t status : {100, 199, 300, 304, 404, 599}) {
        Response response{status, {}, problem_body};
        auto decoded = contract::client::decode_json<Problem>(response);
        ASSERT_FALSE(decoded.has_value()) << status;
        EXPECT_NE(decoded.error().get_if<ApiError::Api>(), nullptr) << status;
    }
    // The same body under 200 to 299 is simply the value asked for.
    for (std::uint16_t status : {200, 201, 299})
        EXPECT_TRUE(contract::client::decode_json<Problem>(Response{status, {}, problem_body}).has_value()) << status;
}

} // namespace
