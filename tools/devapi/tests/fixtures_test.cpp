// The fixtures: every file is JSON the strict reader takes, and every endpoint operation of the launcher's API
// client is answered.
#include "tools/devapi/tests/running_server.h"

#include "base/file.h"
#include "base/json/parse.h"

#include <filesystem>
#include <set>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

using devapi::testing::RunningServer;

TEST(DevApiFixtures, EveryJsonFileParses)
{
    // Counts the files that were read and parsed, so that the check after the loop can tell a real
    // run from one that found nothing.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DEVAPI_FIXTURES_DIR)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json")
            continue;
        // The trace puts the file's path on every failure below it; the parser's message alone
        // would not say which file is wrong.
        SCOPED_TRACE(entry.path().string());
        auto text = base::read_file(entry.path(), test_file_limit);
        // A file that can't be read, or that is over the limit, ends the whole test here, because
        // the next line dereferences `text`. A file that doesn't parse only records a failure, so
        // one run reports every such file.
        ASSERT_TRUE(text.has_value());
        auto parsed = base::json::parse(*text);
        // gtest evaluates the streamed part only when the expectation fails, so `error()` is never
        // asked of a good result.
        EXPECT_TRUE(parsed.has_value()) << parsed.error().to_string();
        ++files;
    }
    // At least 41 files must have been seen. Without this the test would pass on a folder that
    // holds no JSON at all, since the loop would check nothing.
    EXPECT_GT(files, 40u);
}

// The pages' content policy takes media only from the launcher and the web API's origin, and the lesson player
// plays MP4: every picture and video that a lesson, course or help page names is a file the stand-in serves, and
// every video source is MP4.
TEST(DevApiFixtures, MediaComeFromTheStandInAndVideosAreMp4)
{
    // The trailing slash belongs to the prefix: cutting `origin.size()` characters off a link then
    // leaves the bare file name, ready to be joined to the `media` folder.
    const std::string origin = "http://127.0.0.1:8000/_media/";
    std::size_t videos = 0;
    for (std::string_view folder : {"academy", "content"}) {
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(std::filesystem::path(DEVAPI_FIXTURES_DIR) / folder)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json")
                continue;
            SCOPED_TRACE(entry.path().string());
            // `value()` throws when the file can't be read, which fails the test without a check
            // of its own.
            std::string text = base::read_file(entry.path(), test_file_limit).value();
            // The links are found in the raw text, not in parsed JSON. Only the exact spelling
            // with one space after the colon matches, so the fixture files have to keep that
            // layout for their links to be checked. Each search resumes one character after the
            // last hit, so no later link is skipped.
            for (std::size_t at = text.find("\"url\": \""); at != std::string::npos; at = text.find("\"url\": \"", at + 1)) {
                // 8 is the length of the searched text `"url": "`, so `start` is the first
                // character of the link itself. The link then runs to the next quote; escapes are
                // not decoded.
                std::size_t start = at + 8;
                std::string url = text.substr(start, text.find('"', start) - start);
                if (url.starts_with("/"))
                    continue; // a page link, not a medium
                SCOPED_TRACE(url);
                // This must be an ASSERT: the `substr` below takes for granted that the link
                // begins with `origin` and is at least as long.
                ASSERT_TRUE(url.starts_with(origin));
                // Drops a query from the link. `origin` has 29 characters, so in
                // `<origin>a.mp4?x=1` the question mark is at 34 and the length is 34 - 29 = 5,
                // which gives `a.mp4`. Without a question mark the rest of the link is taken
                // whole.
                std::string file = url.substr(origin.size(), url.find('?') == std::string::npos
                                                                 ? std::string::npos
                                                                 : url.find('?') - origin.size());
                EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(DEVAPI_FIXTURES_DIR) / "media" / file));
                // The ending decides the kind, and a file with any other ending fails the test. A
                // new picture format has to be added here before a fixture may use it.
                bool picture = file.ends_with(".png") || file.ends_with(".jpg") || file.ends_with(".webp");
                EXPECT_TRUE(picture || file.ends_with(".mp4"));
                videos += file.ends_with(".mp4") ? 1 : 0;
            }
        }
    }
    // At least five video links must have been met, so a change of the files' layout that hides
    // the links from the text search fails here instead of passing unnoticed. A video named twice
    // counts twice.
    EXPECT_GT(videos, 4u);
}

