/*
 * Turns link texts into deep links and feeds deep links to the launcher, checking what comes out
 * of both. The parse half is a plain table with no state. The handling half builds an application
 * state over a loopback server, puts in place what an earlier step would have left behind (a
 * started sign-in, a started creator connection or a token), passes one link to deeplink::handle
 * and compares the returned path, the flash message and the requests the server recorded.
 * answer_with has to come first in such a test, because it creates both the server and the state,
 * and a further call replaces them.
 */
#include "core/deeplink/deep_link.h"
#include "core/launcher/deep_link_handle.h"

#include "core/tests/test_state.h"

#include "i18n/tests/log_capture.h"

#include "test-support/loopback_server.h"
#include "core/ports/desktop_services.h"

#include <gtest/gtest.h>

namespace {

using contract::CreatorPlatform;
using test_support::http_answer;
using deeplink::CreatorCallback;
using deeplink::DeepLink;
using deeplink::SteamSignIn;
using deeplink::TeamJoin;

struct ParseCase {
    const char* name;
    std::string text;
    // An empty value means that parse must refuse the text.
    std::optional<DeepLink> expected;
};

// GoogleTest finds this by argument-dependent lookup and uses it when it prints a parameter, so a
// failure shows the case name instead of a dump of the struct.
void PrintTo(const ParseCase& c, std::ostream* out)
{
    *out << c.name;
}

class DeepLinkParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(DeepLinkParse, RecognisesOnlyTheProgramsLinks)
{
    // The whole value is compared, so a link of the wrong kind fails as well as one with a wrong
    // field.
    EXPECT_EQ(deeplink::parse(GetParam().text), GetParam().expected);
}

// 16 characters, the one length the cases accept: substr(1) makes 15 and an added "x" makes 17. It
// has to stay above parse_cases, since objects in one source file are initialised in the order of
// their definition and the table reads it.
const std::string invite = "Ab3-_xY9Ab3-_xY9";

// In the sign-in rows the first code parameter decides: "code=&code=abc" is refused because the
// first one is empty. Values are decoded as form data, so "a+b%2Bc" gives "a b+c". The refused
// team codes with a full stop, a percent sign or a non-ASCII letter are all 16 bytes long, so
// their length cannot be what refuses them. A creator callback is still a link without any
// parameter, and an empty "state=" counts as no state. CreatorCallback is filled in the order
// code, state, error, platform.
const ParseCase parse_cases[] = {
    // Sign-in.
    {"SignIn", "tolvo://auth?code=abc&state=s", SteamSignIn{"abc"}},
    {"SignInWithSlash", "tolvo://auth/?code=abc", SteamSignIn{"abc"}},
    {"SignInEarlierScheme", "quarro://auth?code=abc", SteamSignIn{"abc"}},
    {"SignInSchemeInCapitals", "TOLVO://auth?code=abc", SteamSignIn{"abc"}},
    {"SignInPlusIsSpaceEscapeIsPlus", "tolvo://auth?code=a+b%2Bc", SteamSignIn{"a b+c"}},
    {"SignInFirstCodeDecides", "tolvo://auth?code=&code=abc", std::nullopt},
    {"SignInFirstNonEmptyCode", "tolvo://auth?x=1&code=abc&code=def", SteamSignIn{"abc"}},
    {"SignInFragmentPlaysNoPart", "tolvo://auth?code=abc#code=x", SteamSignIn{"abc"}},
    {"SignInOnlyError", "tolvo://auth?error=access_denied", std::nullopt},
    {"SignInWithoutQuery", "tolvo://auth", std::nullopt},
    {"SignInNamedPath", "tolvo://auth/x?code=abc", std::nullopt},
    {"SignInTwoSlashes", "tolvo://auth//?code=abc", std::nullopt},
    {"HostInCapitals", "tolvo://Auth?code=abc", std::nullopt},
    {"WebAddress", "https://auth/?code=abc", std::nullopt},
    {"OpaquePath", "tolvo:auth?code=abc", std::nullopt},
    // Team invitation.
    {"TeamJoin", "tolvo://team/join/" + invite, TeamJoin{invite}},
    {"TeamJoinQueryAndFragmentIgnored", "quarro://team/join/" + invite + "?x=1#y", TeamJoin{invite}},
    {"TeamCodeOf15", "tolvo://team/join/" + invite.substr(1), std::nullopt},
    {"TeamCodeOf17", "tolvo://team/join/" + invite + "x", std::nullopt},
    {"TeamCodeWithFullStop", "tolvo://team/join/Ab3-_xY9Ab3-_xY.", std::nullopt},
    {"TeamCodeWithPercent", "tolvo://team/join/Ab3-_xY9Ab3-%41Y", std::nullopt},
    {"TeamCodeNotAscii", "tolvo://team/join/Ab3-_xY9Ab3-_x\xc3\xa9", std::nullopt},
    {"TeamTrailingSlash", "tolvo://team/join/" + invite + "/", std::nullopt},
    {"TeamWithoutJoin", "tolvo://team/" + invite, std::nullopt},
    // Creator callback.
    {"CreatorCallback", "tolvo://creator/twitch/callback?code=c&state=s",
     CreatorCallback{"c", "s", std::nullopt, CreatorPlatform::twitch}},
    {"CreatorCallbackError", "tolvo://creator/tiktok/callback?error=denied&state=",
     CreatorCallback{std::nullopt, std::nullopt, "denied", CreatorPlatform::tiktok}},
    {"CreatorWithoutQuery", "tolvo://creator/kick/callback",
     CreatorCallback{std::nullopt, std::nullopt, std::nullopt, CreatorPlatform::kick}},
    {"CreatorPlatformCapitalised", "tolvo://creator/Twitch/callback?code=c", std::nullopt},
    {"CreatorUnknownPlatform", "tolvo://creator/youtube/callback?code=c", std::nullopt},
    {"CreatorSlashAfterCallback", "tolvo://creator/kick/callback/?code=c", std::nullopt},
    // Not links at all.
    {"Empty", "", std::nullopt},
    {"BareWord", "auth", std::nullopt},
    {"UnknownHost", "tolvo://settings?code=abc", std::nullopt},
    {"OtherScheme", "steam://auth?code=abc", std::nullopt},
};

// The case name becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores; GoogleTest rejects others.
INSTANTIATE_TEST_SUITE_P(Cases, DeepLinkParse, ::testing::ValuesIn(parse_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A monotonic clock the test moves by hand.
class FixedClock : public ports::Clock {
public:
    std::chrono::steady_clock::time_point now() override { return at; }
    // The tests here leave this value alone and move the remembered start back from it instead. As
    // time stands still between the two, an age of 600 or 601 seconds is exact however slowly the
    // test runs.
    std::chrono::steady_clock::time_point at = std::chrono::steady_clock::now();
};

// The application state over a loopback web API that answers every request with `answer`.
class DeepLinkHandle : public ::testing::Test {
protected:
    // Starts a case afresh: a token, a pending start or a locale set before this call is lost with
    // the old state, so those are set after it. The recorded requests start from none again too,
    // while store_ and clock_ are carried over.
    void answer_with(test_support::CannedAnswer answer)
    {
        // The answer is captured by copy because the server goes on using it after this method has
        // returned.
        server_ = std::make_unique<test_support::LoopbackServer>(
            [answer](const test_support::RecordedRequest&) { return answer; });
        config::CoreConfig config;
        config.api_url = server_->base_url("");
        state_ = test::make_state(runtime_, store_, config);
        // Replaces the clock that make_state put in, before a link is handled, so that ages are
        // measured by the fixed one.
        state_->clock = clock_;
    }

    void remember_sign_in(std::chrono::seconds ago)
    {
        // Stores the start as a point in time `ago` before the clock's present. The lock is a
        // temporary that ends with this statement, so handle can take it afterwards.
        state_->pending->lock()->steam_sign_in = state::SteamSignIn{"the-verifier", clock_->at - ago};
    }

    void remember_creator(std::string platform, std::string state)
    {
        // The initialiser takes the state first and the platform second, the reverse of this
        // method's parameters. Both are strings, so a mix-up would compile.
        state_->pending->lock()->creator_connect = state::CreatorConnect{std::move(state), std::move(platform)};
    }

    // Reduces the message to its id, so that a case can compare one string; an empty result means
    // that no message was waiting.
    std::optional<std::string> take_flash()
    {
        auto taken = state::take_flash(*state_);
        return taken ? std::optional(taken->id) : std::nullopt;
    }

    // The requests of the sign-in itself; a finished sign-in also refreshes the ticket badge in the background.
    std::vector<test_support::RecordedRequest> sign_in_requests() const
    {
        auto sent = server_->requests();
        // The badge request may or may not have arrived by the time a test looks, so counting it
        // would make the number vary from run to run. Only the local copy is trimmed; the server's
        // own record stays whole.
        std::erase_if(sent, [](const auto& request) { return request.target.starts_with("/v1/me/support/"); });
        return sent;
    }
    std::size_t requests() const { return sign_in_requests().size(); }

    // Members are destroyed in reverse order: the state goes first, then the server it talks to,
    // and the runtime it was made with goes last. Keep this order when adding members.
    base::Runtime runtime_{{.threads = 1, .blocking_threads = 1}};
    std::shared_ptr<test::MemorySessionStore> store_ = std::make_shared<test::MemorySessionStore>();
    std::shared_ptr<FixedClock> clock_ = std::make_shared<FixedClock>();
    // Null until answer_with has run, so sign_in_requests and requests can only be called after
    // it.
    std::unique_ptr<test_support::LoopbackServer> server_;
    // Empty until answer_with has run; the tests dereference it without a check.
    std::optional<state::AppState> state_;
};

// The answer to a redeem that succeeds; "tok-1" is the token that must then be found in the store.
const std::string session_body =
    R"({"token":"tok-1","expires_at":"2030-01-01T00:00:00Z","locale":"pl"})";

// Builds a problem body: problem(429, "rate_limited") gives status 429 and code "rate_limited"
// beside a fixed type and title. The code is pasted in unescaped, so it must not contain a quote
// or a backslash.
std::string problem(int status, const std::string& code)
{
    return R"({"type":"about:blank","title":"T","status":)" + std::to_string(status) + R"(,"code":")" + code + "\"}";
}

// The HTTP status is given apart from the body, so a caller that passes problem(...) states the
// number twice and has to keep both equal.
test_support::CannedAnswer json_answer(int status, std::string body)
{
    return http_answer(status, {"Content-Type: application/json"}, std::move(body));
}

TEST_F(DeepLinkHandle, SignInRedeemsTheCodeWithTheRememberedVerifier)
{
    answer_with(json_answer(200, session_body));
    // Exactly 600 seconds still counts as in time; SignInOutcomes has the other side of the limit
    // with 601.
    remember_sign_in(std::chrono::seconds(600));
    state_->pending->lock()->after_sign_in = "/team/join/" + invite;

    // The path remembered before the sign-in is where the player lands, in place of a fixed page.
    EXPECT_EQ(deeplink::handle(*state_, SteamSignIn{"the code"}), "/team/join/" + invite);
    auto sent = sign_in_requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].target, "/v1/auth/launcher/redeem");
    EXPECT_EQ(sent[0].body, R"({"code":"the code","verifier":"the-verifier"})");
    // The redeem goes out without a token, as there is no session yet; the code and the verifier
    // in the body are what it relies on.
    EXPECT_EQ(sent[0].header("authorization"), std::nullopt);
    EXPECT_EQ(store_->stored, "tok-1");
    EXPECT_FALSE(state_->pending->lock()->steam_sign_in) << "a remembered start is usable once";
    // The same link again while signed in: nothing is asked, and the player is not told to sign in again, only
    // that the link was used.
    EXPECT_EQ(deeplink::handle(*state_, SteamSignIn{"the code"}), "/dashboard");
    // No start is remembered any more, which without a session would read as
    // "launcher-steam-expired". The session from the first call is what turns it into this
    // message.
    EXPECT_EQ(take_flash(), "launcher-steam-link-used");
    // Still the one request from the first call.
    EXPECT_EQ(requests(), 1u);
}

