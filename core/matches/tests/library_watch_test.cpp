// The background match tasks' own rules: the SteamID64 text of "v1/me" and the library watch's schedule.
#include "core/matches/tasks.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(ReadSteamId, DecimalDigitsWithAnOptionalPlusAndNoOverflow)
{
    struct Case {
        std::string_view text;
        std::optional<std::uint64_t> player;
    };
    const Case cases[] = {
        {"76561198000000001", 76561198000000001ull},
        {"+76561198000000001", 76561198000000001ull},
        {"18446744073709551615", 18446744073709551615ull},
        {"0", 0ull},
        {"18446744073709551616", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"7656119800000000a", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"++1", std::nullopt},
        {"-1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(routes::matches::read_steam_id(c.text), c.player);
    }
}

TEST(LibraryWatchSchedule, OnTimeTicksKeepTheGridAndALateOneStartsAFreshPeriod)
{
    const Clock::time_point start{};
    auto next = [](Clock::time_point deadline, Clock::time_point now) {
        return routes::matches::next_library_tick(deadline, now, 60s);
    };
    // On time: the grid of whole periods holds.
    EXPECT_EQ(next(start, start), start + 60s);
    EXPECT_EQ(next(start + 60s, start + 60s), start + 120s);
    // A round of 150 s from 0: the tick due at 60 comes at 150, at once; the next one is a full period later, not
    // at once again.
    Clock::time_point after_first = next(start, start);
    EXPECT_EQ(after_first, start + 60s);
    EXPECT_EQ(next(after_first, start + 150s), start + 210s);
    // Missed ticks are not made up: a wake-up long after its deadline still waits a full period.
    EXPECT_EQ(next(start + 60s, start + 600s), start + 660s);
}

} // namespace
