#include "base/watch.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(Watch, WaitUntilTimesOutWhenThePredicateNeverHolds)
{
    base::Watch<int> cell(1);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(cell.wait_until([](int v) { return v > 1; }, 50ms), std::nullopt);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
    EXPECT_EQ(cell.wait_until([](int v) { return v == 1; }, 0ms), 1) << "an already true predicate needs no wait";
}

TEST(Watch, WaitersWakeOnWritesFromAnotherThread)
{
    base::Watch<int> cell(0);
    auto seen = cell.snapshot().version;
    std::thread writer([&] {
        for (int i = 1; i <= 5; ++i) {
            std::this_thread::sleep_for(5ms);
            cell.set(i);
        }
        cell.modify([](int& v) { v *= 10; });
    });
    EXPECT_EQ(cell.wait_until([](int v) { return v == 50; }, 10s), 50);
    writer.join();

    auto changed = cell.wait_changed(seen, 10s);
    ASSERT_TRUE(changed.has_value());
    EXPECT_EQ(changed->value, 50);
    EXPECT_EQ(changed->version, 6u);
    EXPECT_EQ(cell.wait_changed(changed->version, 20ms), std::nullopt) << "no write since the version seen";
}

TEST(Watch, ThrowingModifyStillPublishesItsChange)
{
    base::Watch<int> cell(0);
    EXPECT_THROW(cell.modify([](int& v) {
        v = 7;
        throw std::runtime_error("stopped after the change");
    }),
        std::runtime_error);
    auto changed = cell.wait_changed(0, 0ms);
    ASSERT_TRUE(changed.has_value());
    EXPECT_EQ(changed->value, 7);
}

// A reader that has seen what it waited for may end the cell's life at once, as a task does with a watch on its
// own frame; the writer's wake-up must be over by then. A write that wakes after unlocking touches a cell that
// is gone, which ThreadSanitizer reports (scripts/tsan).
TEST(Watch, AReaderMayDestroyTheCellAsSoonAsItSeesTheChange)
{
    for (int round = 0; round < 200; ++round) {
        auto cell = std::make_unique<base::Watch<int>>(0);
        std::thread reader([&] {
            EXPECT_EQ(cell->wait_until([](int v) { return v == 1; }, 10s), 1);
            cell.reset();
        });
        cell->set(1);
        reader.join();
    }
}

} // namespace
