#pragma once
// The heap a fuzz input makes a reader take, counted through the address sanitizer's allocation hooks, so that a
// reader which takes more than its stated ratio of its input is a finding, not only one that takes more than the
// fuzzer's memory limit. For fuzz targets, and for tests built with the address sanitizer.
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
// g++ ships the sanitizer's runtime without this header; the runtime has the same functions.
#include <cstddef>
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                              void (*free_hook)(const volatile void*));
int __sanitizer_get_ownership(const volatile void* p);
std::size_t __sanitizer_get_allocated_size(const volatile void* p);
}
#endif

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

namespace fuzz_heap {

struct Counter {
    std::atomic<std::int64_t> held{0};
    std::atomic<std::int64_t> peak{0};
};

inline Counter& counter()
{
    static Counter the_counter;
    return the_counter;
}

inline void on_malloc(const volatile void*, std::size_t size)
{
    Counter& c = counter();
    std::int64_t now = c.held.fetch_add(static_cast<std::int64_t>(size), std::memory_order_relaxed)
                       + static_cast<std::int64_t>(size);
    std::int64_t peak = c.peak.load(std::memory_order_relaxed);
    while (now > peak && !c.peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

inline void on_free(const volatile void* pointer)
{
    if (pointer != nullptr && __sanitizer_get_ownership(pointer))
        counter().held.fetch_sub(static_cast<std::int64_t>(__sanitizer_get_allocated_size(pointer)),
                                 std::memory_order_relaxed);
}

inline void install()
{
    static const bool installed = [] {
        __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free);
        return true;
    }();
    (void)installed;
}

// Runs `body` and aborts, which the fuzzer keeps as a finding, when the most the heap held during it beyond what it
// held before passed `ratio` times `input_size` plus `floor`: the reader's own statement of what honest input of that
// size may take. Counts every thread's allocations, the reader's pools included. With MARROWFIN_FUZZ_HEAP_REPORT set
// in the environment it also prints what each input took, so that a ratio can be stated from what honest inputs
// (the seeds, run with -runs=0) really take.
template <typename Body>
void within(const char* reader, std::size_t input_size, std::uint64_t ratio, std::uint64_t floor, Body&& body)
{
    install();
    Counter& c = counter();
    std::int64_t before = c.held.load(std::memory_order_relaxed);
    c.peak.store(before, std::memory_order_relaxed);
    body();
    std::int64_t grew = c.peak.load(std::memory_order_relaxed) - before;
    std::uint64_t allowed = static_cast<std::uint64_t>(input_size) * ratio + floor;
    static const bool report = std::getenv("MARROWFIN_FUZZ_HEAP_REPORT") != nullptr;
    if (report)
        std::fprintf(stderr, "fuzz_heap: %s took %lld bytes of heap for %zu input bytes (%.1f a byte; allowed %llu)\n",
                     reader, static_cast<long long>(grew > 0 ? grew : 0), input_size,
                     input_size > 0 ? static_cast<double>(grew > 0 ? grew : 0) / static_cast<double>(input_size) : 0.0,
                     static_cast<unsigned long long>(allowed));
    if (grew > 0 && static_cast<std::uint64_t>(grew) > allowed) {
        std::fprintf(stderr, "fuzz_heap: %s took %lld bytes of heap for %zu input bytes, over its ratio %llu and floor %llu (%llu)\n",
                     reader, static_cast<long long>(grew), input_size, static_cast<unsigned long long>(ratio),
                     static_cast<unsigned long long>(floor), static_cast<unsigned long long>(allowed));
        std::abort();
    }
}

// What `read` returns, read within the reader's ratio as `within` holds it; what it returns counts as taken.
template <typename Read>
auto read_within(const char* reader, std::size_t input_size, std::uint64_t ratio, std::uint64_t floor, Read&& read)
{
    std::optional<decltype(read())> result;
    within(reader, input_size, ratio, floor, [&] { result.emplace(read()); });
    return std::move(*result);
}

} // namespace fuzz_heap
