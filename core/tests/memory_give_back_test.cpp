// When the launcher gives the allocator's free memory back after a route: the walk over its heaps takes the
// arenas' locks for as long as it goes, hundreds of milliseconds in a heap of many freed pieces, so it is taken
// after large work alone, not after every answer that happens to be long.
#include "core/page/memory_give_back.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(MemoryGiveBack, OnlyWorkThatMadeOrReadMuchGivesBack)
{
    auto answers = std::make_shared<base::MemoryBudget>("the answers in flight", std::uint64_t{1} << 30);
    auto large_work = web::page::large_work(answers);
    const std::size_t long_text = web::page::give_back_after_bytes;

    web::Response small;
    small.body = web::Body(std::string(1024, 'x'));
    EXPECT_FALSE(large_work(small)) << "a short page after little read";

    web::Response made;
    made.body = web::Body(std::string(long_text, 'x'));
    EXPECT_TRUE(large_work(made)) << "a page built this long";

    // A picture held by a cache is written again for every page that shows it, with no work done to make it.
    web::Response cached;
    cached.body = web::Body::shared(std::make_shared<const std::string>(long_text, 'x'));
    EXPECT_FALSE(large_work(cached)) << "a long answer shared from a cache";
    web::Response embedded;
    static const std::string asset(long_text, 'x');
    embedded.body = web::Body::borrowed(asset);
    EXPECT_FALSE(large_work(embedded)) << "a long answer of the program's own bytes";

    ASSERT_TRUE(answers->charge(long_text).has_value());
    answers->release(long_text);
    EXPECT_TRUE(large_work(cached)) << "the answers read since the last large work passed the mark";
    EXPECT_FALSE(large_work(small)) << "that reading was counted once";
}

} // namespace
