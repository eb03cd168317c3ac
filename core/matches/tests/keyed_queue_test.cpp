// The read queue and the downloads' queue know their members beside their order; what they hold, in which order,
// is what a plain queue searched from its start would hold, through any run of the changes the library makes.
#include "core/matches/keyed_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <string>

namespace {

TEST(KeyedQueue, HoldsWhatAPlainQueueSearchedFromItsStartWouldHold)
{
    std::mt19937 random(20270104);
    for (int run = 0; run < 50; ++run) {
        matches::KeyedQueue<std::string> queue;
        std::deque<std::string> plain;
        // Few keys for many changes, so that keys come back, move to the front and go while slots are left behind.
        const int keys = 1 + run % 12;
        for (int change = 0; change < 400; ++change) {
            const std::string key = "m" + std::to_string(random() % keys);
            SCOPED_TRACE("run " + std::to_string(run) + ", change " + std::to_string(change) + ", " + key);
            switch (random() % 4) {
            case 0: {
                const bool absent = std::find(plain.begin(), plain.end(), key) == plain.end();
                if (absent)
                    plain.push_back(key);
                EXPECT_EQ(queue.push_back(key), absent);
                break;
            }
            case 1:
                plain.erase(std::remove(plain.begin(), plain.end(), key), plain.end());
                plain.push_front(key);
                queue.push_front(key);
                break;
            case 2: {
                const bool present = std::find(plain.begin(), plain.end(), key) != plain.end();
                plain.erase(std::remove(plain.begin(), plain.end(), key), plain.end());
                EXPECT_EQ(queue.erase(key), present);
                break;
            }
            case 3:
                if (!plain.empty()) {
                    ASSERT_EQ(queue.front(), plain.front());
                    EXPECT_EQ(queue.take_front(), plain.front());
                    plain.pop_front();
                }
                break;
            }
            ASSERT_EQ(queue, plain);
            ASSERT_EQ(queue.size(), plain.size());
            ASSERT_EQ(queue.empty(), plain.empty());
            EXPECT_EQ(queue.contains(key), std::find(plain.begin(), plain.end(), key) != plain.end());
        }
    }
    // Assigned items keep each key at its first place, as queueing them one by one would.
    matches::KeyedQueue<std::string> assigned{"a", "b", "a", "c", "b"};
    EXPECT_EQ(assigned, (std::deque<std::string>{"a", "b", "c"}));
}

} // namespace
