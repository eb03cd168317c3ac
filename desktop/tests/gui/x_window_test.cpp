// The test's readers of the screen against windows another client makes and destroys while they read: a window that
// goes between being listed and being read is not shown, and never ends the test program.
#include "desktop/tests/gui/x_window.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

TEST(ScreenWindows, AWindowThatGoesWhileItIsReadIsNoWindowAndEndsNothing)
{
    const std::string title = "Flickering window";
    desktop::testing::FlickeringWindows windows(title);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::size_t reads = 0;
    // Enough reads beside enough windows for listings to hold windows that are gone when they are read.
    while ((reads < 2000 || windows.flickered() < 2000) && std::chrono::steady_clock::now() < deadline) {
        // The first one listed is the oldest, the next to go: most often there is none to place by then.
        if (const auto placement = desktop::testing::window_placement(title)) {
            EXPECT_EQ(placement->width, 200);
        }
        (void)desktop::testing::window_colours(title);
        (void)desktop::testing::close_window(title);
        ++reads;
    }
    EXPECT_GE(reads, 2000u);
    EXPECT_GE(windows.flickered(), 2000u);
}

} // namespace
