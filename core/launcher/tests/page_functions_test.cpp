/*
 * Checks functions behind the launcher's pages by calling them directly, without a page server.
 * The tests cover form checks, view data, redirects with their one-time flash messages, the
 * remembered CS2 folder, support drafts and bundle texts, overlay samples and local addresses.
 * Tests that need an application state share the WithState fixture, which builds a fresh one for
 * each test; the others call plain functions with literal input. Flashes live in that state and
 * are removed when taken, so the order of calls and take_flash checks within a test matters.
 */
#include "core/academy/progress_flash.h"
#include "core/overlay/samples.h"
#include "core/game_setup/cs2_check.h"
#include "core/game_setup/remote_form.h"
#include "core/training/outcomes.h"
#include "core/support/bundle_text.h"
#include "core/support/draft.h"
#include "core/tests/languages.h"
#include "core/tests/test_state.h"
#include "core/http/local_url.h"

#include "base/runtime.h"
#include "i18n/texts.h"
#include "core/ports/cs2.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using contract::ApiError;

// Built once on first use and kept for the whole run. The registry is a static of its own because
// the localizer is looked up in it, so it has to be initialised first.
const i18n::Localizer& english()
{
    static auto registry = test::registry_of(test::public_languages());
    static auto localizer = i18n::texts::localizer_for(*registry, "en");
    return *localizer;
}

// A state with the public languages applied and English chosen. The languages go in before
// set_locale, so that "en" is picked from the list the tests work with.
class WithState : public testing::Test {
protected:
    WithState()
    {
        config::CoreConfig config;
        config.app_url = "https://site.example";
        state = test::make_state(runtime, nullptr, config);
        i18n::texts::apply_locales(*state.texts, test::public_languages());
        state::set_locale(state, "en");
    }
    // The runtime stops in the destructor's body, which runs before any member is destroyed, so
    // its threads are finished while the state still exists.
    ~WithState() override { runtime.stop(); }

    // Declared before the state because make_state is given the runtime: members are destroyed in
    // reverse order, so the state goes first and the runtime outlives it.
    base::Runtime runtime{base::RuntimeOptions{.threads = 1, .blocking_threads = 1}};
    state::AppState state;
};

// An API refusal as the client would report it. The status is set both on the problem and on the
// error around it, so code that reads either one sees the same number.
ApiError refusal(std::uint16_t status, std::string code)
{
    contract::Problem problem;
    problem.status = status;
    problem.code = std::move(code);
    return ApiError::Api{status, problem, std::nullopt};
}

