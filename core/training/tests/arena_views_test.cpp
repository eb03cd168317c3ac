// The arena pages' pure pieces: the arena card, the sets an add-to-set menu offers, the vote boxes, reports and votes
// as the forms give them, the copy-to-team choices, the set write-back of add-to-set and the set page's view.
#include "core/training/arena_cards.h"
#include "core/training/arena_views.h"
#include "core/training/copies.h"
#include "core/training/set_page.h"
#include "core/training/votes_reports.h"
#include "core/training/templates/arenas.h"

#include "core/page/language_context.h"
#include "core/page/render.h"
#include "core/page/sections.h"
#include "core/tests/languages.h"

#include "base/json/parse.h"
#include "base/json/writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using routes::training::sets::RunsByArena;
using routes::training::sets::SetChoice;
using training::cards::ArenaCard;

const base::Uuid team_a = base::Uuid::parse("3f2a9c1e-7b4d-4e8a-b5c6-0d1e2f3a4b5c").value();
const base::Uuid team_b = base::Uuid::parse("11111111-2222-4333-8444-555555555555").value();
// Written in capitals, while the paths expected below hold it in lower case: the id is formatted
// anew and not copied from its source text.
const base::Uuid set_id = base::Uuid::parse("1A2B3C4D-5E6F-4A7B-8C9D-0E1F2A3B4C5D").value();

// The registry is built on the first call and then kept, since the en() helpers ask for a new
// frame each time they look up a text.
web::page::PageFrame english_frame()
{
    static auto registry = test::registry_of(test::public_languages());
    return web::page::page_frame(web::page::language_context(registry, "en"), std::nullopt, std::nullopt, "/here",
                                 "1.0.0", std::nullopt);
}

// Looks up expected texts by id in the same bundles that the tested code uses, so a change of
// wording does not break these tests.
std::string en(std::string_view id)
{
    return english_frame().t(id);
}

// The number goes in under the name "count", the argument from which the text takes its figure and
// plural form.
std::string en(std::string_view id, double count)
{
    return english_frame().t(id, i18n::NumberArg{"count", count});
}

base::json::Value json(std::string_view text)
{
    auto document = base::json::parse(text);
    EXPECT_TRUE(document.has_value());
    // The value is read while the document is still alive, because the document ends with this
    // function.
    return base::json::read_json_value(document->root()).value();
}

// A published arena with no owner, team or vote; the tests add what they need. The map is fixed,
// so a test that needs other maps overwrites it.
contract::ArenaSummary arena(std::string id)
{
    contract::ArenaSummary summary;
    summary.id = std::move(id);
    summary.name = "Arena";
    summary.map = "de_nuke";
    summary.visibility = contract::Visibility::published;
    return summary;
}

TEST(ArenaCard, ProgressFromTheRuns)
{
    struct Case {
        const char* name;
        std::optional<RunsByArena> runs;
        std::optional<std::string_view> state;
        bool cleared;
    };
    // No map and an empty map mean different things. The first, passed as a null pointer, says
    // that the runs were not read, and the card shows no state; the second says that they were
    // read and there are none, so the card says "not played". The card is that of a1, so a run of
    // x counts as no run.
    const Case cases[] = {
        {"no runs read", std::nullopt, std::nullopt, false},
        {"no run at all", RunsByArena{}, "set-arena-not-played", false},
        {"other arenas only", RunsByArena{{"x", true}}, "set-arena-not-played", false},
        {"played, not cleared", RunsByArena{{"a1", false}}, "set-arena-not-cleared", false},
        {"cleared", RunsByArena{{"a1", true}}, "set-arena-cleared", true},
    };
    auto frame = english_frame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto card = training::cards::arena_card(frame, arena("a1"), nullptr, c.runs ? &*c.runs : nullptr, "me");
        EXPECT_EQ(card.state, c.state);
        EXPECT_EQ(card.cleared, c.cleared);
    }
}

