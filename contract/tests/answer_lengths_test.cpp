// Answers longer than their form allows are cut where the form ends, with a warning: a list keeps the rows that were
// asked for, a person's name the characters any name of the service has.
#include "contract/client/account.h"
#include "contract/client/answer.h"
#include "contract/client/api_client.h"
#include "contract/client/arenas.h"
#include "contract/client/runs.h"
#include "contract/client/support.h"
#include "contract/client/teams.h"
#include "contract/creator.h"
#include "contract/played_matches.h"
#include "contract/session.h"
#include "contract/tests/team_answer.h"

#include "test-support/loopback_server.h"

#include "base/utf8.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <functional>
#include <optional>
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

// A service that gives every request the same JSON answer, and a launcher's client of it.
class AnsweringService {
public:
    explicit AnsweringService(std::string body)
        : body_(std::move(body))
        , server_([this](const RecordedRequest&) { return http_answer(200, {"Content-Type: application/json"}, body_); })
        , client_(contract::client::new_launcher_client(server_.base_url("/api/"), "1.0.0").value())
    {
    }
    const contract::client::ApiClient& client() const { return client_; }

private:
    std::string body_;
    LoopbackServer server_;
    contract::client::ApiClient client_;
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
        std::string log;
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
    // The reader makes no more rows than any page asks for and says how many the answer held; the page then keeps
    // what it asked for of those.
    const std::string sets_cut =
        "warning api.record: a list longer than any the service gives was cut list=SetListResponse.items limit=500 "
        "count=10000\n";
    const std::string runs_cut =
        "warning api.record: a list longer than any the service gives was cut list=runs limit=500 count=10000\n";
    const std::string left_out = "warning api.list: the service answered more rows than asked; the rest are left out ";
    const Case cases[] = {
        {"a page of 24 sets", set_page, sets, 24, 24, sets_cut + left_out + "path=v1/sets asked=24 rows=500\n"},
        {"a page size of 0 shows one", set_page, sets, 0, 1, sets_cut + left_out + "path=v1/sets asked=1 rows=500\n"},
        {"no page size asked", set_page, sets, std::nullopt, 500, sets_cut},
        {"the last 500 runs", run_list, runs, 500, 500, runs_cut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnsweringService service(c.body);
        const contract::client::ApiClient& client = service.client();
        LogCapture log;
        auto kept = c.ask(client, c.asked);
        ASSERT_TRUE(kept.has_value()) << kept.error().to_string();
        EXPECT_EQ(*kept, c.kept);
        EXPECT_EQ(log.text(), c.log);
    }
}

TEST(AnswerLengths, AListOfWhatWasAskedIsKeptWholeWithoutAWord)
{
    AnsweringService service(R"({"items":[)" + repeated(set_row, 24) + R"(],"page":1,"per_page":24,"total":25})");
    contract::SetListQuery query;
    query.per_page = 24;
    LogCapture log;
    auto page = contract::client::arenas::list_sets(service.client(), {}, query);
    ASSERT_TRUE(page.has_value()) << page.error().to_string();
    EXPECT_EQ(page->items.size(), 24u);
    EXPECT_EQ(log.text(), "");
}

// A team of a hundred thousand members is read up to the most a team has: the rows past it are counted, not made,
// so the page can say how many more there are, and the log names the list, its limit and its count.
TEST(AnswerLengths, ATeamLongerThanAnyTheServiceHasKeepsItsFirstMembersAndCountsTheRest)
{
    struct Case {
        const char* name;
        std::string body;
        std::size_t teams;
        std::uint64_t teams_left_out;
        std::size_t kept;
        std::uint64_t left_out;
        std::string log;
    };
    const std::string cut = "warning api.record: a list longer than any the service gives was cut ";
    // A member past the limit is never read, so that one of another form there does not fail the answer.
    std::string past_the_limit = contract::testing::teams_answer(1, 500);
    past_the_limit.insert(past_the_limit.rfind("],\"invite_code\""), R"(,{"user_id":5})");
    std::string within_the_limit = contract::testing::teams_answer(1, 499);
    within_the_limit.insert(within_the_limit.rfind("],\"invite_code\""), R"(,{"user_id":5})");
    const Case cases[] = {
        {"100003 members", contract::testing::teams_answer(1, 100'003), 1, 0, 500, 99'503,
         cut + "list=Team.members limit=500 count=100003\n"},
        {"one past the limit", contract::testing::teams_answer(1, 501), 1, 0, 500, 1,
         cut + "list=Team.members limit=500 count=501\n"},
        {"at the limit", contract::testing::teams_answer(1, 500), 1, 0, 500, 0, ""},
        {"a malformed member past the limit", past_the_limit, 1, 0, 500, 1,
         cut + "list=Team.members limit=500 count=501\n"},
        {"53 teams", contract::testing::teams_answer(53, 2), 50, 3, 2, 0,
         cut + "list=MyTeams.teams limit=50 count=53\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnsweringService service(c.body);
        const contract::client::ApiClient& client = service.client();
        LogCapture log;
        auto teams = contract::client::get_my_teams(client, {});
        ASSERT_TRUE(teams.has_value()) << teams.error().to_string();
        ASSERT_EQ(teams->teams.size(), c.teams);
        EXPECT_EQ(teams->teams_left_out, c.teams_left_out);
        const contract::Team& team = teams->teams.front();
        EXPECT_EQ(team.members.rows.size(), c.kept);
        EXPECT_EQ(team.members.left_out, c.left_out);
        EXPECT_EQ(team.members.rows.back().user_id.to_string(), contract::testing::member_id(0, c.kept - 1));
        EXPECT_EQ(log.text(), c.log);
    }
    // Within the limit every member is read, and one that does not read fails the answer as before.
    auto refused = contract::client::decode_body<contract::MyTeams>(within_the_limit);
    ASSERT_FALSE(refused.has_value());
    EXPECT_NE(refused.error().to_string().find("expected a UUID string"), std::string::npos) << refused.error().to_string();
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
        AnsweringService service(body);
        const contract::client::ApiClient& client = service.client();
        LogCapture log;
        auto me = contract::client::get_me(client, {});
        ASSERT_TRUE(me.has_value()) << me.error().to_string();
        EXPECT_EQ(me->display_name, c.kept);
        EXPECT_EQ(me->steam.nickname, "nova");
        EXPECT_EQ(log.text(), c.log);
    }
}

} // namespace

namespace {

// Every other text of the service's is cut at the limit of its kind where it is read: its last kept character is
// "…", whole characters are kept however many bytes each takes, and a text within its limit is kept as it came.
TEST(AnswerLengths, ATextPastItsKindsLimitIsCutAtACharacterWithAnEllipsis)
{
    struct Case {
        const char* name;
        std::string title;
        std::string kept;
        std::uint64_t left_out; // the characters the page says are left out after the kept ones
    };
    auto times = [](std::string_view piece, std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i)
            text += piece;
        return text;
    };
    const std::string ellipsis = "\u2026";
    const Case cases[] = {
        {"sixty million letters", std::string(60'000'000, 'W'), std::string(199, 'W') + ellipsis, 59'999'801},
        {"one letter past", std::string(201, 'W'), std::string(199, 'W') + ellipsis, 2},
        {"at the limit", std::string(200, 'W'), std::string(200, 'W'), 0},
        {"two bytes a character", times("\u00e9", 300), times("\u00e9", 199) + ellipsis, 101},
        {"three bytes a character", times("\u20ac", 201), times("\u20ac", 199) + ellipsis, 2},
        {"four bytes a character", times("\U0001F600", 1'000), times("\U0001F600", 199) + ellipsis, 801},
        {"four bytes a character at the limit", times("\U0001F600", 200), times("\U0001F600", 200), 0},
        {"mixed widths", "a" + times("\U0001F600\u00e9", 150), "a" + times("\U0001F600\u00e9", 99) + ellipsis, 102},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string body = R"({"id":"8d9e0f1a-2b3c-4d5e-8f6a-7b8c9d0e1f2a","kind":"bug","title":")" + c.title +
                                 R"(","status":"open","fixed_in":")" + c.title +
                                 R"(","has_unread":false,"created_at":"2025-03-05T12:00:00Z",)"
                                 R"("updated_at":"2025-03-05T12:00:00Z"})";
        auto ticket = contract::client::decode_body<contract::SupportTicketSummary>(body);
        ASSERT_TRUE(ticket.has_value()) << ticket.error().to_string();
        EXPECT_EQ(ticket->title.text, c.kept);
        EXPECT_EQ(ticket->title.characters_left_out, c.left_out);
        // A version is a short word: 64 characters.
        ASSERT_TRUE(ticket->fixed_in.has_value());
        EXPECT_EQ(base::utf8_character_count(*ticket->fixed_in),
                  std::min<std::size_t>(64, base::utf8_character_count(c.title)));
        EXPECT_TRUE(base::is_valid_utf8(*ticket->fixed_in));
    }
}

// The texts of a fixed form are kept only in that form: an address of mail past the longest there is or without its
// "@" is no address (the profile shows none), and a Steam id longer than any 64-bit one is kept empty, as one that
// does not read; neither costs the player's record.
TEST(AnswerLengths, TextsOfAFixedFormPastItAreLeftOutAndTheRecordStays)
{
    struct Case {
        const char* name;
        std::string email;
        std::string steam_id;
        std::optional<std::string> kept_email;
        std::string kept_steam_id;
    };
    const std::string longest_email = std::string(64, 'a') + "@" + std::string(189, 'b');
    const Case cases[] = {
        {"as the service sends them", "nova@example.com", "76561198012345678", "nova@example.com",
         "76561198012345678"},
        {"the longest address and id", longest_email, "+18446744073709551615", longest_email, "+18446744073709551615"},
        {"four million letters each", std::string(4'000'000, 'a') + "@example.com", std::string(4'000'000, '7'),
         std::nullopt, ""},
        {"one past each", longest_email + "b", "+184467440737095516150", std::nullopt, ""},
        {"no at sign", "nova.example.com", "7656", std::nullopt, "7656"},
        {"a line break", R"(nova@example.com\nBcc: x@y)", "7656", std::nullopt, "7656"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string body = R"({"id":"7c0a4f52-1d3e-4b8e-9a61-2f5d8c3b9e10","display_name":"Nova","email":")" +
                                 c.email + R"(","pending_email":")" +
                                 c.email + R"(","has_password":false,)"
                                 R"("steam":{"steam_id64":")" + c.steam_id + R"(","nickname":"nova"}})";
        auto me = contract::client::decode_body<contract::Me>(body);
        ASSERT_TRUE(me.has_value()) << me.error().to_string();
        EXPECT_EQ(me->email, c.kept_email);
        EXPECT_EQ(me->pending_email, c.kept_email);
        EXPECT_EQ(me->steam.steam_id64, c.kept_steam_id);
        EXPECT_EQ(me->display_name, "Nova");
    }
}

} // namespace

