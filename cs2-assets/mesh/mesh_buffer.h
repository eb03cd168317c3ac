#pragma once
// A mesh's vertex and index buffers, read from the binary VBIB/MBUF block or from their KV3 description, with zstd
// and meshopt compression undone: every buffer comes out as plain element bytes.
#include "cs2-assets/asset_error.h"
#include "cs2-assets/kv3/value.h"
#include "cs2-assets/kv3/zstd_decode.h"
#include "cs2-assets/resource/resource.h"

#include "base/memory_budget.h"
#include "base/result.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace assets::mesh {

struct VertexAttribute {
    std::string semantic; // upper-cased: "POSITION", "NORMAL", "TEXCOORD", ...
    std::uint64_t offset = 0;
    std::uint32_t semantic_index = 0;
    std::uint32_t format = 0; // a DXGI format number
};

struct MeshBuffer {
    std::vector<VertexAttribute> attributes;
    // element_count x element_size bytes, or more when a binary buffer stores more.
    std::vector<std::uint8_t> data;
    std::uint64_t element_count = 0;
    std::uint64_t element_size = 0;
};

struct MeshBuffers {
    std::vector<MeshBuffer> vertex_buffers;
    std::vector<MeshBuffer> index_buffers;
};

enum class BufferKind : std::uint8_t { Vertex, Index };

// The buffers of a VBIB or MBUF block. Fails with "VBIB", "VBIB attribute", "VBIB data" (also when the buffers'
// attributes or data together come to more than the block holds), a decoding error or the read's budget's text.
// With `shared`, the buffers are charged to that budget instead of one of `read_heap_ceiling` of the read's own, and
// stay charged there when the read returns (a reader that holds many reads at once under one room); zstd's output is
// given back once undone.
base::Result<MeshBuffers, AssetError> read_vbib(std::span<const std::uint8_t> block, base::MemoryBudget* shared = nullptr);
// The heap of reading a block's buffers: plain ones copied out of the block, which holds them all; a packed one
// decoded whole, as large as its elements say, under the decode limit of one stream.
inline constexpr std::uint64_t read_heap_ratio = 2;
inline constexpr std::uint64_t read_heap_floor =
    kv3::max_decoded_bytes + (std::uint64_t{4} << 20) + kv3::most_decoder_bytes;
// The most one read's buffers take together, whatever the block or tree says: each packed stream may decode to the
// decode limit from a few hundred bytes, so a read charges every buffer it makes (a copy, a stream decoded, zstd's
// output while it is undone) to one budget of this before it is made, and is refused with "the mesh's buffers take
// more than 1073741824 bytes in memory" past it. Real meshes take some tens of MB. Beside it only the attributes'
// lists, named in the block.
inline constexpr std::uint64_t read_heap_ceiling = std::uint64_t{1} << 30;
inline constexpr const char* buffers_budget_name = "the mesh's buffers";

// The buffers that `value`'s m_vertexBuffers and m_indexBuffers describe, their bytes in blobs of the value or in
// blocks of `resource`. An error ends the read; nothing read before it is returned. Buffers whose blocks together
// come to more than the resource holds fail with "mesh buffer block". `shared` as for read_vbib.
base::Result<MeshBuffers, AssetError> read_mesh_buffers(const resource::Resource& resource, const kv3::Value& value,
                                                        base::MemoryBudget* shared = nullptr);

// The plain bytes of `count` elements of `size` bytes stored as `stored`, undoing zstd and then meshopt. Fails
// with "mesh buffer zstd" (over zstd's error), "meshopt vertex decode failed (<code>)" and its index twin, "the
// meshopt vertex stream decodes to more than <kv3::max_decoded_bytes> bytes" and its index twin, or "mesh buffer is
// <n> bytes, expected <m>".
// What it makes is charged to `budget` before it is made: the buffer it returns stays charged, zstd's output is given
// back once it is undone. Fails with the budget's text when it would pass it.
base::Result<std::vector<std::uint8_t>, AssetError> decode_buffer_data(std::uint64_t count, std::uint64_t size,
                                                                       std::span<const std::uint8_t> stored,
                                                                       BufferKind kind, bool meshopt, bool zstd,
                                                                       base::MemoryBudget& budget);

// One attribute object of a KV3 input layout.
VertexAttribute read_layout_field(const kv3::Value& field);

} // namespace assets::mesh
