// Feeds any bytes to the VBIB reader, and to both meshopt decoders with element counts and sizes taken from the
// first bytes; every buffer that comes back must hold its elements.
#include "cs2-assets/mesh/mesh_buffer.h"
#include "test-support/fuzz_heap.h"

#include <cstdlib>

namespace {

// One buffer decoded by itself, under the budget of one read of a block's buffers.
base::Result<std::vector<std::uint8_t>, assets::AssetError> decode_alone(std::uint64_t count, std::uint64_t size,
    std::span<const std::uint8_t> stored, assets::mesh::BufferKind kind, bool meshopt, bool zstd)
{
    base::MemoryBudget budget(assets::mesh::buffers_budget_name, assets::mesh::read_heap_ceiling);
    return assets::mesh::decode_buffer_data(count, size, stored, kind, meshopt, zstd, budget);
}


void read_all(const std::uint8_t* data, std::size_t size)
{
    std::span<const std::uint8_t> bytes(data, size);
    if (auto buffers = assets::mesh::read_vbib(bytes)) {
        for (const auto* list : {&buffers->vertex_buffers, &buffers->index_buffers})
            for (const auto& buffer : *list)
                if (buffer.data.size() < buffer.element_count * buffer.element_size)
                    std::abort();
    }
    if (size < 3)
        return;
    const std::uint64_t count = std::uint64_t{data[0]} * 7 + data[1];
    const std::uint64_t vertex_size = 4 * (1 + data[2] % 64);
    const std::uint64_t index_size = data[2] & 1 ? 4 : 2;
    const auto stored = bytes.subspan(3);
    using assets::mesh::BufferKind;
    for (bool zstd : {false, true}) {
        if (auto out = decode_alone(count, vertex_size, stored, BufferKind::Vertex, true, zstd))
            if (out->size() != count * vertex_size)
                std::abort();
        if (auto out = decode_alone(count * 3, index_size, stored, BufferKind::Index, true, zstd))
            if (out->size() != count * 3 * index_size)
                std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz_heap::within("the mesh buffer reader", size, assets::mesh::read_heap_ratio, assets::mesh::read_heap_floor,
                      [&] { read_all(data, size); });
    return 0;
}
