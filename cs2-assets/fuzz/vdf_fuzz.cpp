// Feeds any text to Steam's KeyValues reader, which fails only on its budget; objects never nest deeper than its
// limit.
#include "cs2-assets/vdf.h"
#include "test-support/fuzz_heap.h"

#include <cstdlib>

namespace {

int depth_of(const std::vector<assets::VdfNode>& nodes)
{
    int deepest = 0;
    for (const auto& node : nodes)
        if (const auto* children = std::get_if<std::vector<assets::VdfNode>>(&node.value))
            deepest = std::max(deepest, 1 + depth_of(*children));
    return deepest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto nodes = fuzz_heap::read_within("the VDF reader", size, assets::vdf_heap_ratio, assets::vdf_heap_floor, [&] {
        return assets::parse_vdf(std::string_view(reinterpret_cast<const char*>(data), size));
    });
    if (!nodes)
        return 0;
    if (depth_of(*nodes) > assets::vdf_max_depth + 1)
        std::abort();
    (void)assets::find_vdf_node(*nodes, "libraryfolders");
    return 0;
}
