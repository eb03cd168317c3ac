// The stand-in over real HTTP: the bearer check, the sign-in hand-over with PKCE, entity tags, round trips
// through the in-memory state, injected failures and the request log.
#include "tools/devapi/tests/running_server.h"

#include "tools/devapi/json_access.h"

#include "base/file.h"
#include "base/json/writer.h"

#include <arpa/inet.h>
#include <chrono>
#include <filesystem>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace devapi::testing;
using base::json::Array;
using base::json::Object;
using base::json::Value;

// RFC 7636 appendix B.
constexpr std::string_view verifier = "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk";
// This is the S256 form of the verifier above: the SHA-256 digest of its text in unpadded
// base64url. The two constants belong together. Change one alone and the sign-ins expected to
// succeed here are refused.
constexpr std::string_view challenge = "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM";

// These ids have to exist in the shipped fixtures in the state the tests expect: mirage and the
// set "mine" stand at revisions 7 and 4, nuke is private and so blocks publishing, and dust2
// starts with 40 votes up and 3 down. They are std::string, not string literals, so that they can
// be joined to literals with +.
const std::string mirage = "5b1e2c3d-4a5f-4e6d-8c7b-9a0b1c2d3e4f";
const std::string nuke = "8e4b5f6a-7d8c-4b9a-bfae-2d3e4f5a6b7c";
const std::string dust2 = "7d3a4e5f-6c7b-4a8f-ae9d-1c2d3e4f5a6b";
const std::string utility = "2b3c4d5e-6f7a-4b8c-9dae-1f2a3b4c5d6e";
const std::string mine = "3c4d5e6f-7a8b-4c9d-aebf-2a3b4c5d6e7f";
const std::string team = "3f2a9c1e-7b4d-4e8a-b5c6-0d1e2f3a4b5c";

// Both values are pasted between the quotes without JSON escaping. That holds for codes and
// verifiers in the base64url alphabet; a quote or a backslash in an argument would break the body.
std::string redeem_body(std::string_view code, std::string_view with_verifier)
{
    return R"({"code":")" + std::string(code) + R"(","verifier":")" + std::string(with_verifier) + R"("})";
}

// The ids of a list page's rows.
std::vector<std::string> ids_of(const Value& page, std::string_view id_member = "id")
{
    std::vector<std::string> ids;
    // A page without "items" gives a null pointer here, which the loop's condition turns into an
    // empty list. A row without the id member still counts and shows up as "<missing>", so a
    // comparison of whole lists notices it.
    const auto* items = member(page, "items");
    // The && binds tighter than the ?:, so the array is taken only when "items" is present and is
    // an array. As the other branch is a temporary, the conditional yields an array by value,
    // which lives as long as the loop runs.
    for (const auto& item : items && items->is<Array>() ? *items->get_if<Array>() : Array())
        ids.push_back(text(item, id_member));
    return ids;
}

