/*
 * Checks how CPU quotas and a thread's CPU affinity turn into a number of cores. The first test
 * writes cgroup files below a temporary folder and hands quota_cores that root and a group file,
 * so the machine's real groups play no part. The second asks usable_cores on the running machine,
 * before, inside and after a thread held to one CPU.
 */
#include "base/usable_cores.h"

#include "base/tests/temp_folder.h"

#include "test-support/one_cpu.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sched.h>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

void write_text(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// The CPU quota of the process's group and of the groups above it, in both cgroup versions' files.
TEST(UsableCores, TheLeastQuotaOfTheProcesssGroupsBoundsTheCores)
{
    struct Case {
        const char* name;
        std::map<std::string, std::string> files; // below the cgroups' root
        std::optional<std::size_t> cores;
    };
    base::testing::TempFolder temp { "base-usable-cores" };
    const fs::path root = temp.path();
    const std::string own = "0::/user.slice/app.scope\n";
    for (const Case& c : {
             // Quota over period, rounded up: 250000 / 100000 = 2.5 gives 3, and 0.01 gives 1.
             // With 8 cores for the group and 1.5 above it, the lower one counts and gives 2.
             Case{"no quota", {{"user.slice/app.scope/cpu.max", "max 100000\n"}}, std::nullopt},
             Case{"two and a half cores", {{"user.slice/app.scope/cpu.max", "250000 100000\n"}}, 3},
             Case{"a lower quota above", {{"user.slice/app.scope/cpu.max", "800000 100000\n"},
                                          {"user.slice/cpu.max", "150000 100000\n"}}, 2},
             Case{"a tiny quota", {{"user.slice/app.scope/cpu.max", "1000 100000\n"}}, 1},
             Case{"a text that does not read", {{"user.slice/app.scope/cpu.max", "lots\n"}}, std::nullopt},
             Case{"version 1", {{"cpu/cpu.cfs_quota_us", "400000\n"}, {"cpu/cpu.cfs_period_us", "100000\n"}}, 4},
             Case{"version 1 without a quota",
                  {{"cpu/cpu.cfs_quota_us", "-1\n"}, {"cpu/cpu.cfs_period_us", "100000\n"}}, std::nullopt},
         }) {
        SCOPED_TRACE(c.name);
        const fs::path cgroups = root / "cgroups";
        // A cpu.max left by an earlier case, such as the one in user.slice, would still bound the
        // next.
        fs::remove_all(cgroups);
        for (const auto& [path, text] : c.files)
            write_text(cgroups / path, text);
        write_text(root / "own", own);
        EXPECT_EQ(base::quota_cores(cgroups, root / "own"), c.cores);
    }
}

// A thread held to one CPU counts one core, whatever the machine has; the others still count theirs.
TEST(UsableCores, AThreadHeldToOneCpuCountsOneCore)
{
    const std::size_t all = base::usable_cores();
    EXPECT_GE(all, 1u);
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    EXPECT_LE(all, std::max<std::size_t>(1, std::thread::hardware_concurrency()));
    std::size_t held = 0;
    std::thread([&] {
        // A failed ASSERT leaves only this lambda; held then stays 0 and the check after the join
        // fails too.
        ASSERT_TRUE(test_support::hold_to_one_cpu());
        held = base::usable_cores();
    }).join();
    EXPECT_EQ(held, 1u);
    EXPECT_EQ(base::usable_cores(), all);
}

} // namespace
