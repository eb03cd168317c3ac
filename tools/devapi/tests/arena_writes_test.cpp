// The editor's arena writes against the stand-in: each write keeps its effect, a stale save is refused, and what is
// stored is a document the arena format's strict reader takes.
#include "tools/devapi/tests/running_server.h"

#include "arena-format/document.h"
#include "base/json/writer.h"

namespace {

using devapi::testing::number;
using devapi::testing::RunningServer;
using devapi::testing::text;

const std::string arena_text = R"({"Id":"ed-1","Map":"de_mirage","Name":"Peek","Format":2,)"
                               R"("Player":{"Spawns":[{"Id":"s1","Pos":{"X":0,"Y":0,"Z":0},"Yaw":90}]}})";

class ArenaWrites : public RunningServer {
protected:
    std::string stored_text(const std::string& id)
    {
        auto answer = call("GET", "/_control/arenas/" + id, {}, {}, "");
        EXPECT_EQ(answer.status, 200u) << answer.body;
        return answer.body;
    }
};

TEST_F(ArenaWrites, CreateSaveUnderTheRevisionPublishAndDelete)
{
    auto created = call("POST", "/v1/arenas", arena_text);
    ASSERT_EQ(created.status, 201u) << created.body;
    EXPECT_EQ(text(created.json(), "id"), "ed-1");
    EXPECT_EQ(number(created.json(), "revision"), 1);
    const std::string rules = text(created.json(), "rules_revision");
    EXPECT_EQ(rules.size(), 16u);
    // The same id again is refused, never overwritten.
    EXPECT_EQ(call("POST", "/v1/arenas", arena_text).status, 409u);

    auto stored = arena::read_document(stored_text("ed-1"));
    ASSERT_TRUE(stored.has_value()) << stored.error().front();
    EXPECT_EQ(stored->revision, rules);

    const std::string renamed = R"({"Id":"ed-1","Map":"de_mirage","Name":"Peek 2","Format":2,)"
                                R"("Player":{"Spawns":[{"Id":"s1","Pos":{"X":0,"Y":0,"Z":0},"Yaw":90}]}})";
    struct Case {
        const char* name;
        devapi::testing::HeaderList headers;
        std::string body;
        unsigned status;
        std::string code;
    };
    const Case cases[] = {
        {"no If-Match", {}, renamed, 428, "arena.if_match_required"},
        {"the revision it was made on", {{"If-Match", "\"1\""}}, renamed, 200, ""},
        {"the same revision again: stale", {{"If-Match", "\"1\""}}, renamed, 412, "arena.revision_moved_on"},
        {"a weak tag never matches", {{"If-Match", "W/\"2\""}}, renamed, 412, "arena.revision_moved_on"},
        {"a document the reader refuses", {{"If-Match", "\"2\""}}, R"({"Id":"ed-1","Format":1})", 422,
         "arena.invalid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto answer = call("PUT", "/v1/arenas/ed-1", c.body, c.headers);
        EXPECT_EQ(answer.status, c.status) << answer.body;
        if (!c.code.empty()) {
            EXPECT_EQ(text(answer.json(), "code"), c.code);
        }
    }
    auto refused = call("PUT", "/v1/arenas/ed-1", renamed, {{"If-Match", "\"1\""}});
    EXPECT_EQ(number(*devapi::testing::member(refused.json(), "meta"), "current"), 2);

    // Another save from elsewhere moves the revision on.
    EXPECT_EQ(call("POST", "/_control/arenas/ed-1/revise", {}, {}, "").status, 204u);
    EXPECT_EQ(call("PUT", "/v1/arenas/ed-1", renamed, {{"If-Match", "\"2\""}}).status, 412u);
    EXPECT_EQ(call("PUT", "/v1/arenas/ed-1", renamed, {{"If-Match", "\"3\""}}).status, 200u);

    auto listed = call("GET", "/v1/arenas?section=mine&per_page=200");
    ASSERT_EQ(listed.status, 200u);
    EXPECT_NE(listed.body.find(R"("name":"Peek 2")"), std::string::npos) << listed.body;

    auto published = call("POST", "/v1/arenas/ed-1/publish");
    ASSERT_EQ(published.status, 200u) << published.body;
    EXPECT_EQ(text(published.json(), "visibility"), "published");
    EXPECT_EQ(text(call("POST", "/v1/arenas/ed-1/unpublish").json(), "visibility"), "private");

    EXPECT_EQ(call("DELETE", "/v1/arenas/ed-1").status, 204u);
    EXPECT_EQ(call("GET", "/v1/arenas/ed-1").status, 404u);
    EXPECT_EQ(call("DELETE", "/v1/arenas/ed-1").status, 404u);
}

// Staff took the arena down and asked for changes: it goes up again only once a new revision is saved.
TEST_F(ArenaWrites, AnArenaStaffAskedChangesOfPublishesOnlyAfterANewRevision)
{
    ASSERT_EQ(call("POST", "/v1/arenas", arena_text).status, 201u);
    ASSERT_EQ(call("POST", "/v1/arenas/ed-1/publish").status, 200u);
    ASSERT_EQ(call("POST", "/_control/arenas/ed-1/changes-required", {}, {}, "").status, 204u);
    EXPECT_EQ(call("POST", "/_control/arenas/no-such-arena/changes-required", {}, {}, "").status, 404u);

    auto row = call("GET", "/v1/arenas?section=mine&ids=ed-1&per_page=1").json();
    const auto* items = devapi::testing::member(row, "items");
    ASSERT_TRUE(items && items->is<base::json::Array>() && items->get_if<base::json::Array>()->size() == 1);
    const auto& summary = items->get_if<base::json::Array>()->front();
    EXPECT_EQ(text(summary, "visibility"), "private");
    EXPECT_EQ(*devapi::testing::member(summary, "changes_required"), base::json::Value(true));
    EXPECT_EQ(devapi::testing::member(summary, "published_at"), nullptr);

    auto refused = call("POST", "/v1/arenas/ed-1/publish");
    EXPECT_EQ(refused.status, 409u);
    EXPECT_EQ(text(refused.json(), "code"), "arena.changes_required");
    // Taking it down needs no change.
    EXPECT_EQ(call("POST", "/v1/arenas/ed-1/unpublish").status, 200u);

    ASSERT_EQ(call("PUT", "/v1/arenas/ed-1", arena_text, {{"If-Match", "\"1\""}}).status, 200u);
    auto published = call("POST", "/v1/arenas/ed-1/publish");
    ASSERT_EQ(published.status, 200u) << published.body;
    EXPECT_EQ(text(published.json(), "visibility"), "published");
    EXPECT_EQ(*devapi::testing::member(published.json(), "changes_required"), base::json::Value(false));
}

TEST_F(ArenaWrites, TheEditorsSignInGoesBackToItsLoopbackPortWithTheCodeAlone)
{
    const std::string challenge(43, 'A');
    auto answer = call("GET", "/launcher/auth?challenge=" + challenge + "&port=4711&state=s%2B1", {}, {}, "");
    ASSERT_EQ(answer.status, 302u) << answer.body;
    const std::string location = answer.header("location");
    EXPECT_TRUE(location.starts_with("http://127.0.0.1:4711/done?code=")) << location;
    EXPECT_EQ(location.find("state"), std::string::npos) << location;
    EXPECT_EQ(location.find('&'), std::string::npos) << location;
    for (const char* port : {"0", "65536", "x", ""}) {
        SCOPED_TRACE(port);
        EXPECT_EQ(call("GET", "/launcher/auth?challenge=" + challenge + "&port=" + port, {}, {}, "").status, 400u);
    }
}

} // namespace
