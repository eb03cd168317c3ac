#include "platform/free_memory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <vector>

namespace {

// A buffer read front to back hands back its whole pages: they read as zeros after, and the bytes of the pages it
// shares with its neighbours at either end are kept.
TEST(DropPages, WholePagesInsideReadAsZerosAndTheEndsKeepTheirBytes)
{
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::vector<std::uint8_t> buffer(page * 8, 0xAB);
    // From the middle of the first page to the middle of the seventh: pages two to six are whole inside.
    auto begin_at = page / 2;
    auto end_at = page * 6 + page / 2;
    auto address = reinterpret_cast<std::uintptr_t>(buffer.data());
    auto first_whole = (address + begin_at + page - 1) / page * page - address;
    auto past_whole = (address + end_at) / page * page - address;
    ASSERT_LT(first_whole, past_whole);

    platform::drop_pages(buffer.data() + begin_at, end_at - begin_at);

    for (std::size_t i = 0; i < buffer.size(); ++i) {
        auto expected = i >= first_whole && i < past_whole ? 0x00 : 0xAB;
        ASSERT_EQ(buffer[i], expected) << "byte " << i;
    }
}

TEST(DropPages, ARangeWithinOnePageKeepsEverything)
{
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::vector<std::uint8_t> buffer(page * 3, 0x5C);
    auto address = reinterpret_cast<std::uintptr_t>(buffer.data());
    auto inside = (address + page - 1) / page * page - address + 1; // one byte into the first whole page
    platform::drop_pages(buffer.data() + inside, page - 2);
    platform::drop_pages(buffer.data(), 0);
    for (auto byte : buffer)
        ASSERT_EQ(byte, 0x5C);
}

} // namespace
