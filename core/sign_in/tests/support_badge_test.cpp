/*
 * Exercises the unread ticket badge and the end of a sign-in against a real HTTP server on the
 * loopback address, with the session held in memory. A refresh sends the session's token and turns
 * the answer into an outcome and a change of the shared badge; the badge's generation tells one
 * session from the next, so that a late answer can be dropped. Finishing a sign-in starts such a
 * count in the background, which is why that test polls. The delay between refreshes is checked as
 * a plain function.
 */
#include "core/sign_in/auth.h"
#include "core/frame/ticket_badge.h"

#include "core/tests/test_state.h"

#include "base/overloaded.h"

#include "test-support/loopback_server.h"
#include "i18n/texts.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace std::chrono_literals;
using test_support::CannedAnswer;
using test_support::http_answer;
using test_support::LoopbackServer;
using test_support::RecordedRequest;

// The error body of the service. Its `code` matters as well as the status: a 503 with
// "support.disabled" clears the badge, while a 503 with "maintenance" leaves it alone.
std::string problem(int status, std::string_view code)
{
    return "{\"title\":\"t\",\"status\":" + std::to_string(status) + ",\"code\":\"" + std::string(code) + "\"}";
}

CannedAnswer json_answer(int status, std::string body)
{
    return http_answer(status, {"Content-Type: application/json"}, std::move(body));
}

// Only the service's address is replaced, so that requests reach the test's own server; the other
// settings keep their defaults.
config::CoreConfig config_for(const LoopbackServer& server)
{
    config::CoreConfig config;
    config.api_url = server.base_url("/");
    return config;
}

// Names the outcome so that a failed comparison prints a readable word. The visit has no
// catch-all, so a new kind of outcome does not compile until it is named here.
std::string outcome_name(const support::badge::RefreshOutcome& outcome)
{
    return std::visit(base::Overloaded{
                          [](const support::badge::Done&) { return std::string("done"); },
                          [](const support::badge::Skipped&) { return std::string("skipped"); },
                          [](const support::badge::Failed&) { return std::string("failed"); },
                      },
                      outcome);
}

