/*
 * Checks the values that page templates draw from, by calling the page, training and route
 * functions directly, with no server running. Most tests build an input by hand, call one function
 * and compare its result. Expected wording is looked up by message id in the same English
 * catalogue the code under test receives, so those checks pin down the chosen id and its
 * arguments, not the wording itself. Tables of cases carry the edge values, and SCOPED_TRACE or
 * the parameter name tells which row failed. The small helpers at the top supply the shared
 * English localizer, and complete_setup gives the server tests a finished setup.
 */
#include "core/training/play_target.h"
#include "core/tests/languages.h"
#include "core/training/cards.h"
#include "core/page/avatar.h"
#include "core/page/badge_count.h"
#include "core/page/dashboard_values.h"
#include "core/page/page_frame.h"
#include "core/page/sections.h"
#include "core/page/server_pill.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using web::page::language_context;

std::shared_ptr<const i18n::LanguageRegistry> english_registry()
{
    return test::registry_of(test::public_languages());
}

// Both statics are built on the first call and last until the process ends, so the returned
// reference stays valid in each test. The registry is kept beside the localizer that was taken
// from it, and a test must not change either, since the later ones share them.
const i18n::Localizer& english()
{
    static auto registry = english_registry();
    static auto localizer = i18n::texts::localizer_for(*registry, "en");
    return *localizer;
}

// Gives the expected string for a message id. Comparing against this and not against literal
// English lets a translator reword a message without breaking the tests, while a wrong id still
// fails.
std::string text(std::string_view id)
{
    return i18n::localizer::text(english(), id);
}

// A hidden language is still served under its own code, with the flag raised, while a disabled or
// unknown one falls back to "pl" with the flag down. The match is case-sensitive: "EN" is treated
// as unknown and gets Polish.
TEST(LanguageContext, ServesTheCodeOrPolishAndTellsHiddenLanguages)
{
    auto rows = test::public_languages();
    // The rows are changed by position, so this relies on the order in which public_languages
    // lists them: index 2 must be de and index 3 fr. Reordering that list would hide or disable
    // other languages and make the cases below fail.
    rows[2].status = i18n::LocaleStatus::hidden;   // de
    rows[3].status = i18n::LocaleStatus::disabled; // fr
    auto registry = test::registry_of(rows);
    struct Case {
        std::string asked;
        std::string served;
        bool hidden;
    };
    for (const Case& c : std::vector<Case>{{"en", "en", false}, {"de", "de", true}, {"fr", "pl", false},
                                           {"xx", "pl", false}, {"EN", "pl", false}}) {
        SCOPED_TRACE(c.asked);
        auto context = language_context(registry, c.asked);
        EXPECT_EQ(context.code, c.served);
        // The localizer is checked apart from the code, because a fallback that changed one and
        // not the other would label a page as Polish and fill it with another language's texts.
        EXPECT_EQ(context.localizer->code(), c.served);
        EXPECT_EQ(context.hidden, c.hidden);
        EXPECT_EQ(context.link_prefix, "");
    }
}

TEST(PageFrame, OffersPolishAndPublicLanguagesAndNamesTheCurrentOne)
{
    auto rows = test::public_languages();
    rows[2].status = i18n::LocaleStatus::hidden; // de: served, not offered
    auto registry = test::registry_of(rows);
    // The flash flag is false here, yet the kind expected below is "error". The pages served over
    // HTTP turn "flash-welcome" with the same false flag into a success flash, so the kind follows
    // from the message id and not from the flag.
    auto frame = web::page::page_frame(language_context(registry, "en"), state::Flash{"flash-error-x", false},
                                       std::nullopt, "/dashboard", "1.0", std::nullopt);
    std::vector<std::string> codes;
    for (const auto& option : frame.languages) {
        codes.push_back(option.code);
        EXPECT_EQ(option.selected, option.code == "en");
    }
    // The comparison covers order as well as content: pl leads, the others keep the order of the
    // rows, and the hidden de leaves no gap between en and fr.
    EXPECT_EQ(codes, (std::vector<std::string>{"pl", "en", "fr", "es", "ru", "uk", "it", "cs", "sv", "sk"}));
    EXPECT_EQ(frame.language_name, "English");
    EXPECT_EQ(frame.home_href, "/");
    EXPECT_EQ(frame.launch_label, i18n::localizer::text(*frame.language.localizer, "game-launch"));
    ASSERT_TRUE(frame.flash);
    EXPECT_EQ(frame.flash->kind, "error");
    EXPECT_EQ(frame.flash->text, "flash-error-x"); // a missing id shows as itself
    EXPECT_FALSE(frame.desktop);
    EXPECT_FALSE(frame.play_pill);
    // Count and known are separate facts. Zero with known false means that nothing has been
    // counted yet, which a page must be able to tell from a counted zero.
    EXPECT_EQ(frame.ticket_badge.count, 0u);
    EXPECT_FALSE(frame.ticket_badge.known);
}

