// A long list in a document makes the strict reader reserve room for a bounded number of elements only: the room for
// the rest is taken as elements actually read, so a text of empty objects cannot ask for many times its own size
// before its first element is refused.
#include "arena-format/raw/arena_reader.h"

#include "base/json/parse.h"

#include "test-support/weighing.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace {

TEST(ListReservation, ALongListOfBadElementsReservesAtMostAMebibyte)
{
    WEIGHS_MEMORY();
#if !defined(MARROWFIN_HEAP_COUNTED)
    GTEST_SKIP() << "allocations are watched through the address sanitizer's hooks";
#else
    // 60,000 bots of 2 bytes each: room for all of them up front would be tens of megabytes.
    std::string text = R"({"Id":"a","Map":"m","Name":"n","Format":2,"Bots":[{})";
    for (int i = 1; i < 60000; ++i)
        text += ",{}";
    text += "]}";
    auto document = base::json::parse(text);
    ASSERT_TRUE(document);
    std::size_t largest = 0;
    {
        test_support::LargestBlock block;
        ASSERT_TRUE(block.watching_heap());
        auto arena = arena::raw::arena_from_value(document->root());
        largest = block.bytes();
        ASSERT_FALSE(arena);
        EXPECT_EQ(arena.error().to_string(), "Bots[0]: missing field `Id`");
    }
    EXPECT_LE(largest, std::size_t { 1 } << 20);
#endif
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
