// The editor's web calls on the wire, against a recording stand-in of the service: what each sends (method, path,
// headers, body) and how each answer or refusal comes back; and the answers that carry the account's data as the
// App applies them.
#include "tolvo-editor/services/api/arena_calls.h"
#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/backend_shell.h"
#include "tolvo-editor/services/backend/backend.h"
#include "tolvo-editor/tests/fake_host.h"
#include "tolvo-editor/tests/json_value.h"
#include "tolvo-editor/tests/web_state_setup.h"

#include "arena-format/document.h"
#include "test-support/loopback_server.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

namespace {

using namespace std::chrono_literals;
using test_support::CannedAnswer;
using test_support::http_answer;
using test_support::LoopbackServer;
using test_support::RecordedRequest;

// Most wire tests follow one path: a loopback server answers from a lambda, a handle is made on
// its base URL, the editor's call runs, and the recorded requests are compared by index, so the
// order of the calls is part of the expectation. Calls refused inside the editor show up as
// requests that are absent from that record. The account tests put a whole App on such a server
// instead, hand it answers through apply_answer, and look at its state, its toast and the requests
// that follow. The last test replaces the server with a bare socket.
const std::string team_a = "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";
const std::string team_b = "11111111-2222-4333-8444-555555555555";
const std::string notice_a = "aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee";
const std::string notice_b = "01234567-89ab-4cde-8f01-23456789abcd";

// The result is unwrapped without a check, so only texts that parse as a UUID may be passed.
base::Uuid uuid(const std::string& text) { return base::Uuid::parse(text).value(); }

CannedAnswer json_answer(std::string body) { return http_answer(200, {"Content-Type: application/json"}, std::move(body)); }

// The status goes into both the HTTP answer and the JSON body, so the two agree. The code is
// pasted in unescaped and must hold no quotes: (404, "team.none") gives
// {"title":"Refused","status":404,"code":"team.none"}.
CannedAnswer problem_answer(int status, const std::string& code)
{
    return http_answer(status, {"Content-Type: application/problem+json"},
                       R"({"title":"Refused","status":)" + std::to_string(status) + R"(,"code":")" + code + R"("})");
}

const std::string arena_saved = R"({"id":"new-1","revision":3,"rules_revision":"r","warnings":[]})";
// The one blocked entry lets a test tell a body that was really read from an empty default.
const std::string filters_body =
    R"({"maps":[],"categories":[],"tags":[],"grenades":[],"techniques":[],"blocked":["x"]})";

// The name is pasted in as it is, so spaces around it reach the reader and its trimming can be
// tested. The member list is empty: a label made from such a team can come only from its name.
std::string team_json(const std::string& id, const std::string& name, bool open)
{
    return R"({"id":")" + id + R"(","name":")" + name + R"(","my_role":"player","i_own":false,"members":[],)"
           R"("library":{"arenas":0,"sets":0},"library_open":)" + (open ? "true" : "false") + "}";
}

// Nine calls are made but six requests are expected: the three copies with an unusable id must end
// inside the editor.
TEST(EditorCalls, CopySetNoticesAndTheirBodies)
{
    // The calls here read different shapes, so the answer is chosen by target. Marking notices
    // read matches none of the conditions and gets the empty 204.
    LoopbackServer service([](const RecordedRequest& request) {
        if (request.target.ends_with("/copy"))
            return json_answer(arena_saved);
        if (request.target == "/v1/sets")
            return json_answer(R"({"id":")" + team_b + R"(","revision":1})");
        if (request.target.starts_with("/v1/me/training/notices?"))
            return json_answer(R"({"items":[],"page":1,"per_page":20,"total":0})");
        return http_answer(204);
    });
    const auto handle = editor::api::new_handle(service.base_url(), "token", std::nullopt);

    // The space and the slash must be escaped for the id to stay one path segment: "a b/c" goes
    // out as a%20b%2Fc. A bare slash would address another path.
    auto own = editor::api::copy_arena(handle, "a b/c", std::nullopt);
    ASSERT_TRUE(own) << own.error().message;
    EXPECT_EQ(own->id, "new-1");
    auto team = editor::api::copy_arena(handle, "a1", uuid(team_a));
    ASSERT_TRUE(team) << team.error().message;
    // These ids can't stand as a path segment: an empty one leaves nothing between two slashes,
    // and URL rules resolve "." and ".." away, so the request would reach another endpoint. They
    // get the 404 and code of an unknown arena without a request.
    for (const std::string id : {"", ".", ".."}) {
        auto refused = editor::api::copy_arena(handle, id, std::nullopt);
        ASSERT_FALSE(refused) << id;
        EXPECT_EQ(refused.error().status, 404);
        EXPECT_EQ(refused.error().code, "arena.not_found");
    }
    auto set = editor::api::create_set(handle, editor::testing::arena_value(R"({"Name":"S","ArenaIds":["a","b"]})"));
    ASSERT_TRUE(set) << set.error().message;
    auto notices = editor::api::staff_notices(handle);
    ASSERT_TRUE(notices) << notices.error().message;
    // A list becomes the "ids" member, while no list leaves the member out and sends {}. This
    // differs from the copy above, where an absent team is written as an explicit null.
    ASSERT_TRUE(editor::api::mark_notices_read(handle, std::vector{uuid(notice_a), uuid(notice_b)}));
    ASSERT_TRUE(editor::api::mark_notices_read(handle, std::nullopt));

    const auto requests = service.requests();
    // An ASSERT, not an EXPECT, because the loop below indexes requests by the table's positions
    // and would read past a shorter record.
    ASSERT_EQ(requests.size(), 6u);
    struct Sent {
        std::string method, target, body;
    };
    const std::vector<Sent> sent = {
        {"POST", "/v1/arenas/a%20b%2Fc/copy", R"({"team_id":null})"},
        {"POST", "/v1/arenas/a1/copy", R"({"team_id":")" + team_a + R"("})"},
        {"POST", "/v1/sets", R"({"Name":"S","ArenaIds":["a","b"]})"},
        {"GET", "/v1/me/training/notices?page=1", ""},
        {"POST", "/v1/me/training/notices/read", R"({"ids":[")" + notice_a + R"(",")" + notice_b + R"("]})"},
        {"POST", "/v1/me/training/notices/read", "{}"},
    };
    for (std::size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(requests[i].method, sent[i].method);
        EXPECT_EQ(requests[i].target, sent[i].target);
        EXPECT_EQ(requests[i].body, sent[i].body);
        // Only the notices GET has an empty body, and it must carry no Content-Type at all rather
        // than an empty one.
        EXPECT_EQ(requests[i].header("Content-Type"),
                  sent[i].body.empty() ? std::nullopt : std::optional<std::string>("application/json"));
        EXPECT_EQ(requests[i].header("Authorization"), "Bearer token");
        EXPECT_EQ(requests[i].header("accept-language"), "en");
        // The editor names itself and its version, and never passes for the launcher.
        EXPECT_EQ(requests[i].header("x-client-app"), "editor");
        // The version is written out here, so it has to change together with the one the editor
        // sends.
        EXPECT_EQ(requests[i].header("x-client-version"), "0.1.0");
        EXPECT_EQ(requests[i].header("x-launcher-version"), std::nullopt);
    }
}

// The set's body is the document as the writer writes it and the reader takes it back: a document the reader
// refuses is not sent. A failure of the body comes before the client is looked at.
TEST(EditorCalls, TheSetBodyIsReadBackBeforeAnythingIsSent)
{
    LoopbackServer service([](const RecordedRequest&) { return json_answer(R"({"id":")" + team_b + R"(","revision":1})"); });
    const auto handle = editor::api::new_handle(service.base_url(), "token", std::nullopt);
    // Each round moves the list so far into a new one-element list: 80 rounds around the first
    // empty list make 81 nested lists. That can still be written, but is too deep for the reader.
    base::json::Value deep = base::json::Array{};
    for (int depth = 0; depth < 80; ++depth)
        deep = base::json::Value(base::json::Array{std::move(deep)});
    base::json::Object document;
    document.insert_or_assign("Name", base::json::Value("S"));
    document.insert_or_assign("Notes", std::move(deep));
    const base::json::Value set(std::move(document));
    auto refused = editor::api::create_set(handle, set);
    ASSERT_FALSE(refused);
    // Status 0 means that no HTTP answer was involved.
    EXPECT_EQ(refused.error().status, 0);
    EXPECT_TRUE(refused.error().message.starts_with("the document can't be read back: ")) << refused.error().message;
    EXPECT_TRUE(service.requests().empty());

    // A handle can be made from a text that is no URL; the trouble is left for the call. With both
    // the body and the client bad, the message shows which one is checked first.
    const auto no_client = editor::api::new_handle("not a url", "token", std::nullopt);
    auto first = editor::api::create_set(no_client, set);
    ASSERT_FALSE(first);
    EXPECT_TRUE(first.error().message.starts_with("the document can't be read back: ")) << first.error().message;
}

// The service gives a saved arena back with its own members (Owner, Revision, RulesRevision), and the editor opens
// it within the values an arena document holds: an arena without room for them is not sent, and the refusal says
// why; one with just that room is.
TEST(EditorCalls, AnArenaIsSavedOnlyWhenItOpensAgain)
{
    LoopbackServer service([](const RecordedRequest&) { return json_answer(arena_saved); });
    const auto handle = editor::api::new_handle(service.base_url(), "token", std::nullopt);
    // The document, its Name and its Notes list are three values; the rest are the list's zeros.
    const auto arena_of = [](std::size_t values) {
        base::json::Object document;
        document.insert_or_assign("Name", base::json::Value("N"));
        // The count is unsigned, so fewer than three values would wrap round to a huge list. For 5
        // the list gets two zeros: object, name, list, 0, 0.
        document.insert_or_assign("Notes", base::json::Value(base::json::Array(values - 3, base::json::Value(0))));
        return base::json::Value(std::move(document));
    };
    // Three values are kept free for the service's members: 4194304 - 3 = 4194301. One more,
    // 4194302, is refused below, and exactly 4194301 (a list of 4194298 zeros) is sent.
    const std::size_t room = arena::most_document_values - 3;
    {
        auto refused = editor::api::create_arena(handle, arena_of(room + 1));
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().status, 0);
        EXPECT_EQ(refused.error().message,
                  "the document can't be written: more than 4194301 values, which with the service's own members would "
                  "be past the 4194304 an arena document holds, so the editor could not open it again");
        EXPECT_TRUE(service.requests().empty());
    }
    EXPECT_TRUE(editor::api::create_arena(handle, arena_of(room)));
    // One request in total: the refused arena added none and the accepted one was sent once.
    EXPECT_EQ(service.requests().size(), 1u);
}