// The rows passed in hold no pl at all and their one language is hidden, yet the frame still
// offers pl. The page itself is served in en, which is not on offer, so no option is selected.
TEST(PageFrame, RegistryWithoutPublicRowsOffersPolishAlone)
{
    std::vector<i18n::LocaleInfo> rows = {{"en", "English", "en", i18n::LocaleStatus::hidden, std::nullopt, 1}};
    auto registry = test::registry_of(rows);
    auto frame = web::page::page_frame(language_context(registry, "en"), std::nullopt, std::nullopt, "/", "1",
                                       std::nullopt);
    ASSERT_EQ(frame.languages.size(), 1u);
    EXPECT_EQ(frame.languages[0].code, "pl");
    EXPECT_FALSE(frame.languages[0].selected);
    EXPECT_TRUE(frame.shows_language_menu()); // the hidden language is in preview
}

// A GET keeps its whole target, query included, and an empty target becomes "/". A form post has
// no page of its own to return to, so its query is dropped and the path is cut back to a page:
// "/dashboard/profile/email" loses one segment, but "/dashboard/notices/read" loses two, as
// "notices" is not among the section names looked up in the Sections test while "profile" is.
TEST(PageFrame, CurrentPathOfGetAndOfFormPosts)
{
    struct Case {
        web::Method method;
        std::string target;
        std::string path;
    };
    for (const Case& c : std::vector<Case>{{web::Method::Get, "/dashboard/sets?page=2&q=a", "/dashboard/sets?page=2&q=a"},
                                           {web::Method::Get, "", "/"},
                                           {web::Method::Post, "/dashboard/notices/read?x=1", "/dashboard"},
                                           {web::Method::Post, "/dashboard/profile/email", "/dashboard/profile"}}) {
        SCOPED_TRACE(c.target);
        web::Request request(c.method, c.target);
        EXPECT_EQ(web::page::current_path(request), c.path);
    }
}

TEST(PageFrame, BellLabelCountsNotices)
{
    auto frame = web::page::page_frame(language_context(english_registry(), "en"), std::nullopt, std::nullopt, "/",
                                       "1", std::nullopt);
    EXPECT_EQ(web::page::notice_bell_label(frame),
              i18n::localizer::text_with_numbers(english(), "notice-bell", {{"count", 0}}));
    // Twelve default-made notices are enough, because the label depends on how many there are and
    // not on what they hold. The same frame is used again to show that the label is worked out on
    // each call.
    frame.notices.resize(12);
    EXPECT_EQ(web::page::notice_bell_label(frame),
              i18n::localizer::text_with_numbers(english(), "notice-bell", {{"count", 12}}));
}

// The boundary lies between 9 and 10. The last value is the largest 32-bit unsigned number, where
// adding one would wrap round to 0 and show an empty badge for a full one.
TEST(BadgeCount, DigitsBelowTenThenNinePlus)
{
    EXPECT_EQ(web::format_badge_count(0), "0");
    EXPECT_EQ(web::format_badge_count(9), "9");
    EXPECT_EQ(web::format_badge_count(10), "9+");
    EXPECT_EQ(web::format_badge_count(4294967295u), "9+");
}

