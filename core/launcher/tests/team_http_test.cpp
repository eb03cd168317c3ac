// The team pages over HTTP against the web API stand-in, which keeps its teams: every page in every language, and
// the road of two players through renaming, invite links, joining, roles, handing over and leaving, with the
// refusals the service gives on the way.
#include "core/launcher/tests/page_checks.h"
#include "core/launcher/tests/page_server.h"
#include "core/tests/languages.h"

#include "contract/client/teams.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string team = "3f2a9c1e-7b4d-4e8a-b5c6-0d1e2f3a4b5c";
const std::string kite = "a41d6e93-2b7c-4f05-8e1a-6c9d0b3f7e24";
const std::string nova = "7c0a4f52-1d3e-4b8e-9a61-2f5d8c3b9e10";
const std::string rook = "e5b7a1c3-9d2f-4e6a-8b0c-3f1d5a7e9b24";
const std::string team_path = "/dashboard/team/" + team;
constexpr std::string_view nova_token = "marrowfin-dev-token";
constexpr std::string_view rook_token = "marrowfin-dev-token-rook";

bool has(const std::string& page, std::string_view part)
{
    return page.find(part) != std::string::npos;
}

class TeamsOverHttp : public testing::Test {
protected:
    void SetUp() override { state::set_locale(server.state(), "en"); }

    void sign_in_as(std::string_view token) { server.state().session->set_token(std::string(token)); }

    // Posts the form, expects the way back to the team page and returns that page with its flash.
    std::string act(const std::string& target, const std::string& form = "")
    {
        auto reply = client.post(target, form);
        EXPECT_EQ(reply.status, 303u) << target << "\n" << reply.body.substr(0, 300);
        EXPECT_EQ(reply.headers.get("location"), "/dashboard/team") << target;
        return client.get("/dashboard/team").body;
    }

    // The team's current invite code as the owner's page shows it in the link.
    std::string invite_code(const std::string& page)
    {
        std::string marker = "https://site.example/team/join/";
        auto at = page.find(marker);
        return at == std::string::npos ? "" : page.substr(at + marker.size(), 16);
    }

    test::PageServer server{{nullptr, test::put_off_setup()}};
    test::PageClient client{server};
};

TEST_F(TeamsOverHttp, EveryPageInEveryLanguage)
{
    const std::string member = team_path + "/members/" + kite;
    for (std::string_view code : test::language_codes) {
        SCOPED_TRACE(std::string(code));
        state::set_locale(server.state(), std::string(code));
        sign_in_as(nova_token);
        for (const std::string& target : {std::string("/dashboard/team"), member + "/role", member + "/remove",
                                          member + "/hand-over", std::string("/team/join/Xk3_pQ9-aB7cD2eF"),
                                          std::string("/team/join/Jn4-wR8_tY2uI6oP"),
                                          std::string("/team/join/too-short")}) {
            SCOPED_TRACE(target);
            auto reply = client.get(target);
            ASSERT_EQ(reply.status, 200u) << reply.body.substr(0, 300);
            EXPECT_EQ(reply.headers.get("content-type"), "text/html; charset=utf-8");
            EXPECT_TRUE(has(reply.body, "<html lang=\"" + std::string(code) + "\">"));
            test::expect_finished_texts(reply.body);
        }
        // The player's view of a team they only belong to, and its leave page.
        sign_in_as(rook_token);
        auto joining = client.get("/team/join/Xk3_pQ9-aB7cD2eF");
        EXPECT_TRUE(has(joining.body, "<form method=\"post\" action=\"/team/join/Xk3_pQ9-aB7cD2eF\""));
        test::expect_finished_texts(joining.body);
        server.api().reset();
    }
}