// Each row has at least one bad value except the last, which has to pass. Rows with several
// failures show which of them are told together.
TEST(RemoteServerForm, FirstFailureOnlyAndTheSettings)
{
    struct Case {
        std::string name;
        web::forms::RemoteServerForm form;
        std::optional<std::string> field; // the field of the failure; nothing for a page message
        std::string message_id;           // empty: the form passes
        std::string page_message_id = {}; // a page message beside the field's
    };
    std::vector<Case> cases = {
        {"Space", {"srv.example", "27015", "", "a b", std::nullopt}, "join", "setup-remote-join-invalid"},
        {"Semicolon", {"srv.example", "27015", "pw", "a;b", std::nullopt}, "join", "setup-remote-join-invalid"},
        {"Quote", {"srv.example", "27015", "pw", "a\"b", std::nullopt}, "join", "setup-remote-join-invalid"},
        {"Apostrophe", {"srv.example", "27015", "pw", "a'b", std::nullopt}, "join", "setup-remote-join-invalid"},
        {"NoBreakSpace", {"srv.example", "27015", "pw", "a\u00A0b", std::nullopt}, "join", "setup-remote-join-invalid"},
        // A port that is no port is told at the port, in words of a port; a host that is no host names the address.
        {"PortTooLarge", {"srv.example", "70000", "pw", "", std::nullopt}, "port", "setup-remote-port-invalid"},
        {"PortZero", {"srv.example", "0", "pw", "", std::nullopt}, "port", "setup-remote-port-invalid"},
        {"PortLetters", {"srv.example", "27o15", "pw", "", std::nullopt}, "port", "setup-remote-port-invalid"},
        {"PortLonePlus", {"srv.example", "+", "pw", "", std::nullopt}, "port", "setup-remote-port-invalid"},
        {"BadHost", {"bad host!", "27015", "pw", "", std::nullopt}, std::nullopt, "server-error-bad-address"},
        // Both are told at once: mending the port alone would only bring up the host's message next.
        {"BadHostAndPort", {"bad host!", "0", "pw", "", std::nullopt}, "port", "setup-remote-port-invalid",
         "server-error-bad-address"},
        {"RconMissing", {"srv.example", "27015", "", "", std::nullopt}, "rcon", "setup-remote-rcon-required"},
        {"Valid", {" srv.example ", "+27015", "pw", "", std::nullopt}, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto checked = routes::setup::remote::check_form(c.form, english());
        // An empty message id marks the passing row. The ASSERT comes before the result is
        // dereferenced; when it fails it ends the whole test, not just this row.
        if (c.message_id.empty()) {
            ASSERT_TRUE(checked);
            // Shows the clean-up of a passing form: the spaces around " srv.example " are gone,
            // "+27015" is read as 27015, and an empty join password becomes no password rather
            // than an empty one.
            EXPECT_EQ(*checked, (routes::setup::remote::RemoteServerSettings{"srv.example", 27015, "pw", std::nullopt}));
            continue;
        }
        ASSERT_FALSE(checked);
        std::string text = i18n::localizer::text(english(), c.message_id);
        if (c.field) {
            // The whole map is compared, so a second field with a message, or a second message on
            // the same field, fails the row.
            EXPECT_EQ(checked.error().fields, (std::map<std::string, std::vector<std::string>>{{*c.field, {text}}}));
            if (c.page_message_id.empty())
                EXPECT_FALSE(checked.error().message);
            else
                EXPECT_EQ(checked.error().message, i18n::localizer::text(english(), c.page_message_id));
        } else {
            EXPECT_TRUE(checked.error().fields.empty());
            EXPECT_EQ(checked.error().message, text);
        }
    }
    auto joined = routes::setup::remote::check_form({"10.0.0.2", "27015", "pw", "letmein", std::nullopt}, english());
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->join_password, "letmein");
}

TEST_F(WithState, RemoteViewKnowsPublicHostsAndTheHelpLink)
{
    auto frame = web::page::page_frame(web::page::language_context(i18n::texts::current_texts(*state.texts), "en"),
                                       std::nullopt, std::nullopt, "/setup/server/remote", "1", std::nullopt);
    // Loopback, private and .lan names are not public, and neither is a blank or malformed host;
    // an ordinary domain name or an address outside the private ranges is.
    for (auto [host, is_public] : std::vector<std::pair<std::string, bool>>{
             {"localhost", false}, {"192.168.1.20", false}, {"  ", false}, {"", false}, {"203.0.113.7", true},
             {"srv.example.com", true}, {"box.lan", false}, {"bad host!", false}}) {
        SCOPED_TRACE(host);
        routes::setup::remote::RemoteTestResult passed{"Connected.", true};
        auto view = routes::setup::remote::remote_view(state, frame, {host, " x ", "r", "j", std::nullopt}, {}, passed);
        EXPECT_EQ(view.public_host, is_public);
        EXPECT_EQ(view.help_href, "https://site.example/go/self-hosted-server");
        // The view trims what was typed but does not check it: " x " comes back as "x", so a
        // player sees their own entry again even when it is no port.
        EXPECT_EQ(view.port, "x");
        EXPECT_EQ(view.test_result, passed);
        EXPECT_TRUE(view.can_finish);
    }
}

