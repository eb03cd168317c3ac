/*
 * Runs the start's address-space check against chosen limits and compares its verdict, its numbers
 * and the limits left behind with a table. Each case gets a forked child, because RLIMIT_AS
 * belongs to the whole process and an unprivileged one cannot raise a lowered hard limit again.
 * The child sends its result back through a pipe as raw bytes, and the assertions run in the
 * parent. A second test checks the refusal's wording without a child.
 */
#include "platform/shell/address_space.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>

namespace {

using platform::shell::AddressSpaceTooSmall;

// What the start's check found in a child whose limits are `soft` and `hard`: the child's own address space is
// not the test's to lower (a sanitized test maps far more than any limit here), and it runs nothing but system
// calls after the fork.
struct Found {
    // Stays -1 when the pipe, the fork, the child's setrlimit or the read fails, so a broken setup
    // matches no case in the table.
    int outcome = -1; // 0 room, 1 too small, 2 the system refused
    std::uint64_t before = 0, now = 0, limit = 0, needed = 0;
    rlimit after{};
};

Found check_in_child(rlim_t soft, rlim_t hard, std::uint64_t needed)
{
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0)
        return {};
    pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_fds[0]);
        Found found;
        rlimit set{soft, hard};
        if (::setrlimit(RLIMIT_AS, &set) == 0) {
            auto checked = platform::shell::make_room_for_the_web_engine(needed);
            if (checked) {
                found.outcome = 0;
                // An empty optional is reported as RLIM_INFINITY, so the table can compare plain
                // numbers.
                found.before = checked->before.value_or(RLIM_INFINITY);
                found.now = checked->now.value_or(RLIM_INFINITY);
            } else if (auto* small = std::get_if<AddressSpaceTooSmall>(&checked.error())) {
                found.outcome = 1;
                found.limit = small->limit;
                found.needed = small->needed;
            } else {
                found.outcome = 2;
            }
            ::getrlimit(RLIMIT_AS, &found.after);
        }
        (void)!::write(pipe_fds[1], &found, sizeof found);
        ::_exit(0);
    }
    ::close(pipe_fds[1]);
    // The parent's write end is closed by now, so a child that dies early gives end of file here
    // instead of a read that never returns.
    Found found;
    if (::read(pipe_fds[0], &found, sizeof found) != sizeof found)
        found = {};
    ::close(pipe_fds[0]);
    ::waitpid(child, nullptr, 0);
    return found;
}

constexpr std::uint64_t gib = std::uint64_t(1) << 30;

TEST(AddressSpace, TheSoftLimitIsRaisedToTheHardOneAndMustLeaveTheEngineItsRoom)
{
    struct Case {
        const char* name;
        rlim_t soft;
        rlim_t hard;
        int outcome;
        // Compared with `now` when the outcome is 0, with `limit` when it is 1.
        std::uint64_t now_or_limit;
    };
    // With a need of 8 GiB, a limit of exactly 8 GiB passes, while 5859375 KiB (6,000,000,000
    // bytes, about 5.6 GiB) does not.
    const Case cases[] = {
        {"no limit", RLIM_INFINITY, RLIM_INFINITY, 0, RLIM_INFINITY},
        {"a low soft limit under none", 4 * gib, RLIM_INFINITY, 0, RLIM_INFINITY},
        {"a low soft limit under a high hard one", 4 * gib, 16 * gib, 0, 16 * gib},
        {"both at the need", 8 * gib, 8 * gib, 0, 8 * gib},
        {"both low, as ulimit -v sets them", 5859375ull * 1024, 5859375ull * 1024, 1, 5859375ull * 1024},
        {"a hard limit still too low", 2 * gib, 6 * gib, 1, 6 * gib},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Found found = check_in_child(c.soft, c.hard, 8 * gib);
        ASSERT_EQ(found.outcome, c.outcome);
        if (c.outcome == 0) {
            EXPECT_EQ(found.before, c.soft);
            EXPECT_EQ(found.now, c.now_or_limit);
        } else {
            EXPECT_EQ(found.limit, c.now_or_limit);
            EXPECT_EQ(found.needed, 8 * gib);
        }
        // Raised as far as the hard limit, whatever the verdict.
        EXPECT_EQ(found.after.rlim_cur, c.hard);
        EXPECT_EQ(found.after.rlim_max, c.hard);
    }
}

TEST(AddressSpace, TheRefusalNamesTheLimitAndTheNeedInMebibytes)
{
    // 6,000,000,000 / 1,048,576 is about 5722.05, shown as 5722; 8 * 1024 gives 8192.
    AddressSpaceTooSmall small{5859375ull * 1024, 8 * gib};
    EXPECT_EQ(small.to_string(), "the address space limit (ulimit -v) is 5722 MiB, below the 8192 MiB the window's "
                                 "web engine needs; start the program with a higher limit, or none");
}

} // namespace
