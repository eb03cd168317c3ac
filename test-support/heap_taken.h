#pragma once
// What a piece of work takes in memory, KiB: the heap it held at its peak when the address sanitizer counts it (its
// quarantine keeps freed pieces resident, so the resident size says more of the sanitizer than of the work), else
// the peak resident size. Started when it is made.
#include "test-support/fuzz_heap.h"
#include "test-support/peak_memory.h"

#include <cstdint>

namespace test_support {

class HeapTaken {
public:
    HeapTaken()
    {
#if defined(__SANITIZE_ADDRESS__)
        fuzz_heap::install();
        before_ = fuzz_heap::counter().held.load();
        fuzz_heap::counter().peak.store(before_);
#else
        reset_peak();
        before_ = peak_kib() * 1024;
#endif
    }
    long kib() const
    {
#if defined(__SANITIZE_ADDRESS__)
        return static_cast<long>((fuzz_heap::counter().peak.load() - before_) / 1024);
#else
        return static_cast<long>((peak_kib() * 1024 - before_) / 1024);
#endif
    }
    std::uint64_t bytes() const { return static_cast<std::uint64_t>(kib()) * 1024; }

private:
    std::int64_t before_ = 0;
};

} // namespace test_support