// Ids of rows the fixture data has to hold, because the table below sends them in its paths and
// bodies and expects most of those calls to succeed. Changing an id in the fixtures means changing
// it here too.
const std::string team = "3f2a9c1e-7b4d-4e8a-b5c6-0d1e2f3a4b5c";
const std::string kite = "a41d6e93-2b7c-4f05-8e1a-6c9d0b3f7e24";
const std::string marlow = "c93e1b27-5d48-4a6f-b0e2-8f7a1c4d6b35";
const std::string mirage = "5b1e2c3d-4a5f-4e6d-8c7b-9a0b1c2d3e4f";
const std::string inferno = "6c2f3d4e-5b6a-4f7e-9d8c-0b1c2d3e4f5a";
const std::string dust2 = "7d3a4e5f-6c7b-4a8f-ae9d-1c2d3e4f5a6b";
const std::string warmup = "1a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d";
const std::string utility = "2b3c4d5e-6f7a-4b8c-9dae-1f2a3b4c5d6e";
// Three rows use this set one after the other: publishing it is refused with 409, unpublishing it
// answers 200, and the later update sends `If-Match: "4"` and still expects 200. A change to what
// the first two do to the set can therefore show up as a failure of the update.
const std::string mine = "3c4d5e6f-7a8b-4c9d-aebf-2a3b4c5d6e7f";
const std::string team_set = "4d5e6f7a-8b9c-4dae-bfc0-3b4c5d6e7f80";
const std::string ticket = "8d9e0f1a-2b3c-4d5e-8f6a-7b8c9d0e1f2a";

// One request and the status it must get. `target` is the path with its query, already
// percent-encoded where needed. An empty `body` means that none is sent. `headers` comes last and
// has a default, so a row that needs no extra header ends at its status.
struct Operation {
    std::string name;
    std::string method;
    std::string target;
    std::string body;
    unsigned status;
    devapi::testing::HeaderList headers = {};
};

