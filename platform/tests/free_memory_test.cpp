#include "platform/free_memory.h"

#include "test-support/weighing.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Pages of a test's own, mapped anonymous and private, whose residency it can look at; unmapped at its end.
class Mapped {
public:
    explicit Mapped(std::size_t pages)
        : page_(static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)))
        , size_(page_ * pages)
        , data_(::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0))
    {
    }
    Mapped(const Mapped&) = delete;
    Mapped& operator=(const Mapped&) = delete;
    ~Mapped()
    {
        if (data_ != MAP_FAILED)
            ::munmap(data_, size_);
    }
    bool ok() const { return data_ != MAP_FAILED; }
    std::size_t page() const { return page_; }
    std::uint8_t* bytes() const { return static_cast<std::uint8_t*>(data_); }
    std::vector<unsigned char> resident() const
    {
        std::vector<unsigned char> pages(size_ / page_);
        if (::mincore(data_, size_, pages.data()) != 0)
            pages.clear();
        return pages;
    }

private:
    std::size_t page_;
    std::size_t size_;
    void* data_;
};

// What a pool thread's parse leaves: a million small blocks freed one by one gather at the top of the thread's own
// arena, which the allocator keeps, trimmed or not; given back, the process is its size before again.
TEST(GiveBackFreeMemory, ThePoolThreadsArenaGivesBackWhatItsSmallBlocksTook)
{
    WEIGHS_MEMORY();
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps freed blocks in its own quarantine";
#else
    long kept_kib = 0;
    long after_kib = 0;
    std::thread([&] {
        constexpr int count = 1'000'000;
        auto blocks = std::make_unique<void*[]>(count);
        for (int i = 0; i < count; ++i)
            blocks[i] = std::calloc(1, 16 + (i * 37) % 180);
        const long full_kib = test_support::resident_kib();
        for (int i = 0; i < count; ++i)
            std::free(blocks[i]);
        blocks.reset();
        kept_kib = full_kib - test_support::resident_kib();
        platform::give_back_free_memory();
        after_kib = full_kib - test_support::resident_kib();
    }).join();
    // Some 120 MiB taken. The allocator alone gives back little of it.
    EXPECT_LT(kept_kib, 32 * 1024) << "the allocator kept less than the test stands for";
    EXPECT_GT(after_kib, 96 * 1024) << "given back: " << after_kib << " KiB";
#endif
}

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

// A buffer read front to back in uneven frames gives back every whole page behind the reader once a step is
// passed: none is kept at the boundary of a step, where the position falls inside a page.
TEST(PagesBehind, EveryWholePageBeforeTheLastStepGoesBack)
{
    constexpr std::size_t pages = 64;
    Mapped mapped(pages);
    ASSERT_TRUE(mapped.ok());
    const auto page = mapped.page();
    auto* bytes = mapped.bytes();
    std::memset(bytes, 0x7E, page * pages);

    platform::PagesBehind behind(bytes, page * 4);
    std::size_t offset = 0;
    while (offset + 777 < page * 40) {
        offset += 777;
        behind.passed(offset);
    }
    // The last step ended at or after page 36: everything before page 36 that is whole is back, the rest is not.
    auto resident = mapped.resident();
    ASSERT_EQ(resident.size(), pages);
    for (std::size_t i = 0; i < 35; ++i)
        EXPECT_EQ(resident[i] & 1, 0) << "page " << i;
    for (std::size_t i = 40; i < pages; ++i)
        EXPECT_EQ(resident[i] & 1, 1) << "page " << i;
    EXPECT_EQ(bytes[offset], 0x7E);
}

} // namespace
