// What a kept answer takes in memory: its room charged to the client's answers in flight before it is made, under
// the call's own limit, and given back when the answer goes.
#include "net/http_client.h"

#include "test-support/loopback_server.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using net::AnswerRefused;
using net::HttpClient;
using net::HttpRequest;
using test_support::CannedAnswer;
using test_support::http_answer;
using test_support::LoopbackServer;
using test_support::RecordedRequest;

constexpr std::uint64_t mib = 1024 * 1024;

std::shared_ptr<base::MemoryBudget> answers_of(std::uint64_t limit)
{
    return std::make_shared<base::MemoryBudget>("the answers in flight", limit);
}

HttpClient client_sharing(std::shared_ptr<base::MemoryBudget> answers)
{
    net::HttpClientOptions options;
    options.answers = std::move(answers);
    return HttpClient::create(std::move(options)).value();
}

// A success of `length` bytes that ends with the connection, saying nothing of its length.
CannedAnswer unannounced(std::size_t length)
{
    return {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(length, 'x'), std::chrono::milliseconds(0),
            true};
}

TEST(AnswerMemory, ABodyIsHeldFromTheSharedBudgetUntilItsAnswerGoes)
{
    struct Case {
        const char* name;
        CannedAnswer answer;
        std::uint64_t most_held; // what the budget may have held at its peak
    };
    const std::size_t length = 5 * mib + 123;
    const Case cases[] = {
        // Room for an announced length is made once, exactly.
        {"announced", http_answer(200, {}, std::string(length, 'x')), length},
        // Pieces that are never moved, then the joined body beside them while they are let go.
        {"unannounced", unannounced(length), 2 * length + 4 * mib},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server([&](const RecordedRequest&) { return c.answer; });
        auto answers = answers_of(64 * mib);
        HttpClient client = client_sharing(answers);
        {
            auto response = net::send(client, HttpRequest(server.base_url("/x")));
            ASSERT_TRUE(response.has_value()) << net::to_string(response.error());
            EXPECT_EQ(response->body, std::string(length, 'x'));
            EXPECT_GE(answers->held(), length);
            EXPECT_EQ(answers->held(), response->charge.bytes());
            EXPECT_LE(answers->peak(), c.most_held);
            // Moved on, the answer keeps its charge: the body is counted once wherever it is.
            net::Response moved = std::move(*response);
            EXPECT_EQ(answers->held(), moved.charge.bytes());
        }
        EXPECT_EQ(answers->held(), 0u);
    }
}

TEST(AnswerMemory, ABodyPastItsLimitOrPastWhatIsLeftIsRefusedWithTheLimitNamed)
{
    struct Case {
        const char* name;
        CannedAnswer answer;
        std::size_t max_body;
        std::uint64_t shared;
        AnswerRefused refused;
        std::uint64_t most_held; // at the budget's peak
    };
    // An announced length over the limit is refused before any room is made or any of the body is read.
    CannedAnswer huge{"HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 262144000\r\n\r\n"};
    huge.endless = std::string(64 * 1024, 'x');
    CannedAnswer endless{"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n"};
    endless.endless = std::string(64 * 1024, 'x');
    const Case cases[] = {
        {"announced over the limit", huge, 8 * mib, 64 * mib,
         {AnswerRefused::Why::too_long, "the answer is longer than 8388608 bytes"}, 0},
        {"endless", endless, 8 * mib, 64 * mib,
         {AnswerRefused::Why::too_long, "the answer is longer than 8388608 bytes"}, 8 * mib},
        {"announced past the shared room", http_answer(200, {}, std::string(3 * mib, 'x')), 8 * mib, 2 * mib,
         {AnswerRefused::Why::no_room, "the answers in flight take more than 2097152 bytes in memory"}, 0},
        {"endless past the shared room", endless, 8 * mib, 2 * mib,
         {AnswerRefused::Why::no_room, "the answers in flight take more than 2097152 bytes in memory"}, 2 * mib},
        // A failed answer's body is kept, and counted, as well.
        {"a refusal's body", http_answer(500, {}, std::string(65, 'x')), 64, 64 * mib,
         {AnswerRefused::Why::too_long, "the answer is longer than 64 bytes"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server([&](const RecordedRequest&) { return c.answer; });
        auto answers = answers_of(c.shared);
        HttpClient client = client_sharing(answers);
        HttpRequest request(server.base_url("/x"));
        request.max_body = c.max_body;
        auto response = net::send(client, request);
        ASSERT_FALSE(response.has_value());
        EXPECT_EQ(response.error(), net::TransportError(c.refused));
        EXPECT_LE(answers->peak(), c.most_held);
        EXPECT_EQ(answers->held(), 0u);
    }
}

TEST(AnswerMemory, ASkippedBodyTakesNothing)
{
    LoopbackServer server([](const RecordedRequest&) { return http_answer(200, {}, std::string(3 * mib, 'x')); });
    auto answers = answers_of(mib);
    HttpClient client = client_sharing(answers);
    auto response = net::send(client, HttpRequest(server.base_url("/x")), net::BodyUse::skip_on_success);
    ASSERT_TRUE(response.has_value()) << net::to_string(response.error());
    EXPECT_EQ(answers->peak(), 0u);
}

TEST(AnswerMemory, ClientsGivenOneBudgetShareItAndOthersKeepTheirOwn)
{
    auto answers = answers_of(mib);
    EXPECT_EQ(client_sharing(answers).answers(), answers);
    auto own = HttpClient::create({}).value().answers();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->limit(), net::answers_in_flight_limit);
    EXPECT_EQ(own->name(), "the answers in flight");
}

} // namespace
