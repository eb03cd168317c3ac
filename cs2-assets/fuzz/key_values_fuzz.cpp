// Feeds any bytes to the binary entity key values, which never fail: every key is lower-case and every text is
// valid UTF-8.
#include "cs2-assets/map/entities.h"
#include "cs2-assets/text_util.h"
#include "test-support/fuzz_heap.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace map = assets::map;
    const auto keys = fuzz_heap::read_within("the binary key values reader", size, map::binary_key_values_heap_ratio,
                                             map::binary_key_values_heap_floor,
                                             [&] { return map::decode_binary_key_values(std::span(data, size)); });
    for (const auto& [name, value] : keys) {
        for (char c : name)
            if (c >= 'A' && c <= 'Z')
                std::abort();
        if (auto text = value.as_text(); text && assets::utf8_lossy(*text) != *text)
            std::abort();
        (void)assets::map::value_vec3(value);
    }
    (void)assets::map::key_numbers(keys, "origin");
    return 0;
}