TEST(ArenaCard, LinksLabelsTeamAndOwnership)
{
    auto frame = english_frame();
    // The id mixes characters that must be escaped with the four marks that stay as they are. The
    // space becomes %20, the slash %2F, as it would otherwise split the path, and the letter ä its
    // two UTF-8 bytes, %C3%A4.
    auto summary = arena("a b/ä-._~");
    summary.owner = "Me";
    summary.category = "aim";
    summary.revision = 7;
    summary.may_change = true;
    // The filters supply labels. The map is listed and reads "Nuke"; the categories hold only
    // retake, so aim finds no label.
    contract::TrainingFilters filters;
    filters.maps = {{"de_nuke", "Nuke", 0, 0, 0}};
    filters.categories = {{"retake", "Retakes"}};
    auto card = training::cards::arena_card(frame, summary, &filters, nullptr, "me");
    EXPECT_EQ(card.arena_path, "/dashboard/arenas/a%20b%2F%C3%A4-._~");
    EXPECT_EQ(card.add_to_set_path, card.arena_path + "/add-to-set");
    EXPECT_EQ(card.report_path, card.arena_path + "/report");
    EXPECT_EQ(card.votes.action, "/dashboard/arenas/a%20b%2F%C3%A4-._~/vote");
    EXPECT_EQ(card.map, "Nuke");
    EXPECT_EQ(card.category, "aim"); // not among the filters' categories: the value itself
    EXPECT_FALSE(card.own);          // the owner differs in letter case
    EXPECT_TRUE(card.editable);      // the service lets the player change it
    EXPECT_EQ(card.revision, 7u);
    EXPECT_FALSE(card.team_badge);
    EXPECT_FALSE(card.added_by);

    // An author's name alone is not shown. It appears only once the arena belongs to a team, as
    // the next step sets up.
    summary.author_name = "Kite";
    EXPECT_FALSE(training::cards::arena_card(frame, summary, nullptr, nullptr, "me").added_by);
    // A team name of nothing but spaces counts as no name, so the badge falls back to the general
    // title. The viewer is now "Me", in the owner's own spelling, which makes the card the
    // player's own.
    summary.team = contract::TeamRef{team_a, std::string("  ")};
    card = training::cards::arena_card(frame, summary, nullptr, nullptr, "Me");
    EXPECT_TRUE(card.own);
    EXPECT_TRUE(card.team_arena);
    EXPECT_EQ(card.team, team_a);
    EXPECT_EQ(card.team_badge, en("team-title"));
    EXPECT_EQ(card.added_by, "Kite");
    // The arena is still published, so it is the team that hides the votes.
    EXPECT_TRUE(card.votes.hidden);
    EXPECT_EQ(card.map, "Nuke"); // without filters: made from the id
}

