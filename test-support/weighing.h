#pragma once
// The one way a test weighs the memory a process takes: the peak resident size of this process or another, the heap
// it holds, its resident size now, the largest block it asks for.
//
// A test that weighs says so first, with WEIGHS_MEMORY() at the start of its body (or of its fixture's SetUp). Under
// the thread sanitizer, whose allocator and shadow memory take several times what any weighed limit allows, that
// skips the test; in every other build it lets the test's readings count. A reading in a test that has not said so
// fails that test in every build, so a weighing test cannot miss the skip, and scripts/check_weighing keeps every
// other way of reading a process's memory out of the tests.
#include "test-support/fuzz_heap.h"

#include "base/file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <malloc.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SANITIZE_THREAD__)
#define MARROWFIN_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define MARROWFIN_THREAD_SANITIZER 1
#endif
#endif

// Under the address sanitizer the heap is counted allocation by allocation: HeapTaken weighs the heap itself, and
// LargestBlock is there.
#if defined(__SANITIZE_ADDRESS__)
#define MARROWFIN_HEAP_COUNTED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MARROWFIN_HEAP_COUNTED 1
#endif
#endif

namespace test_support::weighing {

#if defined(MARROWFIN_THREAD_SANITIZER)
inline constexpr bool left_out = true;
#else
inline constexpr bool left_out = false;
#endif

inline constexpr std::string_view why_left_out
    = "it weighs the memory a process takes, and the thread sanitizer's allocator and shadow memory take several "
      "times what its limits allow";

// The test that last said it weighs, for the readings to check against the test now running.
inline std::atomic<const ::testing::TestInfo*> declared { nullptr };

inline void declare()
{
    declared.store(::testing::UnitTest::GetInstance()->current_test_info());
}

// Every reading comes here first.
inline void reading()
{
    const ::testing::TestInfo* now = ::testing::UnitTest::GetInstance()->current_test_info();
    if (now == nullptr || declared.load() != now)
        ADD_FAILURE() << "a test that weighs memory says so first with WEIGHS_MEMORY(), which leaves it out under the "
                         "thread sanitizer; "
                      << (now != nullptr ? std::string(now->test_suite_name()) + "." + now->name() : "this reading")
                      << " did not";
}

} // namespace test_support::weighing

// Marks the test that holds it as one that weighs memory; see above.
#define WEIGHS_MEMORY()                                                                                                \
    do {                                                                                                               \
        if constexpr (::test_support::weighing::left_out)                                                              \
            GTEST_SKIP() << ::test_support::weighing::why_left_out;                                                    \
        ::test_support::weighing::declare();                                                                           \
    } while (false)

#if defined(MARROWFIN_HEAP_COUNTED)
// The address sanitizer's allocator hands what it keeps of freed blocks back to the system.
extern "C" void __sanitizer_purge_allocator();
#endif

namespace test_support {

namespace weighing {

// The readings themselves, for the public ones below to check first.
inline void clear_peak_of(const std::string& process)
{
    std::ofstream("/proc/" + process + "/clear_refs") << "5";
}

// The most of a file of /proc a reading takes: this process's mappings under the address sanitizer, whose shadow
// and allocator regions are many, take far less.
inline constexpr std::uintmax_t most_proc_bytes = std::uintmax_t(64) << 20;

// Each line of a file of /proc (`what` below /proc/), read through base's door, until `line` says it has done.
template <typename Line> void each_proc_line(const std::string& what, Line line)
{
    const auto text = base::read_file("/proc/" + what, most_proc_bytes);
    if (!text)
        return;
    std::string_view rest(*text);
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        if (!line(rest.substr(0, end)) || end == std::string_view::npos)
            return;
        rest.remove_prefix(end + 1);
    }
}

inline long status_line_kib(const std::string& process, std::string_view name)
{
    const std::string key = std::string(name) + ":";
    long kib = 0;
    each_proc_line(process + "/status", [&](std::string_view line) {
        if (line.substr(0, key.size()) != key)
            return true;
        kib = std::stol(std::string(line.substr(key.size())));
        return false;
    });
    return kib;
}

} // namespace weighing

// Starts a new peak of this process's resident size, so that earlier tests' peaks hide nothing.
inline void reset_peak()
{
    weighing::reading();
    weighing::clear_peak_of("self");
}

