#include "base/locked.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

void fail_while_holding(base::Locked<std::vector<int>>& cell)
{
    EXPECT_THROW(cell.with([](std::vector<int>& v) {
        v.push_back(2);
        throw std::runtime_error("failed half way");
    }),
        std::runtime_error);
}

TEST(Locked, FailureWhileHeldPoisonsUntilTakenOver)
{
    base::Locked<std::vector<int>> cell("session", std::vector<int> { 1 });
    fail_while_holding(cell);

    // Every later use fails the same way, not only the first.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            auto guard = cell.lock();
            ADD_FAILURE() << "lock() on a poisoned cell succeeded";
        } catch (const base::PoisonedLock& e) {
            EXPECT_STREQ(e.what(), "session lock poisoned");
            EXPECT_EQ(e.name(), "session");
        }
    }
    EXPECT_THROW(cell.with([](std::vector<int>&) { return 0; }), base::PoisonedLock);

    {
        auto guard = cell.lock_taking_over();
        EXPECT_EQ(*guard, (std::vector<int> { 1, 2 })) << "taking over shows what the failed holder left";
        guard->push_back(3);
    }
    EXPECT_EQ(cell.with([](const std::vector<int>& v) { return v.size(); }), 3u);
}

// A guard taken and released normally by a destructor that runs while another exception unwinds the stack is
// not a failure while holding.
struct UsesCellWhileUnwinding {
    base::Locked<int>& cell;
    ~UsesCellWhileUnwinding() { *cell.lock() += 1; }
};

TEST(Locked, CleanUseDuringUnwindingDoesNotPoison)
{
    base::Locked<int> cell("draft", 0);
    try {
        UsesCellWhileUnwinding user { cell };
        throw std::runtime_error("unrelated failure");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(cell.with([](int v) { return v; }), 1);
}

} // namespace