TEST_F(DeepLinkHandle, SignInOutcomes)
{
    struct Case {
        const char* name;
        test_support::CannedAnswer answer;
        // Empty leaves no start remembered at all, which must end like a start that is too old.
        std::optional<std::chrono::seconds> started_ago;
        std::string path;
        // Empty where the path itself carries the reason, as /offline and /update-required do.
        std::optional<std::string> flash;
        // 0 where the link is refused before the web API is asked, 1 where the answer decides.
        std::size_t requests;
    };
    // A problem code with a text of its own becomes a message id with its dot turned into a
    // hyphen: "auth.handoff_invalid" gives "error-auth-handoff_invalid". A code without a text
    // falls back to "error-unknown". Status 429 gives the same message with or without a problem
    // body, and for 426 the "min_version" of the body ends up in the path's min parameter.
    const Case cases[] = {
        {"nothing remembered", json_answer(200, session_body), std::nullopt, "/login", "launcher-steam-expired", 0},
        {"601 s after the start", json_answer(200, session_body), std::chrono::seconds(601), "/login",
         "launcher-steam-expired", 0},
        // Each failure is said as it is: an answer of another version or a page in place of the session is one this
        // launcher cannot read, a redirect is one, a service that takes the redeem and gives no answer in its time
        // (or breaks the connection) does not answer, which a service on this computer that is not running is not.
        {"answer of another version", json_answer(200, R"({"token":1})"), std::chrono::seconds(1), "/login",
         "status-unreadable", 1},
        {"a page in place of the session", http_answer(200, {"Content-Type: text/html"}, "<html>Sign in to the Wi-Fi</html>"),
         std::chrono::seconds(1), "/login", "status-unreadable", 1},
        {"redirect to another host", http_answer(302, {"Location: http://portal.example/login"}), std::chrono::seconds(1),
         "/login", "status-redirected", 1},
        {"redirect to a file", http_answer(307, {"Location: file:///etc/passwd"}), std::chrono::seconds(1), "/login",
         "status-redirected", 1},
        {"connection broken before an answer", test_support::CannedAnswer{"", std::chrono::milliseconds(0), true},
         std::chrono::seconds(1), "/offline?back=%2Flogin&cause=no-answer", std::nullopt, 1},
        {"no answer within the time limit", test_support::CannedAnswer{"", std::chrono::milliseconds(11000), true},
         std::chrono::seconds(1), "/offline?back=%2Flogin&cause=no-answer", std::nullopt, 1},
        {"update required", json_answer(426, R"({"type":"about:blank","title":"T","status":426,"code":"client.upgrade_required","min_version":"9.1.0"})"),
         std::chrono::seconds(1), "/update-required?min=9.1.0", std::nullopt, 1},
        {"problem with a text", json_answer(400, problem(400, "auth.handoff_invalid")), std::chrono::seconds(1),
         "/login", "error-auth-handoff_invalid", 1},
        {"problem without a text", json_answer(400, problem(400, "auth.no_such_thing")), std::chrono::seconds(1),
         "/login", "error-unknown", 1},
        {"server error page", http_answer(500, {"Content-Type: text/html"}, "<html>oops</html>"),
         std::chrono::seconds(1), "/login", "error-unknown", 1},
        {"limited with a problem", json_answer(429, problem(429, "rate_limited")), std::chrono::seconds(1), "/login",
         "error-rate_limited", 1},
        {"limited without a problem", http_answer(429, {"Content-Type: text/plain", "Retry-After: 30"}, "slow down"),
         std::chrono::seconds(1), "/login", "error-rate_limited", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own server, so the request count below belongs to this case alone.
        answer_with(c.answer);
        if (c.started_ago)
            remember_sign_in(*c.started_ago);
        EXPECT_EQ(deeplink::handle(*state_, SteamSignIn{"code"}), c.path);
        EXPECT_EQ(take_flash(), c.flash);
        EXPECT_EQ(requests(), c.requests);
        // Whatever went wrong, a failed sign-in must not leave a session behind.
        EXPECT_FALSE(state_->session->cached_token());
    }
}

// Every link that is not taken, understood or not, leaves a line in the log and a word on the next page, and
// neither names the link's code or state.
TEST_F(DeepLinkHandle, EveryLinkNotTakenIsLoggedAndSaidWithoutItsSecrets)
{
    // Serves as both code and state in the cases below, so a single search of the log finds either
    // of them.
    const std::string secret = "one-time-0123456789";
    const auto kick = CreatorPlatform::kick;
    struct Case {
        const char* name;
        bool signed_in;
        std::optional<std::chrono::seconds> started_ago;
        std::optional<DeepLink> link; // none: a link that is not understood
        std::string path;
        std::string flash;
    };
    // The same sign-in link gives "launcher-steam-expired" without a session and
    // "launcher-steam-link-used" with one. In the cancelled connection the error wins although a
    // code and a state came along.
    const Case cases[] = {
        {"not understood", false, std::nullopt, std::nullopt, "/", "launcher-link-unread"},
        {"sign-in with none under way", false, std::nullopt, SteamSignIn{secret}, "/login", "launcher-steam-expired"},
        {"sign-in too late", false, std::chrono::seconds(601), SteamSignIn{secret}, "/login", "launcher-steam-expired"},
        {"sign-in already done", true, std::nullopt, SteamSignIn{secret}, "/dashboard", "launcher-steam-link-used"},
        {"connection cancelled", true, std::nullopt, CreatorCallback{secret, secret, "denied", kick},
         "/dashboard/creator", "flash-error-creator-cancelled"},
        {"connection under way none", true, std::nullopt, CreatorCallback{secret, secret, std::nullopt, kick},
         "/dashboard/creator", "flash-error-creator-state"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The server would grant a session if asked, so it is the launcher's own checks that turn
        // these links away.
        answer_with(json_answer(200, session_body));
        if (c.signed_in)
            state_->session->set_token("tok-0");
        if (c.started_ago)
            remember_sign_in(*c.started_ago);
        // Created after the preparation, so that only lines logged while the link is handled are
        // counted.
        LogCapture log;
        EXPECT_EQ(c.link ? deeplink::handle(*state_, *c.link) : deeplink::not_understood(*state_), c.path);
        EXPECT_EQ(take_flash(), c.flash);
        EXPECT_EQ(requests(), 0u);
        const auto lines = log.lines();
        // An expectation and not an assertion: with a wrong number of lines the loop below still
        // searches each of them for the secret.
        EXPECT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
        for (const std::string& line : lines)
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}

TEST_F(DeepLinkHandle, RequestsSpeakTheLanguageThePagesAreServedIn)
{
    // A language without texts is served in Polish: the web API hears Polish too, not the bare setting.
    answer_with(json_answer(400, problem(400, "auth.handoff_invalid")));
    // Has to follow answer_with, which would otherwise replace the state that holds this setting.
    state::set_locale(*state_, "ja");
    remember_sign_in(std::chrono::seconds(1));
    EXPECT_EQ(deeplink::handle(*state_, SteamSignIn{"code"}), "/login");
    EXPECT_EQ(take_flash(), "error-auth-handoff_invalid");

    // The redeem above was answered with 400 and gave no session, so a token is put in by hand for
    // the creator request.
    state_->session->set_token("tok-9");
    remember_creator("kick", "the-state");
    // The result is ignored: this call is here for the header of its request, and the server
    // answers it with the same 400.
    deeplink::handle(*state_, CreatorCallback{"the-code", "the-state", std::nullopt, CreatorPlatform::kick});
    auto sent = sign_in_requests();
    // Stops the test here if a request is missing, since the lines below index into the list.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].header("accept-language"), "pl");
    EXPECT_EQ(sent[1].header("accept-language"), "pl");
}

TEST_F(DeepLinkHandle, TeamInvitationWaitsForTheSignIn)
{
    answer_with(json_answer(200, session_body));
    EXPECT_EQ(deeplink::handle(*state_, TeamJoin{invite}), "/login");
    // This is the value that a later successful sign-in returns as its path.
    EXPECT_EQ(state_->pending->lock()->after_sign_in, "/team/join/" + invite);

    state_->session->set_token("tok-0");
    // A value different from the invitation's path, so that overwriting it would show.
    state_->pending->lock()->after_sign_in = "/dashboard/sets";
    EXPECT_EQ(deeplink::handle(*state_, TeamJoin{invite}), "/team/join/" + invite);
    EXPECT_EQ(state_->pending->lock()->after_sign_in, "/dashboard/sets") << "left untouched when signed in";
    // Handling an invitation only picks a path; the web API is not asked in either case.
    EXPECT_EQ(requests(), 0u);
}

TEST_F(DeepLinkHandle, CreatorCallbackChecksTheRememberedStart)
{
    struct Case {
        const char* name;
        // Empty means that no connection was started.
        std::optional<std::pair<std::string, std::string>> remembered; // platform, state
        CreatorCallback link;
        std::optional<std::string> flash;
        std::size_t requests;
    };
    const auto kick = CreatorPlatform::kick;
    // The rows fix the order of the checks: an error or a missing code is a cancelled connection
    // even when the state matches, and only then are the state and the platform compared with the
    // remembered start. "su" against "st" differs in the last character alone, and "st2" begins
    // with the remembered "st", so comparing just the length or just the beginning would let one
    // of them through.
    const Case cases[] = {
        {"cancelled although code and state came", std::pair{"kick", "st"}, {"c", "st", "denied", kick},
         "flash-error-creator-cancelled", 0},
        {"no code", std::pair{"kick", "st"}, {std::nullopt, "st", std::nullopt, kick}, "flash-error-creator-cancelled",
         0},
        {"no state", std::pair{"kick", "st"}, {"c", std::nullopt, std::nullopt, kick}, "flash-error-creator-state", 0},
        {"nothing remembered", std::nullopt, {"c", "st", std::nullopt, kick}, "flash-error-creator-state", 0},
        {"other platform", std::pair{"twitch", "st"}, {"c", "st", std::nullopt, kick}, "flash-error-creator-state", 0},
        {"other state of one length", std::pair{"kick", "su"}, {"c", "st", std::nullopt, kick},
         "flash-error-creator-state", 0},
        {"longer state", std::pair{"kick", "st"}, {"c", "st2", std::nullopt, kick}, "flash-error-creator-state", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answer_with(json_answer(500, ""));
        if (c.remembered)
            remember_creator(c.remembered->first, c.remembered->second);
        // No token is set in this test, so the path is the same without a session.
        EXPECT_EQ(deeplink::handle(*state_, c.link), "/dashboard/creator");
        EXPECT_EQ(take_flash(), c.flash);
        EXPECT_EQ(requests(), c.requests);
        // A refused callback uses up the start as well, so a second link cannot be tried against
        // the same remembered state.
        EXPECT_FALSE(state_->pending->lock()->creator_connect) << "consumed whatever happened";
    }
}

TEST_F(DeepLinkHandle, CreatorCompletionOutcomes)
{
    // Two adjacent raw strings that the language joins into one JSON object; it stands for the
    // connection the web API reports on success.
    const std::string connection =
        R"({"platform":"kick","handle":"h","display_name":"d","profile_url":"u","metric_value":null,)"
        R"("meets_threshold":true,"status":"active","metrics_refreshed_at":null})";
    struct Case {
        const char* name;
        test_support::CannedAnswer answer;
        std::string flash;
    };
    // The message depends on status and code together: 422 has its own text for
    // "creator.scope_missing" and the general one for another code. A 401 does not lead to the
    // login page here, and an unreadable 200 gives "error-unknown", where the sign-in says
    // "status-unreadable".
    const Case cases[] = {
        {"connected", json_answer(200, connection), "flash-creator-connected"},
        {"400", json_answer(400, problem(400, "creator.state")), "flash-error-creator-state"},
        {"409", json_answer(409, problem(409, "creator.taken")), "flash-error-creator-taken"},
        {"422 scope", json_answer(422, problem(422, "creator.scope_missing")), "flash-error-creator-scope"},
        {"422 other", json_answer(422, problem(422, "creator.other")), "error-unknown"},
        {"429", json_answer(429, problem(429, "rate_limited")), "flash-error-rate-limited"},
        {"503", json_answer(503, problem(503, "creator.platform")), "flash-error-creator-platform"},
        {"504", json_answer(504, problem(504, "gateway")), "error-unknown"},
        {"401", json_answer(401, problem(401, "auth.unauthenticated")), "error-unknown"},
        {"unreadable answer", json_answer(200, "{}"), "error-unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answer_with(c.answer);
        // The token and the remembered start are set again for each case, because answer_with has
        // just replaced the state that held them.
        state_->session->set_token("tok-9");
        remember_creator("kick", "the-state");
        EXPECT_EQ(deeplink::handle(*state_, CreatorCallback{"the-code", "the-state", std::nullopt,
                                                            CreatorPlatform::kick}),
                  "/dashboard/creator");
        EXPECT_EQ(take_flash(), c.flash);
        // Takes the unfiltered list, unlike the sign-in tests, so a request of any kind beside the
        // completion fails the case.
        auto sent = server_->requests();
        ASSERT_EQ(sent.size(), 1u);
        // The platform travels in the path and not in the body, which holds just the code and the
        // state.
        EXPECT_EQ(sent[0].target, "/v1/me/creator/connections/kick/complete");
        EXPECT_EQ(sent[0].body, R"({"code":"the-code","state":"the-state"})");
        EXPECT_EQ(sent[0].header("authorization"), "Bearer tok-9");
    }
}

} // namespace