TEST_F(WithState, VoteAndReportOutcomes)
{
    using routes::training::reports::report_redirect;
    using routes::training::votes::vote_redirect;
    base::Result<void, ApiError> ok;
    auto back = std::optional<std::string>("/dashboard/sets?page=2");

    // A vote that went through returns to the page it came from with a 303, which makes the
    // browser follow with a GET, and leaves no flash.
    auto voted = vote_redirect(state, ok, back);
    EXPECT_EQ(voted.status, 303u);
    EXPECT_EQ(voted.headers.get("location"), "/dashboard/sets?page=2");
    EXPECT_FALSE(state::take_flash(state));

    // A browser reads a target that starts with two slashes as another host, so this way back is
    // dropped for the default page, the same one used when none is given.
    auto limited = vote_redirect(state, base::unexpected(refusal(429, "rate_limited")), std::string("//evil.example"));
    EXPECT_EQ(limited.headers.get("location"), "/dashboard/arenas");
    EXPECT_EQ(state::take_flash(state), (state::Flash{"error-rate_limited", false}));
    auto own = vote_redirect(state, base::unexpected(refusal(422, "vote.own")), std::nullopt);
    EXPECT_EQ(own.headers.get("location"), "/dashboard/arenas");
    // The flash id comes from the refusal's code: "vote.own" gives "error-vote-own" with a dash
    // for the dot, while the underscore in "rate_limited" stays.
    EXPECT_EQ(state::take_flash(state), (state::Flash{"error-vote-own", false}));
    // A refusal the vote page has no message for is not turned into a redirect, even with a good
    // way back: it ends as an unexpected error with status 500.
    auto other = vote_redirect(state, base::unexpected(refusal(409, "vote.closed")), back);
    EXPECT_EQ(other.status, 500u);
    EXPECT_TRUE(std::holds_alternative<web::Unexpected>(*other.error));

    // Unlike a vote, a report that went through does leave a flash, and its default page is the
    // sets.
    auto reported = report_redirect(state, ok, std::nullopt);
    EXPECT_EQ(reported.headers.get("location"), "/dashboard/sets");
    EXPECT_EQ(state::take_flash(state), (state::Flash{"report-sent", false}));
    auto own_report = report_redirect(state, base::unexpected(refusal(422, "report.own")), back);
    EXPECT_EQ(own_report.headers.get("location"), "/dashboard/sets?page=2");
    EXPECT_EQ(state::take_flash(state), (state::Flash{"error-report-own", false}));
    auto missing = report_redirect(state, base::unexpected(refusal(404, "x")), back);
    EXPECT_TRUE(std::holds_alternative<web::NotFound>(*missing.error));
    // Also shows that taking a flash removes it: the one from the report above is gone, and the
    // 404 added none.
    EXPECT_FALSE(state::take_flash(state));
}

// A code becomes a flash only if the language has a text for it. A transport failure has no code
// and "no.such.thing" has no text, so both fall back to the general lesson message.
TEST_F(WithState, LessonProgressFlashNeverShowsAnIdTheLanguageLacks)
{
    EXPECT_EQ(routes::academy::progress_flash(state, ApiError::Transport{}), "flash-error-lesson-progress");
    EXPECT_EQ(routes::academy::progress_flash(state, refusal(404, "no.such.thing")), "flash-error-lesson-progress");
    EXPECT_EQ(routes::academy::progress_flash(state, refusal(429, "rate_limited")), "error-rate_limited");
}