TEST_F(TeamsOverHttp, TheOwnersPageShowsRosterMenusAndTheLink)
{
    auto page = client.get("/dashboard/team").body;
    EXPECT_TRUE(has(page, "<title>Team · Marrowfin</title>"));
    EXPECT_TRUE(has(page, "<h2 class=\"team-name\" id=\"team-" + team + "\">Falcon Five</h2>"));
    EXPECT_TRUE(has(page, "<span class=\"team-crest\" aria-hidden=\"true\">FF</span>"));
    EXPECT_TRUE(has(page, "<a href=\"/dashboard/team\" class=\"page-tab\" aria-current=\"page\">Members</a>"));
    EXPECT_TRUE(has(page, "data-copy=\"https://site.example/team/join/Xk3_pQ9-aB7cD2eF\""));
    EXPECT_TRUE(has(page, "formaction=\"" + team_path + "/invite-link/delete\""));
    // The owner's own row has only the role link; Kite's has all three.
    EXPECT_FALSE(has(page, "/members/" + nova + "/remove"));
    EXPECT_TRUE(has(page, "/members/" + nova + "/role"));
    EXPECT_TRUE(has(page, "/members/" + kite + "/hand-over"));
    EXPECT_TRUE(has(page, "<bdi class=\"sr-only\">Actions: Kite</bdi>"));
    // Nova's picture lies on the internet: her initials lie under it, for when the page's script takes away a
    // picture that cannot load. Kite has no picture and keeps the user icon.
    EXPECT_TRUE(has(page, "<span aria-hidden=\"true\" data-avatar-initials>N</span><img src=\"https://avatars.steamstatic.com/"
                          "4f1c7a2e9b3d5f6a8c0e1b2d3f4a5b6c7d8e9f0a_full.jpg\" alt=\"\" width=\"36\" height=\"36\" "
                          "class=\"team-avatar-picture\" data-avatar-picture>"));
    EXPECT_FALSE(has(page, "data-avatar-initials>K<"));
}

TEST_F(TeamsOverHttp, TwoPlayersRenameInviteJoinChangeRolesHandOverAndLeave)
{
    // A name the service refuses comes back in its field with the error; the service keeps the old name.
    auto refused = client.post(team_path + "/name", "name=+X+");
    ASSERT_EQ(refused.status, 200u);
    EXPECT_TRUE(has(refused.body, "value=\" X \" maxlength=\"32\" class=\"input input-invalid\" aria-invalid=\"true\""));
    EXPECT_TRUE(has(refused.body, "<span class=\"field-error\">A team&#39;s name has 2 to 32 characters.</span>"));
    EXPECT_TRUE(has(refused.body, ">Falcon Five</h2>"));

    auto renamed = act(team_path + "/name", "name=++Night+%26+Day++");
    EXPECT_TRUE(has(renamed, "<div class=\"flash flash-success\" role=\"status\">Team name saved</div>"));
    EXPECT_TRUE(has(renamed, ">Night &#38; Day</h2>"));
    EXPECT_TRUE(has(renamed, "<span class=\"team-crest\" aria-hidden=\"true\">N&#38;</span>"));
    EXPECT_EQ(client.requests("PATCH", "/v1/me/teams/").back().body, "{\"name\":\"Night & Day\"}");

    // A new link turns the old one off.
    const std::string old_code = invite_code(renamed);
    auto linked = act(team_path + "/invite-link");
    EXPECT_TRUE(has(linked, "New link ready"));
    const std::string code = invite_code(linked);
    ASSERT_EQ(code.size(), 16u);
    ASSERT_NE(code, old_code);
    auto own = client.get("/team/join/" + code).body;
    EXPECT_TRUE(has(own, "This is your team"));
    EXPECT_FALSE(has(own, "<form method=\"post\""));

    // The second player: the old link is inactive, the new one shows the team and joins it.
    sign_in_as(rook_token);
    EXPECT_TRUE(has(client.get("/team/join/" + old_code).body, "The link is inactive"));
    auto offer = client.get("/team/join/" + code).body;
    EXPECT_TRUE(has(offer, "text-fg\">Night &#38; Day</dd>"));
    EXPECT_TRUE(has(offer, "text-fg\">Nova</dd>"));
    EXPECT_TRUE(has(offer, "<button type=\"submit\" class=\"btn-primary w-full\">Join</button>"));
    auto joined = act("/team/join/" + code);
    EXPECT_TRUE(has(joined, "You joined the team"));
    EXPECT_TRUE(has(joined, "<a href=\"" + team_path + "/leave\" class=\"btn-secondary\">Leave team</a>"));
    EXPECT_FALSE(has(joined, "data-copy=")) << "only the owner sees the link";
    auto again = client.post("/team/join/" + code, "");
    EXPECT_EQ(again.status, 200u);
    EXPECT_TRUE(has(again.body, "You are already a member of this team"));
    // A member who does not own the team is refused by the service.
    EXPECT_TRUE(has(act(team_path + "/name", "name=Mine"), "Only the team&#39;s owner can do this."));
    EXPECT_EQ(client.get(team_path + "/members/" + kite + "/role").status, 404u);

    // The owner makes the new member a coach, then hands the team over.
    sign_in_as(nova_token);
    EXPECT_TRUE(has(client.get(team_path + "/members/" + rook + "/role").body,
                    "<input type=\"radio\" name=\"role\" value=\"player\" required checked>"));
    EXPECT_TRUE(has(act(team_path + "/members/" + rook + "/role", "role=Coach"), "Choose a role: player or coach."));
    EXPECT_TRUE(has(act(team_path + "/members/" + rook + "/role", "role=coach"), "Role changed"));
    EXPECT_EQ(client.get(team_path + "/leave").status, 404u) << "the owner gets no leave page";
    EXPECT_TRUE(has(client.get(team_path + "/members/" + rook + "/hand-over").body,
                    "Are you sure you want to hand the team Night &#38; Day over to Rook?"));
    auto handed = act(team_path + "/members/" + rook + "/hand-over");
    EXPECT_TRUE(has(handed, "Team handed over"));
    EXPECT_TRUE(has(handed, team_path + "/leave"));

    // The new owner cannot leave; the old one can.
    sign_in_as(rook_token);
    EXPECT_TRUE(has(act(team_path + "/leave"), "The owner cannot leave the team."));
    sign_in_as(nova_token);
    auto left = act(team_path + "/leave");
    EXPECT_TRUE(has(left, "You left the team"));
    EXPECT_TRUE(has(left, "You don&#39;t have a team yet"));
    // Leaving twice ends like leaving once.
    EXPECT_TRUE(has(act(team_path + "/leave"), "You left the team"));
}

