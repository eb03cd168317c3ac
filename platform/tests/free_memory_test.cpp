#include "platform/free_memory.h"

#include "test-support/weighing.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <latch>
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

// Readers at once have arenas enough for one each, so that none waits for another's allocations, and what their
// large work took goes back as it ends: the blocks of a few megabytes or more from mappings of their own, the arenas'
// tops trimmed past that. The allocator's bounds are set before the test's threads, in the process of its own that
// each test runs in.
TEST(KeepFewAllocatorArenas, ReadersAtOnceHaveAnArenaEachAndHoldLittleOnceTheyEnded)
{
    WEIGHS_MEMORY();
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
    GTEST_SKIP() << "the system allocator's arenas are weighed here";
#else
    constexpr std::size_t readers = 4;
    platform::keep_few_allocator_arenas(readers);
    const long before_kib = test_support::resident_kib();
    std::latch all_in(readers);
    std::vector<std::thread> threads;
    for (std::size_t r = 0; r < readers; ++r)
        threads.emplace_back([&] {
            // A read's work: a block of the largest size taken and freed first, as a demo's buffers are, then a text
            // that grows by doubling, each of its sizes held, written through.
            void* first = std::malloc(std::size_t{16} << 20);
            if (first != nullptr)
                static_cast<volatile char*>(first)[0] = 1;
            std::free(first);
            std::vector<void*> blocks;
            for (std::size_t size = std::size_t{64} << 10; size <= (std::size_t{16} << 20); size *= 2) {
                void* block = std::malloc(size);
                if (block != nullptr)
                    std::memset(block, 1, size);
                blocks.push_back(block);
            }
            all_in.arrive_and_wait(); // every reader at work at once
            for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
                std::free(*it);
            platform::give_back_arena_top(); // as a reader's end does
        });
    for (auto& thread : threads)
        thread.join();
    platform::give_back_free_memory(); // as the pass's end does
    const long held_kib = test_support::resident_kib() - before_kib;

    const std::size_t heaps = test_support::allocator_arenas();
    EXPECT_GE(heaps, readers + 1) << "an arena for each reader besides the main one";
    // Some 128 MiB taken in all; what stays is about a trimmed top per arena.
    const long top_kib = static_cast<long>(platform::arena_top_kept / 1024);
    EXPECT_LT(held_kib, static_cast<long>(readers) * (top_kib + 1024)) << "KiB held after the readers ended";
#endif
}

#if !defined(__SANITIZE_ADDRESS__) && defined(__GLIBC__)
// Where the mapping that holds `address` ends (its line of /proc/self/maps), or 0 when none holds it: a heap's
// writable part ends where the allocator last grew it.
std::uintptr_t mapping_end(const void* address)
{
    std::FILE* maps = std::fopen("/proc/self/maps", "re");
    if (!maps)
        return 0;
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    unsigned long begin = 0;
    unsigned long end = 0;
    char line[512];
    std::uintptr_t found = 0;
    while (std::fgets(line, sizeof line, maps))
        if (std::sscanf(line, "%lx-%lx ", &begin, &end) == 2 && at >= begin && at < end) {
            found = end;
            break;
        }
    std::fclose(maps);
    return found;
}
#endif

