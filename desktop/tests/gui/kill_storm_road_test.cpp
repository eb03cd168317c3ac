// A few rounds of the kill storm a player's desktop deals the launcher: a change the page says was made, a kill -9
// at a random moment after that, a start again, and the change found as it was made. The change is the language of
// the sign-in page, kept in the data folder before the page in the new language is answered. The moments are drawn
// from a seed that a failure names, so that a failed round can be run again.
#include "desktop/tests/gui/road_launcher.h"
#include "desktop/tests/gui/polling.h"

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <random>
#include <thread>

namespace {

using namespace std::chrono_literals;
using desktop::testing::RoadLauncher;
using desktop::testing::Session;

class KillStormRoad : public RoadLauncher {
protected:
    KillStormRoad() : RoadLauncher("kill-storm-road-") {}

    std::string page_language(Session& session)
    {
        return script_text(session, "return document.documentElement.lang;");
    }
    // Kills the launcher the driver started, as a crash or kill -9 would, and waits until it and its children are
    // gone.
    void kill_launcher(Session& session)
    {
        auto started = driver_->started_processes();
        ASSERT_FALSE(started.empty());
        ASSERT_EQ(::kill(started.front(), SIGKILL), 0);
        (void)session.end();
        ASSERT_TRUE(wait_for_launcher_exit()) << diagnostics();
    }
};

TEST_F(KillStormRoad, ALanguageChosenOnThePageOutlivesAKillAtAnyMoment)
{
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed=" + std::to_string(seed));
    std::mt19937 draw(seed);
    // After the page in the new language showed: at once, within a frame or two, or later.
    std::uniform_int_distribution<int> after_ms(0, 400);

    const char* const languages[] = {"de", "en", "de", "en"};
    auto first = start_launcher();
    ASSERT_TRUE(first.has_value()) << first.error().message;
    std::optional<Session> session;
    session.emplace(std::move(*first));
    ASSERT_TRUE(wait_for_path(*session, "/login").has_value()) << diagnostics();
    int round = 0;
    for (const char* language : languages) {
        ++round;
        int wait_ms = after_ms(draw);
        SCOPED_TRACE("round " + std::to_string(round) + " language=" + language + " kill after " +
                     std::to_string(wait_ms) + " ms");
        press(*session, std::string("form[action$='/locale'] button[value='") + language + "']");
        ASSERT_TRUE(wait_for_text(*session, "return document.documentElement.lang;", language)) << diagnostics();
        std::this_thread::sleep_for(std::chrono::milliseconds(wait_ms));
        ASSERT_NO_FATAL_FAILURE(kill_launcher(*session));

        auto again = start_launcher();
        ASSERT_TRUE(again.has_value()) << again.error().message;
        ASSERT_TRUE(wait_for_path(*again, "/login").has_value()) << diagnostics();
        ASSERT_TRUE(again->wait_for_element("form[action$='/locale']", 30s).has_value()) << diagnostics();
        EXPECT_EQ(page_language(*again), language) << diagnostics();
        session.reset();
        session.emplace(std::move(*again));
    }
    if (HasFailure())
        shot(*session, "last");
}

} // namespace