// The empty slug is the dashboard's own section: its address is "/dashboard" with no trailing
// slash, and looking it up succeeds like any other. Lookups match the whole word exactly, so
// neither "Sets" nor "team/x" finds anything.
TEST(Sections, LinksAndLookups)
{
    EXPECT_EQ(web::page::dashboard_href(""), "/dashboard");
    EXPECT_EQ(web::page::dashboard_href("my-sets"), "/dashboard/my-sets");
    std::size_t known = 0;
    for (std::string_view word : {"", "sets", "game", "team", "coach", "guide", "arenas", "academy", "zeduvas",
                                  "my-sets", "matches", "profile", "creator", "privacy", "support", "tickets",
                                  "bootcamp", "sessions", "community", "matchmaking", "connections", "leaderboards"}) {
        SCOPED_TRACE(word);
        auto section = web::page::section_by_name(word);
        // This must be an ASSERT: the next line reads through the optional, which is undefined
        // when it holds nothing.
        ASSERT_TRUE(section);
        EXPECT_EQ(section->slug, word);
        ++known;
    }
    // Equals the length of the word list above, so a section added to that list needs this number
    // raised too.
    EXPECT_EQ(known, 22u);
    EXPECT_FALSE(web::page::section_by_name("Sets"));
    EXPECT_FALSE(web::page::section_by_name("team/x"));
    // The words fed in mix six placeholders with four real sections: sets, the empty slug, team
    // and tickets. Matches are collected in the order asked, so the comparison shows both that the
    // six are found and that the four are left out.
    std::vector<std::string_view> placeholders;
    for (std::string_view word : {"coach", "privacy", "bootcamp", "sessions", "matchmaking", "leaderboards", "sets",
                                  "", "team", "tickets"})
        if (web::page::placeholder_section(word))
            placeholders.push_back(word);
    EXPECT_EQ(placeholders, (std::vector<std::string_view>{"coach", "privacy", "bootcamp", "sessions", "matchmaking",
                                                           "leaderboards"}));
    // Tab names belong to one section. "members" is a tab of the team and not of the community, so
    // a lookup in the wrong section gives nothing instead of a label id that has no text.
    EXPECT_EQ(web::page::team_tab_label("members"), "team-tab-members");
    EXPECT_EQ(web::page::team_tab_label("zeduvas"), "team-tab-zeduvas");
    EXPECT_FALSE(web::page::team_tab_label("community"));
    EXPECT_EQ(web::page::community_tab_label("arenas"), "community-tab-arenas");
    EXPECT_FALSE(web::page::community_tab_label("members"));
}