// One server plays three situations in turn through the status variable: teams listed, no team,
// and a service error.
TEST(EditorCalls, TeamChoicesKeepOpenLibrariesInTheServicesOrder)
{
    // Atomic because the handler reads it while serving and the test changes it between calls. It
    // stands before the server, which captures it by reference, so it is destroyed after it.
    std::atomic<int> status{200};
    LoopbackServer service([&](const RecordedRequest&) {
        // Zeta comes before Alpha, so a sorted result would fail. The closed team shares its id
        // with Alpha, so the label is what proves that the closed one was dropped.
        if (status == 200)
            return json_answer(R"({"teams":[)" + team_json(team_b, "Zeta", true) + "," +
                               team_json(team_a, "Closed", false) + "," + team_json(team_a, " Alpha ", true) + "]}");
        return problem_answer(status, status == 404 ? "team.none" : "internal");
    });
    const auto handle = editor::api::new_handle(service.base_url(), "token", std::nullopt);
    auto choices = editor::api::team_choices(handle);
    ASSERT_TRUE(choices) << choices.error().message;
    ASSERT_EQ(choices->size(), 2u);
    EXPECT_EQ((*choices)[0].label, "Zeta");
    EXPECT_EQ((*choices)[0].id, uuid(team_b));
    EXPECT_EQ((*choices)[1].label, "Alpha");
    // A 404 with team.none is the answer for an account without a team: it gives an empty list,
    // not a failure. The 500 after it stays a failure with its status and code.
    status = 404;
    choices = editor::api::team_choices(handle);
    ASSERT_TRUE(choices) << choices.error().message;
    EXPECT_TRUE(choices->empty());
    status = 500;
    choices = editor::api::team_choices(handle);
    ASSERT_FALSE(choices);
    EXPECT_EQ(choices.error().status, 500);
    EXPECT_EQ(choices.error().code, "internal");
    for (const auto& request : service.requests()) {
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.target, "/v1/me/teams");
    }
}

