// The editor's link to the web service without a window: the loopback sign-in's listener and its exchange with a
// browser, the stored-token rules, the handle and its calls against a recording stand-in of the service, the
// flights rule of saves, and the backend's handling of refused sessions, stale answers and the save chip.
#include "tolvo-editor/services/api/arena_calls.h"
#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/bars.h"
#include "tolvo-editor/app/backend_shell.h"
#include "tolvo-editor/app/wire_ui.h"
#include "tolvo-editor/services/backend/exit_save.h"
#include "tolvo-editor/services/backend/rows.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/services/files/unsaved.h"
#include "tolvo-editor/services/files/vault.h"
#include "tolvo-editor/services/login/loopback.h"
#include "tolvo-editor/tests/fake_host.h"
#include "tolvo-editor/tests/web_state_setup.h"

#include "arena-format/json/access.h"
#include "platform/tests/temp_folder.h"
#include "base/json/parse.h"
#include "test-support/loopback_client.h"
#include "test-support/loopback_server.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using editor::api::ApiFailure;
using test_support::http_answer;
using test_support::LoopbackServer;
using test_support::RecordedRequest;

// A browser's request line to 127.0.0.1:port; the whole answer, or none when nothing listens.
std::optional<std::string> browse(std::uint16_t port, const std::string& line)
{
    // The caller gives the bare request line; this adds its line end, a Host header and the blank
    // line that closes the headers. A POST sent this way carries no body and no Content-Length.
    return test_support::exchange_on_loopback(port, line + "\r\nHost: 127.0.0.1\r\n\r\n");
}