// A reader's thread makes room in its arena before its work: the small blocks of a read after it (some tens of
// thousands, megabytes in all) fit in the heap's reach as it stands, where the heap grew under them a page at a time,
// and the room itself holds no memory, neither made nor after the reader ended.
TEST(MakeArenaRoom, ARoomMadeBeforeTheWorkHoldsItsSmallBlocksWithoutGrowingTheHeapOrTheResidentSize)
{
    WEIGHS_MEMORY();
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
    GTEST_SKIP() << "the system allocator's arenas are weighed here";
#else
    platform::keep_few_allocator_arenas(4);
    constexpr std::size_t room = std::size_t{32} << 20;
    const long before_kib = test_support::resident_kib();
    long room_kib = 0;
    std::uintptr_t reach = 0;
    std::uintptr_t reach_after = 0;
    std::size_t taken = 0;
    std::thread([&] {
        void* probe = std::malloc(64); // the thread's arena, taken at its first block
        const long start_kib = test_support::resident_kib();
        platform::make_arena_room(room);
        room_kib = test_support::resident_kib() - start_kib;
        reach = mapping_end(probe);
        std::vector<void*> blocks;
        for (std::size_t i = 0; taken < (std::size_t{24} << 20); ++i) {
            const std::size_t size = 512 + (i * 7919) % (48 << 10);
            void* block = std::malloc(size);
            if (block != nullptr)
                std::memset(block, 1, size);
            blocks.push_back(block);
            taken += size;
        }
        reach_after = mapping_end(probe);
        for (void* block : blocks)
            std::free(block);
        std::free(probe);
        platform::give_back_arena_top(); // as a reader's end does
    }).join();
    platform::give_back_free_memory();
    const long held_kib = test_support::resident_kib() - before_kib;

    ASSERT_NE(reach, 0u);
    EXPECT_EQ(reach_after, reach) << "the heap grew by " << (reach_after - reach) / 1024 << " KiB under "
                                  << taken / 1024 << " KiB of small blocks";
    EXPECT_LT(room_kib, 1024) << "KiB the room itself took";
    const long top_kib = static_cast<long>(platform::arena_top_kept / 1024);
    EXPECT_LT(held_kib, top_kib + 1024) << "KiB held after the reader ended";
#endif
}