// A name is trimmed of any white space, the no-break and ideographic spaces too; a name of nothing else is none.
TEST(EditorCalls, ATeamsLabelIsItsNameTrimmedOfUnicodeWhiteSpace)
{
    // The name and owner_listed go in; kept and label are what must come out as the choice's name
    // and label.
    struct Case {
        std::optional<std::string> name;
        bool owner_listed;
        std::optional<std::string> kept;
        std::string label;
    };
    // The label falls back in steps: the trimmed name, then "team of" the owner, then "a team".
    // Two no-break spaces with an owner listed give "team of P1"; only white space and no owner
    // gives "a team". A no-break space between letters is part of the name and stays.
    const Case cases[] = {
        {" Alpha ", true, "Alpha", "Alpha"},
        {"\u00a0Alpha\u3000\t", true, "Alpha", "Alpha"},
        {"\u00a0\u00a0", true, std::nullopt, "team of P1"},
        {"\u2003 \u2028", false, std::nullopt, "a team"},
        {"Al\u00a0pha", true, "Al\u00a0pha", "Al\u00a0pha"},
        {std::nullopt, true, std::nullopt, "team of P1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        contract::Team team;
        team.id = uuid(team_a);
        team.name = c.name;
        contract::TeamPerson owner;
        owner.display_name = "P1";
        // P1 is a member in each case and only this flag changes, so the "a team" case also shows
        // that a member who isn't the owner lends no name.
        owner.owner = c.owner_listed;
        team.members.rows.push_back(owner);
        auto choice = editor::api::team_choice(team);
        EXPECT_EQ(choice.name, c.kept);
        EXPECT_EQ(choice.label, c.label);
    }
}

// The held tag goes out as If-None-Match. A 304 comes back as NotModified, so the caller goes on
// with the filters it holds; a 200 brings new filters with the tag to hold next.
TEST(EditorCalls, TheFiltersAreAskedForWithTheHeldEntityTag)
{
    struct Case {
        const char* name;
        std::optional<std::string> held;
        CannedAnswer answer;
        std::optional<std::string> sent; // If-None-Match
        bool not_modified;
        std::string fresh_tag;
    };
    // Tags pass through unchanged, with their quotes and the weak W/ prefix. A missing ETag and an
    // empty one both come back as "", so a caller has one form of "no tag" to handle.
    const std::vector<Case> cases = {
        {"unchanged", "\"7\"", http_answer(304), "\"7\"", true, ""},
        {"changed with a tag", "\"7\"", http_answer(200, {"Content-Type: application/json", "ETag: W/\"8\""}, filters_body),
         "\"7\"", false, "W/\"8\""},
        {"nothing held, no tag", std::nullopt, json_answer(filters_body), std::nullopt, false, ""},
        {"an empty tag", std::nullopt, http_answer(200, {"Content-Type: application/json", "ETag: "}, filters_body),
         std::nullopt, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case keeps its record to one request, so index 0 belongs to the
        // case at hand.
        LoopbackServer service([&](const RecordedRequest&) { return c.answer; });
        const auto handle = editor::api::new_handle(service.base_url(), "token", std::nullopt);
        auto fetched = editor::api::training_filters(handle, c.held);
        ASSERT_TRUE(fetched) << fetched.error().message;
        EXPECT_EQ(std::holds_alternative<contract::client::NotModified>(*fetched), c.not_modified);
        // The pointer is null for NotModified, so the tag and body checks run only for the answers
        // with status 200.
        if (const auto* fresh = std::get_if<contract::client::FreshFilters>(&*fetched)) {
            EXPECT_EQ(fresh->etag, c.fresh_tag);
            EXPECT_EQ(fresh->filters.blocked, std::vector<std::string>{"x"});
        }
        const auto requests = service.requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].target, "/v1/training/filters");
        EXPECT_EQ(requests[0].header("If-None-Match"), c.sent);
    }
    // A tag with a control byte never goes out.
    LoopbackServer service([](const RecordedRequest&) { return http_answer(304); });
    const auto handle = editor::api::new_handle(service.base_url(), "token", std::nullopt);
    // The first tag holds a line break, which would end the header and start a second one, X-A, in
    // the request. The second holds the DEL byte, 0x7F. Both are refused with status 0, before any
    // request.
    for (const std::string& tag : {std::string("\"7\"\r\nX-A: b"), std::string("\"7\x7f\"")}) {
        auto refused = editor::api::training_filters(handle, tag);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().status, 0);
    }
    EXPECT_TRUE(service.requests().empty());
}