bool contains(const std::vector<std::string>& ids, const std::string& id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The number of entries of a JSON array answer; 0 for anything else.
std::size_t entries_in(std::string_view body)
{
    auto value = devapi::parse_json(body);
    // Text that does not parse takes the same way as a value of another type: the pointer is null
    // and the count is 0.
    const auto* array = value ? value->get_if<Array>() : nullptr;
    return array ? array->size() : 0;
}

using DevApiServer = RunningServer;

// The test suite takes its name from the alias above. SetUp runs before each TEST_F, so each
// starts with a server of its own on a port of its own, loaded from the fixtures, and what one
// test changes does not reach the next.
TEST_F(DevApiServer, RefusesRequestsWithoutALiveBearerToken)
{
    struct Case {
        std::string name;
        std::string token;
    };
    // The empty token makes call() leave the Authorization header out altogether, while the second
    // case sends a well-formed header with a token that belongs to no session. Both have to end in
    // the same problem.
    for (const auto& c : std::vector<Case> { { "none", "" }, { "unknown", "not-a-session" } }) {
        SCOPED_TRACE(c.name);
        auto answer = call("GET", "/v1/me", "", {}, c.token);
        EXPECT_EQ(answer.status, 401u);
        EXPECT_EQ(answer.header("content-type"), "application/problem+json");
        auto problem = answer.json();
        EXPECT_EQ(text(problem, "code"), "auth.unauthenticated");
        EXPECT_EQ(text(problem, "title"), "Unauthorized");
        EXPECT_EQ(number(problem, "status"), 401);
        // The service names the request in the problem body; it sends no request id header back.
        EXPECT_FALSE(text(problem, "request_id").empty());
        EXPECT_FALSE(answer.has_header("x-request-id"));
    }
    // The same path with the fixtures' token succeeds, so the refusals above come from the token
    // and not from the route.
    auto me = call("GET", "/v1/me");
    EXPECT_EQ(me.status, 200u);
    EXPECT_EQ(text(me.json(), "display_name"), "Nova");
    // The language list is read before anyone signs in.
    EXPECT_EQ(call("GET", "/v1/i18n/locales", "", {}, "").status, 200u);
}

// The first half follows the page as a browser would and takes the code out of its HTML. The
// second half gets its codes from the server object directly, so that the cases differ in the
// verifier alone.
TEST_F(DevApiServer, SignInPageHandsOutACodeThatOnlyTheVerifierRedeems)
{
    // The page is asked for without a token, since nobody is signed in yet. The challenge can
    // stand in the query as it is because base64url has no characters that need percent-encoding.
    auto page = http_request(port, "GET", "/launcher/auth?challenge=" + std::string(challenge) + "&lang=de");
    ASSERT_EQ(page.status, 200u);
    EXPECT_EQ(page.header("content-type"), "text/html; charset=utf-8");
    constexpr std::string_view link = "href=\"tolvo://auth?code=";
    auto start = page.body.find(link);
    ASSERT_NE(start, std::string::npos) << page.body;
    // find() gives the position where the prefix begins, so its length is added to reach the first
    // character of the code.
    start += link.size();
    // The link carries the code alone, as the launcher's redeem reads only the code.
    auto end = page.body.find('"', start);
    ASSERT_NE(end, std::string::npos) << page.body;
    std::string code = page.body.substr(start, end - start);
    // The text was cut at the closing quote of the href. A further query parameter after the code
    // would be part of it and make it longer than 43 characters.
    ASSERT_EQ(code.size(), 43u) << code;

    // A wrong verifier spends the code: the right one cannot follow.
    auto wrong = call("POST", "/v1/auth/launcher/redeem", redeem_body(code, std::string(43, 'a')), {}, "");
    // The 43 letters sent are as many characters as the right verifier has, so this refusal is
    // about the content and not the length. The "short" case below, with 42 characters, covers the
    // length.
    EXPECT_EQ(wrong.status, 400u);
    EXPECT_EQ(text(wrong.json(), "code"), "auth.handoff_invalid");
    auto late = call("POST", "/v1/auth/launcher/redeem", redeem_body(code, verifier), {}, "");
    EXPECT_EQ(late.status, 400u);

    // The status also decides how far a case goes: one that expects 200 continues with the session
    // it was given, the others stop after the refusal.
    struct Case {
        std::string name;
        std::string verifier;
        unsigned status;
    };
    std::vector<Case> cases {
        { "right", std::string(verifier), 200 },
        { "other", "M25iVXpKU3puUjFaYWg3T1NDTDQtcW1ROUY5YXlwalNoc0hhakxifmZHag", 400 },
        { "short", std::string(verifier.substr(0, 42)), 400 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a code of its own, because an attempt spends the code even when it
        // fails. The "de" given here has to come back as the locale of the session.
        auto issued = server->issue_sign_in_code(std::string(challenge), "de");
        ASSERT_TRUE(issued.has_value());
        auto answer = call("POST", "/v1/auth/launcher/redeem", redeem_body(*issued, c.verifier), {}, "");
        EXPECT_EQ(answer.status, c.status) << answer.body;
        if (c.status != 200)
            continue;
        auto session = answer.json();
        EXPECT_EQ(text(session, "locale"), "de");
        EXPECT_TRUE(base::parse_rfc3339(text(session, "expires_at")).has_value());
        auto token = text(session, "token");
        // The order matters: the token has to work first, so that the 401 after signing out can be
        // put down to the logout and not to a token that was bad from the start.
        EXPECT_EQ(call("GET", "/v1/me", "", {}, token).status, 200u);
        EXPECT_EQ(call("POST", "/v1/auth/logout", "", {}, token).status, 204u);
        EXPECT_EQ(call("GET", "/v1/me", "", {}, token).status, 401u);
    }

    // A challenge that cannot be a SHA-256 digest in base64url, which has 43 characters, is
    // refused when the page is asked for, before there is any code to redeem.
    EXPECT_EQ(http_request(port, "GET", "/launcher/auth?challenge=too-short").status, 400u);
}

// The start hands out a state and a consent url, and the completion has to bring that state back
// for the same platform. The test runs through a wrong platform, the right one and a repeat, in
// that order.
TEST_F(DevApiServer, CreatorConnectionCompletesOnlyWithTheStateItStarted)
{
    auto started = call("POST", "/v1/me/creator/connections/twitch/start");
    ASSERT_EQ(started.status, 200u);
    auto state = text(started.json(), "state");
    // The url is absolute, but http_request takes a port and a target. Cutting off as many
    // characters as the origin has leaves the path and query; this relies on the url beginning
    // with the server's own origin.
    auto consent = http_request(port, "GET", text(started.json(), "url").substr(server->origin().size()));
    EXPECT_EQ(consent.status, 200u);
    EXPECT_NE(consent.body.find("tolvo://creator/twitch/callback?code="), std::string::npos);

    // The code is a made-up word, not the one from the consent page, and the completion below
    // still succeeds with it. What the three attempts test is the state.
    auto body = R"({"code":"granted","state":")" + state + R"("})";
    // The state was started for twitch, so kick refuses it. This attempt must not spend the state,
    // as the twitch completion right after it uses the same body and has to succeed.
    EXPECT_EQ(call("POST", "/v1/me/creator/connections/kick/complete", body).status, 400u);
    auto completed = call("POST", "/v1/me/creator/connections/twitch/complete", body);
    EXPECT_EQ(completed.status, 200u);
    EXPECT_EQ(text(completed.json(), "platform"), "twitch");
    // The state is spent.
    EXPECT_EQ(call("POST", "/v1/me/creator/connections/twitch/complete", body).status, 400u);
}

TEST_F(DevApiServer, AccountLinksStayMadeAndRefusalsNameTheirFields)
{
    // Nothing is linked at the start; a refused link names each wrong field and changes nothing.
    EXPECT_EQ(member(call("GET", "/v1/me/valve").json(), "link"), nullptr);
    // Both values are malformed in the same request, so the answer shows that the errors are
    // gathered for all fields and do not stop at the first.
    auto refused = call("PUT", "/v1/me/valve", R"({"auth_code":"abcd","share_code":"CSGO-1"})");
    EXPECT_EQ(refused.status, 422u);
    // member() returns a pointer into the value it is given. The parsed body is therefore kept in
    // a variable for as long as errors is used.
    auto refusal = refused.json();
    EXPECT_EQ(text(refusal, "code"), "validation.failed");
    const auto* errors = member(refusal, "errors");
    ASSERT_NE(errors, nullptr);
    EXPECT_NE(member(*errors, "auth_code"), nullptr);
    EXPECT_NE(member(*errors, "share_code"), nullptr);
    // This auth code has the same 4-5-4 grouping as the accepted one further down, and the share
    // code is the one accepted there too. What differs is the characters, zeros in place of
    // letters, so the check has to look beyond the shape.
    EXPECT_EQ(call("PUT", "/v1/me/valve", R"({"auth_code":"0000-00000-0000",)"
                                          R"("share_code":"CSGO-a1B2c-D3e4F-g5H6i-J7k8L-m9N0o"})").status, 422u);
    EXPECT_EQ(member(call("GET", "/v1/me/valve").json(), "link"), nullptr);

    auto linked = call("PUT", "/v1/me/valve",
        R"({"auth_code":"AAAA-BBBBB-CCCC","share_code":"CSGO-a1B2c-D3e4F-g5H6i-J7k8L-m9N0o"})");
    EXPECT_EQ(linked.status, 200u);
    EXPECT_NE(member(call("GET", "/v1/me/valve").json(), "link"), nullptr);
    EXPECT_EQ(call("DELETE", "/v1/me/valve").status, 204u);
    // member() is null when the key is absent; a JSON null would still give a pointer. The test
    // therefore asks that "link" is left out of the answer when nothing is linked.
    EXPECT_EQ(member(call("GET", "/v1/me/valve").json(), "link"), nullptr);

    // FACEIT: a second link is refused while the first stands.
    EXPECT_EQ(call("POST", "/v1/me/faceit").status, 200u);
    // The answer is checked by its problem code, which tells this refusal from other failures. The
    // GET after it shows that the first link still stands.
    EXPECT_EQ(text(call("POST", "/v1/me/faceit").json(), "code"), "faceit.already_linked");
    EXPECT_NE(member(call("GET", "/v1/me/faceit").json(), "account"), nullptr);
    EXPECT_EQ(call("DELETE", "/v1/me/faceit").status, 204u);
    EXPECT_EQ(member(call("GET", "/v1/me/faceit").json(), "account"), nullptr);

    // The creator application: a malformed code names its field; a pending one refuses the next.
    auto bad_code = call("POST", "/v1/me/creator/application", R"({"code":"x!"})");
    EXPECT_EQ(bad_code.status, 422u);
    auto bad_code_body = bad_code.json();
    const auto* code_errors = member(bad_code_body, "errors");
    ASSERT_NE(code_errors, nullptr);
    EXPECT_NE(member(*code_errors, "code"), nullptr);
    // From here the application goes from pending to approved, revoked, pending again and
    // rejected. Each step depends on the one before, so the requests cannot be reordered. The
    // message is optional: the later application for NOVA12 is accepted without one.
    EXPECT_EQ(call("POST", "/v1/me/creator/application", R"({"code":"NOVA10","message":"hi"})").status, 201u);
    auto overview = call("GET", "/v1/me/creator").json();
    const auto* application = member(overview, "application");
    ASSERT_NE(application, nullptr);
    EXPECT_EQ(text(*application, "status"), "pending");
    EXPECT_EQ(call("POST", "/v1/me/creator/application", R"({"code":"NOVA12"})").status, 409u);

    // The administrator's approval gives the proposed code and the discount.
    EXPECT_EQ(http_request(port, "POST", "/_control/creator/approve").status, 200u);
    // The code and discount are read from the player's own view and not from the control answer,
    // so the approval has to have reached the state that the launcher sees.
    auto approved = call("GET", "/v1/me/creator").json();
    const auto* decided = member(approved, "application");
    ASSERT_NE(decided, nullptr);
    EXPECT_EQ(text(*decided, "status"), "approved");
    EXPECT_EQ(text(*decided, "code"), "NOVA10");
    EXPECT_NE(member(*decided, "discount"), nullptr);

    // A refusal is of a pending application only; a withdrawal of an approved one, with the administrator's reason.
    EXPECT_EQ(http_request(port, "POST", "/_control/creator/reject", {}, R"({"reason":"No"})").status, 409u);
    EXPECT_EQ(http_request(port, "POST", "/_control/creator/revoke", {}, R"({"reason":"Inactive"})").status, 200u);
    auto revoked = call("GET", "/v1/me/creator").json();
    const auto* withdrawn = member(revoked, "application");
    ASSERT_NE(withdrawn, nullptr);
    EXPECT_EQ(text(*withdrawn, "status"), "revoked");
    EXPECT_EQ(text(*withdrawn, "decision_reason"), "Inactive");
    // The discount goes away with the withdrawal: the key is absent, where it was present while
    // the application was approved.
    EXPECT_EQ(member(*withdrawn, "discount"), nullptr);
    // A new application after it is pending again, and refused without a reason.
    EXPECT_EQ(call("POST", "/v1/me/creator/application", R"({"code":"NOVA12"})").status, 201u);
    // No body is sent, which the control path accepts as a rejection without a reason.
    EXPECT_EQ(http_request(port, "POST", "/_control/creator/reject").status, 200u);
    auto rejected = call("GET", "/v1/me/creator").json();
    const auto* turned_down = member(rejected, "application");
    ASSERT_NE(turned_down, nullptr);
    EXPECT_EQ(text(*turned_down, "status"), "rejected");
    // The member has to be there and hold null. text() could not tell the two apart, as it gives
    // "<missing>" for an absent member and for a null one alike, so the value is looked at
    // directly.
    const auto* reason = member(*turned_down, "decision_reason");
    ASSERT_NE(reason, nullptr);
    EXPECT_TRUE(reason->is_null());
}

// Reads with If-None-Match compare tags weakly and writes with If-Match compare them strongly. The
// test goes through both on a list, an arena document and a set, then follows one set from
// revision 4 to 5.
TEST_F(DevApiServer, EntityTagsAnswerNotModifiedAndGuardWrites)
{
    auto filters = call("GET", "/v1/training/filters");
    ASSERT_EQ(filters.status, 200u);
    auto filters_tag = filters.header("etag");
    // The filters carry a weak tag, while the arena and set documents below carry strong ones.
    // This decides which comparisons can match.
    EXPECT_EQ(filters_tag, "W/\"7\"");
    struct Case {
        std::string if_none_match;
        unsigned status;
    };
    // The weak comparison ignores the W/ prefix, so both forms of "7" match. In the list the first
    // entry fails and the second matches, which is enough for a 304. The star matches whatever
    // exists, and "8" alone matches nothing, so the full answer comes.
    for (const auto& c : std::vector<Case> { { "W/\"7\"", 304 }, { "\"7\"", 304 }, { "\"8\", W/\"7\"", 304 },
             { "\"8\"", 200 }, { "*", 304 } }) {
        SCOPED_TRACE(c.if_none_match);
        auto answer = call("GET", "/v1/training/filters", "", { { "If-None-Match", c.if_none_match } });
        EXPECT_EQ(answer.status, c.status);
        // The tag is sent with the 304 answers as well, not just with the full ones.
        EXPECT_EQ(answer.header("etag"), filters_tag);
        if (c.status == 304) {
            EXPECT_TRUE(answer.body.empty());
        }
    }

    auto document = call("GET", "/v1/arenas/" + mirage);
    ASSERT_EQ(document.status, 200u);
    EXPECT_EQ(document.header("etag"), "\"7\"");
    // The revision of the rules has a header of its own and is a number apart from the document's
    // revision: 3 here, where the tag says 7.
    EXPECT_EQ(document.header("x-rules-revision"), "3");
    EXPECT_EQ(number(document.json(), "Format"), 2);
    EXPECT_EQ(call("GET", "/v1/arenas/" + mirage, "", { { "If-None-Match", "\"7\"" } }).status, 304u);
    // The current revision is 7. A request for revision 6 is answered as not found, not with the
    // current document in its place.
    EXPECT_EQ(call("GET", "/v1/arenas/" + mirage + "?revision=6").status, 404u);

    auto set = call("GET", "/v1/sets/" + mine);
    ASSERT_EQ(set.status, 200u);
    EXPECT_EQ(set.header("etag"), "\"4\"");
    EXPECT_EQ(call("GET", "/v1/sets/" + mine, "", { { "If-None-Match", "\"4\"" } }).status, 304u);

    // Writes the set under the given tag and name. The name goes into the JSON without escaping,
    // so it has to be free of quotes and backslashes.
    auto write = [&](std::string tag, std::string name) {
        return call("PUT", "/v1/sets/" + mine, R"({"Name":")" + name + R"(","ArenaIds":[")" + mirage + R"("]})",
            { { "If-Match", tag } });
    };
    auto stale = write("\"3\"", "Stale");
    EXPECT_EQ(stale.status, 412u);
    EXPECT_EQ(text(stale.json(), "code"), "arena.revision_moved_on");
    // The number is the current one, but If-Match needs a strong comparison and a weak tag cannot
    // pass that. The refusal must leave the set at revision 4, or the next write would fail.
    EXPECT_EQ(write("W/\"4\"", "Weak").status, 412u);
    auto saved = write("\"4\"", "Renamed");
    ASSERT_EQ(saved.status, 200u);
    EXPECT_EQ(number(saved.json(), "revision"), 5);
    // The tag that worked a moment ago is stale now, because the save moved the set to revision 5.
    // This is what keeps a second writer from overwriting the first unnoticed.
    EXPECT_EQ(write("\"4\"", "Again").status, 412u);

    // The old tag no longer matches, so the whole document comes back with the new one. The
    // document spells its members "Name" and "Revision", while the answer to the write has
    // "revision".
    auto reread = call("GET", "/v1/sets/" + mine, "", { { "If-None-Match", "\"4\"" } });
    EXPECT_EQ(reread.status, 200u);
    EXPECT_EQ(reread.header("etag"), "\"5\"");
    EXPECT_EQ(text(reread.json(), "Name"), "Renamed");
    EXPECT_EQ(number(reread.json(), "Revision"), 5);
}

TEST_F(DevApiServer, SetsRoundTripThroughTheState)
{
    // The blanks around the name are there on purpose: the document read back below has to hold
    // the name exactly as it was sent. The arena is the private one, which sets up the refused
    // publish.
    auto created = call("POST", "/v1/sets", R"({"Name":"  Retake drills ","ArenaIds":[")" + nuke + R"("],"Repeat":2})");
    ASSERT_EQ(created.status, 201u) << created.body;
    auto id = text(created.json(), "id");
    EXPECT_EQ(number(created.json(), "revision"), 1);

    // The larger page makes room for the new set next to the fixtures' own sets, so that its place
    // in the order does not matter.
    auto listed = call("GET", "/v1/sets?section=mine&per_page=50");
    ASSERT_EQ(listed.status, 200u);
    EXPECT_TRUE(contains(ids_of(listed.json()), id));
    auto document = call("GET", "/v1/sets/" + id).json();
    EXPECT_EQ(text(document, "Name"), "  Retake drills ");
    EXPECT_EQ(number(document, "Repeat"), 2);
    // The request names no owner; the service fills it in for the signed-in player.
    EXPECT_EQ(text(document, "Owner"), "76561198012345678");

    // A private arena blocks publishing and is named in the problem.
    auto blocked = call("POST", "/v1/sets/" + id + "/publish");
    EXPECT_EQ(blocked.status, 409u);
    auto blocked_problem = blocked.json();
    const auto* meta = member(blocked_problem, "meta");
    ASSERT_NE(meta, nullptr);
    // The whole array is compared, so the problem has to name the private arena and nothing else.
    EXPECT_EQ(*member(*meta, "ids"), Value(Array { Value(nuke) }));
    // Swaps the private arena for mirage. The tag is "1" because the refused publish did not
    // change the revision. This write makes it 2, and the publish below leaves it at 2.
    ASSERT_EQ(call("PUT", "/v1/sets/" + id, R"({"Name":"Retake drills","ArenaIds":[")" + mirage + R"("]})",
                  { { "If-Match", "\"1\"" } })
                  .status,
        200u);
    auto published = call("POST", "/v1/sets/" + id + "/publish");
    ASSERT_EQ(published.status, 200u);
    EXPECT_EQ(text(published.json(), "visibility"), "published");
    EXPECT_EQ(text(published.json(), "name"), "Retake drills");
    EXPECT_EQ(number(published.json(), "revision"), 2);
    // The search word is in lower case and the name is "Retake drills", so the search has to
    // ignore case.
    EXPECT_TRUE(contains(ids_of(call("GET", "/v1/sets?section=published&q=retake").json()), id));

    auto own_vote = call("PUT", "/v1/sets/" + id + "/vote", R"({"value":"up"})");
    EXPECT_EQ(own_vote.status, 403u);
    EXPECT_EQ(text(own_vote.json(), "code"), "vote.own");

    // The team is given in the query and not in the body. The two checks after it look both ways:
    // the team's list has the team set and leaves out the player's own published one.
    auto team_set = call("POST", "/v1/sets?team=" + team, R"({"Name":"Team drills"})");
    ASSERT_EQ(team_set.status, 201u);
    auto team_rows = call("GET", "/v1/sets?section=team&team=" + team).json();
    EXPECT_TRUE(contains(ids_of(team_rows), text(team_set.json(), "id")));
    EXPECT_FALSE(contains(ids_of(team_rows), id));

    EXPECT_EQ(call("DELETE", "/v1/sets/" + id).status, 204u);
    EXPECT_EQ(call("GET", "/v1/sets/" + id).status, 404u);
    EXPECT_FALSE(contains(ids_of(call("GET", "/v1/sets?section=mine&per_page=50").json()), id));

    auto unknown = call("POST", "/v1/sets", R"({"Name":"Ghosts","ArenaIds":["no-such-arena"]})");
    EXPECT_EQ(unknown.status, 422u);
    EXPECT_EQ(text(unknown.json(), "code"), "set.unknown_arenas");
}

// Staff took the set down and asked for changes: it cannot go up again until a new revision is stored.
TEST_F(DevApiServer, ASetStaffAskedChangesOfPublishesOnlyAfterANewRevision)
{
    auto created = call("POST", "/v1/sets", R"({"Name":"Entry drills","ArenaIds":[")" + mirage + R"("]})");
    ASSERT_EQ(created.status, 201u) << created.body;
    auto id = text(created.json(), "id");
    // The set has to be published first, as the test is about what happens when staff take it
    // down. Publishing leaves it at revision 1, which the If-Match tag further down relies on.
    ASSERT_EQ(call("POST", "/v1/sets/" + id + "/publish").status, 200u);
    ASSERT_EQ(call("POST", "/_control/sets/" + id + "/changes-required").status, 204u);
    EXPECT_EQ(call("POST", "/_control/sets/00000000-0000-4000-8000-000000000000/changes-required").status, 404u);

    auto row = call("GET", "/v1/sets?section=mine&ids=" + id + "&per_page=1").json();
    const auto* items = member(row, "items");
    // Asserted and not just expected, because front() on an empty array would be undefined. The
    // tests run from left to right, so the pointer is checked before it is used.
    ASSERT_TRUE(items && items->is<Array>() && items->get_if<Array>()->size() == 1);
    const auto& summary = items->get_if<Array>()->front();
    EXPECT_EQ(text(summary, "visibility"), "private");
    EXPECT_EQ(*member(summary, "changes_required"), Value(true));
    // Taking the set down also removes its publication time; the key is absent, not null.
    EXPECT_EQ(member(summary, "published_at"), nullptr);

    auto refused = call("POST", "/v1/sets/" + id + "/publish");
    EXPECT_EQ(refused.status, 409u);
    EXPECT_EQ(text(refused.json(), "code"), "set.changes_required");

    // The name and the arenas are the same as before. Storing a revision is what lifts the block,
    // not a change in the content. The tag is still "1", since neither publishing nor the
    // take-down made a new revision.
    auto saved = call("PUT", "/v1/sets/" + id, R"({"Name":"Entry drills","ArenaIds":[")" + mirage + R"("]})",
        { { "If-Match", "\"1\"" } });
    ASSERT_EQ(saved.status, 200u) << saved.body;
    auto published = call("POST", "/v1/sets/" + id + "/publish");
    ASSERT_EQ(published.status, 200u) << published.body;
    EXPECT_EQ(text(published.json(), "visibility"), "published");
    EXPECT_EQ(*member(published.json(), "changes_required"), Value(false));
}

TEST_F(DevApiServer, VotesAndSavedSetsRoundTrip)
{
    // The counts start at 40 up and 3 down. Voting up gives 41 and 3. Voting down moves the one
    // vote and gives 40 and 4, not 41 and 4. Clearing it gives 40 and 3 again.
    auto up = call("PUT", "/v1/arenas/" + dust2 + "/vote", R"({"value":"up"})");
    ASSERT_EQ(up.status, 200u);
    EXPECT_EQ(number(up.json(), "votes_up"), 41);
    EXPECT_EQ(text(up.json(), "my_vote"), "up");
    auto down = call("PUT", "/v1/arenas/" + dust2 + "/vote", R"({"value":"down"})");
    EXPECT_EQ(number(down.json(), "votes_up"), 40);
    EXPECT_EQ(number(down.json(), "votes_down"), 4);
    auto cleared = call("DELETE", "/v1/arenas/" + dust2 + "/vote");
    EXPECT_EQ(number(cleared.json(), "votes_down"), 3);
    auto cleared_state = cleared.json();
    // The answer to a cleared vote keeps "my_vote" and sets it to null. The pointer is asserted
    // first because the next line dereferences it.
    ASSERT_NE(member(cleared_state, "my_vote"), nullptr);
    EXPECT_TRUE(member(cleared_state, "my_vote")->is_null());
    EXPECT_EQ(call("PUT", "/v1/arenas/" + dust2 + "/vote", R"({"value":"sideways"})").status, 422u);

    auto rows = call("GET", "/v1/arenas?ids=" + dust2).json();
    ASSERT_EQ(ids_of(rows), std::vector<std::string> { dust2 });
    const auto& row = (*member(rows, "items")->get_if<Array>())[0];
    EXPECT_EQ(number(row, "votes_down"), 3);
    // In a list row a missing member and a null both mean that the player has no vote, so either
    // is accepted here.
    const auto* row_vote = member(row, "my_vote");
    EXPECT_TRUE(!row_vote || row_vote->is_null());

    EXPECT_FALSE(contains(ids_of(call("GET", "/v1/sets?section=saved").json()), utility));
    EXPECT_EQ(call("PUT", "/v1/me/saved-sets/" + utility).status, 204u);
    // Saving a set that is already saved succeeds again; a client can repeat the request without
    // first asking whether it went through.
    EXPECT_EQ(call("PUT", "/v1/me/saved-sets/" + utility).status, 204u);
    auto saved = call("GET", "/v1/sets?section=saved&ids=" + utility).json();
    ASSERT_TRUE(contains(ids_of(saved), utility));
    EXPECT_EQ(number((*member(saved, "items")->get_if<Array>())[0], "saves"), 215);
    EXPECT_EQ(call("DELETE", "/v1/me/saved-sets/" + utility).status, 204u);
    EXPECT_FALSE(contains(ids_of(call("GET", "/v1/sets?section=saved").json()), utility));
    // The player's own set is refused.
    auto own = call("PUT", "/v1/me/saved-sets/3c4d5e6f-7a8b-4c9d-aebf-2a3b4c5d6e7f");
    EXPECT_EQ(own.status, 409u);
    EXPECT_NE(own.body.find("set.own"), std::string::npos);

    server->reset();
    EXPECT_EQ(number(call("PUT", "/v1/arenas/" + dust2 + "/vote", R"({"value":"up"})").json(), "votes_up"), 41);
}

// A body that breaks off on the way comes after the service did the work: the vote counts although its answer
// cannot be read, and the answer keeps the status the service gave.
TEST_F(DevApiServer, ABodyThatBreaksOffComesAfterTheWorkIsDone)
{
    // The path is the route's pattern, with the placeholder and without a leading slash, so the
    // rule fits the vote on whichever arena. It applies once and to PUT alone, so the GET used to
    // check the result is not touched.
    devapi::FailureRule broken { .kind = devapi::FailureKind::malformed_body, .method = "PUT",
        .path = "v1/arenas/{arena}/vote", .times = 1 };
    ASSERT_TRUE(server->inject_failure(broken).has_value());
    auto answer = call("PUT", "/v1/arenas/" + dust2 + "/vote", R"({"value":"up"})");
    EXPECT_EQ(answer.status, 200u);
    // The status says success and the body is still unreadable. A client that trusts the status
    // alone would fail when it parses the answer.
    EXPECT_FALSE(devapi::parse_json(answer.body).has_value()) << answer.body;
    auto listed = call("GET", "/v1/arenas?ids=" + dust2);
    ASSERT_EQ(listed.status, 200u) << listed.body;
    auto rows = listed.json();
    const auto* items = member(rows, "items")->get_if<Array>();
    ASSERT_TRUE(items && items->size() == 1u) << listed.body;
    EXPECT_EQ(number((*items)[0], "votes_up"), 41) << "the broken answer's vote was not counted";
    EXPECT_EQ(text((*items)[0], "my_vote"), "up");
}

TEST_F(DevApiServer, InjectedFailuresAnswerAsTheServiceWould)
{
    using devapi::FailureKind;
    // The rule in each case sets just the fields that its kind needs. The path and the number of
    // uses are the same for all and are filled in by the loop.
    struct Case {
        std::string name;
        devapi::FailureRule rule;
        unsigned status;
        std::string code; // of the problem body; empty when the body is no problem
    };
    std::vector<Case> cases {
        { "unauthorized", { .kind = FailureKind::unauthorized }, 401, "auth.unauthenticated" },
        { "upgrade", { .kind = FailureKind::upgrade_required, .min_version = "3.1.0" }, 426,
            "client.upgrade_required" },
        { "rate", { .kind = FailureKind::rate_limited, .retry_after = 3 }, 429, "rate_limited" },
        { "missing", { .kind = FailureKind::not_found, .code = "page.not_found" }, 404, "page.not_found" },
        { "gateway", { .kind = FailureKind::bad_gateway }, 502, "" },
        { "malformed", { .kind = FailureKind::malformed_body }, 200, "" },
        { "given body", { .kind = FailureKind::malformed_body, .body = R"({"id":1e309,"id":"\ud800"})" }, 200, "" },
    };
    // The reference is not const because the loop completes each rule before it is injected. With
    // a single use, a rule is gone before the next case adds its own, so the cases do not mix.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.rule.path = "v1/me";
        c.rule.times = 1;
        ASSERT_TRUE(server->inject_failure(c.rule).has_value());
        // Another path is untouched.
        EXPECT_EQ(call("GET", "/v1/me/teams").status, 200u);
        auto answer = call("GET", "/v1/me");
        EXPECT_EQ(answer.status, c.status);
        if (!c.code.empty()) {
            EXPECT_EQ(text(answer.json(), "code"), c.code);
        }
        if (c.name == "upgrade") {
            EXPECT_EQ(text(answer.json(), "min_version"), "3.1.0");
        }
        if (c.name == "rate") {
            EXPECT_EQ(answer.header("retry-after"), "3");
        }
        if (c.name == "gateway") {
            EXPECT_EQ(answer.header("content-type"), "text/html; charset=utf-8");
        }
        // With no body given, the kind supplies a broken one of its own, which has to fail to
        // parse. The case after it sends the given text instead.
        if (c.name == "malformed") {
            EXPECT_FALSE(devapi::parse_json(answer.body).has_value());
        }
        if (c.name == "given body") {
            EXPECT_EQ(answer.body, R"({"id":1e309,"id":"\ud800"})");
            EXPECT_EQ(answer.header("content-type"), "application/json");
        }
        // Used up after one request.
        EXPECT_EQ(call("GET", "/v1/me").status, 200u);
    }

    // This rule has no path, so it holds back GET requests whatever their target. It also sets no
    // number of uses, so it is cleared at the end and cannot slow the requests that follow.
    devapi::FailureRule delay { .kind = FailureKind::delay, .method = "GET", .delay = std::chrono::milliseconds(300) };
    ASSERT_TRUE(server->inject_failure(delay).has_value());
    auto started = std::chrono::steady_clock::now();
    auto slow = call("GET", "/v1/me/creator");
    EXPECT_EQ(slow.status, 200u);
    // The steady clock does not jump when the system time is set. There is a lower limit and no
    // upper one, since a busy machine may take longer than 300 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));
    EXPECT_EQ(call("POST", "/v1/auth/gameserver/token").status, 200u) << "the rule holds back GET only";
    server->clear_failures();

    // The same through the control path, for tools that drive a running program.
    auto control = http_request(port, "POST", "/_control/fail", { { "Content-Type", "application/json" } },
        R"({"status":429,"path":"v1/arenas/{arena}/vote","retry_after":7})");
    EXPECT_EQ(control.status, 204u) << control.body;
    // The posted rule gives a status and no kind, and 429 is enough to pick the rate limit. The
    // path is again the route's pattern, which this vote fits.
    auto limited = call("PUT", "/v1/arenas/" + dust2 + "/vote", R"({"value":"up"})");
    EXPECT_EQ(limited.status, 429u);
    EXPECT_EQ(limited.header("retry-after"), "7");
    EXPECT_EQ(http_request(port, "POST", "/_control/fail", {}, R"({"kind":"teapot"})").status, 400u);
    // The rule was posted without a number of uses, so it is removed before the same vote is tried
    // again and expected to go through.
    EXPECT_EQ(http_request(port, "DELETE", "/_control/fail").status, 204u);
    EXPECT_EQ(call("PUT", "/v1/arenas/" + dust2 + "/vote", R"({"value":"up"})").status, 200u);
}

// Every session ends, as on the web site's "sign out everywhere": a session handed out and the fixtures' token are
// refused from then on, and a new sign-in gives one that works.
TEST_F(DevApiServer, RevokedSessionsAreRefusedAndANewSignInWorks)
{
    // Signs in with a fresh code and returns the token. The status is checked with EXPECT because
    // the ASSERT macros return without a value, which a lambda that returns a string does not
    // allow.
    auto sign_in = [&] {
        auto code = server->issue_sign_in_code(std::string(challenge), std::nullopt).value();
        auto redeemed = call("POST", "/v1/auth/launcher/redeem", redeem_body(code, verifier), {}, "");
        EXPECT_EQ(redeemed.status, 200u) << redeemed.body;
        return text(redeemed.json(), "token");
    };
    const std::string token = sign_in();
    // Both tokens have to work before the revocation. Without this, the 401 answers below could
    // come from tokens that had been bad all along.
    ASSERT_EQ(call("GET", "/v1/me", "", {}, token).status, 200u);
    ASSERT_EQ(call("GET", "/v1/me").status, 200u);

    EXPECT_EQ(http_request(port, "POST", "/_control/sessions/revoke").status, 204u);
    for (const std::string& revoked : { token, std::string(dev_token) }) {
        auto refused = call("GET", "/v1/me", "", {}, revoked);
        EXPECT_EQ(refused.status, 401u);
        EXPECT_EQ(text(refused.json(), "code"), "auth.unauthenticated");
    }
    // The same challenge serves for a second sign-in, as it is the code that is used up and not
    // the challenge.
    const std::string again = sign_in();
    EXPECT_NE(again, token);
    EXPECT_EQ(call("GET", "/v1/me", "", {}, again).status, 200u);
}

// Sends a whole request and closes the connection without waiting for the answer, as a client past its time-out.
void send_and_give_up(std::uint16_t port, const std::string& request)
{
    int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    // The ASSERT macros need a function that returns void, and they leave this helper only. The
    // test that called it carries on.
    ASSERT_GE(socket, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    // Port and address go into the structure in network byte order, hence htons and htonl.
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // A short write would leave the server waiting for the rest of the body. The count is compared
    // so that the server is known to have been sent the whole request before the connection
    // closes.
    ASSERT_EQ(::write(socket, request.data(), request.size()), static_cast<ssize_t>(request.size()));
    ::close(socket);
}

// A service slow to take a request up does its work after the wait for a client that still waits, and none for one
// that gave up meanwhile: a set it asked for is not made, a sign-in code it sent is not spent.
TEST_F(DevApiServer, ASlowServiceDoesNoWorkForAClientThatGaveUp)
{
    // The rule is used twice: once by the request that is given up, and once by the one that
    // waits. Both are held for 400 ms, so they differ only in whether the client is still there.
    auto control = http_request(port, "POST", "/_control/fail", { { "Content-Type", "application/json" } },
        R"({"kind":"slow","method":"POST","path":"v1/sets","delay_ms":400,"times":2})");
    ASSERT_EQ(control.status, 204u) << control.body;
    const auto before = entries_in(http_request(port, "GET", "/_control/sets").body);
    const std::string body = R"({"Name":"Given up","ArenaIds":[]})";
    // The request is written by hand, so the blank line has to follow the headers and
    // Content-Length has to match the body exactly. With a larger number the server would wait for
    // more; with a smaller one the JSON would be cut off.
    send_and_give_up(port, "POST /v1/sets HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + std::string(dev_token)
        + "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    std::optional<unsigned> logged;
    // No answer comes back to wait for, so the log is looked at until the request turns up: at
    // most 100 times with 50 ms between, about 5 seconds in all, against a hold of 400 ms.
    for (int look = 0; look < 100 && !logged; ++look) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (const auto& request : server->request_log())
            if (request.target == "/v1/sets")
                logged = request.status;
    }
    // An empty optional is not equal to 499, so a request that did not reach the log in time fails
    // here as well. The count after it is read once the request is known to be finished.
    EXPECT_EQ(logged, 499u) << "the given-up request is logged as such";
    EXPECT_EQ(entries_in(http_request(port, "GET", "/_control/sets").body), before) << "work done for nobody";

    auto waited = call("POST", "/v1/sets", R"({"Name":"Waited for","ArenaIds":[]})");
    EXPECT_EQ(waited.status, 201u) << waited.body;
    // The count goes up by exactly one, for the client that waited. Had the given-up set been made
    // late, this would be two.
    EXPECT_EQ(entries_in(http_request(port, "GET", "/_control/sets").body), before + 1);
}

TEST_F(DevApiServer, ARefusalCarriesAnyStatusCodeMetaAndFieldErrors)
{
    // A 422 on creating a set, with the problem's meta and field messages, once; written as a tool would post it.
    auto control = http_request(port, "POST", "/_control/fail", { { "Content-Type", "application/json" } },
        R"({"kind":"refused","method":"POST","path":"v1/sets","refused_status":422,"code":"set.invalid",)"
        R"("meta":{"ids":["a","b"]},"errors":{"Name":["is taken","too plain"],"Description":"too long"},"times":1})");
    ASSERT_EQ(control.status, 204u) << control.body;
    auto refused = call("POST", "/v1/sets", R"({"Name":"Mirage warm-up","ArenaIds":[]})");
    EXPECT_EQ(refused.status, 422u);
    EXPECT_EQ(refused.header("content-type"), "application/problem+json");
    auto problem = refused.json();
    // The code is the one from the posted rule, so a tool can play a refusal that the service
    // would not give for this body. The same set is accepted further down.
    EXPECT_EQ(text(problem, "code"), "set.invalid");
    const auto& body = *problem.get_if<base::json::Object>();
    EXPECT_EQ(base::json::to_text(*body.find("meta")).value(), R"({"ids":["a","b"]})");
    // The single string posted for "Description" comes back as a list of one, so a client finds a
    // list for each field. Comparing the text also fixes the order of the keys: "Description"
    // comes before "Name", although they were posted the other way round.
    EXPECT_EQ(base::json::to_text(*body.find("errors")).value(),
        R"({"Description":["too long"],"Name":["is taken","too plain"]})");
    // Nothing was created; the next request goes through and the sets control lists the new set.
    auto before = entries_in(http_request(port, "GET", "/_control/sets").body);
    // The same body goes through now because the rule was for one use. The count before it was
    // taken after the refusal, so the new set accounts for the whole difference.
    auto created = call("POST", "/v1/sets", R"({"Name":"Mirage warm-up","ArenaIds":[]})");
    EXPECT_EQ(created.status, 201u);
    EXPECT_EQ(entries_in(http_request(port, "GET", "/_control/sets").body), before + 1);
    // The server object and the control path have to agree on the sets.
    EXPECT_EQ(server->sets().size(), before + 1);

    // In turn these have a meta that is a list, a field message that is a number, and errors that
    // are a list instead of an object. Each is refused when it is posted, so a mistake in a rule
    // shows up there and not in a later request.
    for (const char* bad : { R"({"kind":"refused","meta":[1]})", R"({"kind":"refused","errors":{"Name":[1]}})",
             R"({"kind":"refused","errors":["Name"]})" })
        EXPECT_EQ(http_request(port, "POST", "/_control/fail", {}, bad).status, 400u) << bad;
}

TEST_F(DevApiServer, RequestLogKeepsRequestsWithoutTheirSecrets)
{
    auto issued = server->issue_sign_in_code(std::string(challenge));
    ASSERT_TRUE(issued.has_value());
    call("POST", "/v1/auth/launcher/redeem", redeem_body(*issued, verifier), {}, "");
    call("GET", "/v1/me?x=1");
    call("GET", "/v1/me", "", {}, "stolen");
    // Requests to the control paths stay out of the log. Of the four requests sent here three are
    // kept, so a tool can read the log without adding to it.
    http_request(port, "GET", "/_control/log");

    auto log = server->request_log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].method, "POST");
    EXPECT_EQ(log[0].target, "/v1/auth/launcher/redeem");
    EXPECT_EQ(log[0].status, 200u);
    // The members stay and their values are replaced, so a reader can still see what shape of body
    // the client sent.
    EXPECT_EQ(log[0].body, R"({"code":"<redacted>","verifier":"<redacted>"})");
    // The three outcomes come in turn: no token sent, a live token, and a token that was sent but
    // belongs to no session. A refused request is logged too, with its 401.
    EXPECT_EQ(log[0].bearer, devapi::BearerCheck::none);
    EXPECT_EQ(log[1].target, "/v1/me?x=1");
    EXPECT_EQ(log[1].bearer, devapi::BearerCheck::accepted);
    // The header was sent as "Authorization" and is found in lower case. The scheme is kept and
    // the token is replaced.
    EXPECT_EQ(*devapi::find_header(log[1].headers, "authorization"), "Bearer <redacted>");
    EXPECT_EQ(log[2].bearer, devapi::BearerCheck::refused);
    EXPECT_EQ(log[2].status, 401u);

    auto listed = http_request(port, "GET", "/_control/log");
    ASSERT_EQ(listed.status, 200u);
    // The raw text of the answer is searched, not certain members, so the token and the code may
    // not turn up anywhere in the listing.
    EXPECT_EQ(listed.body.find(std::string(dev_token)), std::string::npos);
    EXPECT_EQ(listed.body.find(*issued), std::string::npos);
    EXPECT_EQ(listed.json().get_if<Array>()->size(), 3u);

    EXPECT_EQ(http_request(port, "DELETE", "/_control/log").status, 204u);
    EXPECT_TRUE(server->request_log().empty());
}

