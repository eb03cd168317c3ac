/*
 * Checks calls that depend on a revision or entity tag: reading arenas, sets and filters with
 * If-None-Match, and updating a set with If-Match. Each test sets the one answer the loopback
 * service gives next, makes a call, then checks both the decoded result and the headers of the
 * last request recorded. Arena documents carry their revision as a number taken from the tag,
 * whereas sets and filters keep the tag as text. The last two tests compare the ordinary time-out
 * with the longer one of the arena copy.
 */
#include "contract/client/arenas.h"
#include "contract/client/conditional.h"
#include "contract/client/training.h"

#include "test-support/loopback_server.h"

#include "base/json/writer.h"

#include <gtest/gtest.h>

namespace {

using contract::ApiError;
using contract::client::ApiClient;
using contract::client::ArenaDocument;
using contract::client::NotModified;
using test_support::CannedAnswer;
using test_support::http_answer;
using test_support::LoopbackServer;
using test_support::RecordedRequest;
namespace arenas = contract::client::arenas;
namespace training = contract::client::training;

const std::string set_id = "6f9619ff-8b86-d011-b42d-00c04fc964ff";
// One list has an entry so that a decoded answer can be told from an empty default.
const std::string filters = R"({"maps":[],"categories":[],"tags":[],"grenades":[],"techniques":[],"blocked":["x"]})";

// The order of the members matters: the handler reads `answer` through `this`, so `answer` is made
// before the server and destroyed after it, and the client needs the server's address. A copied or
// moved object would leave the handler pointing at the old one.
struct Service {
    // Read by the handler without a lock, so tests change it between calls and not during one.
    CannedAnswer answer = http_answer(200, {}, "{}");
    LoopbackServer server{[this](const RecordedRequest&) { return answer; }};
    ApiClient client = contract::client::new_launcher_client(server.base_url("/api/"), "1.0").value();
};

base::Uuid set_uuid()
{
    return base::Uuid::parse(set_id).value();
}

// Repeated W/ prefixes and repeated quotes are stripped, then the rest must be one whole signed
// 32-bit number. 2147483648 is one above the largest and gives nothing, -2147483648 is the
// smallest and is kept; a lone sign, two signs or a lower-case w/ give nothing.
TEST(Conditional, RevisionFromEntityTags)
{
    struct Case {
        std::string tag;
        std::optional<std::int32_t> revision;
    };
    const Case cases[] = {
        {"W/\"42\"", 42},        {"\"42\"", 42},        {"W/W/\"7\"", 7},        {"\"\"12\"\"", 12},
        {"\"-3\"", -3},          {"\"+5\"", 5},         {"\"-2147483648\"", -2147483648},
        {"\"abc\"", {}},         {"\"\"", {}},          {"\"2147483648\"", {}}, {"\"+\"", {}},
        {"\"1 2\"", {}},         {"w/\"1\"", {}},       {"\"--1\"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(contract::client::revision_from_etag(c.tag), c.revision) << c.tag;
    // The way back writes the strong form, quotes without W/, and keeps a negative sign.
    EXPECT_EQ(contract::client::quoted_revision(12), "\"12\"");
    EXPECT_EQ(contract::client::quoted_revision(-1), "\"-1\"");
}

TEST(Conditional, ArenaDocumentAnswers)
{
    Service service;
    // A known revision of 3 goes out as the tag "3" in quotes; without one the header is left out.
    auto fetch = [&](std::optional<std::int32_t> known) {
        return arenas::get_arena_document(service.client, {}, "a1", known, std::nullopt);
    };

    service.answer = http_answer(304);
    EXPECT_EQ(fetch(3).value(), contract::client::ArenaDocumentFetch(NotModified{}));
    EXPECT_EQ(service.server.requests().back().header("If-None-Match"), "\"3\"");
    // The status alone decides: a 304 counts as not modified even when no revision was sent.
    EXPECT_EQ(fetch(std::nullopt).value(), contract::client::ArenaDocumentFetch(NotModified{}));
    EXPECT_EQ(service.server.requests().back().header("If-None-Match"), std::nullopt);

    service.answer = http_answer(200, {"ETag: W/\"42\"", "x-rules-revision: r-9"}, R"({"Bots":[1]})");
    auto fresh = std::get<ArenaDocument>(fetch(std::nullopt).value());
    EXPECT_EQ(fresh.revision, 42);
    EXPECT_EQ(fresh.rules_revision, "r-9");
    base::json::Object expected;
    expected.insert_or_assign("Bots", base::json::Value(base::json::Array{base::json::Value(1)}));
    EXPECT_EQ(fresh.document, base::json::Value(expected));
    EXPECT_EQ(fresh.too_large_numbers, std::vector<std::string>{});

    // Numbers no double holds are null in the value, and where they stood comes with it.
    service.answer = http_answer(200, {"ETag: \"2\""}, R"({"Bots":[{"X":1e309,"Y":null}],"Yaw":-1e400})");
    auto large = std::get<ArenaDocument>(fetch(std::nullopt).value());
    EXPECT_EQ(base::json::to_text(large.document).value(), R"({"Bots":[{"X":null,"Y":null}],"Yaw":null})");
    // 1e309 is above the largest double, about 1.8e308. The null that the service itself sent for
    // Y is not listed, so a caller can tell a lost number from a real null.
    EXPECT_EQ(large.too_large_numbers, (std::vector<std::string>{"Bots[0].X", "Yaw"}));

    // A tag that is no number, is too large, has bytes outside ASCII or is missing does not fail
    // the read: the document arrives, just without a revision.
    for (std::string etag : {"ETag: \"abc\"", "ETag: \"2147483648\"", "ETag: \"4\xC3\xA9\"", "X-None: 1"}) {
        SCOPED_TRACE(etag);
        service.answer = http_answer(200, {etag}, "[]");
        auto unreadable = std::get<ArenaDocument>(fetch(std::nullopt).value());
        EXPECT_EQ(unreadable.revision, std::nullopt);
        EXPECT_EQ(unreadable.rules_revision, std::nullopt);
    }

    // The good tag does not turn a failed status into a document.
    service.answer = http_answer(500, {"ETag: \"5\""}, R"({"title":"t","status":500,"code":"boom"})");
    auto failed = fetch(std::nullopt);
    ASSERT_FALSE(failed.has_value());
    EXPECT_NE(failed.error().get_if<ApiError::Api>(), nullptr);

    service.answer = http_answer(200, {"ETag: \"5\""}, "not json");
    auto broken = fetch(std::nullopt);
    ASSERT_FALSE(broken.has_value());
    // The status was 200, yet a body that is not JSON is reported as a transport error of the kind
    // decode.
    EXPECT_EQ(broken.error().get_if<ApiError::Transport>()->kind, ApiError::Transport::Kind::decode);
}

TEST(Conditional, SetReadAndUpdateUnderItsRevision)
{
    Service service;
    service.answer = http_answer(200, {"ETag: W/\"5\""}, R"({"Name":"S","Revision":5})");
    auto read = arenas::get_set(service.client, {}, set_uuid(), std::nullopt).value();
    // The tag is kept exactly as received, W/ included, because it is sent back unchanged in the
    // next read.
    EXPECT_EQ(std::get<contract::client::SetDocument>(read).etag, "W/\"5\"");
    EXPECT_EQ(service.server.requests().back().header("If-None-Match"), std::nullopt);

    service.answer = http_answer(304);
    EXPECT_EQ(arenas::get_set(service.client, {}, set_uuid(), std::string("W/\"5\"")).value(),
              contract::client::SetFetch(NotModified{}));
    EXPECT_EQ(service.server.requests().back().header("If-None-Match"), "W/\"5\"");

    // A tag that would smuggle a header in is refused before anything goes out.
    auto before = service.server.requests().size();
    auto hostile = arenas::get_set(service.client, {}, set_uuid(), std::string("\"5\"\r\nX-Injected: 1"));
    ASSERT_FALSE(hostile.has_value());
    EXPECT_EQ(hostile.error().get_if<ApiError::Transport>()->kind, ApiError::Transport::Kind::refused_header);
    EXPECT_EQ(service.server.requests().size(), before);

    base::json::Value document(base::json::Object({{"Name", base::json::Value("S")}}));
    service.answer = http_answer(412, {}, R"({"title":"Precondition Failed","status":412,"code":"set.revision_conflict"})");
    // A revision of -1 is sent as it is; judging it is left to the service, whose 412 comes back
    // with its status and code.
    auto stale = arenas::update_set(service.client, {}, set_uuid(), -1, document);
    ASSERT_FALSE(stale.has_value());
    const auto* api = stale.error().get_if<ApiError::Api>();
    ASSERT_NE(api, nullptr);
    EXPECT_EQ(api->status, 412);
    EXPECT_EQ(api->problem.code, "set.revision_conflict");
    EXPECT_EQ(service.server.requests().back().header("If-Match"), "\"-1\"");
    EXPECT_EQ(service.server.requests().back().method, "PUT");

    service.answer = http_answer(200, {}, R"({"id":")" + set_id + R"(","revision":13})");
    // The 13 is read from the answer's body, while the 12 passed in only goes out as If-Match.
    EXPECT_EQ(arenas::update_set(service.client, {}, set_uuid(), 12, document).value().revision, 13);
    EXPECT_EQ(service.server.requests().back().header("If-Match"), "\"12\"");
}

// An empty string means no tag in both directions: it is what an answer without an ETag gives, and
// passing it in sends no If-None-Match. A result's tag can therefore go straight into the next
// call.
TEST(Conditional, TrainingFilters)
{
    Service service;
    service.answer = http_answer(200, {}, filters);
    auto fresh = std::get<contract::client::FreshFilters>(training::get_filters(service.client, {}, "").value());
    EXPECT_EQ(fresh.etag, "");
    EXPECT_EQ(fresh.filters.blocked, (std::vector<std::string>{"x"}));
    EXPECT_EQ(service.server.requests().back().header("If-None-Match"), std::nullopt);

    service.answer = http_answer(200, {"ETag: \"9\""}, filters);
    fresh = std::get<contract::client::FreshFilters>(training::get_filters(service.client, {}, "\"8\"").value());
    EXPECT_EQ(fresh.etag, "\"9\"");
    EXPECT_EQ(service.server.requests().back().header("If-None-Match"), "\"8\"");

    service.answer = http_answer(304);
    EXPECT_EQ(training::get_filters(service.client, {}, "\"9\"").value(), contract::client::FiltersFetch(NotModified{}));
}

// An answer that takes 10.5 seconds: past the client's own time-out, well within the 120 seconds of the arena copy.
TEST(Conditional, OrdinaryCallsGiveUpAfterTenSeconds)
{
    Service service;
    service.answer = http_answer(200, {}, "{}");
    service.answer.delay = std::chrono::milliseconds(10'500);
    auto started = std::chrono::steady_clock::now();
    auto filters = training::get_filters(service.client, {}, "");
    ASSERT_FALSE(filters.has_value());
    EXPECT_EQ(filters.error().get_if<ApiError::Transport>()->kind, ApiError::Transport::Kind::timeout);
    // Together with the answer due at 10.5 s this puts the time-out between 9.9 s and 10.5 s; the
    // 100 ms below ten seconds allow for timers that differ slightly.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(9'900));
}

TEST(Conditional, ArenaCopyWaitsLongerThanTheClientsTimeOut)
{
    Service service;
    service.answer = http_answer(200, {}, R"({"id":"a2","revision":1,"rules_revision":"r","warnings":[]})");
    // The same delay that ends an ordinary call above, so success here shows that the copy has its
    // own, longer limit.
    service.answer.delay = std::chrono::milliseconds(10'500);
    auto copied = arenas::copy_arena(service.client, {}, "a1", std::nullopt);
    // gtest evaluates the streamed text only when the expectation fails, so error() is not called
    // on a success.
    EXPECT_TRUE(copied.has_value()) << copied.error().to_string();
}

} // namespace