// A line of a process's status in KiB ("VmHWM", "VmRSS"), 0 when it cannot be read.
inline long status_kib_of(pid_t pid, std::string_view name)
{
    weighing::reading();
    return weighing::status_line_kib(std::to_string(pid), name);
}

// The peak resident size of this process since the last reset_peak, KiB.
inline long peak_kib()
{
    weighing::reading();
    return weighing::status_line_kib("self", "VmHWM");
}

// Starts another process's peak again from its size now.
inline void reset_peak_of(pid_t pid)
{
    weighing::reading();
    weighing::clear_peak_of(std::to_string(pid));
}

// This process's resident size now, KiB, read without taking memory from the allocator: a block taken and freed on
// the way would change what the allocator keeps. 0 when it cannot be read.
inline long resident_kib()
{
    weighing::reading();
    char text[256] = {};
    int file = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return 0;
    ssize_t got = ::read(file, text, sizeof text - 1);
    ::close(file);
    long size = 0;
    long resident = 0;
    if (got <= 0 || std::sscanf(text, "%ld %ld", &size, &resident) != 2)
        return 0;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// The resident bytes of this process's mappings that `picks` takes by the first line /proc/self/smaps gives each (its
// range, rights, offset, device, inode and file), and how many mappings it took.
struct MappedResident {
    std::size_t mappings = 0;
    std::size_t bytes = 0;
};
template <typename Picks> MappedResident mapped_resident(Picks picks)
{
    weighing::reading();
    bool picked = false;
    MappedResident found;
    weighing::each_proc_line("self/smaps", [&](std::string_view line) {
        const auto dash = line.find('-');
        const auto space = line.find(' ');
        if (dash != std::string_view::npos && dash > 0 && space != std::string_view::npos && dash < space
            && line.find_first_not_of("0123456789abcdef") == dash) {
            picked = picks(line);
            found.mappings += picked;
        } else if (picked && line.substr(0, 4) == "Rss:") {
            found.bytes += static_cast<std::size_t>(std::stoull(std::string(line.substr(4)))) * 1024;
        }
        return true;
    });
    return found;
}

// The resident bytes of the mapping that begins at `at` (0 when none does).
inline std::size_t resident_mapped_at(const void* at)
{
    const auto begin = reinterpret_cast<std::uintptr_t>(at);
    return mapped_resident([&](std::string_view line) {
        return std::stoull(std::string(line.substr(0, line.find('-'))), nullptr, 16) == begin;
    }).bytes;
}

// The resident bytes of this process's mappings of the file at `path`, and how many there are.
inline MappedResident resident_mapped_from(const std::string& path)
{
    return mapped_resident([&](std::string_view line) {
        return line.size() > path.size() && line.substr(line.size() - path.size()) == path
            && line[line.size() - path.size() - 1] == ' ';
    });
}

// The arenas the system allocator keeps now, the main one included (0 where it tells none, as under a sanitizer).
inline std::size_t allocator_arenas()
{
    weighing::reading();
    std::size_t arenas = 0;
#if defined(__GLIBC__)
    char* text = nullptr;
    std::size_t size = 0;
    FILE* out = ::open_memstream(&text, &size);
    if (out == nullptr)
        return 0;
    const bool told = ::malloc_info(0, out) == 0;
    std::fclose(out);
    if (told) {
        // One element a heap: <heap nr="0">..</heap>.
        std::string_view info(text, size);
        for (auto at = info.find("<heap nr="); at != std::string_view::npos; at = info.find("<heap nr=", at + 1))
            ++arenas;
    }
    std::free(text);
#endif
    return arenas;
}

// A peak of its own for what comes next: the memory that work before gave back to the allocators goes back to the
// system first, so that it is not taken again unseen.
inline void fresh_peak()
{
    weighing::reading();
    ::malloc_trim(0);
#if defined(MARROWFIN_HEAP_COUNTED)
    __sanitizer_purge_allocator();
#endif
    weighing::clear_peak_of("self");
}

namespace weighing {

// What a measure grew by from `before` to `after` (bytes), in KiB: never below zero. A peak read after its reset can
// come out lower than the reading it is measured from (the resident size is counted per thread and summed late), and
// a difference below zero would wrap to a huge number of bytes.
inline long grown_kib(std::int64_t before, std::int64_t after)
{
    return after > before ? static_cast<long>((after - before) / 1024) : 0;
}

} // namespace weighing

// What a piece of work takes in memory, KiB: the heap it held at its peak when the heap is counted (the address
// sanitizer's quarantine keeps freed pieces resident, so the resident size says more of the sanitizer than of the
// work), else the peak resident size. Started when it is made.
class HeapTaken {
public:
    HeapTaken()
    {
        weighing::reading();
#if defined(MARROWFIN_HEAP_COUNTED)
        fuzz_heap::install();
        before_ = fuzz_heap::counter().held.load();
        fuzz_heap::counter().peak.store(before_);
#else
        weighing::clear_peak_of("self");
        before_ = weighing::status_line_kib("self", "VmHWM") * 1024;
#endif
    }
    long kib() const
    {
#if defined(MARROWFIN_HEAP_COUNTED)
        return weighing::grown_kib(before_, static_cast<std::int64_t>(fuzz_heap::counter().peak.load()));
#else
        return weighing::grown_kib(before_, static_cast<std::int64_t>(weighing::status_line_kib("self", "VmHWM")) * 1024);
#endif
    }
    std::uint64_t bytes() const
    {
        return static_cast<std::uint64_t>(kib()) * 1024;
    }

private:
    std::int64_t before_ = 0;
};

#if defined(MARROWFIN_HEAP_COUNTED)
// The bytes the address sanitizer's allocator holds for the program's blocks now.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

// What a piece of work leaves held in the heap, bytes, where HeapTaken weighs its peak: the bytes the program's blocks
// hold now beyond those they held when it was made, as the address sanitizer's allocator counts them where it is
// there, else as the allocator's own figures of its every arena say. Started when it is made.
class HeapHeld {
public:
    HeapHeld()
    {
        weighing::reading();
        before_ = now();
    }
    std::int64_t bytes() const { return now() - before_; }

private:
    static std::int64_t now()
    {
#if defined(MARROWFIN_HEAP_COUNTED)
        return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#else
        const struct mallinfo2 info = ::mallinfo2();
        return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
#endif
    }
    std::int64_t before_ = 0;
};

#if defined(MARROWFIN_HEAP_COUNTED)
// The largest single block any thread asks the heap for while one is held. One at a time.
class LargestBlock {
public:
    LargestBlock()
    {
        weighing::reading();
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(&on_malloc, &on_free) != 0;
        installed_ = installed;
        largest().store(0);
        watching().store(true);
    }
    LargestBlock(const LargestBlock&) = delete;
    LargestBlock& operator=(const LargestBlock&) = delete;
    ~LargestBlock() { watching().store(false); }
    // False when the sanitizer took no more hooks, and nothing is seen.
    bool watching_heap() const { return installed_; }
    std::size_t bytes() const { return largest().load(); }

private:
    static std::atomic<bool>& watching()
    {
        static std::atomic<bool> the_flag { false };
        return the_flag;
    }
    static std::atomic<std::size_t>& largest()
    {
        static std::atomic<std::size_t> the_largest { 0 };
        return the_largest;
    }
    static void on_malloc(const volatile void*, std::size_t size)
    {
        if (!watching().load(std::memory_order_relaxed))
            return;
        std::size_t seen = largest().load(std::memory_order_relaxed);
        while (size > seen && !largest().compare_exchange_weak(seen, size, std::memory_order_relaxed)) { }
    }
    static void on_free(const volatile void*) { }

    bool installed_ = false;
};
#endif

#if defined(__GLIBC__)
// The system allocator's own account, where it is glibc's: the most each of its arenas' heaps have reached, the
// main arena first. Empty when it cannot be read.
inline std::vector<std::size_t> allocator_arenas_most()
{
    weighing::reading();
    char* text = nullptr;
    std::size_t length = 0;
    std::FILE* out = ::open_memstream(&text, &length);
    if (out == nullptr)
        return {};
    ::malloc_info(0, out);
    std::fclose(out);
    const std::string told(text, length);
    std::free(text);
    std::vector<std::size_t> most;
    const std::string arena = "<heap nr=";
    const std::string mark = "<system type=\"max\" size=\"";
    for (auto at = told.find(arena); at != std::string::npos; at = told.find(arena, at + 1)) {
        const auto max = told.find(mark, at);
        if (max != std::string::npos)
            most.push_back(std::stoull(told.substr(max + mark.size())));
    }
    return most;
}

// How many blocks the system allocator holds in mappings of their own now.
inline std::size_t allocator_blocks_mapped()
{
    weighing::reading();
    return ::mallinfo2().hblks;
}
#endif

} // namespace test_support