TEST_F(DevApiServer, UnknownItemsAndRoutesAreProblems)
{
    struct Case {
        std::string target;
        unsigned status;
        std::string code;
    };
    // The code matters as much as the status. The second target decodes to "../../manifest" and
    // has to be taken as the name of a page that does not exist: it reaches the page route, as
    // page.not_found shows, and does not lead to a file. An unknown section is a bad value and not
    // a missing item, hence the 422.
    for (const auto& c : std::vector<Case> {
             { "/v1/content/pages/guide/no-such-page", 404, "page.not_found" },
             { "/v1/content/pages/guide/..%2F..%2Fmanifest", 404, "page.not_found" },
             { "/v1/content/courses/aim-fundamentals/lessons/nope", 404, "lesson.not_found" },
             { "/v1/team-invites/AAAAAAAAAAAAAAAA", 404, "team.invite_invalid" },
             { "/v1/sets/00000000-0000-4000-8000-000000000000", 404, "set.not_found" },
             { "/v1/content/pages?section=blog", 422, "validation.failed" },
             { "/v1/nothing/here", 404, "route.not_found" },
         }) {
        SCOPED_TRACE(c.target);
        auto answer = call("GET", c.target);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(text(answer.json(), "code"), c.code);
    }
    // The path is known and the method is not, which is answered differently from an unknown path.
    EXPECT_EQ(call("PATCH", "/v1/me/faceit").status, 405u);
}