// Thirteen calls, six requests: two unusable ids through three calls each, and one revision out of
// range, must not reach the service.
TEST(EditorCalls, TheArenaEndpointsOnTheWire)
{
    LoopbackServer service([](const RecordedRequest& request) {
        if (request.method == "DELETE")
            return http_answer(204);
        // The ending matches both /publish and /unpublish, so both get this summary. Its
        // visibility stays "published" either way; the test looks only at whether the call
        // succeeds.
        if (request.target.ends_with("publish"))
            return json_answer(R"({"id":"a b","name":"n","map":"de_mirage","tags":[],"format":2,"revision":1,)"
                               R"("visibility":"published","official":false,"rated":false,)"
                               R"("updated_at":"2025-03-05T12:00:00Z"})");
        return json_answer(arena_saved);
    });
    const auto handle = editor::api::new_handle(service.base_url(), "token", std::nullopt);
    const auto document = editor::testing::arena_value(R"({"Name":"N","Bots":[]})");
    ASSERT_TRUE(editor::api::create_arena(handle, document));
    // The id is given in capitals and expected in the query as team_a, in small letters: it is
    // written from the parsed value, not from the text typed.
    ASSERT_TRUE(editor::api::create_team_arena(handle, uuid("0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D"), document));
    // 2147483647 is the largest signed 32-bit number and the last revision that is accepted;
    // 2147483648 is refused below.
    ASSERT_TRUE(editor::api::save_arena(handle, "a b", 2147483647LL, document));
    ASSERT_TRUE(editor::api::delete_arena(handle, "x/y"));
    ASSERT_TRUE(editor::api::set_published(handle, "a b", true));
    ASSERT_TRUE(editor::api::set_published(handle, "a b", false));
    for (const std::string id : {"", "."}) {
        // The errors are taken without asking whether the calls failed, so this loop only holds
        // for ids that all three calls refuse. The document and the revision are good ones, which
        // leaves the id as the cause.
        for (auto failure : {editor::api::delete_arena(handle, id).error(),
                             editor::api::set_published(handle, id, true).error(),
                             editor::api::save_arena(handle, id, 1, document).error()}) {
            EXPECT_EQ(failure.status, 404);
            EXPECT_EQ(failure.code, "arena.not_found");
        }
    }
    auto too_far = editor::api::save_arena(handle, "a", 2147483648LL, document);
    ASSERT_FALSE(too_far);
    EXPECT_EQ(too_far.error().message, "revision 2147483648 is out of range");

    const auto requests = service.requests();
    ASSERT_EQ(requests.size(), 6u);
    const std::vector<std::pair<std::string, std::string>> sent = {
        {"POST", "/v1/arenas"},
        {"POST", "/v1/arenas?team=" + team_a},
        {"PUT", "/v1/arenas/a%20b"},
        {"DELETE", "/v1/arenas/x%2Fy"},
        {"POST", "/v1/arenas/a%20b/publish"},
        {"POST", "/v1/arenas/a%20b/unpublish"},
    };
    for (std::size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(requests[i].method, sent[i].first);
        EXPECT_EQ(requests[i].target, sent[i].second);
        // The first three calls carry the document. The text is compared exactly, so it must be
        // written without spaces and with its members in the order they were read.
        EXPECT_EQ(requests[i].body, i < 3 ? R"({"Name":"N","Bots":[]})" : "");
        // Only the save names the revision it is based on, as a quoted entity tag; creating,
        // deleting and publishing send no condition.
        EXPECT_EQ(requests[i].header("If-Match"),
                  i == 2 ? std::optional<std::string>("\"2147483647\"") : std::nullopt);
    }
}

