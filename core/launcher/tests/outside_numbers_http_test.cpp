// Every number the service sends has a kind with a range, and one out of it costs only what holds it: each number
// member of each answer the pages read, given in turn each value of a table past the ranges, leaves the page
// answering as it did, the detail or the row that held it left out and logged once for each reading of the answer.
#include "core/tests/http_test_client.h"
#include "core/launcher/tests/page_server.h"

#include "base/json/parse.h"
#include "base/json/raw_value.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The launcher's log while it lives: what a page logged as it was made.
class PageLog {
public:
    PageLog() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(4096)), previous_(spdlog::default_logger())
    {
        auto logger = std::make_shared<spdlog::logger>("numbers", sink_);
        logger->set_pattern("%v");
        spdlog::set_default_logger(logger);
    }
    ~PageLog() { spdlog::set_default_logger(previous_); }
    PageLog(const PageLog&) = delete;
    PageLog& operator=(const PageLog&) = delete;

    // The lines that say a detail or a row of an answer was left out, each the first of its run.
    std::size_t left_out() const
    {
        std::size_t count = 0;
        for (const std::string& line : sink_->last_formatted()) {
            if (line.find("more like it") != std::string::npos)
                continue;
            if (line.starts_with("api.record: a detail that could not be read was left out") ||
                line.starts_with("api.record: rows that could not be read were left out of a list"))
                ++count;
        }
        return count;
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    std::shared_ptr<spdlog::logger> previous_;
};

// A number member of an answer: where its text stands, and its path with every element position left out, which
// names it among the rows ("items[].votes_up").
struct NumberAt {
    std::string member;
    std::string path;
    std::size_t offset = 0;
    std::size_t length = 0;
};

void find_numbers(const base::json::RawValue& value, std::string_view member, const std::string& path,
                  std::vector<NumberAt>& found, std::set<std::string>& seen)
{
    if (value.is_number()) {
        // The first of each member among the rows: the other rows stay as they were.
        if (seen.insert(path).second)
            found.push_back({std::string(member), path, value.offset(), value.end_offset() - value.offset()});
        return;
    }
    if (value.is_array())
        for (const base::json::RawValue& element : value.elements())
            find_numbers(element, member, path + "[]", found, seen);
    if (value.is_object())
        for (const base::json::RawMember& inner : value.members())
            find_numbers(inner.value, inner.name(), path + "." + std::string(inner.name()), found, seen);
}

// The members whose numbers need not be whole: a run's measures and ratings, and a place on a map, which alone may be
// below zero.
const std::set<std::string, std::less<>> real_members = {"time",     "reaction",  "time_to_damage", "time_to_kill",
                                                         "accuracy", "headshots", "score",          "elo_before",
                                                         "elo_after"};
const std::set<std::string, std::less<>> coordinate_members = {"stand", "target"};
// An arena's format number, which may be below zero, and a size in bytes, which may pass 32 bits.
const std::set<std::string, std::less<>> signed_members = {"format"};
const std::set<std::string, std::less<>> size_members = {"size_bytes"};

// A list answer's paging, which the stand-in makes for each request and no fixture holds: a list cannot stand
// without it, and one out of its range refuses the list.
const std::set<std::string, std::less<>> paging_paths = {".page", ".per_page", ".total"};

struct OutsideNumber {
    const char* text;
    bool real_takes; // a number a run's measure or rating takes
    bool coordinate_takes;
};

// Past a 32-bit integer, past the whole numbers a double holds, past 63 and 64 bits, near a double's largest, below
// zero, zero's negative and a number below a double's smallest normal one. None of them is a whole count; a real
// number takes zero's negative and the tiny one, a coordinate -1 too.
const OutsideNumber outside_numbers[] = {
    {"2147483648", false, false},          {"9007199254740993", false, false},
    {"9223372036854775808", false, false}, {"18446744073709551616", false, false},
    {"1e308", false, false},               {"-1", false, true},
    {"-0", true, true},                    {"1e-320", true, true},
};

bool taken(const NumberAt& number, const OutsideNumber& outside)
{
    if (coordinate_members.contains(number.member))
        return outside.coordinate_takes;
    if (real_members.contains(number.member))
        return outside.real_takes;
    if (signed_members.contains(number.member))
        return std::string_view(outside.text) == "-1";
    if (size_members.contains(number.member))
        return std::string_view(outside.text) == "2147483648";
    return false;
}

