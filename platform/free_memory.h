#pragma once
// Keeping the program's resident memory near what it uses: the allocator's arenas and the free memory in them.
#include <cstddef>
#include <cstdint>

namespace platform {

// Lets the allocator keep `large_workers` + 1 arenas instead of one per thread that allocates (up to eight per core),
// so that as many threads doing large work at once (demo reads) seldom share an arena and wait for each other's every
// allocation; the allocator does not tell threads apart, and every other thread takes one of the same arenas. An arena
// would grow to the largest work one of its threads did and keep the top of its heap afterwards, as the allocator's
// own bounds rise with the largest block freed (to 32 MiB, and twice that kept at a heap's top): held to
// `arena_top_kept`, blocks that large get mappings of their own, given back as they are freed, and an arena's free top
// past it goes back as a block of 64 KiB or more is freed there, so that the arenas hold little once the reads ended.
// At 1 MiB the text buffers of match files and pages, larger than that and made and freed often, each took a mapping
// of their own and its fresh pages, and reads and pages were slower by a tenth or more. The allocator fixes its bound
// on arenas as it makes its first arena beyond the main one and keeps it for the rest of the run, whatever is asked
// later: call at the start of main, before any thread.
inline constexpr std::size_t arena_top_kept = std::size_t{4} << 20;
void keep_few_allocator_arenas(std::size_t large_workers);

// Makes room for `bytes` of small blocks in the calling thread's arena before its large work, where the allocator
// grows a thread's heap only as far as each block needs, a page at a time, and every step is a change of the
// process's mappings, made under the lock that every other thread's page faults take: readers at once waited there
// for each other's hundreds of steps a read. The room is taken a mebibyte at a time and freed at once: the heap keeps
// its reach and later blocks up to it extend it without a system call, while the room's pages go back as it is freed,
// so the resident size stays as it was. Only where keep_few_allocator_arenas fixed the allocator's mapping bound
// above those steps, and only in an arena other than the main one, whose heap grows by the system break in steps of
// its own and gives its top back by moving it, keeping no reach; otherwise it does nothing. The room ends where the
// thread's heap does.
void make_arena_room(std::size_t bytes);

// Lets the allocator keep `headroom` bytes of free memory at the top of its heaps, and take blocks up to `largest`
// bytes from them rather than from mappings of their own, keeping at most twice that free at a heap's top. A program
// whose every frame makes and frees the same few megabytes then reuses them, where the allocator's own bounds give
// them back to the system and take them again as new zeroed pages at the next frame. Call at the start of main.
void keep_frame_memory(std::size_t headroom, std::size_t largest);

// Returns the free memory inside the allocator's arenas to the system, so that the resident size falls back after a
// batch of large work: the free pages of every arena, and the free top of the main one and of the calling thread's.
// Costs a walk over the arenas: call it once a batch ends, not per allocation, on the thread that did the batch.
void give_back_free_memory();

// Returns the free top of the calling thread's arena to the system, where the memory a thread's large work freed
// gathers: cheap enough to call as each such work ends, where give_back_free_memory walks every arena.
void give_back_arena_top();

// Gives the whole pages inside [data, data + size) back to the system at once, for a buffer whose owner reads no more
// of it but still holds it (a file read front to back). Afterwards those pages read as zeros; the bytes of partial
// pages at either end stay.
void drop_pages(void* data, std::size_t size);

// Gives a buffer read front to back back to the system behind its reader, in steps of at least `step` bytes: every
// whole page before the position passed goes, also the page a step's boundary fell into once the next step passes
// it. The bytes from the page holding the position on stay.
class PagesBehind {
public:
    PagesBehind(std::uint8_t* data, std::size_t step) : data_(data), step_(step) {}

    // The reader reads nothing before `offset` any more; offsets only grow.
    void passed(std::size_t offset);

private:
    std::uint8_t* data_;
    std::size_t step_;
    std::size_t dropped_ = 0; // where the pages not yet given back begin
};

// Asks for the memory under [data, data + size) to come in huge pages (2 MiB) where the system gives them on request,
// for a buffer of many megabytes about to be written front to back: one fault takes 2 MiB of it instead of a
// page. Only the whole huge pages inside the range are asked for, so memory before or after it is left as it is. The
// bytes stay as they are; where the system gives none (or none are free), the pages stay small.
void prefer_huge_pages(void* data, std::size_t size);

} // namespace platform