// Polls on the calling thread until the condition holds, for up to about 60 s. The condition may
// do work of its own: tests below run an editor frame or take a result inside it, so it is called
// an unknown number of times.
template <typename Condition> bool wait_until(Condition condition)
{
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (!condition()) {
        // The time is looked at only after the condition came out false, so a condition that
        // already holds gives true at once, and one that turns true during the last sleep is still
        // seen.
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

std::string query_of(const std::string& address, const std::string& name)
{
    return editor::login::query_member(address.substr(address.find('?') + 1), name).value_or("");
}

// Covers the two text helpers the listener rests on without opening a port: request_target cuts
// the target out of a request line, query_member finds and decodes one member of a query.
TEST(LoopbackSignIn, RequestLinesAndTheirCode)
{
    // The target is the second word of the line, whatever blanks or tabs stand around it, and the
    // method plays no part: GET and POST give the same. A line with fewer than two words gives
    // "/", which the listener answers with 404 like other paths that aren't "/done".
    struct Case {
        std::string line;
        std::string target;
    } targets[] = {
        {"GET /done?code=abc HTTP/1.1\r\n", "/done?code=abc"},
        {"POST /done?code=abc HTTP/1.1", "/done?code=abc"},
        {"", "/"},
        {"GET", "/"},
        {"  GET\t/x  ", "/x"},
    };
    for (const Case& c : targets)
        EXPECT_EQ(editor::login::request_target(c.line), c.target) << c.line;
    // The name has to match whole ("codes" is not "code"), the first match wins, and %2F is
    // decoded while "+" stays a plus. A name without "=" counts as absent, but "code=" is present
    // with an empty value; the listener has to treat that empty value as a missing code itself.
    struct Query {
        std::string query;
        std::optional<std::string> code;
    } queries[] = {
        {"code=abc", "abc"},
        {"state=x&code=a%2Fb", "a/b"},
        {"code=a+b", "a+b"},
        {"codes=1&code=2", "2"},
        {"code=1&code=2", "1"},
        {"code", std::nullopt},
        {"", std::nullopt},
        {"code=", ""},
    };
    for (const Query& q : queries)
        EXPECT_EQ(editor::login::query_member(q.query, "code"), q.code) << q.query;
}

TEST(LoopbackSignIn, ThePkcePairTheAddressAndThePage)
{
    // The example of RFC 7636.
    EXPECT_EQ(editor::login::challenge_of("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
              "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
    // Two pairs made in a row must differ, since the verifier is the secret that ties a redeem to
    // its own sign-in. 43 characters is the shortest verifier RFC 7636 allows, and the redirect
    // test below cuts exactly that many out of the redeem's body.
    auto first = editor::login::make_pkce();
    auto second = editor::login::make_pkce();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->verifier.size(), 43u);
    EXPECT_EQ(first->challenge, editor::login::challenge_of(first->verifier));
    EXPECT_NE(first->verifier, second->verifier);
    EXPECT_EQ(editor::login::sign_in_address("http://site//", "C", 4711),
              "http://site/launcher/auth?challenge=C&port=4711");
    // The page is cut out after the blank line, and its size in bytes must be the Content-Length:
    // a browser told a larger number would wait for more, one told a smaller number would cut the
    // text off.
    const std::string answer = editor::login::browser_answer("200 OK", editor::login::signed_in_page);
    const std::string page = answer.substr(answer.find("\r\n\r\n") + 4);
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                                   std::to_string(page.size()) + "\r\nCache-Control: no-store\r\nConnection: close"));
    EXPECT_TRUE(page.ends_with("<div>Signed in. You can close this tab and go back to the editor.</div>"));
}

// Runs the real listener against a loopback service that plays the redeem endpoint. A test calls
// start(), reads the listener's port out of the returned address, plays the browser with browse(),
// and polls the slot for the outcome.
class SignInListener : public ::testing::Test {
protected:
    // The service: the redeem answers with a session or with a refusal.
    LoopbackServer service{[this](const RecordedRequest& request) {
        // Other paths get a 404, so a redeem sent to a wrong address shows up as a failed sign-in
        // and not as a success.
        if (request.target != "/v1/auth/launcher/redeem")
            return http_answer(404);
        return refuse ? http_answer(400, {"Content-Type: application/problem+json"},
                                    R"({"status":400,"code":"auth.handoff_invalid","title":"Bad Request"})")
                      : http_answer(200, {"Content-Type: application/json"},
                                    R"({"token":"session-token","expires_at":"2030-01-01T00:00:00Z"})");
    }};
    // The service's handler reads this when a request comes in, so a test sets it before it
    // browses. It is declared after the service whose handler uses it, which works because no
    // request arrives until the fixture is complete.
    bool refuse = false;
    // Shared with the listener, which leaves its outcome here; take() gives nothing until there is
    // one. One slot serves several sign-ins in a row in the tests that loop over cases.
    std::shared_ptr<editor::login::SignInSlot> slot = std::make_shared<editor::login::SignInSlot>();
    // Counts the listener's wake-up calls. It is atomic because the callback runs on a worker's
    // thread while the test reads the count.
    std::atomic<int> woken{0};
    // Last, so that the listener has stopped before the rest of the fixture goes.
    editor::services::Workers workers;

    // Starts one listener and returns the address the browser would be sent to. If the start
    // fails, the expectation is recorded and the result is "", so the caller's reading of the port
    // throws at once.
    std::string start()
    {
        // The handle is made without a token, since nobody is signed in yet; that is why the
        // redeem must carry no Authorization header.
        auto handle = editor::api::new_handle(service.base_url(), std::nullopt, std::nullopt);
        auto address = editor::login::start(workers, handle, "http://site/", slot, [this] { ++woken; });
        EXPECT_TRUE(address.has_value());
        return address.value_or("");
    }
};

// The service sends the browser back with the code alone, as its sign-in page does; what else the query holds is
// ignored, and only the path "/done" ends the wait.
TEST_F(SignInListener, TheRedirectWithTheCodeAloneEndsTheSignIn)
{
    const std::string address = start();
    // The port isn't fixed by the test: it is the one named in the address, which also shows that
    // the address and the listening socket agree.
    const auto port = static_cast<std::uint16_t>(std::stoi(query_of(address, "port")));
    EXPECT_EQ(address.find("state="), std::string::npos) << address;

    // The browser's icon and the path in other spellings.
    for (const std::string& line : std::vector<std::string>{"GET /favicon.ico HTTP/1.1", "GET /DONE?code=x HTTP/1.1",
                                                            "GET /done/?code=x HTTP/1.1", "GET /?code=x HTTP/1.1"}) {
        // The same port answers all four lines in turn, so a request for another path must not use
        // up the listener: browsers ask for an icon on their own, and that must not end the
        // sign-in before the redirect arrives.
        auto answer = browse(port, line);
        ASSERT_TRUE(answer) << line;
        EXPECT_TRUE(answer->starts_with("HTTP/1.1 404 Not Found\r\n")) << *answer;
        EXPECT_TRUE(answer->ends_with("<div>Not found.</div>")) << *answer;
    }
    // Three of those lines carried a code, yet there is no result and nothing was sent to the
    // service: the path is checked before the code is looked at, and it is compared exactly, case
    // and final slash included.
    EXPECT_FALSE(slot->take());
    EXPECT_TRUE(service.requests().empty());

    // The code is percent-encoded in the redirect and must be decoded before the redeem: "a%2Fb"
    // goes to the service as "a/b".
    auto answer = browse(port, "GET /done?code=a%2Fb HTTP/1.1");
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->ends_with("<div>Signed in. You can close this tab and go back to the editor.</div>"));
    std::optional<editor::login::SignInResult> result;
    // The outcome is made on another thread, so the slot is polled rather than read once. The
    // condition stores what it took in result, so the checks after it need not read the slot a
    // second time.
    ASSERT_TRUE(wait_until([&] { return (result = slot->take()).has_value(); }));
    ASSERT_TRUE(std::holds_alternative<editor::login::SignedIn>(*result));
    EXPECT_EQ(std::get<editor::login::SignedIn>(*result).token, "session-token");
    // The wake-up is polled as well: having a result in the slot doesn't promise that the callback
    // has already run.
    EXPECT_TRUE(wait_until([&] { return woken.load() == 1; }));

    // The redeem carried the code and the verifier of the address's challenge, and no bearer token.
    auto requests = service.requests();
    // One request in all: the four lines before the redirect caused none, and the code was
    // redeemed once. A code is good for a single use, so a second redeem would be refused.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_FALSE(requests[0].header("Authorization"));
    const std::string& body = requests[0].body;
    ASSERT_TRUE(body.starts_with(R"({"code":"a/b","verifier":")")) << body;
    // The text before the verifier is 26 characters long: 9 for the opening up to the code, 3 for
    // "a/b" and 14 up to the verifier's first character. Another code in the redirect would move
    // this offset.
    const std::string verifier = body.substr(26, 43);
    // Hashing the verifier that was sent must give the challenge that was put in the address. This
    // is the check the service makes, so a listener that mixed up two pairs would fail here.
    EXPECT_EQ(editor::login::challenge_of(verifier), query_of(address, "challenge"));
    // One redirect only: the listener is gone.
    EXPECT_TRUE(wait_until([&] { return !browse(port, "GET /done?code=x"); }));
}

// Other members of the query, a state among them, change nothing: the first "code" is redeemed.
TEST_F(SignInListener, OtherQueryMembersAreIgnored)
{
    // The same rules as in the query table above, here through the whole listener: what counts is
    // the code that reaches the service, "abc%20d" arriving as "abc d" and "a+b" unchanged.
    struct Case {
        std::string query;
        std::string code;
    } cases[] = {{"state=x&code=abc%20d", "abc d"}, {"codes=1&code=2", "2"}, {"code=1&code=2", "1"}, {"code=a+b", "a+b"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        // A redirect to "/done" ends its listener, so each case starts a new one, with its own
        // port and its own verifier.
        const std::string address = start();
        const auto port = static_cast<std::uint16_t>(std::stoi(query_of(address, "port")));
        // The service keeps the requests of the earlier cases, so the count is taken before the
        // redirect and compared with one more afterwards.
        const std::size_t before = service.requests().size();
        // Sent as a POST on purpose: the listener doesn't look at the method, so the outcome is
        // that of a GET.
        auto answer = browse(port, "POST /done?" + c.query + " HTTP/1.1");
        ASSERT_TRUE(answer);
        EXPECT_TRUE(answer->starts_with("HTTP/1.1 200 OK"));
        std::optional<editor::login::SignInResult> result;
        ASSERT_TRUE(wait_until([&] { return (result = slot->take()).has_value(); }));
        EXPECT_TRUE(std::holds_alternative<editor::login::SignedIn>(*result));
        // The result is in the slot, so the redeem has been answered and its request is the last
        // one recorded.
        auto requests = service.requests();
        ASSERT_EQ(requests.size(), before + 1);
        EXPECT_TRUE(requests.back().body.starts_with(R"({"code":")" + c.code + R"(",)")) << requests.back().body;
    }
}

// Two ways to fail, one page for the browser: either no usable code came back and the service
// isn't needed, or the service refused the code. The reason goes to the slot for the editor to
// show, while the browser's page only says to try again.
TEST_F(SignInListener, ARedirectWithoutACodeOrARefusedRedeemFails)
{
    // An empty code, and one that decodes to the byte FF, which can't occur in UTF-8, count as no
    // code at all. In the last case the code is well formed and it is the service's 400
    // "auth.handoff_invalid" that becomes the sentence for the player.
    struct Case {
        bool refuse;
        std::string query;
        std::string message;
    } cases[] = {
        {false, "", "no sign-in code came back"},
        {false, "&code=", "no sign-in code came back"},
        {false, "&code=%FF", "no sign-in code came back"},
        {true, "&code=abc", "The sign-in code was refused (it expired or was used): sign in again from the editor."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        refuse = c.refuse;
        const std::string address = start();
        const auto port = static_cast<std::uint16_t>(std::stoi(query_of(address, "port")));
        // "x=1" comes first so that each case can add its part with a leading "&", or add nothing
        // and still leave a valid query.
        auto answer = browse(port, "GET /done?x=1" + c.query + " HTTP/1.1");
        ASSERT_TRUE(answer);
        // The status is 200 even for a failed sign-in: the request itself was understood, and only
        // the page's text tells the browser's user about the failure.
        EXPECT_TRUE(answer->starts_with("HTTP/1.1 200 OK"));
        EXPECT_TRUE(answer->ends_with("<div>The sign-in failed. Close this tab and try again from the editor.</div>"));
        std::optional<editor::login::SignInResult> result;
        ASSERT_TRUE(wait_until([&] { return (result = slot->take()).has_value(); }));
        ASSERT_TRUE(std::holds_alternative<editor::login::SignInFailed>(*result));
        EXPECT_EQ(std::get<editor::login::SignInFailed>(*result).message, c.message);
    }
}

// Follows one token file through the rules for a store that two programs write: the launcher may
// put a newer token there at any time, so the editor deletes a token only if it is still the one
// it means, and never takes up one it knows was refused.
TEST(SessionVault, UsableForgottenAndRefusedTokens)
{
    platform::testing::TempFolder folder;
    const editor::vault::Vault vault(editor::Channel::nightly, folder.path());
    // The caller owns this set and passes it to each call. refuse_token adds the refused token to
    // it, and usable_token and refuse_token both look in it before they hand a stored token on.
    std::set<std::string> refused;
    EXPECT_FALSE(editor::vault::usable_token(vault, refused));
    ASSERT_TRUE(vault.save("A"));
    EXPECT_EQ(editor::vault::usable_token(vault, refused), "A");

    // Signing out with A while the launcher stored B leaves B.
    ASSERT_TRUE(vault.save("B"));
    // The answer is whether the stored token was deleted: false here, since the file holds B and
    // not A. Deleting without comparing would sign the launcher's newer session out.
    EXPECT_FALSE(editor::vault::forget_token_if_same(vault, "A"));
    EXPECT_EQ(vault.load(), "B");
    EXPECT_TRUE(editor::vault::forget_token_if_same(vault, "B"));
    EXPECT_FALSE(vault.load());

    // A refused token still stored is deleted; a newer one is handed on unless it was refused before.
    ASSERT_TRUE(vault.save("A"));
    // The stored token is the refused one, so it is deleted and there is nothing to hand on. Left
    // in the file, it would be picked up and refused again at the next start.
    EXPECT_FALSE(editor::vault::refuse_token(vault, "A", refused));
    EXPECT_FALSE(vault.load());
    ASSERT_TRUE(vault.save("B"));
    // C was refused, but the file holds B, which is not known to be bad: B is returned for the
    // caller to go on with and stays stored.
    EXPECT_EQ(editor::vault::refuse_token(vault, "C", refused), "B");
    // With B marked by hand as refused, refusing D finds only B in the file and hands nothing on.
    // Without this check an editor with two bad tokens could swap between them for ever.
    refused.insert("B");
    EXPECT_FALSE(editor::vault::refuse_token(vault, "D", refused));
    EXPECT_FALSE(editor::vault::usable_token(vault, refused));
    // A, C and D were added by refuse_token itself; only B was put in by the test.
    EXPECT_EQ(refused, (std::set<std::string>{"A", "B", "C", "D"}));
}

// A handle can be made from an address that is no URL. It then has no client, and a call on it
// fails with status 0, the mark of a failure without an HTTP answer, instead of trying the
// network.
TEST(ApiHandle, WithoutAClientEveryCallFailsAtOnce)
{
    const auto handle = editor::api::new_handle("not a url", "token", std::nullopt);
    auto me = editor::api::get_me(handle);
    ASSERT_FALSE(me);
    EXPECT_EQ(me.error().status, 0);
    // The call keeps the raw reason; the sentence around it is said once, where it is shown.
    EXPECT_EQ(me.error().message, "the API address not a url isn't valid");
    EXPECT_EQ(editor::api::problem_message(me.error()),
              "No answer from the server (the API address not a url isn't valid).");
    EXPECT_FALSE(editor::api::list_arenas(handle));
    // Preparations that need no client come first.
    auto saved = editor::api::save_arena(handle, "a", 2147483648LL, base::json::Value());
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().message, "revision 2147483648 is out of range");
    // Two handles never share what they learned of recorded flights; copies do.
    const auto other = editor::api::new_handle("not a url", "token", std::nullopt);
    const auto copy = handle;
    // The pointers themselves are compared: copying a handle copies the pointer, so what a save on
    // one copy learns about the service's flight rules holds for the other copies too.
    EXPECT_NE(other.flights_state, handle.flights_state);
    EXPECT_EQ(copy.flights_state, handle.flights_state);
}

// Wraps ready-made JSON items, already joined by commas, into one page of a list answer. The total
// is written as given and not counted, so the caller keeps it equal to the number of items.
std::string page(const std::string& items, int total)
{
    return R"({"items":[)" + items + R"(],"page":1,"per_page":200,"total":)" + std::to_string(total) + "}";
}

// One row of the arena list as the service writes it, the same for each id. The tags are untidy on
// purpose, one with blanks and a capital and one empty, so that a test can see them normalised.
std::string summary(const std::string& id)
{
    return R"({"id":")" + id + R"(","name":"n","map":"de_mirage","tags":[" Aim ",""],"format":2,"revision":1,)"
           R"("visibility":"private","official":false,"rated":false,"updated_at":"2025-03-05T12:00:00Z","zeduva_count":3})";
}

// The list is put together from one request a section, in a fixed order with "mine" first. An
// arena that comes in two sections is kept where it was first seen, so the player's own row wins
// over the same arena's official one.
TEST(ApiCalls, TheArenaListReadsItsSectionsAndKeepsTheFirstRowOfAnId)
{
    LoopbackServer service([](const RecordedRequest& request) {
        auto json = [](std::string body) {
            return http_answer(200, {"Content-Type: application/json"}, std::move(body));
        };
        if (request.target.find("section=mine") != std::string::npos)
            return json(page(summary("a1") + "," + summary("a2"), 2));
        // A player without a team gets a 404 "team.none" here. That has to read as an empty
        // section: if it counted as a failure, such a player would see no arenas at all.
        if (request.target.find("section=team") != std::string::npos)
            return http_answer(404, {"Content-Type: application/problem+json"}, R"({"status":404,"code":"team.none"})");
        if (request.target.find("section=official") != std::string::npos)
            return json(page(summary("a1") + "," + summary("o1"), 2));
        return json(page("", 0));
    });
    const auto handle = editor::api::new_handle(service.base_url(), "token", std::nullopt);
    auto rows = editor::api::list_arenas(handle);
    ASSERT_TRUE(rows) << rows.error().message;
    std::vector<std::string> ids;
    for (const auto& row : *rows)
        ids.push_back(row.id);
    // "a1" came in "mine" and again in "official". The second is dropped, and "o1" follows the
    // rows that were already there.
    EXPECT_EQ(ids, (std::vector<std::string>{"a1", "a2", "o1"}));
    auto requests = service.requests();
    // Four requests are one for each section: the totals are far below the 200 rows of a page, so
    // no section needs a second page.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].target, "/v1/arenas?section=mine&page=1&per_page=200");
    EXPECT_EQ(requests[0].header("Authorization"), "Bearer token");
    EXPECT_EQ(requests[0].header("accept-language"), "en");
    // Rows keep their normalised tags; the first one names the kind.
    const auto row = editor::backend::row_from_summary(rows->front());
    EXPECT_EQ(row.tags, (std::vector<std::string>{"aim"}));
    EXPECT_EQ(row.kind, "aim");
    EXPECT_EQ(row.zeduva_count, 3u) << "a set's check counts the zeduvas of its arenas from their rows";
}

// A Format 2 arena with one player spawn and one zeduva carrying a flight.
base::json::Value arena_with_flight()
{
    // Built from text so that the document has the shape the service sends. The zeduva has an id
    // beside its flight, which lets a test tell a save that dropped the flight from one that
    // dropped the whole zeduva.
    auto parsed = base::json::parse(R"({"Id":"a1","Map":"de_mirage","Name":"n","Format":2,)"
                                    R"("Player":{"Spawns":[{"Id":"s1","Pos":{"X":0,"Y":0,"Z":0}}]},)"
                                    R"("Zeduvas":[{"Id":"z1","Grenade":"weapon_molotov","StandPos":{"X":0,"Y":0,"Z":0},"Technique":"RunJump",)"
                                    R"("Flight":{"Path":[[0,0,0,64],[1.5,10,10,10]],"Det":2}}]})");
    return base::json::read_json_value(parsed->root()).value();
}

// A recorded flight only holds under the flight rules it was made with. The service's answer to a
// save names its rules; if they differ from the editor's, the arena just stored is saved once more
// without flights, and the handle remembers this for later saves.
TEST(FlightRules, AnotherRulesRevisionSavesAgainWithoutTheFlights)
{
    // The service takes each save and answers with revision 8 and a rules revision that can't
    // equal the editor's own.
    LoopbackServer service([](const RecordedRequest&) {
        return http_answer(200, {"Content-Type: application/json"},
                           R"({"id":"a1","revision":8,"rules_revision":"someone-else","warnings":[]})");
    });
    const auto handle = editor::api::new_handle(service.base_url(), "token", std::nullopt);
    const base::json::Value arena = arena_with_flight();
    // Checks the setup: the arena must have a rules revision of its own, or the "someone-else" in
    // the answer would have nothing to differ from and the test would prove nothing.
    ASSERT_TRUE(editor::api::own_rules_revision(arena));
    auto saved = editor::api::save_with_flights(handle, "a1", 7, arena);
    ASSERT_TRUE(saved) << saved.error().message;
    auto requests = service.requests();
    ASSERT_EQ(requests.size(), 2u);
    // The revision is sent as a quoted entity tag, as HTTP writes them. If-Match makes the service
    // take the save only when its current revision is still 7.
    EXPECT_EQ(requests[0].header("If-Match"), "\"7\"");
    EXPECT_NE(requests[0].body.find("\"Flight\""), std::string::npos);
    // Saved again under the first answer's revision, without the flights.
    EXPECT_EQ(requests[1].header("If-Match"), "\"8\"");
    // The second save must carry revision 8, because the first one was accepted and moved the
    // arena on from 7. Sent under 7 again, it would conflict with the editor's own first save.
    EXPECT_EQ(requests[1].body.find("\"Flight\""), std::string::npos);
    EXPECT_NE(requests[1].body.find("\"z1\""), std::string::npos);
    // The finding is kept in the state that copies of the handle share, and the notice is raised
    // once, so that the player can be told once and not at each save.
    EXPECT_EQ(handle.flights_state->get(), editor::api::FlightRules::Different);
    EXPECT_EQ(handle.flights_state->notice.load(), 1);
    // From now on one request, without flights.
    ASSERT_TRUE(editor::api::save_with_flights(handle, "a1", 8, arena));
    requests = service.requests();
    // Two requests from the first save and one from this one: the rules are now known to differ,
    // so the flights are taken out before sending and no second round is needed.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].body.find("\"Flight\""), std::string::npos);
}

// Makes the error half of an answer, with a status and if need be the service's code; the other
// members keep their defaults.
ApiFailure failure(std::uint16_t status, std::string code = {})
{
    ApiFailure f;
    f.status = status;
    f.code = std::move(code);
    return f;
}

// A whole editor without a window or a service. Tests set the backend's state through its setters,
// feed hand-made answers to apply_answer together with the account generation they belong to, and
// read back the state, the toast, the modal and the save status.
class WebBackend : public ::testing::Test {
protected:
    // The vault is moved into the test's own folder before anything signs in; otherwise the
    // refusal tests would read and delete the token of the editor installed on this computer.
    void SetUp() override
    {
        app.stored.vault = std::make_shared<const editor::vault::Vault>(editor::Channel::nightly, folder.path());
        // Requests the answers start go nowhere: nothing listens on the discard port.
        app.build.api_base_url = "http://127.0.0.1:9";
        sign_in("token-a");
    }

    // Signs an account in without the network. The generation goes first, so that answers still
    // under way for the account before count as stale. The token is put in the handle but not in
    // the vault; a test that needs it stored saves it itself.
    void sign_in(const std::string& token)
    {
        editor::backend::begin_generation(app.backend);
        editor::backend::set_handle(app.backend, editor::api::new_handle("http://127.0.0.1:9/", token, std::nullopt));
        contract::Me account;
        account.display_name = "Nova";
        editor::backend::set_account_state(app.backend, account, app.backend.state().account_pending);
    }

    // The current account generation, not a time. An answer applied with this number is taken as
    // current, one with an older number as belonging to an earlier account.
    std::uint64_t now() const { return app.backend.state().account_generation; }

    // Declared before the app, so it is destroyed after it: the folder outlives the vault and
    // whatever else of the app points into it.
    platform::testing::TempFolder folder;
    editor::app::App app = editor::testing::make_app();
};

TEST_F(WebBackend, ARefusedSessionOfTheCurrentAccountSignsOutOnce)
{
    // The file holds the very token that gets refused, so there is no newer one to go on with and
    // the refusal ends in a sign-out. The next test stores another token and gets the other
    // outcome.
    ASSERT_TRUE(app.stored.vault->save("token-a"));
    const std::uint64_t before = now();
    // A 401 signs out whichever call it answers: here a save, in the lines below the arena list,
    // in the next test the account.
    editor::app::apply_answer(app, before, editor::api::answer::Saved{base::unexpected(failure(401)), "x", ""});
    EXPECT_FALSE(app.backend.state().handle.token);
    EXPECT_FALSE(app.backend.state().account);
    // The sign-out itself begins a new generation, and that is what makes the second 401 below
    // stale: it comes with the number before, so it neither shows a second toast nor counts up
    // again.
    EXPECT_EQ(now(), before + 1);
    EXPECT_FALSE(app.stored.vault->load()); // the refused token leaves the shared file
    ASSERT_TRUE(app.toast);
    EXPECT_TRUE(app.toast->text.ends_with(": sign in again.")) << app.toast->text;
    // A late refusal of the account before changes nothing more.
    app.toast.reset();
    editor::app::apply_answer(app, before, editor::api::answer::ArenaList{base::unexpected(failure(401))});
    EXPECT_FALSE(app.toast);
    EXPECT_EQ(now(), before + 1);
}

// When a 401 comes, the vault is read before the player is signed out. A different token there
// means that the launcher has a newer session, and the editor goes on with that one without a
// message.
TEST_F(WebBackend, ARefusedSessionTakesTheNewerStoredOne)
{
    ASSERT_TRUE(app.stored.vault->save("token-b")); // the launcher signed in meanwhile
    editor::app::apply_answer(app, now(), editor::api::answer::Account{base::unexpected(failure(401))});
    EXPECT_EQ(app.backend.state().handle.token, "token-b");
    // The new token may belong to another account, so the account counts as unknown until it has
    // been read with it.
    EXPECT_TRUE(app.backend.state().account_pending);
    // Remembered so that a later look into the vault doesn't take the refused token up again.
    EXPECT_TRUE(app.backend.state().refused_tokens.contains("token-a"));
}

TEST_F(WebBackend, TheSessionStoredByTheLauncherIsTakenWhileSignedOut)
{
    using editor::api::answer::StoredToken;
    // Token and account are cleared without beginning a generation, so the number read below is
    // still the one of the sign-in in SetUp.
    editor::backend::set_token(app.backend, std::nullopt);
    editor::backend::set_account_state(app.backend, std::nullopt, app.backend.state().account_pending);
    editor::backend::add_refused_token(app.backend, "refused");
    // Set by hand, as if the vault were being read just now. The answer must clear it even when
    // its token can't be used; left set, it would stand for a read that never ends.
    editor::backend::set_session_poll_in_flight(app.backend, true);
    const std::uint64_t before = now();
    editor::app::apply_answer(app, before, StoredToken{"refused"});
    EXPECT_FALSE(app.backend.state().handle.token);
    EXPECT_FALSE(app.backend.state().session_poll_in_flight);
    // A token read for an earlier generation is dropped, although it was never refused: it was
    // looked for before the current state of the account came about.
    editor::app::apply_answer(app, before - 1, StoredToken{"stale"});
    EXPECT_FALSE(app.backend.state().handle.token);
    // Current and not refused, so it is taken. Taking it begins a new generation, as a sign-in
    // does, and the account has to be asked for.
    editor::app::apply_answer(app, before, StoredToken{"token-b"});
    EXPECT_EQ(app.backend.state().handle.token, "token-b");
    EXPECT_EQ(now(), before + 1);
    EXPECT_TRUE(app.backend.state().account_pending);
    // Signed in, a stored token changes nothing.
    editor::app::apply_answer(app, now(), StoredToken{"token-c"});
    EXPECT_EQ(app.backend.state().handle.token, "token-b");
}

// A 426 is an answer about the program and not about the session, and it can come to each call the
// editor makes. The window opens for the first one, and too_old keeps later ones quiet.
TEST_F(WebBackend, AnEditorTooOldIsToldOnce)
{
    for (int i = 0; i < 2; ++i) {
        // Closes the window between the rounds, so that the check below sees whether this round
        // opened one and not a window left over from the first.
        app.modal.reset();
        editor::app::apply_answer(app, now(), editor::api::answer::Account{base::unexpected(failure(426))});
        EXPECT_EQ(app.modal.has_value(), i == 0);
    }
    EXPECT_TRUE(app.backend.state().too_old);
    // No token was refused here; too_old alone is enough for the editor to count as not signed in,
    // which stops further calls that would get the same answer.
    EXPECT_FALSE(editor::app::signed_in(app));
}

// A save the service refuses because the editor is too old (426) while the session is good: the "Update the
// editor" window says why, and the save status says the same, not that the player was signed out.
TEST_F(WebBackend, ASaveRefusedForAnEditorTooOldSaysSoAndNotSignedOut)
{
    auto parsed = base::json::parse(R"({"Id":"a1","Map":"de_box","Name":"Mid","Format":2,
        "Player":{"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0},"Yaw":0}]}})");
    // The document has a player spawn, so nothing in the arena itself blocks a save, and the
    // status can only come from the service's refusal.
    editor::app::replace_document(app, base::json::read_json_value(parsed->root()).value());
    editor::backend::ArenaOrigin origin;
    origin.id = "a1";
    origin.revision = 2;
    // No document is written as "{}", so the open arena counts as changed. With a saved text equal
    // to the document the status would have nothing unsaved to report.
    origin.saved_text = "{}";
    origin.may_change = true;
    editor::backend::set_origin(app.backend, origin);
    // Stands for the save whose answer is applied below: the answer has to find one in flight, and
    // it ends it.
    editor::backend::set_saving(app.backend, true);
    editor::api::ApiFailure too_old = failure(426, "client.upgrade_required");
    too_old.min_version = "99.0.0";
    // The answer carries the id of the arena and the text that was sent beside the result, so that
    // it can be matched with what is open now.
    editor::app::apply_answer(app, now(), editor::api::answer::Saved{base::unexpected(too_old), origin.id, "x"});
    ASSERT_TRUE(app.modal);
    const auto* told = std::get_if<editor::app::MessageModal>(&*app.modal);
    ASSERT_TRUE(told);
    EXPECT_EQ(told->title, "Update the editor");
    EXPECT_TRUE(app.backend.state().handle.token) << "the session is kept";
    const editor::backend::SaveStatus status = editor::app::save_status(app);
    EXPECT_EQ(status.label, "Update the editor · not saved");
    EXPECT_EQ(status.state, "error");
    // The tooltip promises that the changes are kept on this computer; the tests of unsaved copies
    // at the end of the refused saves show that copy being written and offered.
    EXPECT_EQ(status.tooltip, "The server takes saves only from a newer editor. Your changes are kept on this "
                              "computer and offered when the updated editor starts.");
    // The document still differs from the saved text, yet no new save starts: the service would
    // answer each one with the same 426.
    EXPECT_FALSE(editor::app::save_if_changed(app));
}

// The service names the owner and the author of a listed arena by the player's Steam id, as its documents' "Owner"
// does: the player's own rows read as the player's, never as another's community arena under the player's name.
TEST_F(WebBackend, ThePlayersOwnArenasAreTheirsByTheirSteamId)
{
    contract::Me account;
    // The account has two ids: this one, which the editor uses for the account, and the Steam id
    // below, which the service puts in the owner of a listed arena. The rows must be matched by
    // either.
    account.id = base::Uuid::parse("7c0a4f52-1d3e-4b8e-9a61-2f5d8c3b9e10").value();
    account.display_name = "Nova";
    account.steam.steam_id64 = "76561198012345678";
    editor::backend::set_account_state(app.backend, account, false);
    // Builds a typed row and hides the JSON helper of the same name above. The owner's shown name
    // is "Nova" in each row, the player's own name, so a label that went by the name would take
    // the third row for the player's too.
    const auto summary = [](std::string id, std::optional<std::string> owner, contract::Visibility visibility) {
        contract::ArenaSummary row;
        row.id = std::move(id);
        row.name = "n";
        row.map = "de_nuke";
        row.format = 2;
        row.owner = std::move(owner);
        row.owner_name = "Nova";
        row.revision = 2;
        row.visibility = visibility;
        return row;
    };
    editor::app::apply_answer(
        app, now(),
        editor::api::answer::ArenaList{std::vector<contract::ArenaSummary>{
            summary("mine", "76561198012345678", contract::Visibility::private_),
            summary("by-account", "7c0a4f52-1d3e-4b8e-9a61-2f5d8c3b9e10", contract::Visibility::published),
            summary("other", "76561198000000001", contract::Visibility::published)}});
    // The rows keep the order of the answer, so the indexes below follow the list as it was
    // written.
    const auto& rows = app.backend.state().rows;
    ASSERT_EQ(rows.size(), 3u);
    // where_label is given the account's id alone and not the Steam id, so what ties a row to the
    // player through the Steam id has to be settled when the list is taken in.
    const std::optional<std::string> me = account.id.to_string();
    EXPECT_EQ(editor::backend::where_label(rows[0], me), "private · r2");
    EXPECT_EQ(editor::backend::where_label(rows[1], me), "published · r2");
    // Another owner's arena shows "community" and the owner's name, even though that name is the
    // same as the player's.
    EXPECT_EQ(editor::backend::where_label(rows[2], me), "community · Nova · r2");
}

TEST_F(WebBackend, AnswersForAnEarlierAccountAreDropped)
{
    // Kept from before the second sign-in, which counts the generation up. Answers applied with it
    // below stand for requests that were under way when the account changed.
    const std::uint64_t earlier = now();
    sign_in("token-b");
    // The account is emptied so that a stale answer taken by mistake would show as "Old"; the
    // generation isn't touched by this.
    editor::backend::set_account_state(app.backend, std::nullopt, app.backend.state().account_pending);
    contract::Me me;
    me.display_name = "Old";
    editor::app::apply_answer(app, earlier, editor::api::answer::Account{me});
    EXPECT_FALSE(app.backend.state().account);
    // One team with default values is enough: if the answer were taken, the list would no longer
    // be empty.
    editor::app::apply_answer(app, earlier, editor::api::answer::Teams{std::vector<editor::api::TeamChoice>{{}}});
    EXPECT_TRUE(app.backend.state().teams.empty());
}

// A 412 says that the revision in If-Match is no longer the current one: someone else saved first.
// The state turns to a conflict, which the save chip shows for as long as it lasts, so there is no
// toast, and the open document is left alone.
TEST_F(WebBackend, AStaleSaveSetsTheConflictWithoutAToastAndKeepsTheEdit)
{
    editor::backend::ArenaOrigin origin;
    // Taken from the document make_app opened, so that the answer below is about the arena that is
    // open. An answer for another id wouldn't concern the one on screen.
    origin.id = std::string(::arena::json::str_field(app.document.arena, "Id"));
    origin.revision = 2;
    origin.saved_text = "{}";
    editor::backend::set_origin(app.backend, origin);
    editor::backend::set_saving(app.backend, true);
    // A copy of the whole document from before the answer, to compare with afterwards: the newer
    // revision must not be put in place of the player's edit on its own.
    const base::json::Value edited = app.document.arena;
    editor::app::apply_answer(app, now(),
                                  editor::api::answer::Saved{base::unexpected(failure(412, "arena.revision_moved_on")),
                                                             origin.id, "x"});
    EXPECT_TRUE(app.backend.state().conflict);
    // The refused save is over although it failed. If saving stayed set, the chip would go on
    // showing a save under way and not the conflict.
    EXPECT_FALSE(app.backend.state().saving);
    EXPECT_FALSE(app.toast);
    EXPECT_TRUE(app.document.arena == edited);
    EXPECT_EQ(editor::app::save_status(app).label, "Changed elsewhere · Reload");
    // Nothing is sent while the conflict stands.
    EXPECT_FALSE(editor::app::save_if_changed(app));
}

// "Changed elsewhere · Reload" with changes of the player's asks first; the answer keeps the player's version as an
// arena of its own, saved, and opens the newer revision behind that save. Save and Ctrl+S in the meantime say why
// nothing is sent.
TEST_F(WebBackend, AReloadAfterAConflictAsksAndKeepsThePlayersVersion)
{
    auto parsed = base::json::parse(R"({"Id":"a1","Map":"de_box","Name":"Mid","Format":2,
        "Player":{"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0},"Yaw":0}]},"Points":[{"Id":"p1","Pos":{"X":5,"Y":5,"Z":0}}]})");
    // The document has a point "p1" that stands for the player's work: it is what must turn up
    // again in the copy at the end.
    editor::app::replace_document(app, base::json::read_json_value(parsed->root()).value());
    editor::backend::ArenaOrigin origin;
    origin.id = "a1";
    origin.revision = 2;
    origin.saved_text = "{}";
    origin.may_change = true;
    editor::backend::set_origin(app.backend, origin);
    editor::backend::set_saving(app.backend, true);
    editor::app::apply_answer(app, now(),
                              editor::api::answer::Saved{base::unexpected(failure(412, "arena.revision_moved_on")),
                                                         origin.id, "x"});
    ASSERT_TRUE(app.backend.state().conflict);
    const base::json::Value mine = app.document.arena;

    // The save the player asks for gives a reason in a toast, unlike save_if_changed, which just
    // returns false while the conflict stands.
    editor::app::save_now(app);
    ASSERT_TRUE(app.toast);
    EXPECT_EQ(app.toast->text, "Not saved: someone (or an applied capture) saved a newer revision of “Mid”. Click "
                               "“Changed elsewhere · Reload” to take it; your version is kept as a copy.");
    app.toast.reset();

    // The click only asks. Reloading replaces the open document, so the question comes first and
    // carries the id of the arena to reload in its action.
    editor::app::save_indicator_clicked(app);
    ASSERT_TRUE(app.modal);
    const auto* question = std::get_if<editor::app::ConfirmModal>(&*app.modal);
    ASSERT_TRUE(question);
    EXPECT_EQ(question->title, "Reload “Mid”?");
    const auto* reload = std::get_if<editor::app::ReloadNewerRevision>(&question->action);
    ASSERT_TRUE(reload);
    EXPECT_EQ(reload->id, "a1");
    EXPECT_TRUE(app.document.arena == mine) << "nothing is replaced before the answer";
    EXPECT_TRUE(app.backend.state().conflict);

    // Called directly in place of the answer to the window. The order inside matters: the open
    // document first becomes a new arena with its own id and name and its save starts, and only
    // then is the opening of "a1" queued.
    editor::app::reload_keeping_mine(app, reload->id);
    // A reference to the backend's state, not a copy, so the lines below read the state as
    // reload_keeping_mine left it.
    const auto& web = app.backend.state();
    ASSERT_TRUE(web.origin);
    // The copy needs an id of its own. Under "a1" its save would be refused as stale again, or
    // would write over the newer revision.
    EXPECT_NE(web.origin->id, "a1");
    EXPECT_TRUE(web.origin->is_new);
    EXPECT_EQ(::arena::json::str_field(app.document.arena, "Name"), "Mid (my version)");
    EXPECT_EQ(::arena::json::str_field(app.document.arena, "Id"), web.origin->id);
    EXPECT_TRUE(*::arena::json::field(app.document.arena, "Points") == *::arena::json::field(mine, "Points"))
        << "the player's changes are in the copy";
    EXPECT_TRUE(web.saving) << "the copy is being saved";
    // The opening waits in the queue behind the save. Carried out at once, it would replace the
    // player's version before the service had it.
    ASSERT_EQ(web.pending.size(), 1u);
    const auto* open = std::get_if<editor::backend::action::OpenFromList>(&web.pending.front());
    ASSERT_TRUE(open) << "the newer revision opens once the copy is saved";
    EXPECT_EQ(open->id, "a1");
}

// After "Reload, keep mine as a copy" the newer revision opens once the copy is saved: its row in the arena list
// shows the revision (and the name) the top bar shows, not the one the list had before, without waiting for the
// list to come again.
TEST_F(WebBackend, TheArenaListRowOfTheReloadedArenaShowsTheRevisionThatOpened)
{
    // The row as the list shows it before anything happens: revision 10 and the old name. Nothing
    // below sends another list, so a change in this row can only come from the opened document.
    contract::ArenaSummary listed;
    listed.id = "a1";
    listed.name = "Mid";
    listed.map = "de_box";
    listed.format = 2;
    listed.revision = 10;
    listed.may_change = true;
    editor::app::apply_answer(app, now(), editor::api::answer::ArenaList{std::vector{listed}});
    auto parsed = base::json::parse(R"({"Id":"a1","Map":"de_box","Name":"Mid","Format":2,"Revision":10,
        "Player":{"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0},"Yaw":0}]},"Points":[{"Id":"p1","Pos":{"X":5,"Y":5,"Z":0}}]})");
    editor::api::FetchedDocument fetched;
    fetched.document = base::json::read_json_value(parsed->root()).value();
    // Each opening draws a ticket and its answer carries it back, which lets the editor tell the
    // answer to the latest request from one it no longer waits for.
    editor::app::apply_answer(app, now(),
                              editor::api::answer::OpenDocument{fetched, editor::backend::next_open_ticket(app.backend),
                                                                false});
    ASSERT_EQ(editor::app::save_status(app).label, "Saved · r10");
    // An edit whose save finds that someone saved r11 meanwhile.
    base::json::Value edited = app.document.arena;
    // Any change will do: the document has to differ from the text of revision 10, or there would
    // be nothing to save and no version to keep.
    editor::arena::set_field(edited, "Brief", base::json::Value("mine"));
    editor::app::replace_document(app, std::move(edited));
    editor::backend::set_saving(app.backend, true);
    editor::app::apply_answer(app, now(),
                              editor::api::answer::Saved{base::unexpected(failure(412, "arena.revision_moved_on")),
                                                         "a1", "x"});
    ASSERT_TRUE(app.backend.state().conflict);

    editor::app::reload_keeping_mine(app, "a1");
    const auto& web = app.backend.state();
    ASSERT_TRUE(web.origin);
    // The id is copied out because the origin is replaced when "a1" opens, and the answer to the
    // copy's save has to name it.
    const std::string copy = web.origin->id;
    ASSERT_EQ(web.pending.size(), 1u);
    const auto* open = std::get_if<editor::backend::action::OpenFromList>(&web.pending.front());
    ASSERT_TRUE(open);
    // The ticket was drawn when the opening was queued. The hand-made document below must carry
    // this very one to count as its answer, and it is read now because the queue empties once the
    // save is done.
    const std::uint64_t ticket = open->ticket;
    contract::ArenaSaved saved;
    saved.id = copy;
    saved.revision = 1;
    // The text sent is given as the text that is open, so the copy counts as fully saved. A
    // different text would leave changes behind that still want saving, and the opening would not
    // be free to go ahead.
    editor::app::apply_answer(app, now(), editor::api::answer::Saved{saved, copy, editor::app::open_text(app)});
    ASSERT_FALSE(web.saving);
    // The other player's revision has both a new number and a new name, since the row must follow
    // in both.
    auto newer = base::json::parse(R"({"Id":"a1","Map":"de_box","Name":"Mid, moved on","Format":2,"Revision":11,
        "Player":{"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0},"Yaw":0}]}})");
    fetched.document = base::json::read_json_value(newer->root()).value();
    editor::app::apply_answer(app, now(), editor::api::answer::OpenDocument{fetched, ticket, false});
    ASSERT_EQ(::arena::json::str_field(app.document.arena, "Name"), "Mid, moved on");
    EXPECT_EQ(editor::app::save_status(app).label, "Saved · r11");

    // Searched by id and not by position, because the list may have gained a row for the copy.
    const auto row = std::find_if(web.rows.begin(), web.rows.end(), [](const auto& r) { return r.id == "a1"; });
    ASSERT_NE(row, web.rows.end());
    // No account id is passed and the row has no owner, so the label is the plain community one,
    // without a name between the kind and the revision.
    EXPECT_EQ(editor::backend::where_label(*row, std::nullopt), "community · r11");
    EXPECT_EQ(row->name, "Mid, moved on");
    // The editor's arena list keeps entries of its own beside the backend's rows, and both have to
    // show the new name.
    const auto entry = std::find_if(app.arena_lists.arena_list.begin(), app.arena_lists.arena_list.end(),
                                    [](const auto& e) { return e.id == "a1"; });
    ASSERT_NE(entry, app.arena_lists.arena_list.end());
    EXPECT_EQ(entry->name, "Mid, moved on");
}

// Gives the whole file as text; a file that can't be opened gives an empty string, so a search in
// the result then fails in the test.
std::string read_all(const fs::path& file)
{
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A service that refuses every save of the open arena "a1" with the given status and code, and hands out the
// arena "b2".
class RefusingService {
public:
    // The handler keeps copies of the status and the code, since it runs for as long as the server
    // does and the constructor's arguments are gone by then.
    RefusingService(int status, std::string code)
        : server_([status, code](const RecordedRequest& request) {
              // A save is a PUT to the arena's address; whatever its body holds, it gets the given
              // refusal. The code is put into the JSON as it is, so it must hold no characters
              // that need escaping.
              if (request.method == "PUT" && request.target.starts_with("/v1/arenas/a1"))
                  return http_answer(status, {"Content-Type: application/problem+json"},
                                     R"({"type":"about:blank","title":"Refused","status":)" + std::to_string(status) +
                                         R"(,"code":")" + code + R"("})");
              // The answer gives the revision twice, as the ETag and in the document, so "b2"
              // opens with a confirmed revision.
              if (request.method == "GET" && request.target.starts_with("/v1/arenas/b2"))
                  return http_answer(200, {"Content-Type: application/json", "ETag: \"3\""},
                                     R"({"Id":"b2","Map":"de_box","Name":"Other","Format":2,"Revision":3,)"
                                     R"("Player":{"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0},"Yaw":0}]}})");
              return http_answer(404, {"Content-Type: application/problem+json"},
                                 R"({"type":"about:blank","title":"Not Found","status":404,"code":"not_found"})");
          })
    {
    }

    // Counts the saves that reached the service, the refused ones included. Adding the comparison
    // works because true counts as 1. Opening an arena is a GET and isn't counted.
    std::size_t saves() const
    {
        std::size_t n = 0;
        for (const RecordedRequest& request : server_.requests())
            n += request.method == "PUT";
        return n;
    }
    std::string base_url() const { return server_.base_url(); }

private:
    LoopbackServer server_;
};

// The open arena "a1" as the service holds it at revision 1, edited since, with the editor signed in to `service`.
void open_edited_arena(editor::app::App& app, const RefusingService& service)
{
    editor::backend::begin_generation(app.backend);
    editor::backend::set_handle(app.backend, editor::api::new_handle(service.base_url(), "token", std::nullopt));
    contract::Me account;
    account.display_name = "Nova";
    editor::backend::set_account_state(app.backend, account, false);
    const std::string saved = R"({"Id":"a1","Map":"de_box","Name":"Refused","Format":2,)"
                              R"("Player":{"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0},"Yaw":0}]}})";
    editor::backend::ArenaOrigin origin;
    origin.id = "a1";
    origin.revision = 1;
    // This is the text the editor compares the open arena with. The difference from it is what
    // makes save_if_changed start a save in the tests below.
    origin.saved_text = saved;
    editor::backend::set_origin(app.backend, origin);
    std::string edited = saved;
    // Position size - 1 is the closing brace of the object, so the new member goes in just before
    // it: {…} becomes {…,"Brief":"edited"}.
    edited.insert(edited.size() - 1, R"(,"Brief":"edited")");
    auto parsed = base::json::parse(edited);
    // In a helper a failed ASSERT leaves only the helper, and the test that called it goes on; the
    // failure is still recorded.
    ASSERT_TRUE(parsed);
    editor::app::replace_document(app, base::json::read_json_value(parsed->root()).value());
}

