// Answers longer than their form allows are cut where the form ends, with a warning: a list keeps the rows that were
// asked for, a person's name the characters any name of the service has.
#include "contract/client/account.h"
#include "contract/client/api_client.h"
#include "contract/client/arenas.h"
#include "contract/client/runs.h"

#include "test-support/loopback_server.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace {

using contract::ApiError;
using test_support::http_answer;
using test_support::LoopbackServer;
using test_support::RecordedRequest;

// What the code under test logs while it lives.
class LogCapture {
public:
    LogCapture() : previous_(spdlog::default_logger())
    {
        auto logger = std::make_shared<spdlog::logger>("capture", std::make_shared<spdlog::sinks::ostream_sink_mt>(out_));
        logger->set_pattern("%l %v");
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    std::string text() const { return out_.str(); }

private:
    std::ostringstream out_;
    std::shared_ptr<spdlog::logger> previous_;
};

std::string repeated(const std::string& row, std::size_t count)
{
    std::string rows;
    for (std::size_t i = 0; i < count; ++i)
        rows += (i == 0 ? "" : ",") + row;
    return rows;
}

const std::string set_row = R"({"id":"3c4d5e6f-7a8b-4c9d-aebf-2a3b4c5d6e7f","name":"Aim","map":"de_dust2",)"
                            R"("revision":1,"visibility":"published","official":false,)"
                            R"("updated_at":"2025-03-05T12:00:00Z","arena_ids":[]})";
const std::string run_row = R"({"id":"3c4d5e6f-7a8b-4c9d-aebf-2a3b4c5d6e7f","steam_id":"7656","arena_id":"a1",)"
                            R"("revision":1,"rules_revision":"r","difficulty":"normal","cleared":true,"time":12.5,)"
                            R"("kills":3,"deaths":0,"score_kind":"time","is_ranked":false,"trusted":true,)"
                            R"("public":true,"created_at":"2025-03-05T12:00:00Z"})";

// A service that sends 10,000 rows whatever was asked: the page shows what it asked for, and pages on by the total.
TEST(AnswerLengths, AListLongerThanAskedKeepsTheRowsAskedForAndSaysSo)
{
    struct Case {
        const char* name;
        std::string body;
        // Asks with the given number, or none; gives the rows kept.
        std::function<base::Result<std::size_t, ApiError>(const contract::client::ApiClient&,
                                                          std::optional<std::uint32_t>)>
            ask;
        std::optional<std::uint32_t> asked;
        std::size_t kept;
        std::string path;
    };
    auto sets = [](const contract::client::ApiClient& client,
                   std::optional<std::uint32_t> asked) -> base::Result<std::size_t, ApiError> {
        contract::SetListQuery query;
        query.per_page = asked;
        auto page = TRY(contract::client::arenas::list_sets(client, {}, query));
        EXPECT_EQ(page.total, 10'000u);
        return page.items.size();
    };
    auto runs = [](const contract::client::ApiClient& client,
                   std::optional<std::uint32_t> asked) -> base::Result<std::size_t, ApiError> {
        contract::RunListQuery query;
        query.limit = asked;
        return TRY(contract::client::runs::list_runs(client, {}, query)).size();
    };
    const std::string set_page =
        R"({"items":[)" + repeated(set_row, 10'000) + R"(],"page":1,"per_page":10000,"total":10000})";
    const std::string run_list = "[" + repeated(run_row, 10'000) + "]";
    const Case cases[] = {
        {"a page of 24 sets", set_page, sets, 24, 24, "v1/sets"},
        {"a page size of 0 shows one", set_page, sets, 0, 1, "v1/sets"},
        {"no page size asked", set_page, sets, std::nullopt, 500, "v1/sets"},
        {"the last 500 runs", run_list, runs, 500, 500, "v1/me/runs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server([&](const RecordedRequest&) {
            return http_answer(200, {"Content-Type: application/json"}, c.body);
        });
        auto client = contract::client::new_launcher_client(server.base_url("/api/"), "1.0.0").value();
        LogCapture log;
        auto kept = c.ask(client, c.asked);
        ASSERT_TRUE(kept.has_value()) << kept.error().to_string();
        EXPECT_EQ(*kept, c.kept);
        EXPECT_EQ(log.text(), "warning api.list: the service answered more rows than asked; the rest are left out "
                              "path=" + c.path + " asked=" + std::to_string(c.kept) + " rows=10000\n");
    }
}

TEST(AnswerLengths, AListOfWhatWasAskedIsKeptWholeWithoutAWord)
{
    LoopbackServer server([](const RecordedRequest&) {
        return http_answer(200, {"Content-Type: application/json"},
                           R"({"items":[)" + repeated(set_row, 24) + R"(],"page":1,"per_page":24,"total":25})");
    });
    auto client = contract::client::new_launcher_client(server.base_url("/api/"), "1.0.0").value();
    contract::SetListQuery query;
    query.per_page = 24;
    LogCapture log;
    auto page = contract::client::arenas::list_sets(client, {}, query);
    ASSERT_TRUE(page.has_value()) << page.error().to_string();
    EXPECT_EQ(page->items.size(), 24u);
    EXPECT_EQ(log.text(), "");
}

// A name goes into every page: past the longest any account of the service has, it is cut there, whole characters
// kept, and the warning says how long it was.
TEST(AnswerLengths, ANameLongerThanAnyTheServiceGivesIsCutWithAWarning)
{
    struct Case {
        const char* name;
        std::string display_name;
        std::string kept;
        std::string log;
    };
    const std::string two_byte = "\u00e9";
    const Case cases[] = {
        {"ten million characters", std::string(10'000'000, 'n'), std::string(32, 'n'),
         "warning api.record: a name longer than any the service gives was cut characters=10000000 kept=32\n"},
        {"32 characters of two bytes each and one more", [&] {
             std::string text;
             for (int i = 0; i < 33; ++i)
                 text += two_byte;
             return text;
         }(),
         [&] {
             std::string text;
             for (int i = 0; i < 32; ++i)
                 text += two_byte;
             return text;
         }(),
         "warning api.record: a name longer than any the service gives was cut characters=33 kept=32\n"},
        {"exactly 32", std::string(32, 'n'), std::string(32, 'n'), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string body = R"({"id":"7c0a4f52-1d3e-4b8e-9a61-2f5d8c3b9e10","display_name":")" + c.display_name +
                                 R"(","has_password":false,"steam":{"steam_id64":"7656","nickname":"nova"}})";
        LoopbackServer server([&](const RecordedRequest&) {
            return http_answer(200, {"Content-Type: application/json"}, body);
        });
        auto client = contract::client::new_launcher_client(server.base_url("/api/"), "1.0.0").value();
        LogCapture log;
        auto me = contract::client::get_me(client, {});
        ASSERT_TRUE(me.has_value()) << me.error().to_string();
        EXPECT_EQ(me->display_name, c.kept);
        EXPECT_EQ(me->steam.nickname, "nova");
        EXPECT_EQ(log.text(), c.log);
    }
}

} // namespace
