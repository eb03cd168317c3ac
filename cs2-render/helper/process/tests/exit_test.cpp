// The helper's end when its GPU device goes: a lost device ends it with code 3 and one line naming the reason; a
// device it released itself ends nothing.
#include "cs2-render/helper/process/exit.h"

#include <gtest/gtest.h>

namespace {

using render::helper::DeviceLostReason;

TEST(HelperExit, ALostDeviceEndsTheHelperWithCodeThree)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(render::helper::on_device_lost(DeviceLostReason::Unknown, "vkWaitForFences: VK_ERROR_DEVICE_LOST"),
                ::testing::ExitedWithCode(3),
                "^render helper: the graphics device was lost \\(Unknown\\): vkWaitForFences: VK_ERROR_DEVICE_LOST\n$");
    EXPECT_EXIT(
        {
            render::helper::on_device_lost(DeviceLostReason::Destroyed, "released");
            std::fputs("still running", stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "^still running$");
}

} // namespace