// Runs the editor's service frames for a while, as the window would.
void run_frames(editor::app::App& app, std::chrono::milliseconds length)
{
    const auto end = std::chrono::steady_clock::now() + length;
    while (std::chrono::steady_clock::now() < end) {
        editor::app::frame(app, std::chrono::steady_clock::now(), false);
        std::this_thread::sleep_for(5ms);
    }
}

// Opening another arena first tries to save the open one. When that save is refused, the opening
// must still go through, and it must not be held up by saving again and again.
TEST(RefusedSave, OpeningAnotherArenaSendsOneSaveAndOpensIt)
{
    struct Case {
        int status;
        const char* code;
    };
    // A refusal no retry changes (the arena as it is), and one of a service that is down for a while.
    for (const Case& c : {Case{422, "arena.invalid"}, Case{503, "unavailable"}}) {
        SCOPED_TRACE(c.status);
        RefusingService service(c.status, c.code);
        editor::app::App app = editor::testing::make_app();
        open_edited_arena(app, service);
        // The open arena has changes, so this doesn't open "b2" at once: the save goes out first
        // and its refusal has to come back.
        editor::app::request_open(app, "b2", false);
        // The frame is run inside the condition because answers from the workers only take effect
        // in a frame; merely waiting would never see "b2" open.
        ASSERT_TRUE(wait_until([&] {
            editor::app::frame(app, std::chrono::steady_clock::now(), false);
            return ::arena::json::str_field(app.document.arena, "Id") == "b2";
        }));
        // Goes on for a while after "b2" has opened, so that a late second save of "a1" would
        // still be counted.
        run_frames(app, 1500ms);
        EXPECT_EQ(service.saves(), 1u);
        EXPECT_EQ(::arena::json::str_field(app.document.arena, "Id"), "b2");
    }
}

