#include "base/memory_budget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <thread>
#include <vector>

namespace {

constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();

// Charges up to the limit are taken, the one past it is refused whole and names the limit; what is given back can be
// taken again.
TEST(MemoryBudget, ChargesMeetTheLimitAndARefusalTakesNothing)
{
    base::MemoryBudget budget("the demo's string tables", 100);
    ASSERT_TRUE(budget.charge(60).has_value());
    ASSERT_TRUE(budget.charge(40).has_value());
    auto refused = budget.charge(1);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().to_string(), "the demo's string tables take more than 100 bytes in memory");
    EXPECT_EQ(refused.error().held, 100u);
    EXPECT_EQ(refused.error().asked, 1u);
    EXPECT_EQ(budget.held(), 100u);
    budget.release(30);
    EXPECT_TRUE(budget.charge(30).has_value());
    EXPECT_EQ(budget.peak(), 100u);
    // A charge that would wrap the count round is refused, not taken as a small one.
    EXPECT_FALSE(budget.charge(most).has_value());
    EXPECT_EQ(budget.held(), 100u);
}

// A budget under another charges both, is refused when either is full, and gives back above what it still held when
// it goes.
TEST(MemoryBudget, NestedBudgetsChargeTheirParentAndGiveBackWhenTheyGo)
{
    base::MemoryBudget shared("answers in flight", 100);
    {
        base::MemoryBudget first("the first answer", 80, &shared);
        base::MemoryBudget second("the second answer", 80, &shared);
        ASSERT_TRUE(first.charge(70).has_value());
        auto own = first.charge(20);
        ASSERT_FALSE(own.has_value());
        EXPECT_EQ(own.error().limit, "the first answer");
        auto above = second.charge(40);
        ASSERT_FALSE(above.has_value());
        EXPECT_EQ(above.error().limit, "answers in flight");
        EXPECT_EQ(second.held(), 0u);
        ASSERT_TRUE(second.charge(30).has_value());
        EXPECT_EQ(shared.held(), 100u);
    }
    EXPECT_EQ(shared.held(), 0u);
}

TEST(MemoryBudget, AChargeHoldsItsBytesUntilItGoes)
{
    base::MemoryBudget budget("kept classes", 1000);
    {
        base::BudgetCharge kept(budget);
        ASSERT_TRUE(kept.grow(300).has_value());
        ASSERT_TRUE(kept.hold(500).has_value());
        EXPECT_EQ(budget.held(), 500u);
        ASSERT_TRUE(kept.hold(200).has_value());
        EXPECT_EQ(budget.held(), 200u);
        EXPECT_FALSE(kept.grow(900).has_value());
        EXPECT_EQ(kept.bytes(), 200u);
        base::BudgetCharge moved = std::move(kept);
        EXPECT_EQ(budget.held(), 200u);
        std::vector<std::uint64_t> list;
        ASSERT_TRUE(base::reserve_charged(moved, list, 10).has_value());
        EXPECT_GE(list.capacity(), 10u);
        EXPECT_EQ(budget.held(), 280u);
        EXPECT_FALSE(base::reserve_charged(moved, list, most / 2).has_value());
        EXPECT_LT(list.capacity(), 1000u);
    }
    EXPECT_EQ(budget.held(), 0u);
}

TEST(MemoryBudget, ABudgetForAnInputScalesWithItUnderItsCeiling)
{
    struct Case {
        std::uint64_t input, ratio, floor, ceiling, expected;
    };
    for (const Case& c : {Case{0, 8, 1024, 1 << 20, 1024}, Case{1000, 8, 1024, 1 << 20, 9024},
                          Case{1 << 20, 8, 1024, 1 << 20, 1 << 20}, Case{most, most, most, 4096, 4096}}) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(base::MemoryBudget::for_input(c.input, c.ratio, c.floor, c.ceiling), c.expected);
    }
}

// Threads charging one budget together never take it past its limit.
TEST(MemoryBudget, ThreadsTogetherNeverPassTheLimit)
{
    base::MemoryBudget budget("together", 10'000);
    std::vector<std::thread> threads;
    std::atomic<std::uint64_t> taken{0};
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10'000; ++i)
                if (budget.charge(3).has_value())
                    taken += 3;
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(taken.load(), budget.held());
    EXPECT_LE(budget.held(), 10'000u);
    EXPECT_GT(budget.held(), 9'990u);
}

} // namespace