namespace {

// A token is the player's credential, handed back as it came: one the launcher changed would fail every call after
// it without a word. It is kept whole however long the files that hold it allow (the sign-in file 65,535 bytes,
// whose own refusal tells the player; the game server's token file 1 MiB), and refused, never cut, past that.
TEST(AnswerLengths, ATokenIsKeptAsItCameOrRefusedNeverCut)
{
    const std::string expires = R"(,"expires_at":"2025-03-05T12:00:00Z")";
    for (const std::size_t length : {std::size_t{5'000}, std::size_t{100'000}, std::size_t{1} << 20}) {
        SCOPED_TRACE(length);
        const std::string token(length, 'T');
        auto session = contract::client::decode_body<contract::SessionResponse>(R"({"token":")" + token + "\"" +
                                                                                  expires + "}");
        ASSERT_TRUE(session.has_value()) << session.error().to_string();
        EXPECT_EQ(session->token, token);
        auto server = contract::client::decode_body<contract::GameServerTokenResponse>(R"({"token":")" + token +
                                                                                         "\"" + expires + "}");
        ASSERT_TRUE(server.has_value()) << server.error().to_string();
        EXPECT_EQ(server->token, token);
        auto start = contract::client::decode_body<contract::ConnectStartResponse>(
            R"({"url":"https://example.com/authorize","state":")" + token + "\"}");
        ASSERT_TRUE(start.has_value()) << start.error().to_string();
        EXPECT_EQ(start->state, token);
    }
    const std::string past((std::size_t{1} << 20) + 1, 'T');
    auto session = contract::client::decode_body<contract::SessionResponse>(R"({"token":")" + past + "\"" + expires +
                                                                              "}");
    ASSERT_FALSE(session.has_value());
    EXPECT_NE(session.error().to_string().find("a token of 1048577 characters, more than the 1048576 a token takes"),
              std::string::npos)
        << session.error().to_string();
}

