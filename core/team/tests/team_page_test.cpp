// The team page of teams larger than the page shows: the rows it has room for across all teams, and below a cut
// team's rows how many more members it has, in the page language.
#include "core/team/team_view.h"
#include "core/team/templates/team.h"
#include "core/tests/languages.h"
#include "core/tests/sample_pages.h"
#include "core/tests/text_count.h"
#include "core/page/render.h"

#include "contract/client/answer.h"
#include "contract/tests/team_answer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test::count;

// The teams of the answer as the team page renders them, in `code`.
std::string team_page(const std::string& answer, std::string_view code = "en")
{
    // The answer goes through the client's own decoder, so what decoding does to a long list is
    // part of these tests.
    auto teams = contract::client::decode_body<contract::MyTeams>(answer);
    EXPECT_TRUE(teams.has_value());
    // The language chosen here reaches both show_teams and the template through the frame.
    auto language = web::page::language_context(test::registry_of(test::public_languages()), code);
    routes::team::TeamPageView view{web::page::page_frame(std::move(language), std::nullopt, "Ola",
                                                          "/dashboard/team", "1.4.0", std::nullopt),
                                    test::sample_me(), "team", {}};
    routes::team::show_teams(view, std::move(*teams), "https://site.example");
    return web::page::render_template(team::templates::render_team, view).value();
}

std::string teams_of(const std::vector<std::size_t>& members)
{
    std::string text = R"({"teams":[)";
    // For {400, 300} this writes two team objects, numbered 0 and 1, with a comma between them.
    for (std::size_t t = 0; t < members.size(); ++t)
        text += (t == 0 ? "" : ",") + contract::testing::team_object(t, members[t]);
    return text + "]}";
}

// Compared as literal markup, so a changed class or an added attribute in the template brings the
// count to 0 even when show_teams is right.
const std::string row = "<li class=\"team-row\">";

TEST(TeamPage, RowsStopAtTheLimitAcrossTheTeamsAndTheRestAreCounted)
{
    struct Case {
        const char* name;
        std::vector<std::size_t> members; // of each team
        std::size_t rows;
        std::vector<std::string> notes; // in the page's order
    };
    // In the last case 52 teams are sent and 2 are reported as left out. show_teams only copies
    // that number, so it is set in decoding. The 50 teams kept have 10 members each and fill the
    // 500 rows exactly, which is why no member note is expected.
    const Case cases[] = {
        {"a team of 100003", {100'003}, 500, {"and 99,503 more members"}},
        {"a team of 501", {501}, 500, {"and 1 more member"}},
        {"a team at the limit", {500}, 500, {}},
        {"two teams share the rows", {400, 300}, 500, {"and 200 more members"}},
        {"a team after the rows ran out", {500, 3}, 500, {"and 3 more members"}},
        {"more teams than a player has", std::vector<std::size_t>(52, 10), 500, {"and 2 more teams"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string page = team_page(teams_of(c.members));
        EXPECT_EQ(count(page, row), c.rows);
        // Carried from one note to the next, so each search starts where the last note was found
        // and the order counts.
        std::size_t at = 0;
        for (const std::string& note : c.notes) {
            at = page.find(note, at);
            EXPECT_NE(at, std::string::npos) << note;
        }
        // Both stems match singular and plural alike, so "and 1 more member" and "and 200 more
        // members" count once each. The sum catches a note the case does not list, such as one
        // under a team shown whole.
        EXPECT_EQ(count(page, "more member") + count(page, "more team"), c.notes.size());
        // The roster figure is the team's, not the rows'.
        EXPECT_NE(page.find("<dd>" + std::to_string(c.members.front()) + "</dd>"), std::string::npos);
    }
}

TEST(TeamPage, TheNoteIsInThePageLanguageWithItsPluralForms)
{
    struct Case {
        const char* code;
        std::size_t members;
        std::string note;
    };
    // The number past the 500 rows decides the form: in Russian, 502 members leave 2 and 505 leave
    // 5, which take different endings. The Polish case of 100'003 also covers digit grouping,
    // whose separator is a no-break space that an ordinary space would not match.
    const Case cases[] = {
        {"pl", 501, "i jeszcze 1 członek"},
        {"pl", 503, "i jeszcze 3 członków"},
        {"pl", 100'003, "i jeszcze 99\u00a0503 członków"},
        {"ru", 502, "и ещё 2 участника"},
        {"ru", 505, "и ещё 5 участников"},
        {"cs", 502, "a ještě 2 členové"},
        {"de", 501, "und 1 weiteres Mitglied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.members));
        std::string page = team_page(teams_of({c.members}), c.code);
        EXPECT_NE(page.find(c.note), std::string::npos);
    }
}

} // namespace
