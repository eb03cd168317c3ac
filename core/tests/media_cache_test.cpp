#include "core/content/media_cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Instant = content::MediaCache::Instant;

base::Uuid id(std::uint8_t n)
{
    base::Uuid::Bytes bytes{};
    bytes[15] = n;
    return base::Uuid(bytes);
}

content::CachedMedia media(std::size_t size, char fill = 'x')
{
    return {"image/png", std::make_shared<const std::string>(size, fill)};
}

TEST(MediaCache, ItemLimitAndLifetime)
{
    content::MediaCache cache(64, 8, 2700s);
    Instant t0{};
    cache.put(id(1), media(8, 'a'), t0);
    EXPECT_TRUE(cache.get(id(1), t0).has_value());
    cache.put(id(1), media(9, 'b'), t0); // over the item limit: the stored entry stays as it was
    EXPECT_EQ(*cache.get(id(1), t0)->bytes, std::string(8, 'a'));
    EXPECT_TRUE(cache.get(id(1), t0 + 2700s - 1ns).has_value());
    EXPECT_FALSE(cache.get(id(1), t0 + 2700s).has_value());
    // The expired entry's bytes are free again: eight more entries fill the whole budget and all of them stay.
    for (std::uint8_t n = 10; n < 18; ++n)
        cache.put(id(n), media(8), t0 + 2700s);
    for (std::uint8_t n = 10; n < 18; ++n)
        EXPECT_TRUE(cache.get(id(n), t0 + 2700s).has_value()) << int(n);
    cache.put(id(2), media(4), t0 + 10s);
    EXPECT_TRUE(cache.get(id(2), t0).has_value()); // stored "after now" counts as age zero
}

TEST(MediaCache, EvictsTheLeastRecentlyUsed)
{
    content::MediaCache cache(30, 10, 2700s);
    Instant t0{};
    cache.put(id(1), media(10), t0);
    cache.put(id(2), media(10), t0);
    cache.put(id(3), media(10), t0);
    ASSERT_TRUE(cache.get(id(1), t0)); // A is used again, so B is now the oldest
    cache.put(id(4), media(10), t0);
    EXPECT_TRUE(cache.get(id(1), t0));
    EXPECT_FALSE(cache.get(id(2), t0));
    EXPECT_TRUE(cache.get(id(3), t0));
    EXPECT_TRUE(cache.get(id(4), t0));
    // The budget holds exactly three again: one more entry evicts only the least recently used (A, looked at first).
    cache.put(id(5), media(10), t0);
    EXPECT_FALSE(cache.get(id(1), t0));
    EXPECT_TRUE(cache.get(id(3), t0));
    EXPECT_TRUE(cache.get(id(4), t0));
    EXPECT_TRUE(cache.get(id(5), t0));
}

TEST(MediaCache, ConcurrentCallersShareOneFetchAndFailuresAreNotKept)
{
    content::MediaCache cache(1024, 1024, 2700s);
    std::atomic<int> fetches{0};
    auto slow_fetch = [&]() -> base::Result<content::CachedMedia, content::MediaFailure> {
        ++fetches;
        std::this_thread::sleep_for(100ms);
        return media(5, 'z');
    };
    std::vector<std::thread> callers;
    std::atomic<int> same{0};
    for (int i = 0; i < 4; ++i) {
        callers.emplace_back([&] {
            auto got = cache.get_or_fetch(id(7), slow_fetch);
            if (got && *got->bytes == "zzzzz")
                ++same;
        });
    }
    for (auto& caller : callers)
        caller.join();
    EXPECT_EQ(fetches, 1);
    EXPECT_EQ(same, 4);
    EXPECT_TRUE(cache.get_or_fetch(id(7), slow_fetch).has_value());
    EXPECT_EQ(fetches, 1); // a hit

    int failures = 0;
    auto failing = [&]() -> base::Result<content::CachedMedia, content::MediaFailure> {
        ++failures;
        return base::unexpected(content::MediaFailure{true});
    };
    EXPECT_TRUE(cache.get_or_fetch(id(8), failing).error().upstream);
    EXPECT_FALSE(cache.get_or_fetch(id(8), failing).has_value());
    EXPECT_EQ(failures, 2);
}

// A media larger than the item limit stays so: the next asks are answered with that failure, without a fetch, for
// the lifetime; past it, or once forgotten for newer findings, it is fetched again.
TEST(MediaCache, AMediaTooLargeIsAnsweredWithoutAFetchForTheLifetime)
{
    int fetches = 0;
    auto too_large = [&]() -> base::Result<content::CachedMedia, content::MediaFailure> {
        ++fetches;
        return base::unexpected(content::MediaFailure{.upstream = true, .too_large = true});
    };
    content::MediaCache cache(1024, 8, 2700s);
    for (int i = 0; i < 3; ++i) {
        auto got = cache.get_or_fetch(id(1), too_large);
        ASSERT_FALSE(got.has_value());
        EXPECT_TRUE(got.error().too_large);
        EXPECT_TRUE(got.error().upstream);
    }
    EXPECT_EQ(fetches, 1);

    // Remembered ids are few: past the most kept, the oldest finding goes first and its media is asked again.
    fetches = 0;
    for (std::size_t n = 0; n < content::most_remembered_refusals; ++n) {
        base::Uuid::Bytes bytes{};
        bytes[0] = 1;
        bytes[14] = static_cast<std::uint8_t>(n >> 8);
        bytes[15] = static_cast<std::uint8_t>(n);
        (void)cache.get_or_fetch(base::Uuid(bytes), too_large);
    }
    EXPECT_EQ(fetches, static_cast<int>(content::most_remembered_refusals));
    (void)cache.get_or_fetch(id(1), too_large);
    EXPECT_EQ(fetches, static_cast<int>(content::most_remembered_refusals) + 1);

    content::MediaCache brief(1024, 8, 0s);
    fetches = 0;
    (void)brief.get_or_fetch(id(2), too_large);
    (void)brief.get_or_fetch(id(2), too_large);
    EXPECT_EQ(fetches, 2);
}

TEST(MediaCache, AWaiterFetchesWhenTheFetchingCallerFails)
{
    content::MediaCache cache(1024, 1024, 2700s);
    std::atomic<bool> first{true};
    std::atomic<bool> fetching{false};
    auto fetch = [&]() -> base::Result<content::CachedMedia, content::MediaFailure> {
        if (first.exchange(false)) {
            fetching = true;
            std::this_thread::sleep_for(50ms);
            throw std::runtime_error("request dropped");
        }
        return media(3);
    };
    std::thread dropped([&] { EXPECT_THROW((void)cache.get_or_fetch(id(9), fetch), std::runtime_error); });
    // The second caller must arrive while the first one's fetch runs, however slowly the thread starts.
    while (!fetching)
        std::this_thread::sleep_for(1ms);
    auto got = cache.get_or_fetch(id(9), fetch);
    dropped.join();
    EXPECT_TRUE(got.has_value());
}

} // namespace