TEST(RefusedSave, TheSameArenaIsNotSentAgainUntilTheWaitIsOver)
{
    RefusingService refusing(422, "arena.invalid");
    editor::app::App app = editor::testing::make_app();
    // An autosave after a tenth of a second: the 1.5 s of frames below are some fifteen times
    // that, so a single save can't be put down to the autosave not being due.
    app.settings.autosave_secs = 0.1f;
    open_edited_arena(app, refusing);
    // True means that a save was started, not that it succeeded. The refusal arrives in one of the
    // frames below.
    ASSERT_TRUE(editor::app::save_if_changed(app));
    ASSERT_TRUE(wait_until([&] {
        editor::app::frame(app, std::chrono::steady_clock::now(), false);
        return !app.backend.state().saving;
    }));
    // Neither the autosave nor another action sends the refused text again; the chip says why.
    run_frames(app, 1500ms);
    // The same call that started a save before now gives false, though the arena still differs
    // from the saved text: the service has refused exactly this text, and a 422 stays the same
    // until the text changes.
    EXPECT_FALSE(editor::app::save_if_changed(app));
    EXPECT_EQ(refusing.saves(), 1u);
    const editor::backend::SaveStatus status = editor::app::save_status(app);
    EXPECT_EQ(status.state, "error");
    // The tooltip has to name the way out, since trying again doesn't help with this refusal.
    EXPECT_NE(status.tooltip.find("change the arena"), std::string::npos) << status.tooltip;

    // A transient refusal is tried again, but only after a wait of seconds.
    RefusingService down(503, "unavailable");
    // A second editor of its own, so that nothing the first one remembers about its refused text
    // plays a part.
    editor::app::App other = editor::testing::make_app();
    other.settings.autosave_secs = 0.1f;
    open_edited_arena(other, down);
    ASSERT_TRUE(editor::app::save_if_changed(other));
    // A 503 may pass, but the service must not be asked at the pace of the autosave: after 1.5 s
    // there is still just the first attempt.
    run_frames(other, 1500ms);
    EXPECT_EQ(down.saves(), 1u);
    // The frames go on until the wait is over and the editor tries again by itself. The test asks
    // for at least two saves and not for an exact moment, so the length of the wait can change
    // without breaking it.
    ASSERT_TRUE(wait_until([&] {
        editor::app::frame(other, std::chrono::steady_clock::now(), false);
        return down.saves() >= 2;
    }));
}