// An address the launcher follows or hands on (a signed upload or download address, the connection's sign-in page)
// is of no use cut: a signed one runs past a couple of thousand characters, and it is kept as it came up to the
// longest address a server takes, or refused.
TEST(AnswerLengths, AnAddressTheLauncherFollowsIsKeptWholeOrRefused)
{
    for (const std::size_t length : {std::size_t{3'000}, std::size_t{16} << 10}) {
        SCOPED_TRACE(length);
        const std::string address = "https://files.example.com/u?" + std::string(length - 28, 'q');
        auto upload = contract::client::decode_body<contract::SupportUpload>(
            R"({"id":"6f1c2d3e-4b5a-4c6d-8e7f-8091a2b3c4d5","upload_url":")" + address +
            R"(","expires_at":"2025-03-05T12:00:00Z"})");
        ASSERT_TRUE(upload.has_value()) << upload.error().to_string();
        EXPECT_EQ(upload->upload_url, address);
        auto demo = contract::client::decode_body<contract::MatchDemo>(R"({"state":"available","url":")" + address +
                                                                       R"("})");
        ASSERT_TRUE(demo.has_value()) << demo.error().to_string();
        EXPECT_EQ(demo->url, address);
        auto start = contract::client::decode_body<contract::ConnectStartResponse>(R"({"url":")" + address +
                                                                                  R"(","state":"s"})");
        ASSERT_TRUE(start.has_value()) << start.error().to_string();
        EXPECT_EQ(start->url, address);
    }
    const std::string past = "https://files.example.com/u?" + std::string((std::size_t{16} << 10) - 27, 'q');
    auto upload = contract::client::decode_body<contract::SupportUpload>(
        R"({"id":"6f1c2d3e-4b5a-4c6d-8e7f-8091a2b3c4d5","upload_url":")" + past +
        R"(","expires_at":"2025-03-05T12:00:00Z"})");
    ASSERT_FALSE(upload.has_value());
    EXPECT_NE(upload.error().to_string().find("characters, more than the 16384 a followed address takes"),
              std::string::npos)
        << upload.error().to_string();
}