// A refusal keeps what the service said; no answer at all is status 0 with the transport's text.
TEST(EditorCalls, RefusalsAndMissingAnswersBecomeTheEditorsFailure)
{
    LoopbackServer service([](const RecordedRequest&) {
        return http_answer(413, {"Content-Type: application/problem+json", "Retry-After: 30"},
                           R"({"title":"Too large","status":413,"code":"arena.too_large","min_version":"0.2.0","meta":{"max":1000}})");
    });
    const auto handle = editor::api::new_handle(service.base_url(), "token", std::nullopt);
    auto refused = editor::api::create_arena(handle, editor::testing::arena_value("{}"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().status, 413);
    EXPECT_EQ(refused.error().code, "arena.too_large");
    // The service's title, "Too large", is not taken over as the message: the status and code are
    // what the caller has to go by.
    EXPECT_EQ(refused.error().message, "");
    EXPECT_EQ(refused.error().retry_after, 30u);
    EXPECT_EQ(refused.error().min_version, "0.2.0");
    ASSERT_TRUE(refused.error().details);
    // The limit comes from "max" inside the answer's "meta", while the 30 seconds above come from
    // the Retry-After header.
    EXPECT_EQ(refused.error().details->max_bytes, 1000u);

    const auto nowhere = editor::api::new_handle("http://127.0.0.1:9/", "token", std::nullopt);
    auto unreached = editor::api::copy_arena(nowhere, "a", std::nullopt);
    ASSERT_FALSE(unreached);
    EXPECT_EQ(unreached.error().status, 0);
    // The wording is the transport's own, so only its presence is checked.
    EXPECT_FALSE(unreached.error().message.empty());
}

// The App signed in against a recording stand-in: the requests its answers start are seen there.
class AccountAnswers : public ::testing::Test {
protected:
    explicit AccountAnswers(std::optional<std::string> launcher_request = std::nullopt)
        : app(editor::testing::make_app({}, editor::NoRequest{}, std::move(launcher_request)))
    {
        app.build.api_base_url = service.base_url();
        editor::backend::begin_generation(app.backend);
        editor::backend::set_handle(app.backend, editor::api::new_handle(service.base_url(), "token", std::nullopt));
    }

    // The generation an answer must carry to be applied. A test passes now() - 1 to play an answer
    // that comes too late.
    std::uint64_t now() const { return app.backend.state().account_generation; }

    // Waits until a request with this target arrived.
    bool asked_for(const std::string& target)
    {
        // The requests go out in the background after apply_answer returns, so the record is
        // polled every 10 ms for up to 30 s. The target must match exactly, query included. This
        // is only good for requests that should come: an absent one costs the whole wait.
        const auto end = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < end) {
            for (const auto& request : service.requests())
                if (request.target == target)
                    return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    // Rows differ only by id. The fixed name "n" is what turns up in a toast that names the arena.
    static contract::ArenaSummary summary(std::string id)
    {
        contract::ArenaSummary row;
        row.id = std::move(id);
        row.name = "n";
        row.map = "de_mirage";
        row.format = 2;
        row.revision = 1;
        return row;
    }

    // Declared before app, so it is running when the App is built and still there while the App is
    // destroyed. Its answer is always 503: the tests see what was asked for, never a successful
    // result.
    LoopbackServer service{[](const RecordedRequest&) { return problem_answer(503, "unavailable"); }};
    editor::app::App app;
};

TEST_F(AccountAnswers, TheAccountsSteamIdIsRememberedAndItsListsAreFetched)
{
    contract::Me me;
    me.display_name = "Nova";
    me.steam.steam_id64 = "76561198012345678";
    // The Steam id goes to both the settings and the handle in use, and the handle must keep its
    // token, or the three requests expected below would go out signed out.
    editor::app::apply_answer(app, now(), editor::api::answer::Account{me});
    EXPECT_EQ(app.settings.steam_id, "76561198012345678");
    EXPECT_EQ(app.backend.state().handle.steam_id, "76561198012345678");
    EXPECT_EQ(app.backend.state().handle.token, "token");
    ASSERT_TRUE(app.backend.state().account);
    EXPECT_EQ(app.backend.state().account->display_name, "Nova");
    EXPECT_TRUE(asked_for("/v1/arenas?section=mine&page=1&per_page=200"));
    EXPECT_TRUE(asked_for("/v1/me/teams"));
    EXPECT_TRUE(asked_for("/v1/me/training/notices?page=1"));
    // A failed account read says the server can't be reached, for 6 s.
    const auto before = std::chrono::steady_clock::now();
    editor::api::ApiFailure failure;
    failure.status = 503;
    failure.code = "unavailable";
    editor::app::apply_answer(app, now(), editor::api::answer::Account{base::unexpected(failure)});
    ASSERT_TRUE(app.toast);
    EXPECT_TRUE(app.toast->text.starts_with("Couldn't reach the server: ")) << app.toast->text;
    EXPECT_EQ(app.toast->kind, editor::ToastKind::Error);
    // The clock was read before the answer was applied, so the difference is the 6 s plus the time
    // the call took. The upper bound leaves a slow machine one second.
    EXPECT_GE(app.toast->expires_at - before, 6s);
    EXPECT_LT(app.toast->expires_at - before, 7s);
}

// A successful answer replaces the whole held list, so its size goes 1, 2, 1 and then stays 1
// through the failure and the late answer.
TEST_F(AccountAnswers, StaffNoticesOpenTheirWindowOnlyWhenOneIsUnreadAndNothingElseIsOpen)
{
    const auto notice = [](bool read) {
        contract::OwnerNotice n;
        n.id = uuid(notice_a);
        n.read = read;
        return n;
    };
    const auto answer = [&](std::vector<contract::OwnerNotice> items) {
        contract::OwnerNoticeListResponse list;
        list.items = std::move(items);
        return editor::api::answer::Notices{std::move(list)};
    };
    editor::app::apply_answer(app, now(), answer({notice(true)}));
    EXPECT_FALSE(app.backend.state().show_notices);
    EXPECT_EQ(app.backend.state().notices.size(), 1u);
    // Any open modal holds the notices window back. The list is still taken in, so the unread
    // notice is held although no window shows it.
    app.modal = editor::app::MessageModal{"Other", "text"};
    editor::app::apply_answer(app, now(), answer({notice(true), notice(false)}));
    EXPECT_FALSE(app.backend.state().show_notices);
    EXPECT_EQ(app.backend.state().notices.size(), 2u);
    app.modal.reset();
    editor::app::apply_answer(app, now(), answer({notice(false)}));
    EXPECT_TRUE(app.backend.state().show_notices);
    // A failure keeps what was held; a late answer is dropped.
    editor::api::ApiFailure failure;
    failure.status = 500;
    editor::app::apply_answer(app, now(), editor::api::answer::Notices{base::unexpected(failure)});
    EXPECT_EQ(app.backend.state().notices.size(), 1u);
    // The empty list would clear the held notice if it were applied; its old generation is what
    // stops it.
    editor::app::apply_answer(app, now() - 1, answer({}));
    EXPECT_EQ(app.backend.state().notices.size(), 1u);
    // Neither the failed read nor the dropped answer is reported to the player.
    EXPECT_FALSE(app.toast);
}

// An open that never finished (the editor was killed or froze on it) is not tried again at the next start: the
// player is told once and the arena stays in the list to open by hand.
TEST_F(AccountAnswers, AnArenaWhoseOpenNeverFinishedIsNotReopenedAtStart)
{
    app.settings.arena = "last";
    // The same id in both settings is the mark of an open that was begun and not completed.
    app.settings.arena_opening = "last";
    // Kept for comparison: the ticket must not move if no open is started.
    const std::uint64_t ticket = app.backend.state().open_ticket;
    app.toast.reset();
    editor::app::apply_answer(app, now(), editor::api::answer::ArenaList{std::vector{summary("last")}});
    EXPECT_EQ(app.backend.state().open_ticket, ticket);
    ASSERT_TRUE(app.toast);
    EXPECT_EQ(app.toast->text,
              "“n” wasn't opened at this start: the editor ended while opening it last time. Open it from the list.");
    // Both settings are cleared, so the second list below finds nothing to reopen and nothing to
    // tell.
    EXPECT_FALSE(app.settings.arena_opening);
    EXPECT_FALSE(app.settings.arena);
    app.toast.reset();
    editor::app::apply_answer(app, now(), editor::api::answer::ArenaList{std::vector{summary("last")}});
    EXPECT_FALSE(app.toast);
    EXPECT_EQ(app.backend.state().open_ticket, ticket);
}

// The same App, started with the id "asked" as the launcher's request.
class LauncherRequest : public AccountAnswers {
protected:
    LauncherRequest() : AccountAnswers("asked") {}
};

// The wanted arena stands second in the list, so it must be found by its id, not by its place. The
// request is used up once it has been served.
TEST_F(LauncherRequest, TheFirstListOpensTheArenaTheLauncherAskedFor)
{
    app.toast.reset();
    editor::app::apply_answer(app, now(),
                              editor::api::answer::ArenaList{std::vector{summary("other"), summary("asked")}});
    EXPECT_TRUE(asked_for("/v1/arenas/asked"));
    EXPECT_FALSE(app.toast);
    EXPECT_FALSE(app.backend.state().launcher_request);
}

// A list that came through settles the request even when the arena isn't in it: the request is
// dropped, and the arena from the settings is opened as at an ordinary start.
TEST_F(LauncherRequest, AnArenaNotListedIsToldAndTheLastOneOpenedInstead)
{
    app.settings.arena = "last";
    app.toast.reset();
    editor::app::apply_answer(app, now(), editor::api::answer::ArenaList{std::vector{summary("last")}});
    ASSERT_TRUE(app.toast);
    EXPECT_EQ(app.toast->text,
              "The arena the launcher asked for isn't in your arena list (deleted, or another account's).");
    EXPECT_TRUE(asked_for("/v1/arenas/last"));
    EXPECT_FALSE(app.backend.state().launcher_request);
}

// A failed read says nothing about whether the arena is listed, so the request must outlive it;
// otherwise one bad answer would lose what the launcher asked for.
TEST_F(LauncherRequest, AFailedListKeepsTheRequestForTheNextOne)
{
    editor::api::ApiFailure failure;
    failure.status = 500;
    failure.code = "internal";
    app.toast.reset();
    editor::app::apply_answer(app, now(), editor::api::answer::ArenaList{base::unexpected(failure)});
    ASSERT_TRUE(app.toast);
    EXPECT_TRUE(app.toast->text.starts_with("Couldn't list arenas: ")) << app.toast->text;
    EXPECT_EQ(app.backend.state().launcher_request, "asked");
}

// "Got it" marks every held notice read and tells the service the ids of those that weren't, in the held order;
// with none unread nothing is sent.
TEST_F(AccountAnswers, MarkingNoticesReadSendsTheUnreadOnesOnly)
{
    const auto notice = [](const std::string& id, bool read) {
        contract::OwnerNotice n;
        n.id = uuid(id);
        n.read = read;
        return n;
    };
    // The read notice stands between two unread ones, and the ids are not in sorted order: the
    // body must name notice_b and then notice_a. team_a serves merely as a third id.
    editor::backend::set_notices(app.backend, {notice(notice_b, false), notice(team_a, true), notice(notice_a, false)});
    editor::backend::mark_notices_read(app.backend);
    // The marks are set at once, without waiting for the service, which here answers 503.
    for (const auto& held : app.backend.state().notices)
        EXPECT_TRUE(held.read);
    ASSERT_TRUE(asked_for("/v1/me/training/notices/read"));
    editor::backend::mark_notices_read(app.backend);
    // A request that should not come can't be waited for, so a wrongly sent second one gets 200 ms
    // to arrive before the count.
    std::this_thread::sleep_for(200ms);
    std::vector<RecordedRequest> marks;
    for (const auto& request : service.requests())
        if (request.target == "/v1/me/training/notices/read")
            marks.push_back(request);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].method, "POST");
    EXPECT_EQ(marks[0].body, R"({"ids":[")" + notice_b + R"(",")" + notice_a + R"("]})");
}

