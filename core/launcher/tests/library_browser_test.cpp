// The search, the team library and the zeduva lists in headless Chromium: the checks are in browser/library.mjs,
// run against the launcher's real router, a stand-in that holds 31 arenas matching "smoke" and a second team of the
// player, and a test map-art port whose radar picture the launcher's map picture route serves.
// Screenshots go to <build>/artifacts/library.
#include "core/launcher/tests/browser_script.h"
#include "core/launcher/tests/page_server.h"
#include "core/launcher/tests/team_library.h"
#include "core/launcher/tests/test_map_art.h"

#include "base/json/value.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// `count` published arenas "Smoke line-up 01" and on, on de_inferno, by another player.
void add_smoke_arenas(test::PageServer& server, int count)
{
    for (int i = 1; i <= count; ++i) {
        char id[40];
        std::snprintf(id, sizeof id, "0b0b0b0b-0000-4000-8000-%012d", i);
        char name[40];
        std::snprintf(name, sizeof name, "Smoke line-up %02d", i);
        base::json::Object arena;
        arena.insert_or_assign("id", std::string(id));
        arena.insert_or_assign("name", std::string(name));
        arena.insert_or_assign("map", "de_inferno");
        arena.insert_or_assign("tags", base::json::Array{});
        arena.insert_or_assign("format", 2);
        arena.insert_or_assign("owner", "76561198087654321");
        arena.insert_or_assign("owner_name", "Kite");
        arena.insert_or_assign("revision", 1);
        arena.insert_or_assign("visibility", "published");
        arena.insert_or_assign("official", false);
        arena.insert_or_assign("rated", false);
        arena.insert_or_assign("updated_at", "2025-03-02T21:05:44Z");
        arena.insert_or_assign("category", "utility");
        arena.insert_or_assign("zeduva_count", 0);
        arena.insert_or_assign("changes_required", false);
        arena.insert_or_assign("votes_up", i);
        arena.insert_or_assign("votes_down", 0);
        arena.insert_or_assign("my_vote", nullptr);
        arena.insert_or_assign("my_vote_changed", false);
        arena.insert_or_assign("can_vote", true);
        arena.insert_or_assign("team", nullptr);
        arena.insert_or_assign("may_change", false);
        server.api().add_arena(std::move(arena));
    }
}

TEST(LibraryBrowser, SearchTeamChoiceAndRadar)
{
    auto art = std::make_shared<test::TestMapArt>();
    // The launcher's own map picture routes serve the port's radar.
    test::PageServer server({.setup = test::put_off_setup(), .map_art = art});
    state::set_locale(server.state(), "en");
    add_smoke_arenas(server, 30);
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