// Words are split at Unicode white space, not just at the ASCII space: a tab, U+00A0 and the
// ideographic space U+3000 all separate. Names of blanks or nothing give an empty string, and a
// third word is ignored. Upper-casing uses the full mapping, so one sharp s turns into two
// letters, "SS", and the result can be longer than one character per word. Letters without case,
// such as the Cjk row's, pass through unchanged.
TEST(AvatarInitials, TheFirstLettersOfTheFirstTwoWordsInUpperCase)
{
    struct Case {
        const char* name;
        std::string_view display_name;
        std::string_view initials;
    };
    const Case cases[] = {
        {"OneWord", "Nova", "N"},
        {"ThreeWords", "ola nowak kowalska", "ON"},
        {"SpacesAround", "  rook \t fox ", "RF"},
        {"NoBreakSpaces", "\u00a0\u00a0", ""},
        {"Empty", "", ""},
        {"FullUpperCase", "\u00dfrook", "SS"},
        {"Cyrillic", "\u0451\u0436\u0438\u043a\u3000\u0451\u043b\u043a\u0430", "\u0401\u0401"},
        {"Cjk", "\u65e5\u672c \u8a9e", "\u65e5\u8a9e"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(web::page::avatar_initials(c.display_name), c.initials);
    }
}

// Gives a setup with its root, server and done flag all filled in, so that setup_unfinished stays
// false in the table tests. The local flag decides which kind of server is held, and that alone
// changes the pill for a stopped server.
ports::ServerSetup complete_setup(bool local)
{
    ports::ServerSetup setup;
    setup.cs2_root = "/games/cs2";
    if (local)
        setup.server = ports::LocalServer{};
    else
        setup.server = ports::RemoteServer{"srv.example", 27015};
    setup.done = true;
    return setup;
}

// One row of the pill table. The string views point at string literals, which live as long as the
// program, so rows can be copied into the test parameters without dangling.
struct PillCase {
    std::string name;
    server::ServerStatus status;
    bool local;
    std::string_view state;
    std::string_view tone;
    std::string_view label_id;
    std::string_view short_id;
    // Milliseconds until the next poll. The rows use 3000 where the state may soon change, such as
    // a local server that runs, starts or can be started, and 30000 where it waits for the player
    // or sits on a remote machine.
    std::uint32_t poll;
    std::vector<std::string_view> action_targets;
    std::optional<std::string> title_id; // the failure's text; else the label
};

class ServerPillTable : public testing::TestWithParam<PillCase> {};

// Runs once per row. Labels are given as ids and resolved here, at run time, so the table holds no
// localized text and needs no catalogue while the parameters are being set up.
TEST_P(ServerPillTable, StateToneLabelsPollAndActions)
{
    const PillCase& c = GetParam();
    auto pill = web::page::server_pill(c.status, english(), complete_setup(c.local));
    EXPECT_EQ(pill.state, c.state);
    EXPECT_EQ(pill.tone, c.tone);
    EXPECT_EQ(pill.label, text(c.label_id));
    EXPECT_EQ(pill.short_label, text(c.short_id));
    // A row without title_id expects the title to repeat the label. With a failure the label stays
    // general ("server-failed") and the title carries the cause, for example
    // "server-error-disk-full".
    EXPECT_EQ(pill.title, c.title_id ? text(*c.title_id) : pill.label);
    EXPECT_EQ(pill.poll_ms, c.poll);
    std::vector<std::string_view> targets;
    for (const auto& action : pill.actions) {
        targets.push_back(action.target);
        EXPECT_FALSE(action.primary);
    }
    EXPECT_EQ(targets, c.action_targets);
    EXPECT_FALSE(pill.setup_unfinished);
}

using server::ServerFailure;
// Rows come in pairs where one status can look different. Stopped offers a start action and quick
// polling when local, but neither when remote. Failed with Cs2Updating is "busy" and polled at
// 3000, whereas Failed with Exited is "bad" and polled at 30000, though both show the same label.
// The lambda at the end makes each row's name part of the test's name, so GoogleTest requires the
// names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Statuses, ServerPillTable,
    testing::ValuesIn(std::vector<PillCase>{
        {"NotChosen", server::NotChosen{}, true, "not_chosen", "idle", "server-not-chosen", "pill-not-chosen", 30000, {}, {}},
        {"Unavailable", server::Unavailable{true}, true, "unavailable", "idle", "server-unavailable", "pill-unavailable", 30000, {}, {}},
        {"Preparing", server::Preparing{server::PrepareStep::Verify}, true, "preparing", "busy", "server-preparing", "pill-preparing", 3000, {}, {}},
        {"PrepareFailed", server::PrepareFailed{ServerFailure::DiskFull}, true, "prepare_failed", "bad", "server-failed", "pill-failed", 30000, {"/dashboard/game/repair"}, "server-error-disk-full"},
        {"StoppedLocal", server::Stopped{}, true, "stopped", "idle", "server-stopped", "pill-stopped", 3000, {"/dashboard/game/server/start"}, {}},
        {"StoppedRemote", server::Stopped{}, false, "stopped", "idle", "server-stopped", "pill-stopped", 30000, {}, {}},
        {"Starting", server::Starting{}, true, "starting", "busy", "server-starting", "pill-starting", 3000, {}, {}},
        {"Ready", server::Ready{27015}, true, "ready", "ok", "server-ready", "pill-ready", 3000, {"/dashboard/game/server/stop"}, {}},
        {"Stopping", server::Stopping{}, true, "stopping", "busy", "server-stopping", "pill-stopping", 3000, {}, {}},
        {"WaitingForUpdate", server::WaitingForUpdate{}, true, "waiting_for_update", "busy", "server-waiting-update", "pill-waiting-update", 3000, {"/dashboard/game/server/check"}, {}},
        {"FailedUpdating", server::Failed{{"line"}, ServerFailure::Cs2Updating}, true, "failed", "busy", "server-failed", "pill-failed", 3000, {"/dashboard/game/server/start"}, "server-error-cs2-updating"},
        {"FailedExited", server::Failed{{"line"}, ServerFailure::Exited}, true, "failed", "bad", "server-failed", "pill-failed", 30000, {"/dashboard/game/server/start"}, "server-error-exited"},
        {"RemoteOk", server::RemoteOk{"1.40"}, false, "remote_ok", "ok", "server-remote-ok", "pill-remote-ok", 30000, {"/dashboard/game/server/test"}, {}},
        {"RemoteProblem", server::RemoteProblem{ServerFailure::RefusedPassword}, false, "remote_problem", "bad", "server-remote-problem", "pill-remote-problem", 30000, {"/dashboard/game/server/test"}, "server-error-refused-password"},
    }),
    [](const auto& info) { return info.param.name; });