// An arena the service sent without its revision: the chip names no revision it wasn't given, and no save goes out
// under a revision made up for it (neither the autosave nor the last save on exit); the failed save says why.
TEST(UnconfirmedRevision, NoRevisionIsShownOrSentThatTheServiceDidNotGive)
{
    // The GET gives neither an ETag nor a "Revision", so the editor has no revision to save under.
    // Any other request would be answered with success: a save sent under an invented revision
    // would look fine in the editor and is only caught by counting.
    LoopbackServer service([](const RecordedRequest& request) {
        if (request.method == "GET" && request.target.starts_with("/v1/arenas/u1"))
            return http_answer(200, {"Content-Type: application/json"},
                               R"({"Id":"u1","Map":"de_box","Name":"Unrevised","Format":2,)"
                               R"("Player":{"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0},"Yaw":0}]}})");
        return http_answer(200, {"Content-Type: application/json"}, R"({"id":"u1","revision":1})");
    });
    // Counts whatever isn't a GET, so that a save sent with another method than PUT would be
    // noticed too.
    auto writes = [&] {
        std::size_t n = 0;
        for (const RecordedRequest& request : service.requests())
            n += request.method != "GET";
        return n;
    };
    editor::app::App app = editor::testing::make_app();
    editor::backend::begin_generation(app.backend);
    editor::backend::set_handle(app.backend, editor::api::new_handle(service.base_url(), "token", std::nullopt));
    contract::Me account;
    account.display_name = "Nova";
    editor::backend::set_account_state(app.backend, account, false);
    editor::app::request_open(app, "u1", false);
    ASSERT_TRUE(wait_until([&] {
        editor::app::frame(app, std::chrono::steady_clock::now(), false);
        return ::arena::json::str_field(app.document.arena, "Id") == "u1";
    }));
    ASSERT_TRUE(app.backend.state().origin);
    // The origin says openly that its revision isn't known, so the code that saves can tell this
    // from a real number.
    EXPECT_TRUE(app.backend.state().origin->revision_unconfirmed);
    // Elsewhere the chip adds the revision, as in "Saved · r5"; here it leaves that part out
    // instead of showing a number nobody gave.
    EXPECT_EQ(editor::app::save_status(app).label, "Saved");
    EXPECT_EQ(editor::app::save_status(app).state, "saved");

    app.document.arena.get_if<base::json::Object>()->insert_or_assign("Brief", base::json::Value("edited"));
    // Needed after the document was changed directly: the arena's text is kept for each edit
    // revision, and without the mark the editor would go on comparing the old text and see no
    // change.
    editor::mark_changed(app.document);
    // The save does start, which is why the wait below is needed; it then fails before any request
    // is sent.
    EXPECT_TRUE(editor::app::save_if_changed(app));
    ASSERT_TRUE(wait_until([&] {
        editor::app::frame(app, std::chrono::steady_clock::now(), false);
        return !app.backend.state().saving;
    }));
    EXPECT_EQ(writes(), 0u);
    const editor::backend::SaveStatus status = editor::app::save_status(app);
    EXPECT_EQ(status.label, "Save failed · Retry");
    EXPECT_NE(status.tooltip.find("the server sent the arena without its revision"), std::string::npos) << status.tooltip;
    // The last save on exit has a way of its own, so it is tried apart. It must refuse for the
    // same reason, even though the player can no longer be asked.
    EXPECT_FALSE(editor::backend::begin_exit_save(app.backend, app.document.arena, app.document.revision));
    EXPECT_EQ(writes(), 0u);
}

// Covers the life of a kept copy in two runs of the editor: the first writes it after a refused
// save and asks before closing, the second offers it, restores it with its old revision, and
// deletes it once nothing in it is unsaved.
TEST(UnsavedCopies, ChangesTheServiceRefusedAreKeptAndOfferedAtTheNextStart)
{
    platform::testing::TempFolder config;
    // Both editors get this environment, so the second one finds the folder the first one wrote
    // to, and neither uses the settings of this computer.
    const std::map<std::string, std::string> env = {{"TOLVO_EDITOR_CONFIG", config.path().string()}};
    RefusingService service(422, "arena.invalid");
    const fs::path copy = config.path() / "unsaved" / "arena-a1.json";
    {
        editor::app::App app = editor::testing::make_app(env);
        open_edited_arena(app, service);
        ASSERT_TRUE(editor::app::save_if_changed(app));
        ASSERT_TRUE(wait_until([&] {
            editor::app::frame(app, std::chrono::steady_clock::now(), false);
            return !app.backend.state().saving;
        }));
        // The copy is written from the frames and not by the save's answer itself, so some more
        // frames are needed before the file is looked for.
        run_frames(app, 600ms);
        ASSERT_TRUE(fs::exists(copy));
        EXPECT_NE(read_all(copy).find(R"("Brief":"edited")"), std::string::npos);
        // Closing asks first, once: the last save can't send what the service refused.
        EXPECT_TRUE(editor::app::intercept_close(app));
        ASSERT_TRUE(app.modal);
        const auto* question = std::get_if<editor::app::MessageModal>(&*app.modal);
        ASSERT_TRUE(question);
        EXPECT_EQ(question->title, "Quit with unsaved changes?");
        EXPECT_NE(question->body.find("“Refused” has changes the server doesn't hold: "), std::string::npos)
            << question->body;
        // The second attempt goes through: the player has seen the question, and asking each time
        // would make the editor impossible to close.
        EXPECT_FALSE(editor::app::intercept_close(app));
        // The editor ends without a word more, as a kill would end it.
    }
    // Signed out: offered once the stored session was looked for and none was found.
    editor::app::App next = editor::testing::make_app(env);
    // The second editor has no session and never contacts a service in this test. The window must
    // come up by itself out of its first frames.
    ASSERT_TRUE(wait_until([&] {
        editor::app::frame(next, std::chrono::steady_clock::now(), false);
        return next.modal.has_value();
    }));
    const auto* offer = std::get_if<editor::app::ConfirmModal>(&*next.modal);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->title, "Unsaved changes kept");
    EXPECT_EQ(offer->button, "Open the kept changes");
    EXPECT_TRUE(offer->text.starts_with("“Refused” has changes from ")) << offer->text;
    ASSERT_TRUE(std::holds_alternative<editor::app::RestoreUnsaved>(offer->action));
    // Does what the window's button would do, with the id the offer carries.
    editor::app::restore_unsaved(next, std::get<editor::app::RestoreUnsaved>(offer->action).id);
    EXPECT_EQ(::arena::json::str_field(next.document.arena, "Brief"), "edited");
    ASSERT_TRUE(next.backend.state().origin);
    EXPECT_EQ(next.backend.state().origin->id, "a1");
    // The revision comes back from the copy as well. The next save then goes out under the
    // revision the changes were made on, so a newer one on the service is noticed as a conflict
    // and not written over.
    EXPECT_EQ(next.backend.state().origin->revision, 1);
    // Not signed in yet: the chip says it isn't saved, and it saves by itself once signed in.
    EXPECT_EQ(editor::app::save_status(next).label, "Signed out · not saved");
    // Once the service holds the text, the copy goes.
    next.modal.reset();
    editor::backend::ArenaOrigin saved = *next.backend.state().origin;
    // Stands for a save that succeeded: with the saved text equal to the open one, nothing is
    // unsaved any more, and the frames below must remove the file.
    saved.saved_text = editor::backend::saved_text(next.document.arena);
    editor::backend::set_origin(next.backend, saved);
    run_frames(next, 1200ms);
    EXPECT_FALSE(fs::exists(copy));
}

