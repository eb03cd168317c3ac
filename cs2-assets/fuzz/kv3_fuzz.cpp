// Feeds any bytes to the KV3 block reader with a small and an unbounded value limit. A read either gives a tree or
// an error with a message; decoded_size never crashes either, and a tree read under the small limit reads the same
// without it.
#include "cs2-assets/kv3/block.h"
#include "cs2-assets/tests/kv3_same.h"
#include "test-support/fuzz_heap.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::span<const std::uint8_t> block(data, size);
    (void)assets::kv3::decoded_size(block);
    namespace kv3 = assets::kv3;
    auto small = fuzz_heap::read_within("the KV3 reader", size, kv3::read_heap_ratio, kv3::read_heap_floor,
                                        [&] { return kv3::read(block, 5000); });
    auto full = fuzz_heap::read_within("the KV3 reader", size, kv3::read_heap_ratio, kv3::read_heap_floor,
                                       [&] { return kv3::read(block, std::numeric_limits<std::uint64_t>::max()); });
    if ((!small && small.error().message.empty()) || (!full && full.error().message.empty())) {
        std::fprintf(stderr, "kv3_fuzz: an error without a message\n");
        std::abort();
    }
    if (small && !(full && kv3_test::same_value(*full, *small))) {
        std::fprintf(stderr, "kv3_fuzz: the value limit changed the tree\n");
        std::abort();
    }
    if (full) {
        // Lookups and readings never fail on any tree.
        (void)full->get("a").get("b").as_i64();
        (void)full->to_vec4();
        (void)full->to_f32_list();
    }
    return 0;
}
