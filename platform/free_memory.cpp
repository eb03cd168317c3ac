#include "platform/free_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>

// Under the address or the thread sanitizer, blocks come from the sanitizer's allocator, not from glibc's arenas.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define MARROWFIN_SANITIZER_ALLOCATOR 1
#endif

namespace {

std::uintptr_t page_size()
{
    static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    return page;
}

// The whole units of `unit` bytes inside a range, as addresses [first, last); empty when none fits.
struct WholeUnits {
    std::uintptr_t first = 0;
    std::uintptr_t last = 0;
    bool empty() const { return first >= last; }
};

WholeUnits whole_units(const void* data, std::size_t size, std::uintptr_t unit)
{
    if (size == 0)
        return {};
    auto begin = reinterpret_cast<std::uintptr_t>(data);
    return {(begin + unit - 1) / unit * unit, (begin + size) / unit * unit};
}

// The allocator's mapping bound, where this program fixed it: blocks below it come from the arenas.
std::atomic<std::size_t> fixed_mapping_bound {0};

#if defined(__GLIBC__) && !defined(MARROWFIN_SANITIZER_ALLOCATOR)
// Whether the calling thread's blocks come from the main arena, whose heap grows and gives back its top by moving the
// system break, so that it keeps no reach once its top is trimmed; the other arenas' heaps are mappings of their own.
// The allocator marks each block of another arena in the size word before it. The probe is too large for the
// thread's cache and the fast bins, which may hold blocks of other arenas, that other threads allocated.
bool in_main_arena()
{
    constexpr std::size_t non_main_arena = 0x4;
    void* probe = std::malloc(2048);
    if (probe == nullptr)
        return false;
    const auto word_at = reinterpret_cast<std::uintptr_t>(probe) - sizeof(std::size_t);
    const std::size_t size_word = *reinterpret_cast<const volatile std::size_t*>(word_at);
    std::free(probe);
    return (size_word & non_main_arena) == 0;
}
#endif

} // namespace

void platform::keep_few_allocator_arenas(std::size_t large_workers)
{
#if defined(__GLIBC__)
    // Fixed bounds: set, they no longer rise with the blocks freed (to 32 MiB and twice that kept at a heap's top).
    ::mallopt(M_ARENA_MAX, static_cast<int>(std::max<std::size_t>(large_workers, 1) + 1));
    ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(arena_top_kept));
    ::mallopt(M_TRIM_THRESHOLD, static_cast<int>(arena_top_kept));
    fixed_mapping_bound.store(arena_top_kept, std::memory_order_relaxed);
#else
    (void)large_workers;
#endif
}

void platform::keep_frame_memory(std::size_t headroom, std::size_t largest)
{
#if defined(__GLIBC__)
    ::mallopt(M_TOP_PAD, static_cast<int>(headroom));
    ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(largest));
    ::mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * largest));
    fixed_mapping_bound.store(largest, std::memory_order_relaxed);
#else
    (void)headroom;
    (void)largest;
#endif
}

void platform::make_arena_room(std::size_t bytes)
{
#if defined(__GLIBC__) && !defined(MARROWFIN_SANITIZER_ALLOCATOR)
    // Pieces well below the mapping bound come from the arena; each that passes the heap's reach grows it by a
    // mebibyte at once. Freed front to back, each joins the one before, and the last joins the top: the whole room
    // goes back to the system by one trim, its reach kept.
    const std::size_t bound = fixed_mapping_bound.load(std::memory_order_relaxed);
    constexpr std::size_t piece = std::size_t{1} << 20;
    if (bound < 2 * piece || in_main_arena())
        return;
    // A heap of the allocator's is 64 MiB at most, begun on a boundary of that size. The room stays inside the heap
    // its pieces began in: past its end the allocator makes a heap more, unmapped again as the room is freed, which
    // would make and unmap one at every read while a thread's blocks fill most of its heap.
    constexpr std::uintptr_t heap_most = std::uintptr_t{64} << 20;
    constexpr std::size_t most_pieces = heap_most / piece;
    const auto heap_of = [](const void* block) { return reinterpret_cast<std::uintptr_t>(block) / heap_most; };
    void* pieces[most_pieces];
    std::size_t taken = 0;
    for (; taken < std::min(most_pieces, bytes / piece); ++taken) {
        if (taken > 0) {
            const auto last = reinterpret_cast<std::uintptr_t>(pieces[taken - 1]);
            if ((last + 3 * piece) / heap_most != heap_of(pieces[taken - 1]))
                break;
        }
        pieces[taken] = std::malloc(piece - 64);
        if (pieces[taken] == nullptr)
            break;
        static_cast<volatile char*>(pieces[taken])[0] = 0; // written to, so that the compiler keeps the pair
        if (taken > 0 && heap_of(pieces[taken]) != heap_of(pieces[taken - 1])) {
            std::free(pieces[taken]);
            break;
        }
    }
    for (std::size_t i = 0; i < taken; ++i)
        std::free(pieces[i]);
#else
    (void)bytes;
#endif
}

void platform::give_back_free_memory()
{
#if defined(__GLIBC__)
    // Every arena, not only the calling thread's: the free pages inside each heap, and the top of the main one.
    ::malloc_trim(0);
#endif
    give_back_arena_top();
}

void platform::give_back_arena_top()
{
#if defined(__GLIBC__)
    // The top of an arena other than the main one, where the blocks a pool thread freed gather, is not among what
    // malloc_trim gives back: glibc trims it only as a block of 64 KiB or more is freed into that arena. Small blocks
    // freed one by one (a parse tree) never do, so one such block taken and freed here has the calling thread's arena
    // give its top back. Below the allocator's own mapping threshold (128 KiB at least), it comes from the arena and
    // not from a mapping.
    constexpr std::size_t trimming_block = 96 * 1024;
    void* block = std::malloc(trimming_block);
    // Written to, so that the compiler keeps the pair.
    if (block != nullptr)
        static_cast<volatile char*>(block)[0] = 0;
    std::free(block);
#endif
}

void platform::drop_pages(void* data, std::size_t size)
{
    const auto pages = whole_units(data, size, page_size());
    if (pages.empty())
        return;
    // The pages of a private mapping come back as zeros on the next touch; the advice fails only on a bad range.
    ::madvise(reinterpret_cast<void*>(pages.first), pages.last - pages.first, MADV_DONTNEED);
}

void platform::PagesBehind::passed(std::size_t offset)
{
    if (offset - dropped_ < step_)
        return;
    drop_pages(data_ + dropped_, offset - dropped_);
    // The next step begins at the page holding `offset`, which this one kept: begun at `offset`, it would keep that
    // page for good, one page a step.
    auto end = reinterpret_cast<std::uintptr_t>(data_) + offset;
    dropped_ = std::max(dropped_, offset - static_cast<std::size_t>(end % page_size()));
}

void platform::prefer_huge_pages(void* data, std::size_t size)
{
#if defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t huge = std::uintptr_t(2) << 20;
    const auto pages = whole_units(data, size, huge);
    if (pages.empty())
        return;
    // Fails on systems without huge pages, and on a range that is not private memory: the pages then stay small.
    ::madvise(reinterpret_cast<void*>(pages.first), pages.last - pages.first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}
