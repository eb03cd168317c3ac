#include "platform/shell/web_process.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using platform::shell::crash_reload_window;
using platform::shell::CrashReloads;
using platform::shell::most_crash_reloads;

// A page that keeps taking its process down is loaded again a few times, then left; reloads older than the window
// no longer count, so a crash long after the last ones is reloaded again.
TEST(CrashReloads, APageIsLoadedAgainAFewTimesWithinTheWindowThenLeft)
{
    CrashReloads reloads;
    const auto start = std::chrono::steady_clock::time_point{} + 1h;
    for (int i = 0; i < most_crash_reloads; ++i)
        EXPECT_TRUE(reloads.take(start + i * 1s)) << i;
    EXPECT_FALSE(reloads.take(start + 10s));
    EXPECT_FALSE(reloads.take(start + crash_reload_window - 1s));
    // The first reload has left the window: one more is allowed, then none again.
    EXPECT_TRUE(reloads.take(start + crash_reload_window));
    EXPECT_FALSE(reloads.take(start + crash_reload_window + 100ms));
    EXPECT_TRUE(reloads.take(start + 10 * crash_reload_window));
}

} // namespace