TEST(ServerPill, HintsAddressDetailsAndUnfinishedSetup)
{
    // With no setup at all the setup counts as unfinished and a notice is given. The address joins
    // the loopback host with the port held in the status, 27016 here, so it does not depend on the
    // setup.
    auto ready = web::page::server_pill(server::Ready{27016}, english(), std::nullopt);
    EXPECT_EQ(ready.address, "127.0.0.1:27016");
    EXPECT_TRUE(ready.setup_unfinished);
    EXPECT_EQ(ready.setup_notice, text("game-setup-unfinished"));
    auto preparing = web::page::server_pill(server::Preparing{server::PrepareStep::Folder}, english(), std::nullopt);
    EXPECT_EQ(preparing.hint, text("server-prepare-folder"));
    // The version comes from the remote server and may hold markup. The pill must hand it to the
    // message as it came; the hint is then the same string as a direct lookup with that argument.
    auto remote = web::page::server_pill(server::RemoteOk{"1.40 <b>"}, english(), std::nullopt);
    EXPECT_EQ(remote.hint, i18n::localizer::text_with_args(english(), "setup-remote-ok", {{"version", "1.40 <b>"}}));
    auto ended = web::page::server_pill(server::Failed{{"a"}, ServerFailure::Ended, "signal SIGKILL"}, english(),
                                        std::nullopt);
    EXPECT_EQ(ended.title, i18n::localizer::text_with_args(english(), "server-error-ended", {{"how", "signal SIGKILL"}}));
    // These two checks look at the finished words, because the comparison above would also hold if
    // the message ignored its argument on both sides.
    EXPECT_NE(ended.title.find("SIGKILL"), std::string::npos);
    EXPECT_EQ(ended.title.find("while starting"), std::string::npos);
    auto failed = web::page::server_pill(server::Failed{{"a", "b"}, ServerFailure::PortBusy}, english(), std::nullopt);
    EXPECT_EQ(failed.details, (std::vector<std::string>{"a", "b"}));
    // A chosen server and root are not enough: done being false is by itself what marks the setup
    // as unfinished.
    ports::ServerSetup not_done = complete_setup(true);
    not_done.done = false;
    EXPECT_TRUE(web::page::server_pill(server::Stopped{}, english(), not_done).setup_unfinished);
}

// No reason means that a launch may go ahead. The status type alone does not decide: Failed blocks
// while the game is updating but not after a plain exit, and RemoteProblem blocks on a refused
// password but not when the server was unreachable.
TEST(ServerPill, LaunchBlockReasons)
{
    struct Case {
        server::ServerStatus status;
        std::optional<std::string> reason;
    };
    for (const Case& c : std::vector<Case>{
             {server::Unavailable{false}, "setup-server-unavailable-layer"},
             {server::Preparing{}, "server-preparing"},
             {server::Stopping{}, "server-stopping"},
             {server::WaitingForUpdate{}, "server-waiting-update"},
             {server::PrepareFailed{ServerFailure::NoRelease}, "server-error-no-release"},
             {server::Failed{{}, ServerFailure::Cs2Updating}, "server-error-cs2-updating"},
             {server::Failed{{}, ServerFailure::Exited}, std::nullopt},
             {server::RemoteProblem{ServerFailure::RefusedPassword}, "server-error-refused-password"},
             {server::RemoteProblem{ServerFailure::Unreachable}, std::nullopt},
             {server::Stopped{}, std::nullopt},
             {server::Starting{}, std::nullopt},
             {server::Ready{1}, std::nullopt},
             {server::NotChosen{}, std::nullopt},
         }) {
        SCOPED_TRACE(c.reason.value_or("none"));
        EXPECT_EQ(web::page::launch_block_reason(c.status), c.reason);
    }
}

