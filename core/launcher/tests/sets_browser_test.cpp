// The sets catalogue in headless Chromium: the checks are in browser/sets.mjs, run against the launcher's real
// router and a stand-in whose community list runs over two pages. Screenshots go to <build>/artifacts/sets.
#include "core/launcher/tests/browser_script.h"
#include "core/launcher/tests/community_sets.h"
#include "core/launcher/tests/page_server.h"

#include <gtest/gtest.h>

namespace {

TEST(SetsBrowser, FilterPageSaveAndUnsave)
{
    ports::ServerSetup later;
    later.later = true;
    test::PageServer server{{nullptr, std::make_shared<ports::MemorySetup>(later)}};
    state::set_locale(server.state(), "en");
    test::add_community_sets(server, 26);
    test::run_browser_script("sets.mjs", server.bridge().boot_url, "en", "sets");

    // The set was saved and taken out again in the service.
    std::vector<std::string> changes;
    for (const auto& logged : server.requests()) {
        if (logged.target.starts_with("/v1/me/saved-sets/"))
            changes.push_back(logged.method + " " + std::to_string(logged.status));
    }
    EXPECT_EQ(changes, (std::vector<std::string>{"PUT 204", "DELETE 204"}));
}

} // namespace
