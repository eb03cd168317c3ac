// The search, the team library and the zeduva lists in headless Chromium: the checks are in browser/library.mjs,
// run against the launcher's real router, a stand-in that holds 31 arenas matching "smoke" and a second team of the
// player, and a test map-art port whose radar picture the launcher's map picture route serves.
// Screenshots go to <build>/artifacts/library.
#include "core/launcher/tests/browser_script.h"
#include "core/launcher/tests/page_server.h"
#include "core/launcher/tests/published_arenas.h"
#include "core/launcher/tests/team_library.h"
#include "core/launcher/tests/test_map_art.h"

#include <gtest/gtest.h>

namespace {

TEST(LibraryBrowser, SearchTeamChoiceAndRadar)
{
    auto art = std::make_shared<test::TestMapArt>();
    // The launcher's own map picture routes serve the port's radar.
    test::PageServer server({.setup = test::put_off_setup(), .map_art = art});
    state::set_locale(server.state(), "en");
    test::add_published_arenas(server, {"0b0b0b0b-0000-4000-8000-", "Smoke line-up ", "de_inferno", "utility"}, 30);
    test::add_second_team(server);
    test::run_browser_script("library.mjs", server.bridge().boot_url, "en", "library");

    // The search asked the arenas for the overview, then for each page of the arenas alone, then the overview again.
    std::vector<std::string> arenas;
    for (const auto& logged : server.requests()) {
        if (logged.target.starts_with("/v1/arenas?section=published&q=smoke"))
            arenas.push_back(logged.target);
    }
    EXPECT_EQ(arenas, (std::vector<std::string>{"/v1/arenas?section=published&q=smoke&page=1&per_page=6",
                                                "/v1/arenas?section=published&q=smoke&page=1&per_page=24",
                                                "/v1/arenas?section=published&q=smoke&page=2&per_page=24",
                                                "/v1/arenas?section=published&q=smoke&page=1&per_page=6"}));
}

} // namespace