// Goes through writing and finding a copy with both values of the mark. If the mark got lost, the
// 0 of an unconfirmed revision would be read as a real revision after the next start.
TEST(UnsavedCopies, ARevisionTheServiceHadNotGivenStaysUnconfirmed)
{
    platform::testing::TempFolder config;
    for (bool unconfirmed : {true, false}) {
        SCOPED_TRACE(unconfirmed);
        editor::unsaved::Copy copy;
        copy.arena_id = "a1";
        copy.bound = true;
        // The 0 is only a filler while the mark is set; the 4 is a revision the service did give.
        copy.revision = unconfirmed ? 0 : 4;
        copy.revision_unconfirmed = unconfirmed;
        copy.written_at = 7;
        copy.document = base::json::Value(base::json::Object({{"Id", base::json::Value("a1")}}));
        // keep gives back an error if there is one, so false is the good outcome. The second round
        // writes the same arena id again and replaces the file, which is why one copy is found
        // each time.
        ASSERT_FALSE(editor::unsaved::keep(config.path(), copy));
        const std::vector<editor::unsaved::Copy> found = editor::unsaved::find(config.path());
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].revision_unconfirmed, unconfirmed);
        EXPECT_EQ(found[0].revision, copy.revision);
    }
}

TEST(UnsavedCopies, AnArenaIdNamesAFileInsideTheFolderOnlyWhichOnlyItsOwnerReads)
{
    platform::testing::TempFolder config;
    // Ids with path separators, with dots, with bytes outside ASCII, and a plain one. The id comes
    // from a document and not from the editor, so it must not be able to choose the folder its
    // file goes to.
    for (const char* id : {"../../settings", "a/b", "caf\xC3\xA9", "ok-id_1"}) {
        const fs::path file = editor::unsaved::file_of(config.path(), id);
        EXPECT_EQ(file.parent_path(), config.path() / "unsaved") << id;
        editor::unsaved::Copy copy;
        copy.arena_id = id;
        copy.written_at = 7;
        copy.document =
            base::json::Value(base::json::Object({{"Id", base::json::Value(id)}, {"Name", base::json::Value("n")}}));
        EXPECT_FALSE(editor::unsaved::keep(config.path(), copy)) << id;
        // A copy may hold a private arena: no other user of the computer reads it.
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
            << id;
    }
    // What isn't plain is written as a percent sign and two hex digits: each "." becomes %2E and
    // the "/" becomes %2F, so "../x" is one file name without a separator in it.
    EXPECT_EQ(editor::unsaved::file_of(config.path(), "../x").filename(), "arena-%2E%2E%2Fx.json");
    const std::vector<editor::unsaved::Copy> found = editor::unsaved::find(config.path());
    // Four ids give four files: the encoding keeps them apart, so no copy replaces another.
    ASSERT_EQ(found.size(), 4u);
    // The unnamed stream is closed at the end of this statement, so the broken file is complete on
    // disk when find runs. A file that can't be read is passed over and must not hide the four
    // good ones.
    std::ofstream(config.path() / "unsaved" / "arena-broken.json") << "{";
    EXPECT_EQ(editor::unsaved::find(config.path()).size(), 4u);
    // The copy is named by its arena id and not by its file name, so forgetting has to encode
    // "a/b" in the same way as keeping did.
    editor::unsaved::forget(config.path(), "a/b");
    EXPECT_EQ(editor::unsaved::find(config.path()).size(), 3u);
}

TEST_F(WebBackend, ADamagedArenaFromTheServiceIsRepairedWithANoticeAndNotMarkedEdited)
{
    // Both bots have the id "b1". Tools that find a bot by its id need ids that differ, so opening
    // gives new ones.
    auto parsed = base::json::parse(R"({"Id":"d1","Map":"de_box","Name":"Damaged","Format":2,"Revision":3,)"
                                    R"("Player":{"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0},"Yaw":0}]},)"
                                    R"("Bots":[{"Id":"b1","Pos":{"X":1,"Y":0,"Z":0}},{"Id":"b1","Pos":{"X":2,"Y":0,"Z":0}}]})");
    ASSERT_TRUE(parsed);
    editor::api::FetchedDocument fetched;
    fetched.document = base::json::read_json_value(parsed->root()).value();
    const std::uint64_t ticket = editor::backend::next_open_ticket(app.backend);
    // Empties the toast, so that the one checked below is known to come from this opening.
    app.toast.reset();
    editor::app::apply_answer(app, now(), editor::api::answer::OpenDocument{fetched, ticket, false});
    EXPECT_EQ(::arena::json::str_field(app.document.arena, "Id"), "d1");
    // The repair changed the document, but the text it is compared with is the repaired one, so it
    // counts as saved at the revision it came with. Otherwise merely opening a damaged arena would
    // send a save the player never asked for.
    EXPECT_EQ(editor::app::save_status(app).label, "Saved · r3");
    EXPECT_FALSE(editor::app::save_if_changed(app));
    ASSERT_TRUE(app.toast);
    EXPECT_EQ(app.toast->text, "“Damaged” came from the server with missing or repeated ids: the editor gave new ones, "
                               "which are saved with your next change.");
}

// A document that is not of this editor's format is not opened, and the toast says whether it is older or newer.
TEST_F(WebBackend, AnArenaOfAnotherFormatIsNotOpenedAndTheToastSaysWhichWay)
{
    // A missing format and 2.0 count as old just like 1: the format has to be the whole number 2,
    // and 2.0 is written as a fraction. 99 is a whole number above the editor's own, and it alone
    // leads to the advice to update.
    struct Case {
        const char* format;
        const char* toast;
    } cases[] = {
        {R"("Format":1,)", "That arena is in the old format: this editor doesn't open those."},
        {"", "That arena is in the old format: this editor doesn't open those."},
        {R"("Format":2.0,)", "That arena is in the old format: this editor doesn't open those."},
        {R"("Format":99,)", "That arena is in a newer format (Format 99): update the editor to open it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // The case's text ends with its own comma, so the empty one also leaves valid JSON behind
        // it.
        auto parsed = base::json::parse(std::string(R"({"Id":"n1","Map":"de_box","Name":"Other",)") + c.format +
                                        R"("Revision":3})");
        ASSERT_TRUE(parsed);
        editor::api::FetchedDocument fetched;
        fetched.document = base::json::read_json_value(parsed->root()).value();
        const std::uint64_t ticket = editor::backend::next_open_ticket(app.backend);
        app.toast.reset();
        editor::app::apply_answer(app, now(), editor::api::answer::OpenDocument{fetched, ticket, false});
        // The arena that was open before stays open; a refused document must leave nothing of
        // itself behind.
        EXPECT_NE(::arena::json::str_field(app.document.arena, "Id"), "n1");
        ASSERT_TRUE(app.toast);
        EXPECT_EQ(app.toast->text, c.toast);
    }
}

// An arena of `bots` bots, the first with `variants` variants, the first of those with `keys` position keys.
std::string arena_text(const std::string& id, std::size_t bots, std::size_t variants, std::size_t keys)
{
    std::string text = R"({"Id":")" + id + R"(","Map":"de_box","Name":"Big","Format":2,"Revision":3,)"
                       R"("Player":{"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0},"Yaw":0}]},"Bots":[)";
    for (std::size_t b = 0; b < bots; ++b) {
        // In fmt a doubled brace stands for a single one. The bot's object is left open here, so
        // that the variants can be added to it, and it is closed at the end of the round. X starts
        // again from 0 after 999.
        text += (b ? "," : "") + fmt::format(R"({{"Id":"b{}","Pos":{{"X":{},"Y":0,"Z":0}})", b, b % 1000);
        if (b == 0 && variants > 0) {
            text += R"(,"Variants":[)";
            for (std::size_t v = 0; v < variants; ++v) {
                text += (v ? "," : "") + fmt::format(R"({{"Id":"v{}")", v);
                if (v == 0 && keys > 0) {
                    text += R"(,"Timeline":{"Pos":[)";
                    // The keys stand a hundredth apart and so in rising order: key 0 is at 0, key
                    // 150 at 1.5.
                    for (std::size_t k = 0; k < keys; ++k)
                        text += (k ? "," : "") + fmt::format(R"({{"T":{},"V":{{"X":0,"Y":0,"Z":0}}}})", k * 0.01);
                    text += "]}";
                }
                text += "}";
            }
            text += "]";
        }
        text += "}";
    }
    return text + "]}";
}

// Turns text into a document. The expectation is an EXPECT because gtest's ASSERT can't be used in
// a function that returns a value.
base::json::Value arena_value(const std::string& text)
{
    auto parsed = base::json::parse(text);
    EXPECT_TRUE(parsed);
    return base::json::read_json_value(parsed->root()).value();
}

// Three sizes for arena_text and the reason the editor must give, which is the middle part of the
// toast and names the bot and the variant by their ids.
struct OverLimit {
    std::size_t bots, variants, keys;
    const char* why;
};

// Each row breaks a single limit and keeps to the others, so the reason can't come from a
// different check. 257 and 4097 are one more than is allowed; 20000 is far more.
const OverLimit over_limits[] = {
    {20000, 0, 0, "20000 bots is more than an arena holds (4096)"},
    {2, 257, 0, "bot b0: 257 variants is more than a bot holds (256)"},
    {2, 1, 4097, "bot b0 variant v0: 4097 keys is more than a variant holds (4096)"},
};

// Building an arena's views walks every bot, variant and key: a document past those counts is refused before it is
// installed, is not remembered as the arena to open at the next start, and the toast names the limit.
TEST_F(WebBackend, AnArenaOverACountLimitIsRefusedBeforeItIsOpened)
{
    // As if "big" were the arena to open at the next start. A refusal has to clear this, or the
    // editor would try the same document again at each start.
    app.settings.arena = "big";
    for (const OverLimit& c : over_limits) {
        SCOPED_TRACE(c.why);
        editor::api::FetchedDocument fetched;
        fetched.document = arena_value(arena_text("big", c.bots, c.variants, c.keys));
        const std::uint64_t ticket = editor::backend::next_open_ticket(app.backend);
        app.toast.reset();
        editor::app::apply_answer(app, now(), editor::api::answer::OpenDocument{fetched, ticket, false});
        EXPECT_NE(::arena::json::str_field(app.document.arena, "Id"), "big");
        EXPECT_FALSE(app.settings.arena);
        EXPECT_FALSE(app.settings.arena_opening);
        ASSERT_TRUE(app.toast);
        EXPECT_EQ(app.toast->text, fmt::format("“Big” isn't opened: {}.", c.why));
    }
    // Within the limits it opens.
    editor::api::FetchedDocument fetched;
    // Exactly at all three limits at once: 4096 bots, 256 variants, 4096 keys. The limits are the
    // largest counts allowed and not the first ones refused.
    fetched.document = arena_value(arena_text("big", 4096, 256, 4096));
    const std::uint64_t ticket = editor::backend::next_open_ticket(app.backend);
    editor::app::apply_answer(app, now(), editor::api::answer::OpenDocument{fetched, ticket, false});
    EXPECT_EQ(::arena::json::str_field(app.document.arena, "Id"), "big");
    // An arena that opened is remembered for the next start, and the mark that an opening is under
    // way is gone again.
    EXPECT_EQ(app.settings.arena, "big");
    EXPECT_FALSE(app.settings.arena_opening);
}

// A kept unsaved copy and an imported arena come from outside as much as the service's document does.
TEST_F(WebBackend, AKeptCopyOrAnImportOverACountLimitIsNotOpened)
{
    for (const OverLimit& c : over_limits) {
        SCOPED_TRACE(c.why);
        app.toast.reset();
        // An import has no answer from the service to pass through apply_answer, so the count
        // check has to be met on this way as well, with the same toast.
        editor::app::open_imported_now(
            app, editor::backend::action::OpenImported{{arena_value(arena_text("imp", c.bots, c.variants, c.keys))},
                                                       editor::backend::next_open_ticket(app.backend)});
        EXPECT_NE(::arena::json::str_field(app.document.arena, "Id"), "imp");
        ASSERT_TRUE(app.toast);
        EXPECT_EQ(app.toast->text, fmt::format("“Big” isn't opened: {}.", c.why));
    }
    for (const OverLimit& c : over_limits) {
        SCOPED_TRACE(c.why);
        editor::unsaved::Copy copy;
        copy.arena_id = "kept";
        copy.written_at = 7;
        copy.document = arena_value(arena_text("kept", c.bots, c.variants, c.keys));
        // The copy isn't marked as bound to an arena on the service, so it is offered at once; the
        // bound copies of the next test are compared first. The offer has to be there before
        // restore_unsaved can take the copy up.
        editor::backend::offer_unsaved_copies(app.backend, {copy});
        ASSERT_TRUE(editor::backend::next_unsaved_offer(app.backend));
        app.toast.reset();
        editor::app::restore_unsaved(app, "kept");
        // A copy that can't be opened leaves the open document as it is, just like a refused
        // answer.
        EXPECT_NE(::arena::json::str_field(app.document.arena, "Id"), "kept");
        ASSERT_TRUE(app.toast);
        EXPECT_EQ(app.toast->text, fmt::format("“Big” isn't opened: {}.", c.why));
    }
}

