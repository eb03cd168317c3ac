// Feeds any bytes to the compiled resource reader, then reads every block as KV3 by index and the DATA block by tag.
#include "cs2-assets/resource/resource.h"
#include "test-support/fuzz_heap.h"

#include <cstdlib>

namespace {

// The resource's read, each block as KV3 by index and the DATA block by tag, as a viewer of the file reads it.
void read_all(const std::uint8_t* data, std::size_t size)
{
    auto resource = assets::resource::parse_resource(std::vector<std::uint8_t>(data, data + size));
    if (!resource) {
        if (resource.error().message.empty())
            std::abort();
        return;
    }
    for (const auto& block : resource->blocks)
        if (block.begin + block.size > resource->bytes.size())
            std::abort();
    for (std::size_t i = 0; i < resource->blocks.size() && i < 16; ++i)
        (void)assets::resource::read_kv3_block_at(*resource, i);
    (void)assets::resource::read_kv3_block(*resource, "DATA");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz_heap::within("the resource reader", size, assets::resource::read_heap_ratio,
                      assets::resource::read_heap_floor, [&] { read_all(data, size); });
    return 0;
}