// The match library pages back by next_before; a page that holds nothing has nowhere to go on from.
TEST_F(DevApiServer, PlayedMatchesPageBackThroughNextBefore)
{
    struct Case {
        std::string target;
        std::vector<std::string> ids;
        std::string next_before;
    };
    const std::string newest = "0a1b2c3d-4e5f-4061-8273-94a5b6c7d8e9";
    const std::string second = "1b2c3d4e-5f60-4172-8384-a5b6c7d8e9f0";
    const std::string third = "2c3d4e5f-6071-4283-9495-b6c7d8e9f0a1";
    const std::string oldest = "3d4e5f60-7182-4394-a5a6-c7d8e9f0a1b2";
    // With limit=2 the first page ends at the second match, and its next_before, passed back with
    // %3A for each colon, gives the third and the oldest without repeating a row. That second page
    // is full and still has no next, because nothing older is left.
    for (const auto& c : std::vector<Case> {
             { "/v1/me/matches?limit=100", { newest, second, third, oldest }, "" },
             { "/v1/me/matches?limit=2", { newest, second }, "2025-03-04T19:05:00Z" },
             { "/v1/me/matches?before=2025-03-04T19%3A05%3A00Z&limit=2", { third, oldest }, "" },
             { "/v1/me/matches?source=faceit&limit=1", { newest }, "2025-03-05T20:41:00Z" },
             { "/v1/me/matches?limit=0", {}, "" },
         }) {
        SCOPED_TRACE(c.target);
        auto answer = call("GET", c.target);
        ASSERT_EQ(answer.status, 200u);
        auto page = answer.json();
        EXPECT_EQ(ids_of(page), c.ids);
        const auto* next = member(page, "next_before");
        // The member has to be present on the last page too, where it holds null. An empty string
        // in the case stands for that null.
        ASSERT_NE(next, nullptr);
        if (c.next_before.empty())
            EXPECT_TRUE(next->is_null());
        else
            EXPECT_EQ(text(page, "next_before"), c.next_before);
    }
}