// The header's dot pulses while the tone is "busy"; the plain tone class has the same colour
// without the animation. For the other three tones both functions agree.
TEST(ServerPill, DotClasses)
{
    web::page::ServerPill pill;
    for (auto [tone, header, question] : std::vector<std::tuple<std::string_view, std::string_view, std::string_view>>{
             {"busy", "animate-pulse bg-warn", "bg-warn"},
             {"bad", "bg-danger", "bg-danger"},
             {"ok", "bg-accent", "bg-accent"},
             {"idle", "bg-fg-subtle", "bg-fg-subtle"}}) {
        pill.tone = tone;
        EXPECT_EQ(web::page::pill_dot_class(pill), header);
        EXPECT_EQ(web::page::tone_dot_class(tone), question);
    }
    // The tone is fixed at "ok" so that a red or pulsing dot can come from nowhere but the
    // overlay. A true last field gives danger, a link gives accent, and an overlay with neither
    // counts as work in progress and pulses.
    pill.tone = "ok";
    pill.play = web::page::PlayOverlay{"a", "b", std::nullopt, true};
    EXPECT_EQ(web::page::pill_dot_class(pill), "bg-danger");
    pill.play = web::page::PlayOverlay{"a", "b", std::string_view("/dashboard/game"), false};
    EXPECT_EQ(web::page::pill_dot_class(pill), "bg-accent");
    pill.play = web::page::PlayOverlay{"a", "b", std::nullopt, false};
    EXPECT_EQ(web::page::pill_dot_class(pill), "animate-pulse bg-warn");
}

// The set id is put into lower case on its way into the form field. An arena with a zeduva needs
// two hidden fields, arena first, and the flag passed as true is what adds the command note in
// extra.
TEST(LaunchAsk, FieldsSentenceAndCommandNote)
{
    auto set = web::page::launch_ask_view(state::AskSet{"6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8"}, false, english());
    ASSERT_EQ(set.fields.size(), 1u);
    EXPECT_EQ(set.fields[0].first, "set");
    EXPECT_EQ(set.fields[0].second, "6f1c2a3b-4d5e-4f60-8172-93a4b5c6d7e8");
    EXPECT_EQ(set.sentence, text("launch-ask-set"));
    EXPECT_FALSE(set.extra);
    auto zeduva = web::page::launch_ask_view(state::AskZeduva{"a1", "z2"}, true, english());
    ASSERT_EQ(zeduva.fields.size(), 2u);
    EXPECT_EQ(zeduva.fields[0], (std::pair<std::string_view, std::string>{"arena", "a1"}));
    EXPECT_EQ(zeduva.fields[1], (std::pair<std::string_view, std::string>{"zeduva", "z2"}));
    EXPECT_EQ(zeduva.sentence, text("launch-ask-zeduva"));
    EXPECT_EQ(zeduva.extra, text("launch-ask-command"));
}

// Valid posts name a set alone, an arena alone, or an arena with a zeduva. A set together with an
// arena is ambiguous, a zeduva without its arena has no place, and a set id must be a UUID; these
// give nothing. Blanks around a value are trimmed first, so a set of two spaces counts as empty
// and the arena is used.
TEST(PlayTarget, FormFieldsGiveOneItemOrNothing)
{
    const std::string uuid = "6f1c2a3b-4d5e-4f60-8172-93a4b5c6d7e8";
    struct Case {
        std::string set, arena, zeduva;
        std::optional<state::LaunchAsk> ask;
    };
    for (const Case& c : std::vector<Case>{
             {uuid, "", "", state::AskSet{uuid}},
             {" " + uuid + "\t", "", "", state::AskSet{uuid}},
             {"  ", "arena-1", "", state::AskArena{"arena-1"}},
             {"", "arena-1", " z ", state::AskZeduva{"arena-1", "z"}},
             {"not-a-uuid", "", "", std::nullopt},
             {uuid, "arena-1", "", std::nullopt},
             {"", "", "z", std::nullopt},
             {"", "", "", std::nullopt},
         }) {
        SCOPED_TRACE(c.set + "|" + c.arena + "|" + c.zeduva);
        EXPECT_EQ(routes::training::play_target(c.set, c.arena, c.zeduva), c.ask);
    }
}