// Room is made only where it lasts, and nowhere else does a thing to the allocator: not where its bounds were not
// fixed (pieces of a mebibyte would get mappings of their own, and freed, raise for good the bound under which blocks
// come from the arenas), nor in the main arena, whose heap gives its top back by moving its end, so that the room
// would be taken from the system and given back at every read for no reach kept, nor past the end of a thread's heap
// (64 MiB), where the allocator made a heap more for the room's last pieces and unmapped it as they were freed, at
// every read. Each in a process of its own, as the allocator's bounds are the whole process's.
TEST(MakeArenaRoomDeathTest, NoRoomIsTakenWhereItWouldNotLast)
{
    WEIGHS_MEMORY();
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
    GTEST_SKIP() << "the system allocator's arenas are weighed here";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr std::size_t room = std::size_t{32} << 20;
    const auto bounds_left_as_they_are = [] {
        std::size_t own = 0;
        std::thread([&] { // a reader's thread, in an arena of its own
            platform::make_arena_room(room);
            const auto before = test_support::allocator_blocks_mapped();
            void* block = std::malloc(std::size_t{512} << 10);
            if (block != nullptr)
                static_cast<volatile char*>(block)[0] = 0; // written to, so that the compiler keeps the pair
            own = test_support::allocator_blocks_mapped() - before;
            std::free(block);
        }).join();
        std::fprintf(stderr, "blocks of their own: %zu\n", own);
        std::_Exit(0);
    };
    EXPECT_EXIT(bounds_left_as_they_are(), ::testing::ExitedWithCode(0), "blocks of their own: 1\n");
    const auto main_arena_left_as_it_is = [] {
        platform::keep_few_allocator_arenas(4);
        std::free(std::malloc(64)); // the main arena made
        const std::size_t before = test_support::allocator_arenas_most().at(0);
        platform::make_arena_room(room);
        std::fprintf(stderr, "the main heap grew: %s\n", test_support::allocator_arenas_most().at(0) > before + (1 << 20) ? "yes" : "no");
        std::_Exit(0);
    };
    EXPECT_EXIT(main_arena_left_as_it_is(), ::testing::ExitedWithCode(0), "the main heap grew: no\n");
    const auto full_heap_left_as_it_is = [] {
        platform::keep_few_allocator_arenas(4);
        std::size_t most = 0;
        std::thread([&] { // a reader's thread, whose heap its blocks have filled to 14 MiB short of its end
            std::vector<void*> held;
            for (std::size_t i = 0; i < 50 * 16; ++i) {
                held.push_back(std::malloc(std::size_t{64} << 10));
                if (held.back() != nullptr)
                    static_cast<volatile char*>(held.back())[0] = 0;
            }
            platform::make_arena_room(room);
            const auto arenas = test_support::allocator_arenas_most();
            for (std::size_t i = 1; i < arenas.size(); ++i)
                most = std::max(most, arenas[i]);
            for (void* block : held)
                std::free(block);
        }).join();
        std::fprintf(stderr, "a heap past the first: %s\n", most > (std::size_t{64} << 20) ? "yes" : "no");
        std::_Exit(0);
    };
    EXPECT_EXIT(full_heap_left_as_it_is(), ::testing::ExitedWithCode(0), "a heap past the first: no\n");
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

// Whether the system gives huge pages to a range that asks for them: the first word of
// /sys/kernel/mm/transparent_hugepage/enabled in brackets is "always" or "madvise".
bool huge_pages_on_request()
{
    char text[128] = {};
    int file = ::open("/sys/kernel/mm/transparent_hugepage/enabled", O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    ssize_t got = ::read(file, text, sizeof text - 1);
    ::close(file);
    return got > 0 && (std::strstr(text, "[always]") != nullptr || std::strstr(text, "[madvise]") != nullptr);
}

// The flags /proc/self/smaps lists for the mapping that holds `address` (its VmFlags line), or "" when none holds it.
std::string flags_at(const void* address)
{
    std::FILE* smaps = std::fopen("/proc/self/smaps", "re");
    if (!smaps)
        return {};
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    char line[512];
    bool inside = false;
    std::string flags;
    while (std::fgets(line, sizeof line, smaps)) {
        unsigned long begin = 0;
        unsigned long end = 0;
        if (std::sscanf(line, "%lx-%lx ", &begin, &end) == 2 && std::strchr(line, '-') < std::strchr(line, ' ')) {
            inside = at >= begin && at < end;
            continue;
        }
        if (inside && std::strncmp(line, "VmFlags:", 8) == 0) {
            flags = line + 8;
            break;
        }
    }
    std::fclose(smaps);
    return flags;
}

// Whether the mapping holding `address` is one that asks for huge pages ("hg" among its flags).
bool asks_for_huge_pages(const void* address)
{
    const auto flags = flags_at(address);
    return flags.find(" hg") != std::string::npos;
}

// A buffer of many megabytes about to be written asks for huge pages: the whole 2 MiB pieces inside its range ask
// for them, the memory before its first whole piece and after its last does not (it may be another buffer's), and
// the bytes written before stay. Whether the system has free huge pages at that moment is its own affair.
TEST(PreferHugePages, TheWholePiecesInsideTheRangeAskForHugePages)
{
    constexpr std::size_t huge = std::size_t(2) << 20;
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    Mapped mapped(5 * huge / page);
    ASSERT_TRUE(mapped.ok());
    if (!huge_pages_on_request())
        GTEST_SKIP() << "the system gives no huge pages on request";
    auto* bytes = mapped.bytes();
    // A range from a page into the mapping to a page before its end: the mapping holds four whole pieces at least,
    // and at least one page of the range lies before the first and after the last.
    auto* from = bytes + page;
    const std::size_t size = 5 * huge - 2 * page;
    for (std::size_t i = 0; i < 5 * huge; i += page)
        bytes[i] = static_cast<std::uint8_t>(i / page);
    platform::prefer_huge_pages(from, size);
    const auto begin = reinterpret_cast<std::uintptr_t>(from);
    auto* first = bytes + ((begin + huge - 1) / huge * huge - reinterpret_cast<std::uintptr_t>(bytes));
    auto* last = bytes + ((begin + size) / huge * huge - reinterpret_cast<std::uintptr_t>(bytes));
    ASSERT_GE(last - first, static_cast<std::ptrdiff_t>(3 * huge));
    EXPECT_TRUE(asks_for_huge_pages(first));
    EXPECT_TRUE(asks_for_huge_pages(last - 1));
    EXPECT_FALSE(asks_for_huge_pages(first - 1));
    EXPECT_FALSE(asks_for_huge_pages(last));
    for (std::size_t i = 0; i < 5 * huge; i += page)
        ASSERT_EQ(bytes[i], static_cast<std::uint8_t>(i / page)) << "page " << i / page;
}

} // namespace