TEST_F(TeamsOverHttp, MalformedIdsAndCodesAreNotFoundWithoutAskingTheService)
{
    server.api().clear_log();
    for (const std::string& target : {std::string("/dashboard/team/abc/leave"), "/dashboard/team/abc/members/" + kite + "/remove",
                                      team_path + "/members/abc/hand-over", team_path + "/members/abc/role",
                                      std::string("/dashboard/team/abc/invite-link")}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(client.post(target, target.ends_with("/role") ? "role=coach" : "").status, 404u);
    }
    EXPECT_EQ(client.requests("DELETE", "/v1/me/teams").size(), 0u);
    EXPECT_EQ(client.requests("PUT", "/v1/me/teams").size(), 0u);
    EXPECT_EQ(client.requests("POST", "/v1/me/teams").size(), 0u);
    for (const std::string& code : {std::string("short"), std::string("Xk3_pQ9-aB7cD2e%21"),
                                    std::string("Xk3_pQ9-aB7cD2eF1")}) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(has(client.get("/team/join/" + code).body, "The link is inactive"));
        EXPECT_TRUE(has(client.post("/team/join/" + code, "").body, "The link is inactive"));
    }
    EXPECT_EQ(client.requests("GET", "/v1/team-invites").size(), 0u);
    EXPECT_EQ(client.requests("POST", "/v1/team-invites").size(), 0u);
    // Every result that cannot join offers a way back into the launcher, not only closing the window.
    for (const std::string& code : {std::string("short"), std::string("Jn4-wR8_tY2uI6oP")}) {
        SCOPED_TRACE(code);
        auto page = client.get("/team/join/" + code).body;
        EXPECT_TRUE(has(page, "<a href=\"/dashboard\" class=\"btn-secondary w-full text-center\">Back to the home page</a>"))
            << page;
    }
    EXPECT_TRUE(has(client.get("/team/join/Jn4-wR8_tY2uI6oP").body, "needs a newer launcher"));
    // A role given twice is refused before any request.
    EXPECT_EQ(client.post(team_path + "/members/" + kite + "/role", "role=coach&role=player").status, 422u);
    EXPECT_EQ(client.requests("PUT", "/v1/me/teams").size(), 0u);
}

} // namespace