// The editor closing while reads are out to a service that has gone quiet: the service's request threads end with
// each read cancelled, not timed out, so the exit does not wait out the reads' ten seconds.
TEST(EditorCalls, ReadsOutWhenTheEditorClosesAreCancelledNotTimedOut)
{
    // The system completes the connections to a listening socket that is never accepted from: a service that takes
    // requests and never answers.
    const int quiet = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Zero-filled, so the port is 0 and the system picks a free one at bind. getsockname then
    // writes the chosen port back in network byte order, hence ntohs below.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(::bind(quiet, reinterpret_cast<sockaddr*>(&address), size), 0);
    // The queue of 16 has room for the calls made here, so they connect without an accept and are
    // left waiting for an answer.
    ASSERT_EQ(::listen(quiet, 16), 0);
    ASSERT_EQ(::getsockname(quiet, reinterpret_cast<sockaddr*>(&address), &size), 0);
    const std::string origin = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));

    // What a call abandoned by its stop gives, whatever the transport's words for it.
    std::stop_source stopped;
    // Stopped before the call is made, so get_me returns as cancelled; its message is the
    // reference for the three reads below.
    stopped.request_stop();
    editor::api::ApiHandle abandoned = editor::api::new_handle(origin, "token", std::nullopt);
    abandoned.cancel = stopped.get_token();
    const auto cancelled = editor::api::get_me(abandoned);
    ASSERT_FALSE(cancelled);

    std::shared_ptr<editor::api::AnswerChannel> answers;
    {
        editor::backend::Service web;
        editor::backend::set_handle(web, editor::api::new_handle(origin, "token", std::nullopt));
        // The channel is shared and kept outside the block, so the answers can still be read after
        // the service is destroyed. Leaving the block plays the editor closing with three reads
        // out.
        answers = web.state().answers;
        editor::backend::fetch_account(web);
        editor::backend::fetch_notices(web);
        editor::backend::fetch_filters(web);
    }
    ::close(quiet);
    const std::vector<editor::api::AnswerMessage> messages = answers->drain();
    // One message for each read: a cancelled read still delivers its answer, and it has done so by
    // the time the service's destructor returns.
    ASSERT_EQ(messages.size(), 3u);
    for (const auto& message : messages) {
        const std::optional<editor::api::ApiFailure> failure = std::visit(
            [](const auto& answer) -> std::optional<editor::api::ApiFailure> {
                // The answer types differ, so the test for a result with an error is made at
                // compile time. A type without one, or a read that succeeded, gives no failure and
                // trips the ASSERT below.
                if constexpr (requires { answer.result.error(); }) {
                    if (!answer.result)
                        return answer.result.error();
                }
                return std::nullopt;
            },
            message.answer);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->status, 0);
        // A read that timed out would have status 0 as well, so the message is what tells a
        // cancelled read from one that ran out of time.
        EXPECT_EQ(failure->message, cancelled.error().message);
    }
}

} // namespace
