// The arena pages in headless Chromium: the checks are in browser/arenas.mjs, run against the launcher's real
// router and the stand-in. Screenshots go to <build>/artifacts/arenas.
#include "core/launcher/tests/browser_script.h"
#include "core/launcher/tests/page_server.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ArenasBrowser, VoteReportAddCopyAndASetsPage)
{
    ports::ServerSetup later;
    later.later = true;
    test::PageServer server{{nullptr, std::make_shared<ports::MemorySetup>(later)}};
    state::set_locale(server.state(), "en");
    test::run_browser_script("arenas.mjs", server.bridge().boot_url, "en", "arenas");

    // What the player did reached the service, each once.
    std::vector<std::string> changes;
    for (const auto& logged : server.requests()) {
        if (logged.method == "GET")
            continue;
        if (logged.target.starts_with("/v1/arenas/") || logged.target.starts_with("/v1/sets"))
            changes.push_back(logged.method + " " + logged.target.substr(0, logged.target.find('/', 11)) + " " +
                              std::to_string(logged.status));
    }
    // The row vote on the list and its withdrawal come first.
    EXPECT_EQ(changes, (std::vector<std::string>{"PUT /v1/arenas/6c2f3d4e-5b6a-4f7e-9d8c-0b1c2d3e4f5a 200",
                                                 "DELETE /v1/arenas/6c2f3d4e-5b6a-4f7e-9d8c-0b1c2d3e4f5a 200",
                                                 "PUT /v1/arenas/7d3a4e5f-6c7b-4a8f-ae9d-1c2d3e4f5a6b 200",
                                                 "POST /v1/arenas/7d3a4e5f-6c7b-4a8f-ae9d-1c2d3e4f5a6b 204",
                                                 "POST /v1/sets 201",
                                                 "POST /v1/arenas/a06d7b8c-9fae-4dbc-91c0-4f5a6b7c8d9e 201"}));
}

} // namespace