TEST_F(WithState, GoneCs2FolderIsForgotten)
{
    // Gives whatever answer the test has set last, so one object plays a folder that is ready,
    // then updating, then missing.
    class Folders : public ports::NoCs2Folders {
    public:
        ports::Cs2Readiness check_remembered(const std::filesystem::path&) override { return answer; }
        ports::Cs2Readiness answer = ports::Cs2Readiness::Ready;
    };
    auto setup = std::make_shared<ports::MemorySetup>();
    auto folders = std::make_shared<Folders>();
    // The test keeps its own pointer to the folders, so changing the answer later is seen by the
    // state without building it again.
    state = state::with_setup(state, setup, folders);
    using routes::setup::cs2::check_remembered_folder;
    using routes::setup::cs2::FolderCheck;
    EXPECT_EQ(check_remembered_folder(state), FolderCheck::NothingToDo); // nothing remembered

    ports::ServerSetup remembered;
    remembered.cs2_root = "/games/cs2";
    // A set-up whose record the test can read and change, to see whether the check really dropped
    // the folder.
    class Remembering : public ports::MemorySetup {
    public:
        explicit Remembering(ports::ServerSetup setup) : record(std::move(setup)) {}
        ports::ServerSetup current() override { return record; }
        base::Result<void, ports::SetupSaveError> forget_cs2_root() override
        {
            record.cs2_root.reset();
            return {};
        }
        ports::ServerSetup record;
    };
    auto remembering = std::make_shared<Remembering>(remembered);
    state = state::with_setup(state, remembering, folders);
    EXPECT_EQ(check_remembered_folder(state), FolderCheck::NothingToDo); // still there
    folders->answer = ports::Cs2Readiness::Cs2Updating;
    EXPECT_EQ(check_remembered_folder(state), FolderCheck::Updating);
    EXPECT_TRUE(remembering->record.cs2_root) << "a folder being updated is kept";
    EXPECT_FALSE(state::take_flash(state));
    folders->answer = ports::Cs2Readiness::Cs2Missing;
    // The folder already counts as missing here, yet a put-off set-up leaves it alone; once the
    // flag is cleared below, the same answer makes the check forget it.
    remembering->record.later = true;
    EXPECT_EQ(check_remembered_folder(state), FolderCheck::NothingToDo); // the set-up was put off
    remembering->record.later = false;
    EXPECT_EQ(check_remembered_folder(state), FolderCheck::Forgotten);
    EXPECT_FALSE(remembering->record.cs2_root);
    EXPECT_EQ(state::take_flash(state), (state::Flash{"server-error-cs2-missing", false}));
}

// Times are passed in, so expiry is tested without waiting. The cell holds one draft at a time,
// tied to the session that saved it.
TEST(SupportDraft, MergesPerSessionAndExpires)
{
    using support::draft::DraftTexts;
    support::draft::DraftCell cell("draft");
    auto t0 = std::chrono::steady_clock::time_point(std::chrono::hours(5));
    const auto age = std::chrono::nanoseconds(support::draft::ticket_draft_age);

    support::draft::save_draft(cell, "A", {"d1", std::nullopt}, t0);
    // A text left out of a save keeps its earlier value, so "d1" from the first save and "l1" from
    // this one load together.
    support::draft::save_draft(cell, "A", {std::nullopt, "l1"}, t0 + 1s);
    EXPECT_EQ(support::draft::load_draft(cell, "A", age, t0 + 2s), (DraftTexts{"d1", "l1"}));

    // Saving for another session replaces the draft instead of merging: "B" does not inherit "d1",
    // and "A" has nothing left.
    support::draft::save_draft(cell, "B", {std::nullopt, "l2"}, t0 + 3s);
    EXPECT_FALSE(support::draft::load_draft(cell, "A", age, t0 + 4s));
    EXPECT_EQ(support::draft::load_draft(cell, "B", age, t0 + 4s), (DraftTexts{std::nullopt, "l2"}));

    support::draft::save_draft(cell, "A", {"d1", std::nullopt}, t0);
    // The age limit is inclusive: at exactly 1800 seconds the draft still loads, one nanosecond
    // later it does not.
    EXPECT_TRUE(support::draft::load_draft(cell, "A", age, t0 + 1800s));
    EXPECT_FALSE(support::draft::load_draft(cell, "A", age, t0 + 1800s + 1ns));
    support::draft::save_draft(cell, "A", {std::nullopt, "l3"}, t0 + 2000s); // an expired draft is renewed, kept
    EXPECT_EQ(support::draft::load_draft(cell, "A", age, t0 + 2001s), (DraftTexts{"d1", "l3"}));

    support::draft::clear_draft(cell);
    EXPECT_FALSE(support::draft::load_draft(cell, "A", age, t0 + 2001s));
}