// The pages of the launcher that show what the service answers.
const std::vector<std::string> pages = {
    "/dashboard",
    "/dashboard/arenas",
    "/dashboard/arenas/5b1e2c3d-4a5f-4e6d-8c7b-9a0b1c2d3e4f",
    "/dashboard/sets",
    "/dashboard/sets/1a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d",
    "/dashboard/community",
    "/dashboard/zeduvas",
    "/dashboard/community/zeduvas",
    "/dashboard/search?q=W",
    "/dashboard/team",
    "/dashboard/team/sets",
    "/dashboard/team/zeduvas",
    "/team/join/Jn4-wR8_tY2uI6oP",
    "/dashboard/academy",
    "/dashboard/academy/aim-fundamentals",
    "/dashboard/academy/utility-basics",
    "/dashboard/academy/aim-fundamentals/peeking",
    "/dashboard/academy/utility-basics/smoke-lineups",
    "/dashboard/guide",
    "/dashboard/guide/getting-started",
    "/dashboard/support",
    "/dashboard/support/faq",
    "/dashboard/tickets",
    "/dashboard/tickets/8d9e0f1a-2b3c-4d5e-8f6a-7b8c9d0e1f2a",
    "/dashboard/profile",
    "/dashboard/connections",
    "/dashboard/creator",
    "/dashboard/matches",
    "/dashboard/game",
};

// The path of a request target without its query: what a failure rule of the stand-in matches.
std::string path_of(std::string_view target)
{
    target.remove_prefix(1);
    return std::string(target.substr(0, target.find('?')));
}

struct Reading {
    std::string body; // as the stand-in first answered it
    std::map<std::string, unsigned> statuses; // the pages that read it, with the status each answered
};

TEST(OutsideNumbers, ANumberOutOfItsKindCostsOnlyItsDetailOrRowOnEveryPage)
{
    test::PageServer server({nullptr, test::put_off_setup()});
    state::set_locale(server.state(), "en");

    // What each page reads of the service, and what the service answers to it.
    std::map<std::string, Reading> readings;
    for (const std::string& page : pages) {
        server.api().clear_log();
        test::Connection connection(server.port());
        const test::Reply reply = connection.send(test::request("GET", page, server.page_headers(), ""));
        ASSERT_NE(reply.status, 502u) << page;
        for (const auto& asked : server.api().request_log()) {
            if (asked.method != "GET" || !asked.target.starts_with("/v1/") || asked.status != 200)
                continue;
            Reading& reading = readings[path_of(asked.target)];
            reading.statuses.emplace(page, reply.status);
            if (!reading.body.empty())
                continue;
            test::Connection api(server.api().port());
            // The page server's session holds the token the stand-in takes from the start.
            const test::Reply answer = api.send(test::request(
                "GET", asked.target, {"Host: 127.0.0.1", "Authorization: Bearer marrowfin-dev-token"}, ""));
            ASSERT_EQ(answer.status, 200u) << asked.target;
            reading.body = answer.body;
        }
    }
    ASSERT_TRUE(readings.contains("v1/me"));

    std::size_t tried = 0;
    for (const auto& [path, reading] : readings) {
        auto document = base::json::parse(reading.body);
        if (!document)
            continue;
        std::vector<NumberAt> numbers;
        std::set<std::string> seen;
        find_numbers(document->root(), "", "", numbers, seen);
        // An arena's or a set's document is read by the format's own reader, which says what it refuses on the page.
        const bool document_answer = path.starts_with("v1/arenas/") || path.starts_with("v1/sets/");
        for (const NumberAt& number : numbers) {
            if (paging_paths.contains(number.path))
                continue;
            for (const OutsideNumber& outside : outside_numbers) {
                std::string body = reading.body;
                body.replace(number.offset, number.length, outside.text);
                devapi::FailureRule rule;
                rule.kind = devapi::FailureKind::malformed_body;
                rule.method = "GET";
                rule.path = path;
                rule.body = body;
                server.api().clear_failures();
                server.api().inject_failure(rule).value();
                for (const auto& [page, status] : reading.statuses) {
                    SCOPED_TRACE(page + " " + path + " " + number.path + " = " + outside.text);
                    server.api().clear_log();
                    PageLog log;
                    test::Connection connection(server.port());
                    const test::Reply reply = connection.send(test::request("GET", page, server.page_headers(), ""));
                    // A page whose own row was left out says it has no such thing (a team's page sends to the
                    // teams, an arena's is not found); every page answers.
                    EXPECT_LT(reply.status, 500u) << reply.body.substr(0, 300);
                    ++tried;
                    if (document_answer || taken(number, outside)) {
                        EXPECT_EQ(reply.status, status);
                        if (document_answer)
                            continue;
                    }
                    std::size_t reads = 0;
                    for (const auto& asked : server.api().request_log())
                        if (asked.method == "GET" && path_of(asked.target) == path)
                            ++reads;
                    const std::size_t left_out = log.left_out();
                    if (taken(number, outside)) {
                        EXPECT_EQ(left_out, 0u);
                    } else {
                        EXPECT_GE(left_out, reads > 0 ? 1u : 0u);
                        EXPECT_LE(left_out, reads);
                    }
                }
            }
        }
    }
    server.api().clear_failures();
    RecordProperty("pages_tried", std::to_string(tried));
}

