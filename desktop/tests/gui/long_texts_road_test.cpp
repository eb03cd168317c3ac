// The launcher's real window against a web API stand-in whose every answer text is megabytes long, each with the
// control characters and direction marks no page shows: every page the player opens is drawn at its usual size,
// shows the service's texts cut with an ellipsis, and the launcher and its web process stay within their memory.
#include "desktop/tests/gui/road_launcher.h"

#include "tools/fake_cs2/install.h"

#include "test-support/long_texts.h"
#include "test-support/weighing.h"

#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

namespace {

using desktop::testing::RoadLauncher;
using desktop::testing::Session;

class LongTextsRoad : public RoadLauncher {
protected:
    LongTextsRoad() : RoadLauncher("long-texts-road-") {}

    void SetUp() override
    {
        auto install = fake_cs2::make_steam_library(home_.root() / "home" / ".steam" / "steam", "/bin/true");
        ASSERT_TRUE(install.has_value()) << install.error().to_string();
        const std::filesystem::path fixtures = home_.root() / "long-fixtures";
        test_support::long_texts::write_long_fixtures(desktop::testing::DevApi::default_fixtures(), fixtures);
        fixtures_ = fixtures;
        DrivenLauncher::SetUp();
    }
};

TEST_F(LongTextsRoad, EveryPageOfLongServiceTextsIsDrawnAtItsUsualSize)
{
    WEIGHS_MEMORY();
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    sign_in_with_the_install(*session);
    if (HasFatalFailure())
        return;
    const std::vector<std::string> pages = {
        "/dashboard",
        "/dashboard/arenas",
        "/dashboard/arenas/5b1e2c3d-4a5f-4e6d-8c7b-9a0b1c2d3e4f",
        "/dashboard/sets",
        "/dashboard/zeduvas",
        "/dashboard/team",
        "/dashboard/academy/aim-fundamentals/peeking",
        "/dashboard/guide/getting-started",
        "/dashboard/support/faq",
        "/dashboard/tickets",
        "/dashboard/tickets/8d9e0f1a-2b3c-4d5e-8f6a-7b8c9d0e1f2a",
        "/dashboard/profile",
        "/dashboard/creator",
    };
    for (const std::string& page : pages) {
        SCOPED_TRACE(page);
        open(*session, page);
        ASSERT_TRUE(wait_for_path(*session, page).has_value()) << diagnostics();
        const std::string length = script_text(*session, "return String(document.documentElement.outerHTML.length);");
        std::size_t characters = 0;
        std::from_chars(length.data(), length.data() + length.size(), characters);
        EXPECT_GT(characters, 0u) << length;
        EXPECT_LT(characters, 400u * 1024);
        EXPECT_EQ(script_text(*session, "return String(document.body.innerText.includes('W\u2026'));"), "true");
        EXPECT_EQ(script_text(*session, "return String(/[\\u0000-\\u0008\\u000b\\u000c\\u000e-\\u001f\\u007f-\\u009f"
                                        "\\u202a-\\u202e\\u2066-\\u2069]/.test(document.body.innerText));"),
                  "false");
        RecordProperty(page, length);
    }
    const long launcher_peak = test_support::status_kib_of(home_.instance_holder(), "VmHWM");
    RecordProperty("launcher_peak_kib", std::to_string(launcher_peak));
    // The window's web process took 612 MB and a core for minutes over one page of a long title, and no click.
    for (pid_t web : web_processes()) {
        const long web_peak = test_support::status_kib_of(web, "VmHWM");
        RecordProperty("web_process_" + std::to_string(web) + "_peak_kib", std::to_string(web_peak));
        EXPECT_LT(web_peak, 512L * 1024);
    }
    EXPECT_LT(launcher_peak, 1024L * 1024);
}

} // namespace