TEST_F(DevApiServer, MediaLinkRedirectsToAPictureTheServerServes)
{
    auto link = call("GET", "/v1/content/media/3f4e5d6c-7b8a-4f9e-adbc-2a3b4c5d6e7f");
    // The client hands the redirect back instead of following it, which is why the test can look
    // at the location.
    ASSERT_EQ(link.status, 302u);
    auto location = link.header("location");
    // rfind with position 0 looks at the start of the text alone, so this is a test for a prefix.
    // It has to pass before the origin is cut off in the next line.
    ASSERT_EQ(location.rfind(server->origin(), 0), 0u) << location;
    auto picture = http_request(port, "GET", location.substr(server->origin().size()));
    EXPECT_EQ(picture.status, 200u);
    EXPECT_EQ(picture.header("content-type"), "image/png");
    // A PNG file starts with the byte 0x89, followed by the letters PNG, so the comparison skips
    // the first byte.
    EXPECT_EQ(picture.body.substr(1, 3), "PNG");
    EXPECT_EQ(call("GET", "/v1/content/media/00000000-0000-4000-8000-000000000000").status, 404u);
}

TEST_F(DevApiServer, SupportTicketsRoundTrip)
{
    // The upload goes in three steps: announce the file, put its bytes at the url given back, then
    // name its id in the ticket. The announced size is 11, the length of "hello world".
    auto upload = call("POST", "/v1/me/support/attachments",
        R"({"kind":"logs","content_type":"text/plain","size_bytes":11})");
    ASSERT_EQ(upload.status, 200u);
    auto upload_url = text(upload.json(), "upload_url");
    // The PUT carries no token; the url handed out is enough to upload.
    EXPECT_EQ(http_request(port, "PUT", upload_url.substr(server->origin().size()), {}, "hello world").status, 200u);

    auto created = call("POST", "/v1/me/support/tickets",
        R"({"kind":"question","title":"Where are my runs?","body":"The list is empty.","context":{},"attachment_ids":[")"
            + text(upload.json(), "id") + R"("]})");
    ASSERT_EQ(created.status, 201u) << created.body;
    auto id = text(created.json(), "id");
    auto created_ticket = created.json();
    EXPECT_EQ(number((*member(created_ticket, "attachments")->get_if<Array>())[0], "size_bytes"), 11);

    EXPECT_EQ(call("POST", "/v1/me/support/tickets/" + id + "/messages", R"({"body":"Found them."})").status, 201u);
    auto ticket = call("GET", "/v1/me/support/tickets/" + id).json();
    // The text of the ticket counts as its first message, so one reply makes two.
    EXPECT_EQ(member(ticket, "messages")->get_if<Array>()->size(), 2u);
    auto list = call("GET", "/v1/me/support/tickets").json();
    EXPECT_EQ(text((*member(list, "tickets")->get_if<Array>())[0], "id"), id);
    EXPECT_EQ(number(list, "unread_count"), 1);
    // The rows of the list leave the messages out; they come with the single ticket.
    EXPECT_EQ(member((*member(list, "tickets")->get_if<Array>())[0], "messages"), nullptr);

    // The service counts characters, not bytes, and takes at most 5000 of them in a reply as in a ticket.
    auto repeated = [](std::string_view unit, std::size_t count) {
        std::string out;
        for (std::size_t i = 0; i < count; ++i)
            out += unit;
        return out;
    };
    // This letter takes two bytes in UTF-8, so the reply is 10000 bytes long and still within the
    // limit. Counting bytes would refuse it.
    EXPECT_EQ(call("POST", "/v1/me/support/tickets/" + id + "/messages",
                  R"({"body":")" + repeated("ж", 5000) + R"("})").status, 201u);
    auto long_reply = call("POST", "/v1/me/support/tickets/" + id + "/messages",
        R"({"body":")" + repeated("a", 5001) + R"("})");
    EXPECT_EQ(long_reply.status, 422u);
    EXPECT_EQ(text(long_reply.json(), "code"), "body.length");
    // The title of 120 two-byte letters is 240 bytes long and has to pass. The code names the
    // body, which is one character over its limit, so the title was not what stopped it.
    auto long_body = call("POST", "/v1/me/support/tickets",
        R"({"kind":"bug","title":")" + repeated("é", 120) + R"(","body":")" + repeated("a", 5001)
            + R"(","context":{},"attachment_ids":[]})");
    EXPECT_EQ(long_body.status, 422u);
    EXPECT_EQ(text(long_body.json(), "code"), "body.length");

    auto empty = call("POST", "/v1/me/support/tickets",
        R"({"kind":"bug","title":"  ","body":"x","context":{},"attachment_ids":[]})");
    EXPECT_EQ(empty.status, 422u);
    // The title holds two blanks and is treated as empty, so blanks do not count as content here.
    EXPECT_EQ(text(empty.json(), "code"), "title.empty");
}

} // namespace