// A copy an earlier run kept of an arena on the service is compared with the service's current document first: one
// the service already holds (what the editor derives aside) is removed without a word; one that differs, or that
// could not be compared, is offered.
TEST_F(WebBackend, AKeptCopyIsOfferedOnlyWhenTheServiceHoldsSomethingElse)
{
    // The variant has a "Motion" beside its "Recipe". The editor compiles the motion from the
    // recipe, so a copy that differs from the service in that alone holds no work of the player's.
    const std::string kept = R"({"Id":"kept","Name":"Mine","Bots":[{"Id":"b","Variants":[)"
                             R"({"Id":"v","Recipe":{},"Motion":{"m":1}}]}]})";
    struct Case {
        const char* what;
        std::optional<std::string> service; // none: the read failed
        bool offered;
    };
    // The first two cases are copies the service already covers: a later "Revision" doesn't count
    // as a difference, and neither does a missing "Motion". Another name does. Without an answer
    // nothing is known, so the copy is offered rather than thrown away.
    const Case cases[] = {
        {"the same, at a later revision",
         R"({"Id":"kept","Revision":5,"Name":"Mine","Bots":[{"Id":"b","Variants":[{"Id":"v","Recipe":{},"Motion":{"m":1}}]}]})",
         false},
        {"the same but for the compiled motion",
         R"({"Id":"kept","Name":"Mine","Bots":[{"Id":"b","Variants":[{"Id":"v","Recipe":{}}]}]})", false},
        {"another name",
         R"({"Id":"kept","Name":"Theirs","Bots":[{"Id":"b","Variants":[{"Id":"v","Recipe":{},"Motion":{"m":1}}]}]})",
         true},
        {"no answer", std::nullopt, true},
    };
    // The comparison may delete the file of a copy, so the editor has to look in the test's
    // folder, where keep puts it below.
    app.stored.config_dir = folder.path() / "config";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editor::unsaved::Copy copy;
        copy.arena_id = "kept";
        copy.bound = true;
        copy.revision = 4;
        copy.written_at = 7;
        copy.document = arena_value(kept);
        ASSERT_FALSE(editor::unsaved::keep(app.stored.config_dir, copy));
        // For a bound copy this starts the comparison and holds the offer back;
        // comparing_kept_copy is true until the answer for this id has been applied.
        editor::backend::offer_unsaved_copies(app.backend, {copy});
        // Nothing is offered while the service is read.
        EXPECT_FALSE(editor::backend::next_unsaved_offer(app.backend));
        EXPECT_TRUE(editor::backend::comparing_kept_copy(app.backend.state()));
        // Starts as a failed read and is replaced when the case has a document, so the case
        // without one tests what happens when the service is down.
        editor::api::CallResult<editor::api::FetchedDocument> read = base::unexpected(failure(503));
        if (c.service)
            read = editor::api::FetchedDocument{arena_value(*c.service), 5, std::nullopt};
        editor::app::apply_answer(app, now(), editor::api::answer::KeptCopyCheck{"kept", std::move(read)});
        EXPECT_FALSE(editor::backend::comparing_kept_copy(app.backend.state()));
        // Null when there is nothing to offer. The file must go the same way as the offer: deleted
        // when the service holds the same, left on disk when the player still has to decide.
        const editor::unsaved::Copy* offered = editor::backend::next_unsaved_offer(app.backend);
        EXPECT_EQ(offered != nullptr, c.offered);
        EXPECT_EQ(fs::exists(editor::unsaved::file_of(app.stored.config_dir, "kept")), c.offered);
        // Closes the offer so that the next case starts without one; the file is removed after it,
        // whether or not the editor had already done so.
        if (offered)
            editor::backend::end_unsaved_offer(app.backend);
        editor::unsaved::forget(app.stored.config_dir, "kept");
    }
}

// Publishing or copying the open arena waits for its last changes to be on the service: after a failed save, or with
// changes that can't be saved, it says why and sends nothing. Another arena is published all the same.
TEST_F(WebBackend, PublishAndCopyOfTheOpenArenaRefuseWhileItsLastChangesArentSaved)
{
    namespace action = editor::backend::action;
    auto parsed = base::json::parse(R"({"Id":"a1","Map":"de_box","Name":"Mine","Format":2,)"
                                    R"("Player":{"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0},"Yaw":0}]}})");
    ASSERT_TRUE(parsed);
    editor::app::replace_document(app, base::json::read_json_value(parsed->root()).value());
    // The saved text is that of the open document, so the arena itself has no changes. What blocks
    // the actions in the first part is the save error alone.
    editor::backend::set_origin(app.backend,
                                editor::backend::ArenaOrigin{"a1", std::nullopt,
                                                             editor::backend::saved_text(app.document.arena), 1,
                                                             false, std::nullopt, true});
    editor::backend::set_save_error(app.backend, "boom");
    // Compared after each refused action: an unchanged count shows that the toast came instead of
    // a request and not beside one.
    const std::uint32_t requests = app.backend.state().arena_requests;
    const std::pair<editor::backend::ArenaAction, std::string> refused[] = {
        {action::Publish{"a1", true}, "Not published: the arena's last changes aren't saved."},
        {action::Publish{"a1", false}, "Not unpublished: the arena's last changes aren't saved."},
        {action::Copy{"a1", std::nullopt}, "Not copied: the arena's last changes aren't saved."},
    };
    // Each action has its own wording, and "unpublish" is a Publish with false. The toast is
    // emptied first so that each text is known to belong to its own action.
    for (const auto& [what, text] : refused) {
        app.toast.reset();
        editor::app::submit(app, what);
        ASSERT_TRUE(app.toast) << text;
        EXPECT_EQ(app.toast->text, text);
        EXPECT_EQ(app.toast->kind, editor::ToastKind::Error);
        EXPECT_EQ(app.backend.state().arena_requests, requests);
    }
    // The save error is about the open arena and says nothing about another one, so this action
    // goes out and the count rises by one.
    editor::app::submit(app, action::Publish{"other", true});
    EXPECT_EQ(app.backend.state().arena_requests, requests + 1);

    // A change that can't be saved (no spawn left) can't go into a copy either.
    editor::backend::set_save_error(app.backend, std::nullopt);
    // An empty "Player" has no spawns, so the arena can't be saved although the save error is
    // gone. A copy is made on the service from what it holds, so it would lack this change without
    // saying so.
    app.document.arena.get_if<base::json::Object>()->insert_or_assign("Player", base::json::Object{});
    editor::mark_changed(app.document);
    app.toast.reset();
    editor::app::submit(app, action::Copy{"a1", std::nullopt});
    ASSERT_TRUE(app.toast);
    EXPECT_EQ(app.toast->text,
              "Not copied: the arena needs a player spawn, so your last changes can't be saved into the copy.");
    // Still the one request of the other arena: the refused copy added none.
    EXPECT_EQ(app.backend.state().arena_requests, requests + 1);
}

// The save chip, the menu bar's Save button and the autosave ask about the open arena every frame; a big arena takes
// tens of milliseconds to write, so it is written once an edit revision: frames with nothing changed write nothing.
TEST(OpenedArena, FramesWithoutAnEditDoNotWriteTheArena)
{
    using namespace std::chrono_literals;
    editor::app::App app = editor::testing::make_app();
    editor::backend::begin_generation(app.backend);
    editor::backend::set_handle(app.backend, editor::api::new_handle("http://127.0.0.1:9/", "token", std::nullopt));
    editor::backend::set_account_state(app.backend, contract::Me{}, false);
    auto parsed = base::json::parse(R"({"Format":2,"Id":"a1","Name":"arena 1",)"
                                    R"("Player":{"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0},"Yaw":0}]}})");
    editor::app::replace_document(app, base::json::read_json_value(parsed->root()).value());
    editor::backend::ArenaOrigin origin;
    origin.id = "a1";
    origin.revision = 4;
    origin.saved_text = editor::backend::saved_text(app.document.arena);
    editor::backend::set_origin(app.backend, origin);
    // The frames below cover 20 s in all, so with a rest of 60 s no autosave falls due, and the
    // counts show only the writing that asking about the arena causes.
    app.settings.autosave_secs = 60;

    // Counts how often the arena's text was written. The measure is a count and not a time, so the
    // test gives the same result on a slow computer.
    const auto made = [&] { return app.backend.state().arena_text.texts_made; };
    // From here on the clock is moved by hand: each frame is told a time a second later, without
    // the test waiting for it.
    auto now = std::chrono::steady_clock::now();
    // Frames a second apart (the autosave looks every half second), each asking for the chip as the status bar does
    // and whether to show the Save button as the menu bar does.
    const auto frames = [&](std::string_view state) {
        // Returns how many texts these five frames made, whatever was made before. Each frame asks
        // three times about the arena: in the frame itself, for the chip and for the Save button.
        const std::uint64_t before = made();
        for (int frame = 0; frame < 5; ++frame) {
            SCOPED_TRACE(frame);
            now += 1s;
            editor::app::frame(app, now, false);
            EXPECT_EQ(editor::app::save_status(app).state, state);
            EXPECT_EQ(editor::bars::save_button_shown(app), state == "dirty");
        }
        return made() - before;
    };
    // The first round may have to write the text once, so its count isn't looked at; from the
    // second round on the text is known and nothing may be written.
    frames("saved");
    EXPECT_EQ(frames("saved"), 0u);

    // An edit is written once, and the chip and the autosave both see it.
    editor::arena::set_field(app.document.arena, "Name", base::json::Value(std::string("edited")));
    editor::mark_changed(app.document);
    // One text for five frames of three questions each: the first to ask writes it, the others
    // share it until the next mark_changed.
    EXPECT_EQ(frames("dirty"), 1u);
    // The text the autosave last looked at is that of the edit, so sharing the text didn't leave
    // it with the old one.
    EXPECT_EQ(app.backend.state().last_seen_text, editor::backend::saved_text(app.document.arena));
    // Put back as it was saved: the arena is saved again, without a request.
    editor::arena::set_field(app.document.arena, "Name", base::json::Value(std::string("arena 1")));
    editor::mark_changed(app.document);
    // Written once more, since the edit revision is new even though the content is an old one.
    // Only then can the comparison find that nothing is unsaved.
    EXPECT_EQ(frames("saved"), 1u);
    EXPECT_FALSE(app.backend.state().saving);
}

TEST(OpenedArena, TheCameraStandsBehindTheFirstAnchor)
{
    auto arena = [](std::string_view text) {
        auto parsed = base::json::parse(text);
        return base::json::read_json_value(parsed->root()).value();
    };
    render::Camera camera;
    // The spawn looks along +Y with its yaw of 90, so 220 behind it is Y = -220, and the eye
    // stands 124 up.
    editor::backend::place_camera(camera, arena(R"({"Player":{"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0},"Yaw":90}]}})"));
    EXPECT_NEAR(camera.eye.x, 0, 1e-3);
    EXPECT_NEAR(camera.eye.y, -220, 1e-3);
    EXPECT_NEAR(camera.eye.z, 124, 1e-3);
    EXPECT_NEAR(camera.yaw, 90, 1e-3);
    // The camera looks down at a point 92 lower and 220 ahead: the distance is the root of 48400 +
    // 8464, about 238.5, and the expected pitch about -0.396. That point is 124 - 92 = 32 above
    // the spawn.
    EXPECT_NEAR(camera.pitch, -std::asin(92 / std::sqrt(220.0 * 220 + 92 * 92)), 1e-4);
    // A spawn without a position gives way to the first bot.
    editor::backend::place_camera(camera, arena(R"({"Player":{"Spawns":[{}]},"Bots":[{"Pos":{"X":10,"Y":0,"Z":0}}]})"));
    // The bot at X = 10 has no yaw, which counts as 0 and looks along +X, so the eye is at 10 -
    // 220 = -210.
    EXPECT_NEAR(camera.eye.x, -210, 1e-3);
    EXPECT_NEAR(camera.yaw, 0, 1e-3);
    // Nothing to stand behind: the camera stays.
    const render::Camera before = camera;
    editor::backend::place_camera(camera, arena(R"({"Zeduvas":[]})"));
    // An arena without a spawn or a bot to stand behind must leave the camera where the user had
    // it, not move it to the origin.
    EXPECT_EQ(camera.eye.x, before.eye.x);
    EXPECT_EQ(camera.yaw, before.yaw);
}