// Below five votes the label gives just the number, from five on it adds the share of up votes,
// rounded to a whole percent: 3 of 5 is 60, and 1 of 6 is 16.67, shown as 17. In the last row
// 4000000000 fits in 32 bits, but a hundred times that does not, so the share has to be worked out
// in a wider type to give 100.
TEST(Votes, LabelsCountsAndShares)
{
    struct Case {
        std::uint32_t up, down;
        std::string label;
    };
    for (const Case& c : std::vector<Case>{
             {0, 0, text("vote-none")},
             {3, 1, i18n::localizer::text_with_numbers(english(), "vote-count", {{"count", 4}})},
             {1, 2, i18n::localizer::text_with_numbers(english(), "vote-count", {{"count", 3}})},
             {3, 2, i18n::localizer::text_with_numbers(english(), "vote-result-label", {{"share", 60}, {"count", 5}})},
             {1, 5, i18n::localizer::text_with_numbers(english(), "vote-result-label", {{"share", 17}, {"count", 6}})},
             {4000000000u, 0, i18n::localizer::text_with_numbers(english(), "vote-result-label",
                                                                 {{"share", 100}, {"count", 4000000000.0}})},
         }) {
        SCOPED_TRACE(std::to_string(c.up) + "/" + std::to_string(c.down));
        training::cards::VoteBox box;
        box.up = c.up;
        box.down = c.down;
        EXPECT_EQ(training::cards::vote_label(box, english()), c.label);
    }
    training::cards::VoteBox box;
    box.up = 3;
    box.down = 2;
    EXPECT_EQ(training::cards::vote_result(box, english()),
              i18n::localizer::text_with_numbers(english(), "vote-result", {{"share", 60}, {"count", 5}}));
}

// Walks one card through its states, changing a field at a time. The owner's own arena is refused
// first; for another player the reason is "not played" until can_vote is set, which clears it.
TEST(Votes, BoxOfAnArenaCard)
{
    contract::ArenaSummary card;
    card.id = "arena one/2";
    card.owner = "me";
    card.votes_up = 7;
    card.votes_down = 2;
    card.my_vote = contract::Vote::down;
    card.visibility = contract::Visibility::published;
    auto box = training::cards::vote_box(card, "me");
    // The id is percent-encoded, with the space as %20 and the slash as %2F, so an id holding a
    // slash still takes up a single path segment in the address.
    EXPECT_EQ(box.action, "/dashboard/arenas/arena%20one%2F2/vote");
    EXPECT_EQ(box.off_reason, "vote-off-own-arena");
    EXPECT_EQ(box.my_vote_value, -1);
    EXPECT_FALSE(box.hidden);
    EXPECT_EQ(training::cards::vote_box(card, "other").off_reason, "vote-off-not-played");
    card.can_vote = true;
    card.my_vote.reset();
    // Naming a team is enough to hide the box, although the card is still published and the player
    // may vote.
    card.team = contract::TeamRef{};
    box = training::cards::vote_box(card, "other");
    EXPECT_FALSE(box.off_reason);
    EXPECT_EQ(box.my_vote_value, 0);
    EXPECT_TRUE(box.hidden);
}

// Percent values arrive in tenths: 1234 splits into 123 whole and 4 tenths, and 5 into 0 and 5.
// Values above 100 percent are not cut off.
TEST(DashboardValues, CoachPercentAndChartPoints)
{
    EXPECT_EQ(web::page::coach_percent(1234, english()),
              i18n::localizer::text_with_numbers(english(), "coach-percent", {{"whole", 123}, {"tenth", 4}}));
    EXPECT_EQ(web::page::coach_percent(5, english()),
              i18n::localizer::text_with_numbers(english(), "coach-percent", {{"whole", 0}, {"tenth", 5}}));
    std::vector<float> one{40.0f};
    EXPECT_EQ(web::page::chart_points(one), "0.0,60.0");
    // Points spread evenly over a width of 300 and y grows downwards from 0 to 120. Each unit
    // takes 1.5, so 20 gives 120 - 30 = 90. Values are held inside the chart: 100 would give -30
    // and becomes 0, -5 would give 127.5 and becomes 120. A single value sits at x 0, where there
    // is no gap to divide the width by.
    std::vector<float> three{100.0f, -5.0f, 20.0f};
    EXPECT_EQ(web::page::chart_points(three), "0.0,0.0 150.0,120.0 300.0,90.0");
    EXPECT_EQ(web::page::chart_points({}), "");
}

} // namespace