// The stand-in's answer file with `from` replaced by `to`, as the service would send it.
std::string fixture_with(const std::string& file, std::string_view from, std::string_view to)
{
    std::ifstream in(std::string(DEVAPI_FIXTURES_DIR) + "/" + file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// A count is never below zero, and a discount of no percent or over no payment is none: the pages show neither a
// count the service sent below zero nor such a discount.
TEST(OutsideNumbers, ACountBelowZeroOrADiscountOfNothingIsNotShown)
{
    test::PageServer server({nullptr, test::put_off_setup()});
    state::set_locale(server.state(), "en");
    auto page_with = [&](const std::string& page, const std::string& path, const std::string& body) {
        devapi::FailureRule rule;
        rule.kind = devapi::FailureKind::malformed_body;
        rule.method = "GET";
        rule.path = path;
        rule.body = body;
        server.api().clear_failures();
        server.api().inject_failure(rule).value();
        test::Connection connection(server.port());
        test::Reply reply = connection.send(test::request("GET", page, server.page_headers(), ""));
        EXPECT_EQ(reply.status, 200u) << page;
        return reply.body;
    };
    const std::string discount = R"("percent": 10,
      "payments": 3)";
    // As the service sends it, the referral card says what the discount is.
    EXPECT_NE(page_with("/dashboard", "v1/me", fixture_with("account/me.json", discount, discount)).find("data-referral"),
              std::string::npos);
    struct Case {
        const char* name;
        const char* discount;
    };
    for (const Case& c : {Case{"below zero", R"("percent": -1, "payments": -1)"},
                          Case{"zeros", R"("percent": 0, "payments": 0)"},
                          Case{"no percent", R"("percent": 0, "payments": 3)"},
                          Case{"over no payment", R"("percent": 10, "payments": 0)"}}) {
        SCOPED_TRACE(c.name);
        const std::string page = page_with("/dashboard", "v1/me", fixture_with("account/me.json", discount, c.discount));
        EXPECT_EQ(page.find("data-referral"), std::string::npos);
        EXPECT_EQ(page.find("% on the first"), std::string::npos);
    }
    // A channel's audience below zero is left out, and the page counts it as none, as it counts an audience the
    // service did not give; as the service sends it, it is shown.
    const std::string audience = R"("metric_value": 1840)";
    EXPECT_NE(page_with("/dashboard/creator", "v1/me/creator", fixture_with("creator/overview.json", audience, audience))
                  .find("1,840 followers"),
              std::string::npos);
    const std::string creator =
        page_with("/dashboard/creator", "v1/me/creator",
                  fixture_with("creator/overview.json", audience, R"("metric_value": -1)"));
    EXPECT_EQ(creator.find("-1 follower"), std::string::npos);
    EXPECT_EQ(creator.find("\u22121 follower"), std::string::npos);
    EXPECT_NE(creator.find(">0 followers</p>"), std::string::npos);
    server.api().clear_failures();
}

} // namespace
