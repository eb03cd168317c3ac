/*
 * Lowers the process's soft limit on open files to 256, has platform::raise_descriptor_limit raise
 * it, and compares the reported values with what getrlimit then says.
 */
#include "platform/descriptor_limit.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace {

TEST(DescriptorLimit, TheSoftLimitIsRaisedToTheHardOne)
{
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    const rlim_t hard = before.rlim_max;
    // An infinite hard limit gives no number to raise to, so the ceiling is expected instead; a
    // hard limit of 4096 is expected as 4096.
    const rlim_t expected = hard == RLIM_INFINITY ? platform::descriptor_limit_ceiling : hard;
    if (expected <= 256)
        GTEST_SKIP() << "the hard limit leaves nothing to raise";
    rlimit lowered = before;
    // The hard limit stays as it was, since an unprivileged process could not raise it again.
    lowered.rlim_cur = 256;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);

    auto raised = platform::raise_descriptor_limit();
    ASSERT_TRUE(raised.has_value()) << raised.error().to_string();
    EXPECT_EQ(raised->before, 256u);
    EXPECT_EQ(raised->now, expected);
    rlimit after{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &after), 0);
    EXPECT_EQ(after.rlim_cur, expected);
    EXPECT_EQ(after.rlim_max, hard);

    // Already at the hard limit: nothing changes.
    auto again = platform::raise_descriptor_limit();
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->before, expected);
    EXPECT_EQ(again->now, expected);
    ::setrlimit(RLIMIT_NOFILE, &before);
}

} // namespace
