// Feeds any bytes to the VPK reader as a package in memory, then reads every entry it lists.
#include "cs2-assets/vpk/package.h"
#include "test-support/fuzz_heap.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The package opened from a copy of the bytes, then each of its files read and measured.
void read_all(const std::uint8_t* data, std::size_t size)
{
    auto package = assets::vpk::package_from_bytes("fuzz", std::vector<std::uint8_t>(data, data + size));
    if (!package) {
        if (package.error().message.empty())
            std::abort();
        return;
    }
    for (const auto& [name, entry] : (*package)->entries()) {
        // No file of a package in memory is longer than the package.
        auto read = assets::vpk::read_entry(**package, name, size);
        auto expected = assets::vpk::file_size(**package, name);
        if (read && (!*read || !expected || (*read)->size() != *expected)) {
            std::fprintf(stderr, "vpk_fuzz: an entry read to another size than it lists\n");
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz_heap::within("the VPK reader", size, assets::vpk::read_heap_ratio, assets::vpk::read_heap_floor,
                      [&] { read_all(data, size); });
    return 0;
}