// The sessions handed out outlive the program when it keeps them in a file, as the real service's do: a launcher that
// saved its token stays signed in across a restart of the stand-in. Signing out ends a session for good.
TEST(DevApiSessionsFile, ASessionOutlivesARestartWithTheSameFile)
{
    // The process id keeps test programs that run at the same time out of each other's folder. An
    // id can come round again, so leftovers of an earlier run are removed first.
    auto folder = std::filesystem::temp_directory_path() / ("devapi-sessions-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto file = folder / "sessions";
    // Port 0 lets the system choose, so a restarted server may be on another port. The helpers
    // below therefore ask the server for its port each time.
    auto start = [&](const std::optional<std::filesystem::path>& sessions) {
        auto server = devapi::Server::create(DEVAPI_FIXTURES_DIR, sessions).value();
        EXPECT_TRUE(server->start(0).has_value());
        return server;
    };
    auto sign_in = [&](devapi::Server& server) {
        auto code = server.issue_sign_in_code(std::string(challenge)).value();
        auto answer = http_request(server.port(), "POST", "/v1/auth/launcher/redeem", {}, redeem_body(code, verifier));
        EXPECT_EQ(answer.status, 200u);
        return text(answer.json(), "token");
    };
    auto me_status = [](devapi::Server& server, const std::string& token) {
        return http_request(server.port(), "GET", "/v1/me", { { "Authorization", "Bearer " + token } }).status;
    };

    std::string kept;
    std::string ended;
    {
        // The server belongs to this block and is destroyed at its end. That is the restart: the
        // next block creates a new one that shares nothing with it but the file.
        auto server = start(file);
        kept = sign_in(*server);
        // Two sessions are made, and one of them is signed out. The later blocks can then tell a
        // session that was kept from one that had ended.
        ended = sign_in(*server);
        EXPECT_EQ(http_request(server->port(), "POST", "/v1/auth/logout", { { "Authorization", "Bearer " + ended } })
                      .status,
                  204u);
    }
    // Only digests are kept: the file never holds a token a reader could use.
    auto saved = base::read_file(file, 1 << 20).value();
    EXPECT_EQ(saved.find(kept), std::string::npos);
    {
        auto server = start(file);
        EXPECT_EQ(me_status(*server, kept), 200u);
        // The logout has to have reached the file. Otherwise the ended session would come back
        // with the restart.
        EXPECT_EQ(me_status(*server, ended), 401u);
    }
    // Without the file a restart forgets them.
    {
        // This server starts from the same fixtures but is given no file, so it shows that the
        // session came from the file and not from somewhere else.
        auto server = start(std::nullopt);
        EXPECT_EQ(me_status(*server, kept), 401u);
    }
    // A file that is not one the stand-in wrote stops it with a reason, and stays as it was.
    std::string garbage = "not a session line\n";
    // The servers of the earlier blocks are gone by now, so nothing else writes to the file while
    // it is replaced.
    ASSERT_TRUE(base::write_file_atomic(file, garbage, "sessions.tmp").has_value());
    // The refusal comes from create, before there is a server to start. Its message has to name
    // the file, so that whoever runs the program knows which one to look at.
    auto refused = devapi::Server::create(DEVAPI_FIXTURES_DIR, file);
    ASSERT_FALSE(refused.has_value());
    EXPECT_NE(refused.error().message.find(file.string()), std::string::npos) << refused.error().message;
    EXPECT_EQ(base::read_file(file, 1 << 20).value(), garbage);
    std::filesystem::remove_all(folder);
}