// The sizes are asserted first because later lines index the routines up to 3. Routines and
// bootcamps are looked up separately: a bootcamp's slug finds no routine.
TEST(OverlaySamples, RoutinesBootcampsAndLookups)
{
    auto samples = routes::overlay::sample_entries();
    ASSERT_EQ(samples.routines.size(), 4u);
    ASSERT_EQ(samples.bootcamps.size(), 2u);
    auto spray = routes::overlay::find_routine(samples, "spray-control");
    ASSERT_TRUE(spray);
    EXPECT_EQ(spray->maps, (std::vector<std::string>{"aim_botz", "de_dust2"}));
    EXPECT_EQ(spray->minutes, 20);
    auto entry = routes::overlay::find_bootcamp(samples, "entry-week");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->day, entry->days); // the final-day card
    EXPECT_EQ(entry->author, samples.routines[1].author);
    EXPECT_EQ(entry->today.slug, "mirage-a-execs");
    EXPECT_EQ(samples.routines[1].author.size(), 3u);
    EXPECT_EQ(samples.routines[3].author.size(), 4u);
    EXPECT_FALSE(routes::overlay::find_routine(samples, "entry-week"));
    EXPECT_FALSE(routes::overlay::find_bootcamp(samples, "nope"));
}

// Scheme, host and port must all match the base, and user info rules an address out. "localhost"
// fails although it usually leads to the same machine, because the host is compared as written.
TEST(LocalUrl, OnlyTheLocalServersPlainAddresses)
{
    const std::string base = "http://127.0.0.1:49152";
    struct Case {
        std::string address;
        bool own;
    };
    for (const Case& c : std::vector<Case>{{"http://127.0.0.1:49152/dashboard", true},
                                           {"http://localhost:49152/dashboard", false},
                                           {"https://127.0.0.1:49152/dashboard", false},
                                           {"http://127.0.0.1:49153/dashboard", false},
                                           {"http://user@127.0.0.1:49152/", false},
                                           {"http://:pw@127.0.0.1:49152/", false},
                                           {"http://127.0.0.1/", false},
                                           {"not a url", false}}) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(web::is_local_url(c.address, base), c.own);
    }
    // With no port on either side the two still match; a base that is itself no URL matches
    // nothing.
    EXPECT_TRUE(web::is_local_url("http://127.0.0.1/a", "http://127.0.0.1/"));
    EXPECT_FALSE(web::is_local_url("http://127.0.0.1/a", "::"));
}

TEST(BundleTexts, ScrubbedCutLines)
{
    // Replaces only the first "secret" in a text, which is enough here since no input holds two.
    support::bundle::Scrubber scrub = [](std::string_view text) {
        std::string out(text);
        if (auto at = out.find("secret"); at != std::string::npos)
            out.replace(at, 6, "[x]");
        return out;
    };
    // One line exactly at the limit of 2048 bytes and one a single byte over it, to fix where
    // cutting starts.
    std::string exact(2048, 'a');
    std::string long_line(2049, 'b');
    // A two-byte character across the cut: the cut backs up to its first byte.
    std::string split = std::string(2044, 'c') + "\xC5\x82" + std::string(10, 'd');
    // The 1 skips the header, so five lines give four. A cut line keeps at most 2045 bytes plus
    // the three-byte ellipsis, 2048 in all. In the last line byte 2045 is the second half of the
    // two-byte character, so the cut moves back to 2044.
    auto lines = support::bundle::scrub_lines({"header", "a secret here", exact, long_line, split}, 1, scrub);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "a [x] here");
    EXPECT_EQ(lines[1], exact);
    EXPECT_EQ(lines[2], std::string(2045, 'b') + "\xE2\x80\xA6");
    EXPECT_EQ(lines[3], std::string(2044, 'c') + "\xE2\x80\xA6");
}

TEST(BundleTexts, ScrubbedNamedValuesLaterWins)
{
    support::bundle::Scrubber scrub = [](std::string_view text) {
        std::string out(text);
        if (auto at = out.find("secret"); at != std::string::npos)
            out.replace(at, 6, "[x]");
        return out;
    };
    // "b" is given twice and the later value stays, scrubbed like the others; the result is a map,
    // so it is ordered by name and not by input.
    auto values = support::bundle::scrub_values({{"b", "secret"}, {"a", "x"}, {"b", "later secret"}}, scrub);
    EXPECT_EQ(values, (std::map<std::string, std::string>{{"a", "x"}, {"b", "later [x]"}}));
}

} // namespace