// Every endpoint operation of the API client with its method and path, in an order in which each answers as
// given when sent one after the other to a fresh server (logout last: it ends the session the others use).
std::vector<Operation> operations()
{
    // The rows share one server, so a status can depend on the rows above it. Several pairs undo
    // each other and must stay in this order: link and unlink, create and delete the invite link,
    // save and unsave, vote and clear the vote. A new row goes where the state it needs still
    // holds and where it doesn't spoil a later one.
    return {
        { "get_me", "GET", "/v1/me", "", 200 },
        { "update_me", "PATCH", "/v1/me", R"({"locale":"de"})", 200 },
        { "change_email", "POST", "/v1/me/email", R"({"email":"nova.new@example.com"})", 200 },
        { "get_faceit", "GET", "/v1/me/faceit", "", 200 },
        { "link_faceit", "POST", "/v1/me/faceit", "", 200 },
        { "unlink_faceit", "DELETE", "/v1/me/faceit", "", 204 },
        { "valve_get_link", "GET", "/v1/me/valve", "", 200 },
        { "valve_link", "PUT", "/v1/me/valve",
            R"({"auth_code":"AAAA-BBBBB-CCCC","share_code":"CSGO-a1B2c-D3e4F-g5H6i-J7k8L-m9N0o"})", 200 },
        { "valve_unlink", "DELETE", "/v1/me/valve", "", 204 },
        { "valve_request_demo", "POST", "/v1/me/matches/0a1b2c3d-4e5f-4061-8273-94a5b6c7d8e9/demo", "", 200 },
        { "get_creator", "GET", "/v1/me/creator", "", 200 },
        { "apply_creator", "POST", "/v1/me/creator/application", R"({"code":"NOVA10"})", 201 },
        { "start_creator_connection", "POST", "/v1/me/creator/connections/kick/start", "", 200 },
        // A state that no start handed out is refused; the round trip is in the server tests.
        { "complete_creator_connection", "POST", "/v1/me/creator/connections/kick/complete",
            R"({"code":"abc","state":"not-started"})", 400 },
        { "remove_creator_connection", "DELETE", "/v1/me/creator/connections/kick", "", 204 },
        { "get_my_teams", "GET", "/v1/me/teams", "", 200 },
        { "rename_team", "PATCH", "/v1/me/teams/" + team, R"({"name":"Falcons"})", 204 },
        { "set_member_role", "PUT", "/v1/me/teams/" + team + "/members/" + kite + "/role", R"({"role":"coach"})",
            204 },
        { "team_member_request", "DELETE", "/v1/me/teams/" + team + "/members/" + marlow, "", 204 },
        { "create_invite_link", "POST", "/v1/me/teams/" + team + "/invite-link", "", 201 },
        { "delete_invite_link", "DELETE", "/v1/me/teams/" + team + "/invite-link", "", 204 },
        // The team is kept: after handing it over the player no longer owns it, so this comes last of the team's.
        { "hand_over_team", "PUT", "/v1/me/teams/" + team + "/owner", R"({"user_id":")" + kite + R"("})", 204 },
        { "get_team_invite", "GET", "/v1/team-invites/Jn4-wR8_tY2uI6oP", "", 200 },
        { "accept_team_invite", "POST", "/v1/team-invites/Jn4-wR8_tY2uI6oP/accept", R"({"notice_version":2})", 204 },
        // A code that no sign-in page handed out is refused; the PKCE round trip is in the server tests.
        { "redeem_launcher_code", "POST", "/v1/auth/launcher/redeem",
            R"({"code":"unknown","verifier":"dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"})", 400 },
        { "gameserver_token", "POST", "/v1/auth/gameserver/token", "", 200 },
        { "get_locales", "GET", "/v1/i18n/locales", "", 200 },
        { "get_page_tree", "GET", "/v1/content/pages?section=legal", "", 200 },
        { "get_page", "GET", "/v1/content/pages/support/faq", "", 200 },
        { "media_link", "GET", "/v1/content/media/3f4e5d6c-7b8a-4f9e-adbc-2a3b4c5d6e7f", "", 302 },
        { "get_courses", "GET", "/v1/content/courses", "", 200 },
        { "get_course", "GET", "/v1/content/courses/aim-fundamentals", "", 200 },
        { "get_lesson", "GET", "/v1/content/courses/aim-fundamentals/lessons/peeking", "", 200 },
        { "save_lesson_progress", "PUT", "/v1/content/lessons/8c3d4e5f-6a7b-4c8d-ae9f-1a2b3c4d5e6f/progress",
            R"({"position_seconds":120,"completed":false})", 200 },
        { "support_list_tickets", "GET", "/v1/me/support/tickets", "", 200 },
        { "support_get_ticket", "GET", "/v1/me/support/tickets/" + ticket, "", 200 },
        { "support_create_ticket", "POST", "/v1/me/support/tickets",
            R"({"kind":"bug","title":"Crash on start","body":"It closes at once.","context":{"page":"/dashboard"},"attachment_ids":[]})",
            201 },
        { "support_reply", "POST", "/v1/me/support/tickets/" + ticket + "/messages",
            R"({"body":"Only on the local server."})", 201 },
        { "support_mark_seen", "PUT", "/v1/me/support/tickets/" + ticket + "/seen", "", 204 },
        { "support_request_upload", "POST", "/v1/me/support/attachments",
            R"({"kind":"screenshot","content_type":"image/png","size_bytes":5120})", 200 },
        { "list_arenas", "GET", "/v1/arenas?section=official&page=1&per_page=6", "", 200 },
        { "copy_arena", "POST", "/v1/arenas/" + mirage + "/copy", R"({"team_id":null})", 201 },
        { "list_sets", "GET", "/v1/sets?section=published&q=aim", "", 200 },
        { "create_set", "POST", "/v1/sets", R"({"Name":"Retake drills","ArenaIds":[")" + mirage + R"("]})", 201 },
        { "create_team_set", "POST", "/v1/sets?team=" + team, R"({"Name":"Team drills","ArenaIds":[]})", 201 },
        { "copy_set_to_team", "POST", "/v1/sets/" + warmup + "/copy", R"({"team_id":")" + team + R"("})", 201 },
        { "delete_set", "DELETE", "/v1/sets/" + team_set, "", 204 },
        // The set holds a private arena, which the service refuses to publish; the success is a server test.
        { "publish_set", "POST", "/v1/sets/" + mine + "/publish", "", 409 },
        { "unpublish_set", "POST", "/v1/sets/" + mine + "/unpublish", "", 200 },
        { "save_set", "PUT", "/v1/me/saved-sets/" + utility, "", 204 },
        { "unsave_set", "DELETE", "/v1/me/saved-sets/" + utility, "", 204 },
        { "list_zeduvas", "GET", "/v1/zeduvas?arena=" + inferno, "", 200 },
        { "report_arena", "POST", "/v1/arenas/" + dust2 + "/reports", R"({"reason":"low_quality"})", 204 },
        { "report_set", "POST", "/v1/sets/" + utility + "/reports", R"({"reason":"offensive","note":"x"})", 204 },
        { "vote_arena", "PUT", "/v1/arenas/" + dust2 + "/vote", R"({"value":"down"})", 200 },
        { "clear_arena_vote", "DELETE", "/v1/arenas/" + dust2 + "/vote", "", 200 },
        { "vote_set", "PUT", "/v1/sets/" + utility + "/vote", R"({"value":"up"})", 200 },
        { "clear_set_vote", "DELETE", "/v1/sets/" + utility + "/vote", "", 200 },
        { "list_notices", "GET", "/v1/me/training/notices?page=1", "", 200 },
        { "mark_notices_read", "POST", "/v1/me/training/notices/read", "{}", 204 },
        { "list_runs", "GET", "/v1/me/runs?limit=500", "", 200 },
        { "list_matches", "GET", "/v1/me/matches?limit=100", "", 200 },
        { "get_arena_document", "GET", "/v1/arenas/" + mirage, "", 200 },
        { "get_set", "GET", "/v1/sets/" + mine, "", 200 },
        { "update_set", "PUT", "/v1/sets/" + mine, R"({"Name":"My practice","ArenaIds":[")" + mirage + R"("]})", 200,
            { { "If-Match", "\"4\"" } } },
        { "get_filters", "GET", "/v1/training/filters", "", 200 },
        { "logout", "POST", "/v1/auth/logout", "", 204 },
    };
}

