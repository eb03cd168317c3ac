#include "platform/resident_size.h"

#include "platform/process.h"

#include "test-support/weighing.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace {

TEST(ResidentSize, GrowsWithMemoryTouchedAndIsNothingOnceAProcessHasEnded)
{
    WEIGHS_MEMORY();
    auto before = platform::resident_bytes(::getpid());
    ASSERT_TRUE(before.has_value());
    constexpr std::uint64_t touched = 64ull << 20;
    std::vector<char> block(touched, 1);
    auto after = platform::resident_bytes(::getpid());
    ASSERT_TRUE(after.has_value());
    EXPECT_GE(*after, *before + touched - (4ull << 20)) << "the pages just written are resident";
    EXPECT_LT(*after, *before + 2 * touched);

    auto child = platform::Process::start("/bin/true");
    ASSERT_TRUE(child.has_value()) << child.error().to_string();
    pid_t ended = child->pid();
    ASSERT_TRUE(child->wait().has_value());
    EXPECT_EQ(platform::resident_bytes(ended), std::nullopt);
    EXPECT_EQ(block.back(), 1);
}

} // namespace
