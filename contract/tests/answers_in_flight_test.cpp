// What the web API client's answers may take in memory: each call its own limit, all of a client's calls together
// one shared limit, against a service whose answer never ends.
#include "contract/client/account.h"
#include "contract/client/api_client.h"
#include "contract/client/request.h"
#include "contract/client/transport.h"
#include "net/http_client.h"

#include "test-support/loopback_server.h"
#include "test-support/weighing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <future>
#include <memory>
#include <vector>

namespace {

using contract::ApiError;
using test_support::CannedAnswer;
using test_support::LoopbackServer;
using test_support::RecordedRequest;

constexpr long mib = 1024 * 1024;

using Taken = test_support::HeapTaken;

// A success whose body never ends: white space, so that only its length can stop it.
CannedAnswer endless_answer(const RecordedRequest&)
{
    CannedAnswer answer;
    answer.bytes = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n";
    answer.endless = std::string(64 * 1024, ' ');
    return answer;
}

TEST(AnswersInFlight, SixPageLoadsAgainstAnEndlessAnswerStayWithinOneSharedLimit)
{
    WEIGHS_MEMORY();
    LoopbackServer server(endless_answer);
    auto answers = std::make_shared<base::MemoryBudget>("the answers in flight", net::answers_in_flight_limit);
    auto client = contract::client::new_launcher_client(server.base_url("/api/"), "1.0.0", answers).value();
    Taken taken;
    std::vector<std::future<base::Result<contract::Me, ApiError>>> loads;
    for (int i = 0; i < 6; ++i)
        loads.push_back(std::async(std::launch::async, [&] { return contract::client::get_me(client, {}); }));
    // Each load ends at its own limit or when the others hold all there is, and says which.
    for (auto& load : loads) {
        auto me = load.get();
        ASSERT_FALSE(me.has_value());
        const auto* transport = me.error().get_if<ApiError::Transport>();
        ASSERT_NE(transport, nullptr) << me.error().to_string();
        if (transport->kind == ApiError::Transport::Kind::too_long) {
            EXPECT_EQ(transport->message, "the answer is longer than 67108864 bytes");
        } else {
            EXPECT_EQ(transport->kind, ApiError::Transport::Kind::no_room);
            EXPECT_EQ(transport->message, "the answers in flight take more than 268435456 bytes in memory");
        }
    }
    EXPECT_LT(taken.kib(), (256 + 64) * mib / 1024) << "KiB of peak memory taken";
    EXPECT_LE(answers->peak(), net::answers_in_flight_limit);
    EXPECT_EQ(answers->held(), 0u) << "answers that went hold nothing";
}

} // namespace

namespace {

// An answer of eight mebibytes of zeros in a list: the shape whose tree takes the most, some thirty bytes a byte.
CannedAnswer list_of_zeros(const RecordedRequest&)
{
    static const std::string body = [] {
        std::string text = "[0";
        text.reserve(std::size_t{8} << 20);
        while (text.size() + 2 < (std::size_t{8} << 20))
            text += ",0";
        return text + "]";
    }();
    CannedAnswer answer;
    answer.bytes = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                   std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    return answer;
}

// Large answers are read into their trees one at a time: four pages asking at once for answers whose trees take a
// quarter of a gibibyte each take one tree's room, not four.
TEST(AnswersInFlight, LargeAnswersAreReadOneAtATime)
{
    WEIGHS_MEMORY();
    LoopbackServer server(list_of_zeros);
    auto answers = std::make_shared<base::MemoryBudget>("the answers in flight", net::answers_in_flight_limit);
    auto client = contract::client::new_launcher_client(server.base_url("/api/"), "1.0.0", answers).value();
    (void)list_of_zeros({});
    Taken taken;
    std::vector<std::future<base::Result<contract::Me, ApiError>>> loads;
    for (int i = 0; i < 4; ++i)
        loads.push_back(std::async(std::launch::async, [&] { return contract::client::get_me(client, {}); }));
    for (auto& load : loads) {
        auto me = load.get();
        ASSERT_FALSE(me.has_value()) << "a list is no player";
        EXPECT_NE(me.error().get_if<ApiError::Transport>(), nullptr) << me.error().to_string();
    }
    EXPECT_LT(taken.kib(), 512 * mib / 1024) << "KiB of peak memory taken";
}

} // namespace

namespace {

// A turn to read a large answer never outlives its waiter's request: a read waiting behind another ends when its
// request is stopped (a page past its time limit), taking no turn, and the turn given up goes to the next reader;
// an answer below the large ones waits for none.
TEST(AnswersInFlight, AReadWaitingForItsTurnEndsWithItsRequestAndTakesNoTurn)
{
    using contract::client::wait_for_reading;
    LoopbackServer server(endless_answer);
    auto answers = std::make_shared<base::MemoryBudget>("the answers in flight", net::answers_in_flight_limit);
    auto client = contract::client::new_launcher_client(server.base_url("/api/"), "1.0.0", answers).value();
    auto request_with = [&](std::stop_token cancel) {
        contract::client::RequestContext context;
        context.cancel = std::move(cancel);
        return contract::client::build_request(client, contract::client::Method::get, "v1/me", context).value();
    };
    contract::client::Response large;
    large.status = 200;
    large.body = std::string(contract::client::large_answer_bytes, ' ');
    contract::client::Response small;
    small.status = 200;
    small.body = std::string(contract::client::large_answer_bytes - 1, ' ');

    auto held = wait_for_reading(request_with({}), large);
    ASSERT_TRUE(held.has_value());
    EXPECT_TRUE(wait_for_reading(request_with({}), small).has_value()) << "a smaller answer waits for no turn";

    std::stop_source page;
    auto waiting = std::async(std::launch::async, [&] { return wait_for_reading(request_with(page.get_token()), large); });
    page.request_stop();
    auto stopped = waiting.get();
    ASSERT_FALSE(stopped.has_value());
    const auto* transport = stopped.error().get_if<ApiError::Transport>();
    ASSERT_NE(transport, nullptr) << stopped.error().to_string();
    EXPECT_EQ(transport->kind, ApiError::Transport::Kind::cancelled);

    auto next = std::async(std::launch::async, [&] { return wait_for_reading(request_with({}), large).has_value(); });
    { auto released = std::move(*held); }
    EXPECT_TRUE(next.get()) << "the turn given up goes to the reader waiting next";
    EXPECT_TRUE(wait_for_reading(request_with({}), large).has_value()) << "every turn was given back";
}

} // namespace