using DevApiOperations = RunningServer;

// All calls go to the one server the fixture started, in table order. The status check doesn't
// stop the loop, so a single early failure can bring on others in rows that build on it; read the
// first one first.
TEST_F(DevApiOperations, EveryOperationIsAnswered)
{
    auto table = operations();
    std::set<std::string> names;
    for (const auto& operation : table)
        names.insert(operation.name);
    // Two rows with the same name leave the set smaller than the table. This catches a row that
    // was copied and not renamed, which would otherwise hide that an operation is missing.
    ASSERT_EQ(names.size(), table.size()) << "an operation is listed twice";
    for (const auto& operation : table) {
        SCOPED_TRACE(operation.name + ": " + operation.method + " " + operation.target);
        auto answer = call(operation.method, operation.target, operation.body, operation.headers);
        EXPECT_EQ(answer.status, operation.status) << answer.body;
        // Looks for `json` anywhere in the content type, so a type with a parameter or a suffix
        // such as `application/problem+json` counts as well. Answers without a body, such as a
        // 204, are passed over.
        if (!answer.body.empty() && answer.header("content-type").find("json") != std::string::npos)
            answer.json();
    }
}

class DevApiMedia : public RunningServer {};

TEST_F(DevApiMedia, FilesAreServedWholeOrInTheRangeAsked)
{
    // The range cases below put bounds on this file: it must be longer than 100 bytes, so that
    // `bytes=100-` has something to give, and shorter than 100 million, so that the end 99999999
    // lies past its last byte.
    const std::string name = "9e8d7c6b-5a4f-4e3d-8c2b-1a0f9e8d7c6b.mp4";
    const std::string target = "/_media/" + name;
    // The bytes are read straight from disk, so the server's answers are compared with the file
    // and not with one another.
    auto file = base::read_file(std::filesystem::path(DEVAPI_FIXTURES_DIR) / "media" / name, test_file_limit).value();
    auto whole = call("GET", target, {}, {}, "");
    EXPECT_EQ(whole.status, 200u);
    EXPECT_EQ(whole.header("content-type"), "video/mp4");
    EXPECT_EQ(whole.header("accept-ranges"), "bytes");
    // Compared inside EXPECT_TRUE so that a failure doesn't print two whole videos, as EXPECT_EQ
    // would.
    EXPECT_TRUE(whole.body == file);
    // An empty `content_range` means that the answer must carry no such header, since `header()`
    // gives an empty string for one that is absent.
    struct Case {
        std::string range;
        unsigned status;
        std::string content_range;
        std::string body;
    };
    const std::string size = std::to_string(file.size());
    const std::vector<Case> cases = {
        {"bytes=0-9", 206, "bytes 0-9/" + size, file.substr(0, 10)},
        {"bytes=100-", 206, "bytes 100-" + std::to_string(file.size() - 1) + "/" + size, file.substr(100)},
        {"bytes=10-99999999", 206, "bytes 10-" + std::to_string(file.size() - 1) + "/" + size, file.substr(10)},
        {"bytes=" + size + "-", 416, "bytes */" + size, ""},
        {"bytes=0-1,4-5", 200, "", file},
        {"items=0-9", 200, "", file},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        auto answer = call("GET", target, {}, {{"Range", c.range}}, "");
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.header("content-range"), c.content_range);
        EXPECT_TRUE(answer.body == c.body);
    }
}

} // namespace
