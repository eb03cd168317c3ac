#include "platform/resident_size.h"

#include "platform/process.h"
#include "platform/tests/temp_folder.h"

#include "test-support/mapped_pages.h"
#include "test-support/weighing.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <optional>
#include <string>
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

// A file mapped and read is resident, but not the process's own: the system may drop its pages and read them again.
// The pages the process writes are its own.
TEST(ResidentSize, TheProcessOwnsThePagesItWritesAndNotTheFilesItMaps)
{
    WEIGHS_MEMORY();
    constexpr std::size_t size = std::size_t{64} << 20;
    constexpr std::uint64_t slack = std::uint64_t{16} << 20;
    platform::testing::TempFolder temp;
    MappedPages file(temp.path() / "mapped.bin", size);
    ASSERT_TRUE(file.mapped());

    const pid_t self = ::getpid();
    const auto own_before = platform::own_resident_bytes(self);
    const auto all_before = platform::resident_bytes(self);
    ASSERT_TRUE(own_before && all_before);
    EXPECT_TRUE(file.bring_in());
    const auto own_mapped = platform::own_resident_bytes(self);
    const auto all_mapped = platform::resident_bytes(self);
    ASSERT_TRUE(own_mapped && all_mapped);
    EXPECT_GE(*all_mapped, *all_before + size - slack) << "the file's pages are resident";
    EXPECT_LT(*own_mapped, *own_before + slack) << "and not the process's own";
    EXPECT_LE(*own_mapped, *all_mapped);

    std::vector<char> written(size, 1);
    const auto own_written = platform::own_resident_bytes(self);
    ASSERT_TRUE(own_written);
    EXPECT_GE(*own_written, *own_mapped + size - slack);
    EXPECT_LT(*own_written, *own_mapped + 2 * size);
    EXPECT_EQ(written.back(), 1);

    auto child = platform::Process::start("/bin/true");
    ASSERT_TRUE(child.has_value()) << child.error().to_string();
    const pid_t ended = child->pid();
    ASSERT_TRUE(child->wait().has_value());
    EXPECT_EQ(platform::own_resident_bytes(ended), std::nullopt);
}

// The own pages as a status tells them: its anonymous and shared pages where it tells those apart (kernels since
// 4.5), else its whole resident set, never nothing or less while a figure is there.
TEST(ResidentSize, AStatusGivesTheOwnPagesOrTheWholeResidentSetWhereItDoesNotTellThemApart)
{
    WEIGHS_MEMORY(); // the file's tests read memory, this one a status's text
    const std::string head = "Name:\tquarro_launcher\nUmask:\t0022\nState:\tS (sleeping)\nVmPeak:\t  900000 kB\n";
    const auto kib = [](std::uint64_t n) { return std::optional<std::uint64_t>(n * 1024); };
    EXPECT_EQ(platform::own_resident_in_status(
                  head + "VmRSS:\t  300000 kB\nRssAnon:\t  120000 kB\nRssFile:\t  150000 kB\nRssShmem:\t   30000 kB\n"),
              kib(150000));
    EXPECT_EQ(platform::own_resident_in_status(
                  head + "VmRSS:\t  300000 kB\nRssAnon:\t  120000 kB\nRssFile:\t  180000 kB\nRssShmem:\t       0 kB\n"),
              kib(120000));
    EXPECT_EQ(platform::own_resident_in_status(
                  head + "VmHWM:\t  310000 kB\nVmRSS:\t  300000 kB\nVmData:\t  200000 kB\n"),
              kib(300000));
    EXPECT_EQ(platform::own_resident_in_status(head + "VmRSS:\t  300000 kB\nRssAnon:\t  120000 kB\n"), kib(300000));
    EXPECT_EQ(platform::own_resident_in_status(head + "VmSize:\t  800000 kB\nThreads:\t4\n"), std::nullopt);
    EXPECT_EQ(platform::own_resident_in_status(head + "VmRSS:\t  kB\n"), std::nullopt);
}

} // namespace