TEST(ArenaCard, OfferedSets)
{
    // Two personal sets around one set for each of two teams, so that a wrong filter or a changed
    // order shows in the ids.
    const std::vector<SetChoice> sets{{"s1", "Mine", std::nullopt}, {"s2", "Team A", team_a},
                                      {"s3", "Team B", team_b}, {"s4", "Mine too", std::nullopt}};
    struct Case {
        const char* name;
        bool team_arena;
        bool published;
        std::vector<std::string> offered;
    };
    // A team's arena may go only into sets of that same team, a published one into all of them,
    // and a private one only into the sets without a team. The order of the sets is kept.
    const Case cases[] = {
        {"team arena", true, true, {"s2"}},
        {"published", false, true, {"s1", "s2", "s3", "s4"}},
        {"private", false, false, {"s1", "s4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ArenaCard card;
        card.team_arena = c.team_arena;
        // Filled in for every row, also where team_arena is false. There it must have no effect:
        // the private row does not offer s2, the set of this very team.
        card.team = team_a;
        card.published = c.published;
        std::vector<std::string> ids;
        for (const auto& set : training::cards::offered_sets(card, sets))
            ids.push_back(set.id);
        EXPECT_EQ(ids, c.offered);
    }
    // A team arena whose team has no set here gets an empty menu; it does not fall back to the
    // personal sets.
    ArenaCard lone;
    lone.team_arena = true;
    lone.team = base::Uuid::parse("99999999-2222-4333-8444-555555555555").value();
    EXPECT_TRUE(training::cards::offered_sets(lone, sets).empty());
}

TEST(VoteBoxes, ChangedOnlyWithAVoteAndSetsSayTheirOwnWords)
{
    auto summary = arena("a");
    // The flag says that the arena changed since the player voted. Without a vote it has nothing
    // to refer to and is dropped, so it shows only after my_vote is set below.
    summary.my_vote_changed = true;
    EXPECT_FALSE(training::cards::vote_box(summary, "me").changed);
    summary.my_vote = contract::Vote::up;
    auto box = training::cards::vote_box(summary, "me");
    EXPECT_TRUE(box.changed);
    EXPECT_TRUE(box.up_pressed());
    EXPECT_FALSE(box.for_set);

    contract::SetSummary set;
    set.id = set_id;
    set.owner = "me";
    set.visibility = contract::Visibility::published;
    set.votes_up = 3;
    set.votes_down = 1;
    // can_vote is not set yet, so two reasons apply to the owner at once, and the one about the
    // own set wins. Another player gets the one about not having played, and none once can_vote is
    // set.
    auto own = training::cards::set_vote_box(set, "me");
    EXPECT_EQ(own.action, "/dashboard/sets/1a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d/vote");
    EXPECT_EQ(own.off_reason, "vote-off-own-set");
    EXPECT_TRUE(own.for_set);
    EXPECT_FALSE(own.hidden);
    EXPECT_EQ(training::cards::set_vote_box(set, "other").off_reason, "vote-off-not-played-set");
    set.can_vote = true;
    EXPECT_FALSE(training::cards::set_vote_box(set, "other").off_reason);
    // Hiding the box is decided apart from the reason: can_vote stays true from here on, and the
    // box is hidden all the same.
    set.visibility = contract::Visibility::private_;
    EXPECT_TRUE(training::cards::set_vote_box(set, "other").hidden);
    // Back to published first, so that the team added next is the only cause left for hiding the
    // box.
    set.visibility = contract::Visibility::published;
    set.team = contract::TeamRef{team_a, std::nullopt};
    EXPECT_TRUE(training::cards::set_vote_box(set, "other").hidden);
}

TEST(Votes, OnlyTheThreeWordsAreVotes)
{
    using routes::training::votes::VoteChoice;
    EXPECT_EQ(routes::training::votes::read_vote("up"), VoteChoice::up);
    EXPECT_EQ(routes::training::votes::read_vote("down"), VoteChoice::down);
    EXPECT_EQ(routes::training::votes::read_vote("none"), VoteChoice::none);
    // The words are matched exactly, without trimming or ignoring case. An empty value does not
    // withdraw a vote; only "none" does.
    for (const char* other : {"", "Up", " up", "up ", "NONE", "sideways"})
        EXPECT_FALSE(routes::training::votes::read_vote(other)) << other;
}

TEST(Reports, ReasonsAndNotes)
{
    using contract::client::ReportReason;
    using routes::training::reports::Report;
    // The letter takes two bytes in UTF-8, so 280 of them are 560 bytes. The row that accepts them
    // shows that the limit counts characters, and the next one that a longer note is refused, not
    // cut.
    std::string accents;
    for (int i = 0; i < 280; ++i)
        accents += "é";
    struct Case {
        const char* name;
        std::string reason;
        std::string note;
        bool arena;
        std::optional<Report> report;
    };
    // The reason must match exactly, and wrong_category is open to arenas only. The note is
    // trimmed before it is counted: 270 letters and 30 spaces are 300 characters, yet they pass as
    // 270. A note with nothing left after trimming, even one that held a no-break space, becomes
    // no note, while spaces inside the text stay.
    const std::vector<Case> cases{
        {"arena wrong category", "wrong_category", "", true, Report{ReportReason::wrong_category, std::nullopt}},
        {"set wrong category", "wrong_category", "", false, std::nullopt},
        {"case differs", "Offensive", "", true, std::nullopt},
        {"leading space", " offensive", "", true, std::nullopt},
        {"no reason", "", "note", true, std::nullopt},
        {"280 accented", "impossible", accents, false, Report{ReportReason::impossible, accents}},
        {"281 accented", "impossible", accents + "é", false, std::nullopt},
        {"trailing spaces trimmed", "low_quality", std::string(270, 'x') + std::string(30, ' '), true,
         Report{ReportReason::low_quality, std::string(270, 'x')}},
        {"blank note", "offensive", " \n\t\u00a0", true, Report{ReportReason::offensive, std::nullopt}},
        {"inner space kept", "offensive", "  a  b  ", true, Report{ReportReason::offensive, "a  b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(routes::training::reports::check_report(c.reason, c.note, c.arena), c.report);
    }
}

TEST(CopyTeams, OpenLibrariesOwnedFirstAndUnnamedByOwner)
{
    contract::MyTeams teams;
    auto add = [&](std::string id, std::optional<std::string> name, bool open, bool own) {
        contract::Team team;
        team.id = base::Uuid::parse(id).value();
        team.name = std::move(name);
        team.library_open = open;
        team.i_own = own;
        contract::TeamPerson member;
        member.display_name = "Kite";
        contract::TeamPerson owner;
        owner.display_name = "Nova";
        owner.owner = true;
        // The plain member comes before the owner, so the label with Nova's name proves that the
        // owner is found by the flag and not by position.
        team.members.rows = {member, owner};
        teams.teams.push_back(std::move(team));
    };
    // One list tests three rules. The unnamed team is owned and moves to the front, "Closed" is
    // left out although it is owned, because its library is not open, and "First" and "Last" keep
    // their order behind.
    add("11111111-1111-4111-8111-111111111111", "First", true, false);
    add("22222222-2222-4222-8222-222222222222", std::nullopt, true, true);
    add("33333333-3333-4333-8333-333333333333", "Closed", false, true);
    add("44444444-4444-4444-8444-444444444444", "Last", true, false);
    auto frame = english_frame();
    // Only open libraries are offered for a copy, unlike the switch in the library's tabs, which
    // lists every team of the player.
    auto choices = routes::training::copies::team_choices(teams, *frame.language.localizer);
    ASSERT_EQ(choices.size(), 3u);
    EXPECT_EQ(choices[0].value, "22222222-2222-4222-8222-222222222222");
    EXPECT_EQ(choices[0].label, frame.t("team-unnamed", i18n::StringArg{"owner", "Nova"}));
    EXPECT_EQ(choices[1].label, "First");
    EXPECT_EQ(choices[2].label, "Last");
}

TEST(AddToSet, AppendsOnceAndWritesBackWithoutTheServiceMembers)
{
    auto document = json(R"({"Id":"x","Name":"n","ArenaIds":["a",3,"b"],"Revision":4,"Owner":"o","Repeat":2})");
    // No result means that the arena is in the set already and there is nothing to write back.
    EXPECT_FALSE(routes::training::builder::arena_ids_with(document, "b"));
    auto ids = routes::training::builder::arena_ids_with(document, "c");
    ASSERT_TRUE(ids);
    // The 3 in the document is not a string and is lost when the list is rebuilt. The new id goes
    // to the end, so the arenas before it keep their order.
    EXPECT_EQ(*ids, (std::vector<std::string>{"a", "b", "c"}));
    auto body = routes::training::builder::body_with_arena_ids(document, *ids);
    // Id, Revision and Owner are gone from the body. The new list stands where the old one stood,
    // between Name and Repeat, and members that the code has no need to change, such as Repeat,
    // pass through.
    EXPECT_EQ(base::json::to_text(body).value(), R"({"Name":"n","ArenaIds":["a","b","c"],"Repeat":2})");
    // A document without the member gets it added at the end.
    auto without = routes::training::builder::body_with_arena_ids(json(R"({"Name":"n"})"), {"a"});
    EXPECT_EQ(base::json::to_text(without).value(), R"({"Name":"n","ArenaIds":["a"]})");

    struct Case {
        const char* document;
        std::optional<std::int32_t> revision;
    };
    // A revision has to be written as a JSON integer that fits 32 signed bits. 2147483647 is the
    // largest; one more gives none and does not wrap round to a negative number. 4.0 is refused
    // although it is whole, and so is a document that is not an object.
    const Case cases[] = {
        {R"({"Revision":4})", 4},
        {R"({"Revision":-2147483648})", INT32_MIN},
        {R"({"Revision":2147483647})", INT32_MAX},
        {R"({"Revision":2147483648})", std::nullopt},
        {R"({"Revision":4.0})", std::nullopt},
        {R"({"Revision":"4"})", std::nullopt},
        {R"({})", std::nullopt},
        {R"([4])", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        EXPECT_EQ(routes::training::builder::document_revision(json(c.document)), c.revision);
    }
}

TEST(SetPageView, CountsMapsHowAndOwnership)
{
    contract::Me me;
    me.steam.steam_id64 = "me";
    // Name and Owner carry spaces that are trimmed, so " me " still matches the player, and a
    // description of spaces alone becomes none. ArenaIds has nine entries, of which the 5 is no
    // string and is not counted, leaving eight.
    auto document = json(R"({"Name":"  Warm-up ","Description":"   ","Owner":" me ",)"
                         R"("ArenaIds":["a1","a1","gone",5,"a2","a3","a4","a5","a6"],"RandomOrder":true,"Repeat":0,)"
                         R"("AutoSkipAfter":3})");
    std::vector<contract::ArenaSummary> arenas;
    for (const char* map : {"de_nuke", "de_mirage", "de_nuke", "de_inferno", "de_dust2", "de_ancient"}) {
        // The number is taken from the size before the arena is added, so the ids run from a1 to
        // a6, the ones the document names.
        arenas.push_back(arena("a" + std::to_string(arenas.size() + 1)));
        arenas.back().map = map;
    }
    auto view = routes::training::sets::set_page_view(english_frame(), me, set_id, document, std::nullopt, arenas,
                                                      nullptr, nullptr);
    EXPECT_EQ(view.id, "1a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d");
    EXPECT_EQ(view.name, "Warm-up");
    EXPECT_FALSE(view.description);
    EXPECT_TRUE(view.own);
    EXPECT_TRUE(view.can_edit);
    EXPECT_EQ(view.section, "my-sets");
    EXPECT_EQ(view.arenas_text, en("set-arenas", 8));
    // Eight ids against six cards leave two: the second a1, which gets no card of its own, and
    // "gone", which no arena has.
    EXPECT_EQ(view.missing_text, en("set-arenas-missing", 2));
    EXPECT_EQ(view.cards.size(), 6u);
    // The six arenas are on five different maps, as de_nuke comes twice. The first three are named
    // in the order they appear, and the rest are counted: 5 - 3 = 2.
    EXPECT_EQ(view.maps, "Nuke, Mirage, Inferno +2");
    // A Repeat of 0 reads as one pass, the same text that a document without the member gets in
    // the next test.
    EXPECT_EQ(view.how, (std::vector<std::string>{en("set-order-random"), en("set-repeat", 1), en("set-skip", 3)}));
    // The votes and saves come from the list row. None was passed here, so both are absent, not
    // zero.
    EXPECT_FALSE(view.vote);
    EXPECT_FALSE(view.saves_text);
    EXPECT_EQ(view.report_path, "/dashboard/sets/1a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d/report");
    EXPECT_EQ(view.edit_path, "/dashboard/my-sets/1a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d");
}

TEST(SetPageView, SectionTeamLabelAndVoteFromTheListRow)
{
    contract::Me me;
    me.steam.steam_id64 = "me";
    struct Case {
        const char* name;
        const char* owner;
        bool summary;
        bool official;
        std::optional<std::string> team;
        std::string section;
        std::optional<std::string> team_label;
    };
    // Ownership is looked at first: the player's own set belongs to my-sets, even when it is a
    // team's. For the sets of others the row decides: official gives sets, a team gives team, the
    // rest community, and without a row it is sets. A blank team name is replaced by the general
    // title.
    const Case cases[] = {
        {"own without row", "me", false, false, std::nullopt, "my-sets", std::nullopt},
        {"other without row", "them", false, false, std::nullopt, "sets", std::nullopt},
        {"own team set", "me", true, false, "Falcons", "my-sets", "Falcons"},
        {"official", "them", true, true, std::nullopt, "sets", std::nullopt},
        {"community", "them", true, false, std::nullopt, "community", std::nullopt},
        {"team of another", "them", true, false, " ", "team", en("team-title")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<contract::SetSummary> row;
        if (c.summary) {
            row.emplace();
            row->id = set_id;
            row->official = c.official;
            row->owner_name = "Nova";
            row->saves = 2;
            row->visibility = contract::Visibility::published;
            if (c.team)
                row->team = contract::TeamRef{team_a, *c.team};
        }
        // The document holds only a name and an owner, so everything else in the view comes from
        // the row or from defaults.
        auto document = json(std::string(R"({"Name":"S","Owner":")") + c.owner + "\"}");
        auto view = routes::training::sets::set_page_view(english_frame(), me, set_id, document, row, {}, nullptr,
                                                          nullptr);
        EXPECT_EQ(view.section, c.section);
        EXPECT_EQ(view.dashboard.slug, c.section);
        EXPECT_EQ(view.team_label, c.team_label);
        EXPECT_EQ(view.vote.has_value(), c.summary);
        EXPECT_EQ(view.saves_text.has_value(), c.summary);
        // The row names Nova in every case where there is one, but an official set shows no
        // author.
        EXPECT_EQ(view.author.has_value(), c.summary && !c.official);
        // Neither RandomOrder nor Repeat is in the document: the defaults are the fixed order and
        // one pass.
        EXPECT_EQ(view.how, (std::vector<std::string>{en("set-order-fixed"), en("set-repeat", 1)}));
        EXPECT_FALSE(view.missing_text);
    }
}

TEST(ArenaViews, AnUnavailablePlayButtonSpellsItsLabelApartFromThePill)
{
    training::views::ArenasPage page;
    page.frame = english_frame();
    // Without the desktop the play button is the unavailable one with the pill. The same page is
    // rendered again below with only this flag turned, so any difference comes from it.
    page.frame.desktop = false;
    page.section = "arenas";
    page.section_info = web::page::section_by_name("arenas").value();
    page.cards.push_back(training::cards::arena_card(page.frame, arena("arena-1"), nullptr, nullptr, "7656"));
    auto html = web::page::render_template(::training::templates::render_arenas, page);
    ASSERT_TRUE(html.has_value());
    // The button's accessible name is its text: "Play coming soon", never "Playcoming soon".
    EXPECT_NE(html->find(en("set-arena-play") + " <span class=\"soon-pill\">" + en("dashboard-soon") + "</span></button>"),
              std::string::npos);

    page.frame.desktop = true;
    html = web::page::render_template(::training::templates::render_arenas, page);
    ASSERT_TRUE(html.has_value());
    // The label is followed directly by the closing tag, so there is no pill once the desktop is
    // there.
    EXPECT_NE(html->find(en("set-arena-play") + "</button>"), std::string::npos);
}

TEST(ArenaViews, ProblemLinkKeepsSlashesAndEscapesTheRest)
{
    // The slash stays a slash here, while the path of an arena card turns it into %2F. The other
    // reserved characters are escaped as usual: the space to %20 and the ampersand to %26.
    EXPECT_EQ(training::views::problem_link_id("a b&c/d-._~"), "a%20b%26c/d-._~");
    EXPECT_EQ(training::views::problem_link_id("5b1e2c3d-4a5f"), "5b1e2c3d-4a5f");
}

} // namespace
