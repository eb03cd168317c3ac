// A long list in a document makes the strict reader reserve room for a bounded number of elements only: the room for
// the rest is taken as elements actually read, so a text of empty objects cannot ask for many times its own size
// before its first element is refused.
#include "arena-format/raw/arena_reader.h"

#include "base/json/parse.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*malloc_hook)(const volatile void*, std::size_t), void (*free_hook)(const volatile void*));
#endif

namespace {

std::atomic<bool> watching { false };
std::atomic<std::size_t> largest { 0 };

[[maybe_unused]] void note_allocation(const volatile void*, std::size_t size)
{
    if (!watching.load(std::memory_order_relaxed))
        return;
    std::size_t seen = largest.load(std::memory_order_relaxed);
    while (size > seen && !largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) { }
}

[[maybe_unused]] void note_free(const volatile void*)
{
}

TEST(ListReservation, ALongListOfBadElementsReservesAtMostAMebibyte)
{
#if defined(__SANITIZE_ADDRESS__)
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(&note_allocation, &note_free) != 0;
    ASSERT_TRUE(installed);
#else
    GTEST_SKIP() << "allocations are watched through the address sanitizer's hooks";
#endif
    // 60,000 bots of 2 bytes each: room for all of them up front would be tens of megabytes.
    std::string text = R"({"Id":"a","Map":"m","Name":"n","Format":2,"Bots":[{})";
    for (int i = 1; i < 60000; ++i)
        text += ",{}";
    text += "]}";
    auto document = base::json::parse(text);
    ASSERT_TRUE(document);
    largest = 0;
    watching = true;
    auto arena = arena::raw::arena_from_value(document->root());
    watching = false;
    ASSERT_FALSE(arena);
    EXPECT_EQ(arena.error().to_string(), "Bots[0]: missing field `Id`");
    EXPECT_LE(largest.load(), std::size_t { 1 } << 20);
}

TEST(ListReservation, ALongListStillReadsWhole)
{
    std::string text = R"({"Id":"a","Map":"m","Name":"n","Format":2,"Tags":["t0")";
    for (int i = 1; i < 100000; ++i)
        text += ",\"t" + std::to_string(i) + "\"";
    text += "]}";
    auto document = base::json::parse(text);
    ASSERT_TRUE(document);
    auto arena = arena::raw::arena_from_value(document->root());
    ASSERT_TRUE(arena) << arena.error().to_string();
    ASSERT_TRUE(arena->tags);
    ASSERT_EQ(arena->tags->size(), 100000u);
    EXPECT_EQ(arena->tags->back(), "t99999");
}

} // namespace
