// The team pages in headless Chromium, two players taking turns on the launcher's real router against the web API
// stand-in, which keeps the team between turns: browser/team.mjs checks each turn's pages and takes its
// screenshots (<build>/artifacts/team). The launcher is signed in as the player of the turn, as a second launcher
// of that player would be; the joiner opens the local path that the deep link "tolvo://team/join/<code>" leads to.
#include "core/launcher/tests/browser_script.h"
#include "core/launcher/tests/page_checks.h"
#include "core/launcher/tests/page_server.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The invite code of the team page's link, or empty text.
std::string invite_code(const std::string& page)
{
    std::string marker = "https://site.example/team/join/";
    auto at = page.find(marker);
    return at == std::string::npos ? "" : page.substr(at + marker.size(), 16);
}

void take_turn(test::PageServer& server, std::string_view token, const std::string& turn)
{
    server.state().session->set_token(std::string(token));
    ::setenv("TEAM_TURN", turn.c_str(), 1);
    SCOPED_TRACE(turn);
    test::run_browser_script("team.mjs", server.bridge().boot_url, "en", "team");
}

TEST(TeamBrowser, RenameInviteJoinChangeTheRoleHandOverAndLeave)
{
    test::PageServer server{{nullptr, test::put_off_setup()}};
    test::PageClient client{server};
    const std::string old_code = invite_code(client.get("/dashboard/team").body);
    ASSERT_EQ(old_code.size(), 16u);

    take_turn(server, "marrowfin-dev-token", "owner");
    server.state().session->set_token("marrowfin-dev-token");
    const std::string code = invite_code(client.get("/dashboard/team").body);
    ASSERT_EQ(code.size(), 16u);
    ASSERT_NE(code, old_code);
    ::setenv("TEAM_CODE", code.c_str(), 1);
    ::setenv("TEAM_OLD_CODE", old_code.c_str(), 1);
    ::setenv("TEAM_LAUNCH_COOKIE", server.boot_token().c_str(), 1);

    take_turn(server, "marrowfin-dev-token-rook", "joiner");
    take_turn(server, "marrowfin-dev-token", "handing");
    take_turn(server, "marrowfin-dev-token-rook", "leaving");
    take_turn(server, "marrowfin-dev-token", "left");

    // The service saw the join with this launcher's notice version, and the role and owner changes.
    auto joins = client.requests("POST", "/v1/team-invites/" + code + "/accept");
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(joins[0].body, "{\"notice_version\":1}");
    EXPECT_EQ(client.requests("PUT", "/v1/me/teams/3f2a9c1e-7b4d-4e8a-b5c6-0d1e2f3a4b5c/owner").size(), 1u);
}

} // namespace