// The cuts of one answer are one run: its first cut is logged with its length, and when the answer has been read a
// line counts the others, so that a list of long titles costs two lines and the next answer's cut is logged again.
TEST(AnswerLengths, TheCutsOfOneAnswerAreLoggedOnceAndCountedWhenItHasBeenRead)
{
    const std::string title(300, 'W');
    std::string list = R"({"unread_count":0,"tickets":[)";
    for (int i = 0; i < 3; ++i) {
        if (i)
            list += ",";
        list += R"({"id":"8d9e0f1a-2b3c-4d5e-8f6a-7b8c9d0e1f2a","kind":"bug","title":")" + title +
                R"(","status":"open","has_unread":false,"created_at":"2025-03-05T12:00:00Z",)"
                R"("updated_at":"2025-03-05T12:00:00Z"})";
    }
    list += "]}";
    for (int answer = 0; answer < 2; ++answer) {
        SCOPED_TRACE(answer);
        LogCapture log;
        auto tickets = contract::client::decode_body<contract::SupportTicketList>(list);
        ASSERT_TRUE(tickets.has_value()) << tickets.error().to_string();
        ASSERT_EQ(tickets->tickets.rows.size(), 3u);
        EXPECT_NE(log.text().find("cut text=title limit=200 characters=300"), std::string::npos) << log.text();
        EXPECT_NE(log.text().find("cut text=title and 2 more like it"), std::string::npos) << log.text();
    }
}

} // namespace
