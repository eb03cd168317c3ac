// The academy and the in-game overlay in headless Chromium: the checks are in browser/academy.mjs, run against the
// launcher's real router and the web API stand-in, whose small WebM lesson video really plays. Screenshots go to
// <build>/artifacts/academy.
#include "core/launcher/tests/browser_script.h"
#include "core/launcher/tests/page_server.h"
#include "core/tests/languages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class AcademyBrowser : public testing::TestWithParam<std::string_view> {};

TEST_P(AcademyBrowser, ALessonPlaysAndSavesAndTheOverlayConnects)
{
    ports::ServerSetup put_off;
    put_off.later = true;
    test::PageServer server{{nullptr, std::make_shared<ports::MemorySetup>(put_off)}};
    state::set_locale(server.state(), std::string(GetParam()));
    test::run_browser_script("academy.mjs", server.bridge().boot_url, GetParam(), "academy");

    // The stand-in received the player's saves: the position on pause, then the completion once.
    std::vector<std::string> saves;
    for (const auto& logged : server.requests())
        if (logged.method == "PUT" && logged.target == "/v1/content/lessons/9a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4e/progress")
            saves.push_back(logged.body);
    ASSERT_GE(saves.size(), 2u);
    EXPECT_TRUE(saves.front().starts_with("{\"position_seconds\":")) << saves.front();
    std::size_t completions = 0;
    for (const auto& body : saves)
        completions += body.ends_with("\"completed\":true}") ? 1 : 0;
    EXPECT_EQ(completions, 1u);
}

INSTANTIATE_TEST_SUITE_P(BrowserLanguages, AcademyBrowser, testing::ValuesIn(test::browser_language_codes),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