TEST(TicketBadge, ARefreshAppliesTheServicesAnswerByItsKind)
{
    struct Case {
        std::string name;
        CannedAnswer answer;
        // The outcome and the badge are checked apart, because "done" does not imply a new count:
        // the 429 row is done and still leaves 5, known.
        std::string outcome;
        std::uint32_t unread;
        bool known;
    };
    // The badge starts at 5, known: an answer that changes nothing leaves exactly that.
    std::vector<Case> cases = {
        {"Counted", json_answer(200, R"({"unread_count":3,"tickets":[]})"), "done", 3, true},
        {"SignedOut", json_answer(401, problem(401, "auth.unauthorized")), "done", 0, false},
        {"Forbidden", json_answer(403, problem(403, "forbidden")), "done", 0, false},
        {"NotFoundWithoutProblem", http_answer(404), "done", 0, false},
        {"SwitchedOff", json_answer(503, problem(503, "support.disabled")), "done", 0, false},
        {"Unavailable", json_answer(503, problem(503, "maintenance")), "failed", 5, true},
        {"ServerError", http_answer(500), "failed", 5, true},
        {"Unreadable", json_answer(200, R"({"unread_count":"three"})"), "failed", 5, true},
        {"Refused", json_answer(429, problem(429, "rate_limited")), "done", 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own server, runtime and state, so neither a badge nor a recorded
        // request carries over to the next.
        LoopbackServer server([&](const RecordedRequest&) { return c.answer; });
        base::Runtime runtime({.threads = 1, .blocking_threads = 1});
        auto store = std::make_shared<test::MemorySessionStore>();
        // A refresh without a token sends nothing, so the store holds one before the state is
        // made.
        store->stored = "tok";
        auto state = test::make_state(runtime, store, config_for(server));
        *state.ticket_badge->lock() = {5, true, 7};

        EXPECT_EQ(outcome_name(support::badge::refresh(state)), c.outcome);
        state::TicketBadge badge = *state.ticket_badge->lock();
        EXPECT_EQ(badge.unread, c.unread);
        EXPECT_EQ(badge.known, c.known);
        // No answer starts a new session, not even a 401, so the generation stays at the 7 set
        // above.
        EXPECT_EQ(badge.generation, 7u);
        // The request must be the only one, so a refresh that tried again after a failure would
        // fail here.
        RecordedRequest sent = server.only_request();
        EXPECT_EQ(sent.target, "/v1/me/support/tickets");
        EXPECT_EQ(sent.header("Authorization"), "Bearer tok");
        EXPECT_EQ(sent.header("accept-language"), "en");
        EXPECT_EQ(sent.header("x-visitor-country"), "US");
        runtime.stop();
    }
}

TEST(TicketBadge, AnAnswerForAnEarlierSessionIsDropped)
{
    base::Runtime runtime({.threads = 1, .blocking_threads = 1});
    // The handler needs the state and the state needs the server's address. The empty optional
    // breaks the circle: it is filled before the first refresh, and the handler runs only once a
    // request arrives.
    std::optional<state::AppState> state;
    // The session changes while the service answers: the answer belongs to the old token.
    LoopbackServer server([&](const RecordedRequest&) {
        // Clearing moves the generation from 0 to 1 while the refresh is still waiting, so the
        // count of 3 arrives for a session that is over.
        support::badge::clear(*state);
        return json_answer(200, R"({"unread_count":3,"tickets":[]})");
    });
    auto store = std::make_shared<test::MemorySessionStore>();
    store->stored = "tok";
    state = test::make_state(runtime, store, config_for(server));

    EXPECT_EQ(outcome_name(support::badge::refresh(*state)), "skipped");
    // The badge stays as the clearing left it: the late 3 is not shown as known.
    EXPECT_EQ(state->ticket_badge->lock()->known, false);
    EXPECT_EQ(state->ticket_badge->lock()->generation, 1u);

    state->session->sign_out();
    EXPECT_EQ(outcome_name(support::badge::refresh(*state)), "skipped");
    EXPECT_EQ(server.requests().size(), 1u); // no token, no request
    runtime.stop();
}

TEST(TicketBadge, PagesChangeTheCountOnlyForTheSessionsToken)
{
    base::Runtime runtime({.threads = 1, .blocking_threads = 1});
    auto store = std::make_shared<test::MemorySessionStore>();
    store->stored = "tok";
    config::CoreConfig config;
    // No server is started here, since the calls under test change only the state in memory.
    config.api_url = "http://127.0.0.1:9/";
    auto state = test::make_state(runtime, store, config);
    // The badge calls below compare their token with the session's, so the stored one must be in
    // use first.
    ASSERT_EQ(state.session->token(), "tok");
    auto pair = [&] {
        auto badge = support::badge::unread_count(state);
        return std::make_pair(badge.count, badge.known);
    };

    // The count is unsigned, so taking one from 0 must stop at 0 instead of wrapping to a huge
    // number.
    support::badge::mark_one_seen(state, std::string("tok"));
    EXPECT_EQ(pair(), std::make_pair(0u, true)) << "0 stays 0 and becomes known";
    // A page may have been loaded with an earlier token or with none; its count of 4 says nothing
    // about the present session and is ignored.
    support::badge::set_count(state, std::string("other"), 4);
    support::badge::set_count(state, std::nullopt, 4);
    EXPECT_EQ(pair(), std::make_pair(0u, true));
    support::badge::set_count(state, std::string("tok"), 2);
    // The count goes from 2 to 1 in the whole sequence, since the mark for the other token is
    // ignored and only the one for "tok" counts.
    support::badge::mark_one_seen(state, std::string("other"));
    EXPECT_EQ(pair(), std::make_pair(2u, true));
    support::badge::mark_one_seen(state, std::string("tok"));
    EXPECT_EQ(pair(), std::make_pair(1u, true));
    // Read just before switching off, so the comparison does not depend on how often the
    // generation moved earlier.
    std::uint64_t generation = state.ticket_badge->lock()->generation;
    support::badge::switch_off(state);
    EXPECT_EQ(pair(), std::make_pair(0u, false));
    EXPECT_EQ(state.ticket_badge->lock()->generation, generation) << "switching off is no new session";
    runtime.stop();
}

// A store whose saves fail, as when the data folder cannot be written.
class UnwritableStore : public test::MemorySessionStore {
public:
    bool save(const std::string&) override { return false; }
};

TEST(SignIn, FinishingHoldsTheTokenWarnsOnceWhenItCannotBeKeptAndCountsTheTickets)
{
    LoopbackServer server([](const RecordedRequest&) { return json_answer(200, R"({"unread_count":2,"tickets":[]})"); });
    base::Runtime runtime({.threads = 1, .blocking_threads = 1});
    auto state = test::make_state(runtime, std::make_shared<UnwritableStore>(), config_for(server));
    // A waiting ask, a badge known as 4 and a remembered page are left over from before the
    // sign-in; finishing it must use up or replace all three.
    state::set_launch_ask(state, state::AskSet{"s"});
    *state.ticket_badge->lock() = {4, true, 0};
    state.pending->lock()->after_sign_in = "/team/join/ABC";
    i18n::LocaleInfo german;
    german.code = "de";
    german.native_name = "Deutsch";
    german.format_locale = "de-DE";
    german.status = i18n::LocaleStatus::public_;
    // Only German and the base language are on offer, so "de" can be taken over from the sign-in
    // while "en" further down cannot.
    i18n::texts::apply_locales(*state.texts, i18n::texts::with_base_language({german}));
    // The count runs in the background, so this waits first for the request and then for the badge
    // to become known, since the answer is applied after the server has recorded the request. Each
    // wait gives up after 500 steps of 10 ms, about 5 seconds, and the checks that follow then
    // fail.
    auto counted = [&](std::size_t requests) {
        for (int i = 0; i < 500 && server.requests().size() < requests; ++i)
            std::this_thread::sleep_for(10ms);
        for (int i = 0; i < 500 && !state.ticket_badge->lock()->known; ++i)
            std::this_thread::sleep_for(10ms);
        return *state.ticket_badge->lock();
    };

    EXPECT_EQ(routes::auth::finish_sign_in(state, {"tok", {}, "de"}), "/team/join/ABC");
    // Saving failed, yet the token is held in memory: the player is signed in for this run and the
    // flash gives the warning.
    EXPECT_EQ(state.session->cached_token(), "tok");
    EXPECT_EQ(state::locale(state), "de");
    EXPECT_EQ(state::take_launch_ask(state), std::nullopt);
    EXPECT_EQ(state::take_flash(state), (state::Flash{"launcher-vault-unavailable", false}));
    EXPECT_EQ(state.pending->lock()->after_sign_in, std::nullopt);
    state::TicketBadge badge = counted(1);
    EXPECT_EQ(badge.unread, 2u);
    // At least 1 and not exactly 1: the sign-in has to start a new generation, but how many steps
    // it takes is left open.
    EXPECT_GE(badge.generation, 1u);
    EXPECT_EQ(server.requests().back().header("Authorization"), "Bearer tok");

    // A path that starts with two slashes would lead a browser to another host, so it is dropped
    // for the dashboard and still forgotten.
    state.pending->lock()->after_sign_in = "//x";
    EXPECT_EQ(routes::auth::finish_sign_in(state, {"tok2", {}, "en"}), "/dashboard"); // not offered by the service
    // The language falls back to the base one instead of staying at the "de" of the sign-in
    // before.
    EXPECT_EQ(state::locale(state), "pl");
    EXPECT_EQ(state::take_flash(state), std::nullopt); // once per run
    EXPECT_EQ(state.pending->lock()->after_sign_in, std::nullopt);
    counted(2);
    EXPECT_EQ(server.requests().back().header("Authorization"), "Bearer tok2");
    runtime.stop();
}

// A token longer than the session file holds would be lost at the next start, which would sign out without a word:
// the sign-in is refused with a message, nothing is held or saved, and the page before stays remembered.
TEST(SignIn, ATokenLongerThanTheSessionFileHoldsIsRefusedWithAMessage)
{
    base::Runtime runtime({.threads = 1, .blocking_threads = 1});
    auto store = std::make_shared<test::MemorySessionStore>();
    auto state = test::make_state(runtime, store);
    state.pending->lock()->after_sign_in = "/dashboard/sets";
    EXPECT_EQ(routes::auth::finish_sign_in(state, {std::string(100'000, 't'), {}, "de"}), "/login");
    EXPECT_EQ(state::take_flash(state), (state::Flash{"launcher-sign-in-too-long", true}));
    EXPECT_EQ(state.session->cached_token(), std::nullopt);
    // The store is checked as well as the session, so a token that was written but not held would
    // also be noticed.
    EXPECT_EQ(store->stored, std::nullopt);
    EXPECT_EQ(state.pending->lock()->after_sign_in, "/dashboard/sets");
    runtime.stop();
}

} // namespace

TEST(TicketBadgeDelay, FailuresComeBackSoonerAndNeverLaterThanTheInterval)
{
    using support::badge::next_delay;
    // The delay depends on the kind of outcome, the number of failures and the interval; the error
    // inside is there because Failed needs one.
    const support::badge::Failed failed{contract::ApiError(contract::ApiError::InvalidBaseUrl{"unused"})};
    struct Case {
        const char* name;
        support::badge::RefreshOutcome last;
        std::uint32_t failures;
        std::chrono::nanoseconds interval;
        std::chrono::nanoseconds wait;
    };
    // The wait after the nth failure is 30 s doubled n - 1 times and cut to the interval: the 4th
    // gives 240 s, and the 5th would give 480 s but stops at 300 s. Doubling ends after 16 steps,
    // so 40 failures give 30 s times 65,536, about 23 days, which the interval of a year does not
    // cut.
    const Case cases[] = {
        {"answered", support::badge::Done{}, 0, 300s, 300s},
        {"answered after failures", support::badge::Done{}, 7, 300s, 300s},
        {"signed out", support::badge::Skipped{}, 0, 300s, 30s},
        {"no failure counted yet", failed, 0, 300s, 30s},
        {"1st failure", failed, 1, 300s, 30s},
        {"2nd failure", failed, 2, 300s, 60s},
        {"3rd failure", failed, 3, 300s, 120s},
        {"4th failure", failed, 4, 300s, 240s},
        {"5th failure", failed, 5, 300s, 300s},
        {"short interval caps everything", failed, 1, 10s, 10s},
        {"short interval, signed out", support::badge::Skipped{}, 0, 10s, 10s},
        {"the bound stops doubling", failed, 40, std::chrono::hours(24 * 365), 30s * (1 << 16)},
        {"the bound has no nanoseconds", failed, 2, 60s + 5ns, 60s},
        {"the interval keeps its nanoseconds", failed, 3, 60s + 5ns, 60s + 5ns},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(next_delay(c.last, c.failures, c.interval), c.wait);
    }
}
