/*
 * Checks names, initials, the team view and the picker rows on teams built by hand, without
 * rendering a page. The helpers give short ids and roster entries, so an expected value can be
 * traced back to the team set up for it. The view test changes one team between two calls, so the
 * order of its steps matters. Texts are compared in full English, so a new wording fails here as
 * well.
 */
#include "core/team/team_choices.h"
#include "core/team/team_view.h"

#include "core/tests/languages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

base::Uuid uuid(std::uint8_t last)
{
    // The array starts as all zeros, so ids differ in their last byte alone and equal arguments
    // give equal ids.
    base::Uuid::Bytes bytes{};
    bytes[15] = last;
    return base::Uuid(bytes);
}

contract::TeamPerson person(std::uint8_t id, std::string name, bool owner, contract::TeamRole role)
{
    // Everyone joins on 4 March 2025, which the view test expects as "3/4/25" in the en-US format.
    return {uuid(id), std::move(name), std::nullopt, role, owner, base::parse_rfc3339("2025-03-04T12:00:00Z").value()};
}

TEST(TeamInitials, FirstLettersOfTwoWordsOrOfTheOwner)
{
    struct Case {
        const char* name;
        std::optional<std::string> team;
        std::string owner;
        std::string initials;
    };
    // The no-break space and the em space count as white space, so "alpha" and "beta" are two
    // words and the leading space gives no letter.
    const Case cases[] = {
        {"three words", "red fox den", "Nova", "RF"},
        {"one accented word", "éclair", "Nova", "É"},
        {"only white space", "  \u3000 ", "Nova", ""},
        {"unicode spaces between", "\u00a0alpha\u2003beta", "", "AB"},
        {"owner with sharp s", std::nullopt, "ßeta", "SS"},
        {"no name and no owner", std::nullopt, "", ""},
        {"an empty name is a name", "", "Nova", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(team::initials(c.team, c.owner), c.initials);
    }
}

TEST(TeamView, NamesRolesLinksAndTheOwnEntry)
{
    auto localizer = test::localizer_of("en", "en-US");
    contract::Team team;
    team.id = uuid(9);
    team.my_role = contract::TeamRole::coach;
    team.invite_code = "Xk3_pQ9-aB7cD2eF";
    team.members.rows = {person(1, "Ola", false, contract::TeamRole::player), person(2, "Ben", true, contract::TeamRole::coach)};

    // The player is missing from the roster: the team's own role word and no joining date.
    auto missing = routes::team::team_view(team, uuid(7), "https://site.example", *localizer);
    // Ben comes second in the roster but is the one flagged owner, so the title and the initial
    // are taken from that entry and not from the first.
    EXPECT_EQ(missing.title, "team of Ben");
    EXPECT_EQ(missing.name_value, "");
    EXPECT_EQ(missing.initials, "B");
    EXPECT_EQ(missing.my_role_label, "Coach");
    EXPECT_EQ(missing.my_joined, "");
    EXPECT_EQ(missing.invite_link, "https://site.example/team/join/Xk3_pQ9-aB7cD2eF");
    EXPECT_EQ(missing.name_hint, "2 to 32 characters. An empty field removes the name: the team is then called \"team of Ben\".");

    // The own entry wins over the team's role word; a paused team shows no link.
    team.state = contract::TeamState::paused;
    // team_view takes its team by value, so the first call left this one whole and the second
    // differs only in state, name and player.
    team.name = "Night Owls";
    auto own = routes::team::team_view(team, uuid(1), "https://site.example", *localizer);
    EXPECT_EQ(own.title, "Night Owls");
    EXPECT_EQ(own.my_role_label, "Player");
    EXPECT_EQ(own.my_joined, "3/4/25");
    EXPECT_EQ(own.invite_link, std::nullopt);
    EXPECT_TRUE(own.paused);
    // Stops the test on a wrong count, as the lines below index the rows.
    ASSERT_EQ(own.members.size(), 2u);
    EXPECT_TRUE(own.members[0].is_you);
    EXPECT_EQ(own.members[1].user_id, uuid(2));
}

TEST(TeamChoices, LabelsAndTheSelectedTeam)
{
    auto localizer = test::localizer_of("en", "en-US");
    contract::Team named;
    named.id = uuid(1);
    named.name = "";
    contract::Team ownerless;
    ownerless.id = uuid(2);
    ownerless.members.rows = {person(3, "Ola", false, contract::TeamRole::player)};

    EXPECT_TRUE(team::team_choices({}, std::nullopt, *localizer).empty());
    // The team with id 1 is passed twice: the rows are not merged, and both are selected.
    auto choices = team::team_choices({named, ownerless, named}, uuid(1), *localizer);
    // An empty name is used as it is and gives an empty label. The other team has neither a name
    // nor a member flagged owner, so its label ends after "team of ".
    std::vector<team::TeamChoice> expected = {{uuid(1).to_string(), "", true},
                                              {uuid(2).to_string(), "team of ", false},
                                              {uuid(1).to_string(), "", true}};
    EXPECT_EQ(choices, expected);
    for (const auto& choice : team::team_choices({named, ownerless}, std::nullopt, *localizer))
        EXPECT_FALSE(choice.selected);
}

} // namespace