// The service's own state, without the rest of the editor.
class WebService : public ::testing::Test {
protected:
    // Does for the service alone what the sign_in of the fixture with the whole app does: a new
    // generation, a handle with the token and a known account. The pending mark is handed back
    // unchanged.
    void sign_in(const std::string& token)
    {
        editor::backend::begin_generation(service);
        editor::backend::set_handle(service, editor::api::new_handle("http://127.0.0.1:9/", token, std::nullopt));
        editor::backend::set_account_state(service, contract::Me{}, web.account_pending);
    }

    // For literals in the tests: the text has to be valid JSON, since a failed parse isn't looked
    // at here.
    static base::json::Value arena(std::string_view text)
    {
        auto parsed = base::json::parse(text);
        return base::json::read_json_value(parsed->root()).value();
    }

    platform::testing::TempFolder folder;
    editor::backend::Service service;
    // A reference to the service's state, so it shows each change at once. It has to stay below
    // the service, since members are set up in the order they are declared.
    const editor::backend::State& web = service.state();
};

// The etag is stored with the filters, so a later request can ask whether they changed. An answer
// that brings no new filters must leave both the state and the file alone.
TEST_F(WebService, ChangedFiltersAreCachedAndUnchangedOnesKept)
{
    using editor::api::answer::Filters;
    const auto file = editor::settings::filters_cache_path(folder.path() / "config", editor::Channel::nightly);
    // "Not modified" while nothing is known: there is nothing to keep, and no empty cache file may
    // be written, since a later start would read it as real filters.
    editor::backend::take_filters(service, Filters{contract::client::FiltersFetch{contract::client::NotModified{}}},
                                  file);
    EXPECT_FALSE(web.filters);
    EXPECT_FALSE(std::filesystem::exists(file));
    contract::client::FreshFilters fresh;
    fresh.etag = "\"f1\"";
    fresh.filters.categories.push_back({"aim", "Aim"});
    editor::backend::take_filters(service, Filters{contract::client::FiltersFetch{fresh}}, file);
    ASSERT_TRUE(web.filters);
    EXPECT_EQ(web.filters->etag, "\"f1\"");
    auto stored = editor::settings::load_cached_filters(file);
    ASSERT_TRUE(stored);
    // What was read back from the file equals what the state holds, so a start without a
    // connection shows the same filters.
    EXPECT_EQ(*stored, *web.filters);
    // Not modified, or failed: the cache stays as it was.
    editor::backend::take_filters(service, Filters{base::unexpected(failure(500))}, file);
    // A failed request keeps the filters known so far: old ones are more use than none.
    EXPECT_EQ(web.filters->etag, "\"f1\"");
}

TEST_F(WebService, TheSetsOfTheOpenArenaAreKeptOnlyForItsLibrary)
{
    editor::backend::ArenaOrigin origin;
    origin.id = "a1";
    editor::backend::set_origin(service, origin);
    // Stands for the request made for "a1" in the library "mine". Answers are matched against
    // these two values, since the player may have changed the arena or the library while an answer
    // was under way.
    editor::backend::set_sets_request(service,
                                      editor::backend::State::SetsRequest{"a1", contract::ListSection::mine, {}});
    // Two sets with default values: only their number is looked at, to see whether an answer was
    // taken.
    std::vector<contract::SetSummary> sets(2);
    using editor::api::answer::ArenaSets;
    using editor::backend::take_arena_sets;
    // The arena is right and the library isn't; in the next answer it is the other way round. Both
    // have to match for the sets to be kept.
    take_arena_sets(service, ArenaSets{sets, "a1", contract::ListSection::team});
    EXPECT_TRUE(web.sets_request->sets.empty()); // another library's answer
    take_arena_sets(service, ArenaSets{sets, "b2", contract::ListSection::mine});
    EXPECT_TRUE(web.sets_request->sets.empty()); // another arena's
    take_arena_sets(service, ArenaSets{sets, "a1", contract::ListSection::mine});
    EXPECT_EQ(web.sets_request->sets.size(), 2u);
    // A failure empties the list.
    take_arena_sets(service, ArenaSets{base::unexpected(failure(500)), "a1", contract::ListSection::mine});
    EXPECT_TRUE(web.sets_request->sets.empty());
}

// Takes the chip through its states in an order that shows which reason wins when several hold at
// once. Later states leave earlier obstacles in the document on purpose.
TEST_F(WebService, TheSaveChip)
{
    // The document passed in changes without edit revisions, so none is given, and each question
    // writes the text afresh instead of taking one that was kept.
    const auto save_status = [&](const base::json::Value& document) {
        // The test's documents are no open document's: no revision, each asked afresh.
        return editor::backend::save_status(web, document, 5, std::nullopt);
    };
    base::json::Value document = arena(R"({"Format":2,"Id":"a1","Name":"arena 1"})");
    // Neither signed in nor an arena open: the missing sign-in is named first. Once an arena has
    // been opened, the same lack reads "Signed out · not saved" further down, since there is then
    // something to lose.
    EXPECT_EQ(save_status(document).label, "Not signed in");
    sign_in("token-a");
    EXPECT_EQ(save_status(document).label, "No arena open");
    editor::backend::ArenaOrigin origin;
    origin.id = "a1";
    origin.revision = 5;
    origin.saved_text = editor::backend::saved_text(document);
    editor::backend::set_origin(service, origin);
    EXPECT_EQ(save_status(document).label, "Saved · r5");
    // An edit: the arena has no player spawn yet.
    editor::arena::set_field(document, "Name", base::json::Value(std::string("edited")));
    // The saved document lacked a spawn too and still read "Saved": what blocks a save is named
    // only when there is a change to save.
    EXPECT_EQ(save_status(document).label, "Not saved: needs a player spawn");
    // An arena over a count limit is never sent: the service would only refuse it.
    {
        // A copy of the document with a spawn added, so that the missing spawn doesn't hide the
        // limit; the original stays without one for the checks below.
        base::json::Value crowded = document;
        editor::arena::set_field(crowded, "Player",
                                 arena(R"({"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0},"Yaw":0}]})"));
        base::json::Array bots;
        // 4097 bots, one more than the 4096 allowed.
        for (int i = 0; i < 4097; ++i)
            bots.push_back(arena(R"({"Id":"b)" + std::to_string(i) + R"("})"));
        editor::arena::set_field(crowded, "Bots", base::json::Value(std::move(bots)));
        EXPECT_EQ(save_status(crowded).label, "Not saved: 4097 bots is more than an arena holds (4096)");
        // The chip's label is this reason with "Not saved: " in front, so both must come from the
        // same check.
        EXPECT_EQ(editor::backend::save_blocker(crowded), "4097 bots is more than an arena holds (4096)");
    }
    // 2.0 is no whole number and so not the current format. The spawn is still missing, which
    // shows that the format is named before it: in an old format the other checks would say
    // little.
    editor::arena::set_field(document, "Format", base::json::Value(2.0));
    EXPECT_EQ(save_status(document).label, "Not saved: is in the old format");
    editor::backend::set_token(service, std::nullopt);
    // The old format still stands in the way, but without a token nothing can be sent anyway, so
    // the chip speaks of the sign-in.
    EXPECT_EQ(save_status(document).label, "Signed out · not saved");
    sign_in("token-a");
    editor::backend::set_saving(service, true);
    // A save under way goes before whatever is wrong with the document now, because the text being
    // sent may be an earlier one.
    EXPECT_EQ(save_status(document).label, "Saving…");
    editor::backend::set_saving(service, false);
    editor::backend::set_save_error(service, "boom");
    // A failed save goes before the reasons in the document as well, and its message becomes the
    // tooltip as it is.
    EXPECT_EQ(save_status(document).label, "Save failed · Retry");
    EXPECT_EQ(save_status(document).tooltip, "boom");
    editor::backend::set_not_owner(service, true);
    // Goes before the failed save: trying again can't help with an arena that belongs to someone
    // else, so no "Retry" may be offered.
    EXPECT_EQ(save_status(document).label, "Another player's · not saved");
}

// Changes made while signed out (a refused session) go out once the player is signed in again, as the status's
// "Sign in again and it saves by itself." says: not after the autosave's rest counted from the last change.
TEST_F(WebService, ChangesMadeSignedOutAreSavedOnceSignedInAgain)
{
    using editor::backend::autosave;
    base::json::Value document =
        arena(R"({"Format":2,"Id":"a1","Name":"arena 1","Player":{"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0}}]}})");
    editor::backend::ArenaOrigin origin;
    origin.id = "a1";
    origin.saved_text = editor::backend::saved_text(document);
    editor::backend::set_origin(service, origin);
    // A made-up time, moved by hand. An hour past the clock's zero keeps it clear of a time that
    // was never set.
    const auto start = std::chrono::steady_clock::time_point{} + 1h;
    editor::arena::set_field(document, "Name", base::json::Value(std::string("edited signed out")));
    // Sees the change for the first time and notes when it came. The rest is set to 600 s, so a
    // save within the next seconds can't come from the arena having rested.
    autosave(service, document, start, false, 600, std::nullopt);
    EXPECT_FALSE(web.saving) << "signed out";
    // Brings the token but not yet the account. Saving has to wait for it, since the session may
    // turn out to belong to someone else.
    editor::backend::adopt_session(service, "http://127.0.0.1:9/", "token-b", std::nullopt);
    autosave(service, document, start + 1s, false, 600, std::nullopt);
    EXPECT_FALSE(web.saving) << "the account is not known yet";
    editor::backend::set_account_state(service, contract::Me{}, false);
    // Only 2 s after the change and far short of 600, but the change was made while signed out and
    // the session is now complete, so it goes out at once.
    autosave(service, document, start + 2s, false, 600, std::nullopt);
    EXPECT_TRUE(web.saving);
    // A later change rests as usual.
    editor::backend::set_saving(service, false);
    editor::arena::set_field(document, "Name", base::json::Value(std::string("edited later")));
    // The catching up happens once: this change was made signed in, so it has to rest for the 600
    // s like others.
    autosave(service, document, start + 3s, false, 600, std::nullopt);
    EXPECT_FALSE(web.saving);
}

// Follows one edit through made-up times. The rest counts from the call that first sees the new
// text, at 1 s, and not from the edit itself.
TEST_F(WebService, TheAutosaveWaitsForTheArenaToRest)
{
    using editor::backend::autosave;
    sign_in("token-a");
    base::json::Value document =
        arena(R"({"Format":2,"Id":"a1","Name":"arena 1","Player":{"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0}}]}})");
    editor::backend::ArenaOrigin origin;
    origin.id = "a1";
    origin.saved_text = editor::backend::saved_text(document);
    editor::backend::set_origin(service, origin);
    const auto start = std::chrono::steady_clock::time_point{} + 1h;
    // The first look, with the text as it was saved: there is nothing to send, and the text is
    // noted for the next call to compare with.
    autosave(service, document, start, false, 2, std::nullopt);
    EXPECT_FALSE(web.saving) << "nothing changed";
    editor::arena::set_field(document, "Name", base::json::Value(std::string("edited")));
    editor::backend::set_save_error(service, "boom");
    // The new text differs from the one noted before, so the rest begins here and the error of the
    // earlier save is dropped: it was about a text that no longer exists.
    autosave(service, document, start + 1s, false, 2, std::nullopt);
    EXPECT_FALSE(web.save_error) << "a change lifts a failed save's block";
    EXPECT_FALSE(web.saving);
    autosave(service, document, start + 2s, false, 2, std::nullopt);
    EXPECT_FALSE(web.saving) << "rested 1 s of 2";
    // At 4 s the arena has rested for 3 s, which would be enough for the 2 s asked for. With a
    // text field in use the rest has to reach 8 s, so that a name isn't saved half typed.
    autosave(service, document, start + 4s, true, 2, std::nullopt);
    EXPECT_FALSE(web.saving) << "a text field in use holds it back 8 s";
    // A setting of 0 means no autosave, even though the arena has now rested for 19 s.
    autosave(service, document, start + 20s, false, 0, std::nullopt);
    EXPECT_FALSE(web.saving) << "autosave is off";
    // 20 s after the change the longer rest is over too, so the save goes out although the field
    // is still in use: a field left open must not hold saving back for ever.
    autosave(service, document, start + 21s, true, 2, std::nullopt);
    EXPECT_TRUE(web.saving);
}

} // namespace
