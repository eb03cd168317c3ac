/*
 * Turns a mesh's stored vertex and index buffers into plain element bytes plus attribute lists,
 * from either a binary block or a KV3 tree. Both readers walk their vertex buffers first, then
 * their index buffers, and end at the first error. Packed bytes pass through one decoder, which
 * undoes zstd, then meshopt, then checks the size against count x size. Two kinds of limit run
 * through a read: a room counter, which stops headers from claiming the same input bytes again and
 * again, and a memory budget, which is charged before buffer bytes are allocated.
 */
#include "cs2-assets/mesh/mesh_buffer.h"

#include "cs2-assets/kv3/zstd_decode.h"
#include "cs2-assets/little_endian.h"
#include "cs2-assets/mesh/meshopt.h"

#include "base/ascii.h"
#include "base/utf8.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

using assets::asset_error;
using assets::budget_error;
using assets::AssetError;
using assets::mesh::BufferKind;
using assets::mesh::MeshBuffer;
using assets::mesh::VertexAttribute;

// The size word of a binary header packs three things: the low 26 bits are the element size, bits
// 26 and 27 are flags. For example 0x0800000C means 12-byte elements, zstd on the outside and,
// since bit 26 is clear, meshopt inside.
constexpr std::uint32_t kSizeMask = (1u << 26) - 1;
constexpr std::uint32_t kNotMeshoptFlag = 1u << 26;
constexpr std::uint32_t kZstdFlag = 1u << 27;
// The most plain bytes a meshopt vertex stream can stand for per stored byte: a version 1 block of 256 vertices
// whose every byte stream is "all zero" still stores one control byte per four bytes of vertex.
constexpr std::uint64_t kMeshoptVertexRatio = 1024;
// One attribute of a binary buffer: its 32-byte name, semantic index, format, offset and padding.
constexpr std::uint64_t kVbibAttributeSize = 56;

// Takes `bytes` from the read's budget before what they stand for is made.
base::Result<void, AssetError> take(base::MemoryBudget& budget, std::uint64_t bytes)
{
    auto taken = budget.charge(bytes);
    if (!taken)
        return base::unexpected(budget_error(taken.error()));
    return {};
}

AssetError vbib_error()
{
    return asset_error("VBIB");
}

// Offsets are 64-bit although the stored fields are 32-bit, so adding a few of them to a header
// position cannot wrap round and land back inside the block.
base::Result<std::uint32_t, AssetError> vbib_u32(std::span<const std::uint8_t> block, std::uint64_t at)
{
    auto value = assets::u32_at(block, at);
    if (!value)
        return base::unexpected(vbib_error());
    return *value;
}

base::Result<VertexAttribute, AssetError> read_vbib_attribute(std::span<const std::uint8_t> block, std::uint64_t at)
{
    // Comparing the bytes left, after checking that `at` is inside, avoids computing at + 32. This
    // covers the name alone; the three numbers behind it are bounds-checked as they are read.
    if (at > block.size() || block.size() - at < 32)
        return base::unexpected(asset_error("VBIB attribute"));
    auto name_bytes = block.subspan(static_cast<std::size_t>(at), 32);
    // The name ends at its first zero byte, or takes all 32 bytes when there is none.
    auto end = std::find(name_bytes.begin(), name_bytes.end(), std::uint8_t{0});
    std::string_view name(reinterpret_cast<const char*>(name_bytes.data()),
                          static_cast<std::size_t>(end - name_bytes.begin()));
    VertexAttribute attribute;
    attribute.semantic = base::ascii_upper(base::utf8_replace_invalid(name));
    attribute.semantic_index = TRY(vbib_u32(block, at + 32));
    attribute.format = TRY(vbib_u32(block, at + 36));
    attribute.offset = TRY(vbib_u32(block, at + 40));
    return attribute;
}

// What the buffers of one block may still claim: each has data and attributes of its own in the block, so headers
// that share them cannot take a copy each of more than the block holds.
struct VbibRoom {
    std::uint64_t data_bytes;
    std::uint64_t attributes;
};

// Reads one 24-byte header of six 32-bit words. Both offsets count from the word that holds them,
// not from the block's start: with the header at 16, an attribute offset of 40 leads to 16 + 8 +
// 40 = 64. `room` is shared with the other buffers of the block and shrinks with each one.
base::Result<MeshBuffer, AssetError> read_vbib_buffer(std::span<const std::uint8_t> block, std::uint64_t header,
                                                      BufferKind kind, VbibRoom& room, base::MemoryBudget& budget)
{
    MeshBuffer buffer;
    buffer.element_count = TRY(vbib_u32(block, header));
    const std::uint32_t size_field = TRY(vbib_u32(block, header + 4));
    const std::uint32_t attribute_offset = TRY(vbib_u32(block, header + 8));
    const std::uint32_t attribute_count = TRY(vbib_u32(block, header + 12));
    const std::uint32_t data_offset = TRY(vbib_u32(block, header + 16));
    const std::uint32_t data_size = TRY(vbib_u32(block, header + 20));
    buffer.element_size = size_field & kSizeMask;

    // Checked before the loop, so a false count cannot grow the list. A 560-byte block has room
    // for 10 attributes in all: after a buffer with 6, another with 6 is refused.
    if (attribute_count > room.attributes)
        return base::unexpected(asset_error("VBIB attribute"));
    room.attributes -= attribute_count;
    const std::uint64_t attributes = header + 8 + attribute_offset;
    for (std::uint64_t j = 0; j < attribute_count; ++j)
        buffer.attributes.push_back(TRY(read_vbib_attribute(block, attributes + kVbibAttributeSize * j)));

    const std::uint64_t data = header + 16 + data_offset;
    // The first test must come first: the unsigned subtraction in the second would wrap if `data`
    // lay past the end.
    if (data > block.size() || block.size() - data < data_size || data_size > room.data_bytes)
        return base::unexpected(asset_error("VBIB data"));
    room.data_bytes -= data_size;
    auto stored = block.subspan(static_cast<std::size_t>(data), data_size);
    // A 32-bit count times a 26-bit size fits 64 bits, so this product needs no overflow check.
    // When the stored bytes already cover the elements, the flags are not consulted and all
    // data_size bytes are kept, even those past the last element.
    if (buffer.element_count * buffer.element_size <= data_size) {
        TRY(take(budget, data_size));
        buffer.data.assign(stored.begin(), stored.end());
        return buffer;
    }
    // Bit 26 is inverted here: set means the data is not meshopt.
    buffer.data = TRY(assets::mesh::decode_buffer_data(buffer.element_count, buffer.element_size, stored, kind,
                                                      (size_field & kNotMeshoptFlag) == 0,
                                                      (size_field & kZstdFlag) != 0, budget));
    return buffer;
}

// A member that does not read as an integer counts as 0. A negative one becomes a huge unsigned
// number, -1 for instance 2^64 - 1.
std::uint64_t member_u64(const assets::kv3::Value& value, std::string_view name)
{
    return static_cast<std::uint64_t>(value.get(name).as_i64().value_or(0));
}

// `block_room`: what the buffers may still take from the resource's blocks. Each has a block of its own, so buffers
// that name one block again cannot take a copy each of more than the resource holds.
base::Result<MeshBuffer, AssetError> read_kv3_buffer(const assets::resource::Resource& resource,
                                                     const assets::kv3::Value& value, BufferKind kind,
                                                     std::uint64_t& block_room, base::MemoryBudget& budget)
{
    MeshBuffer buffer;
    buffer.element_count = member_u64(value, "m_nElementCount");
    buffer.element_size = member_u64(value, "m_nElementSizeInBytes");

    std::span<const std::uint8_t> stored;
    // An embedded blob takes precedence over a block index. Either way `stored` is just a view, so
    // the value and the resource must outlive the decoding below.
    if (auto blob = value.get("m_pData").get_if<assets::kv3::Bytes>()) {
        stored = **blob;
    } else {
        auto index = value.get("m_nBlockIndex").as_i64();
        if (!index || *index < 0)
            return base::unexpected(asset_error("mesh buffer without data"));
        if (static_cast<std::uint64_t>(*index) >= resource.blocks.size())
            return base::unexpected(asset_error("mesh buffer block"));
        stored = resource.block_bytes(resource.blocks[static_cast<std::size_t>(*index)]);
        // Blobs do not draw on this room, blocks do. In a resource of 1000 bytes, naming a
        // 600-byte block twice fails the second time, with 400 left.
        if (stored.size() > block_room)
            return base::unexpected(asset_error("mesh buffer block"));
        block_room -= stored.size();
    }
    // Without the flag, an embedded blob whose length differs from the plain size is taken for a
    // meshopt stream: 100 elements of 12 bytes make 1200, so a 700-byte blob counts as packed. If
    // the blob was merely zstd-packed, the decoder compares sizes again after unzipping and skips
    // meshopt on a match.
    bool meshopt = value.get("m_bMeshoptCompressed").is_truthy();
    if (!meshopt && value.has("m_pData"))
        meshopt = stored.size() != buffer.element_count * buffer.element_size;
    const bool zstd = value.get("m_bCompressedZSTD").is_truthy();
    buffer.data = TRY(assets::mesh::decode_buffer_data(buffer.element_count, buffer.element_size, stored, kind,
                                                      meshopt, zstd, budget));
    for (const auto& field : value.get("m_inputLayoutFields").as_list())
        buffer.attributes.push_back(assets::mesh::read_layout_field(field));
    return buffer;
}

std::string too_large(const char* kind_name)
{
    return fmt::format("the meshopt {} stream decodes to more than {} bytes", kind_name, assets::kv3::max_decoded_bytes);
}

// count x size, or nothing when it does not fit 64 bits.
std::optional<std::uint64_t> checked_product(std::uint64_t count, std::uint64_t size)
{
    // Dividing tests for overflow without causing it; the zero check guards the division, and a
    // size of 0 gives a product of 0.
    if (size != 0 && count > UINT64_MAX / size)
        return std::nullopt;
    return count * size;
}

} // namespace

base::Result<assets::mesh::MeshBuffers, assets::AssetError>
assets::mesh::read_vbib(std::span<const std::uint8_t> block, base::MemoryBudget* shared)
{
    // The four header words read below are dereferenced unchecked, which relies on these 16 bytes
    // being there.
    if (block.size() < 16)
        return base::unexpected(vbib_error());
    MeshBuffers buffers;
    struct Table {
        std::uint64_t start;
        std::uint32_t count;
        BufferKind kind;
        std::vector<MeshBuffer>* into;
    };
    // Each table offset counts from its own word, hence the 8 added for the index table, whose
    // offset is stored at byte 8.
    const Table tables[] = {
        {*u32_at(block, 0), *u32_at(block, 4), BufferKind::Vertex, &buffers.vertex_buffers},
        {8 + std::uint64_t{*u32_at(block, 8)}, *u32_at(block, 12), BufferKind::Index, &buffers.index_buffers},
    };
    // One room serves both tables, so vertex and index buffers together stay within the block's
    // size.
    VbibRoom room{block.size(), block.size() / kVbibAttributeSize};
    base::MemoryBudget own(buffers_budget_name, read_heap_ceiling);
    base::MemoryBudget& budget = shared != nullptr ? *shared : own;
    // The table counts need no check of their own: headers lie 24 bytes apart, so a false count
    // ends with an error at the first header past the block.
    for (const auto& table : tables)
        for (std::uint64_t k = 0; k < table.count; ++k)
            table.into->push_back(TRY(read_vbib_buffer(block, table.start + 24 * k, table.kind, room, budget)));
    return buffers;
}

base::Result<assets::mesh::MeshBuffers, assets::AssetError>
assets::mesh::read_mesh_buffers(const resource::Resource& resource, const kv3::Value& value, base::MemoryBudget* shared)
{
    MeshBuffers buffers;
    // Vertex and index buffers draw on the same room, which starts at the size of the whole
    // resource.
    std::uint64_t block_room = resource.bytes.size();
    base::MemoryBudget own(buffers_budget_name, read_heap_ceiling);
    base::MemoryBudget& budget = shared != nullptr ? *shared : own;
    for (const auto& element : value.get("m_vertexBuffers").as_list())
        buffers.vertex_buffers.push_back(
            TRY(read_kv3_buffer(resource, element, BufferKind::Vertex, block_room, budget)));
    for (const auto& element : value.get("m_indexBuffers").as_list())
        buffers.index_buffers.push_back(TRY(read_kv3_buffer(resource, element, BufferKind::Index, block_room, budget)));
    return buffers;
}

base::Result<std::vector<std::uint8_t>, assets::AssetError>
assets::mesh::decode_buffer_data(std::uint64_t count, std::uint64_t size, std::span<const std::uint8_t> stored,
                                 BufferKind kind, bool meshopt, bool zstd, base::MemoryBudget& budget)
{
    const char* kind_name = kind == BufferKind::Vertex ? "vertex" : "index";
    // An overflowing product is carried on as "no size" and refused further down, by the meshopt
    // test or by the final size check.
    auto expected = checked_product(count, size);
    std::vector<std::uint8_t> unzipped;
    base::BudgetCharge unzipped_charge(budget);
    if (zstd) {
        // The output may be a meshopt stream rather than the plain elements, so the limit is the
        // larger of the plain size and eight times the input: 1000 stored bytes for 1200 plain
        // ones may unzip to 8000.
        const std::uint64_t capacity = std::max<std::uint64_t>(expected.value_or(UINT64_MAX), 8 * stored.size());
        // The decoder takes room for as much as the frames may write before it writes.
        auto room = unzipped_charge.grow(kv3::zstd_room(stored, capacity));
        if (!room)
            return base::unexpected(budget_error(room.error()));
        auto out = kv3::zstd_decode(stored, capacity);
        if (!out)
            return base::unexpected(asset_error(out.error()).with_context("mesh buffer zstd"));
        unzipped = std::move(*out);
        // A meshopt stream is far smaller than the room it was given: keep only what it holds.
        if (unzipped.capacity() > unzipped.size())
            unzipped.shrink_to_fit();
        (void)unzipped_charge.hold(unzipped.capacity());
        // From here `stored` views `unzipped`, so this has to follow the shrink, which may move
        // the bytes, and `unzipped` must not change while the view is in use.
        stored = unzipped;
    }
    // Bytes that already have the exact plain size are taken as not packed, whatever the flag
    // says.
    if (meshopt && (!expected || stored.size() != *expected)) {
        // A stream cannot stand for more elements than its bytes allow; refuse before allocating for them.
        const bool possible = expected && (kind == BufferKind::Vertex ? *expected / kMeshoptVertexRatio <= stored.size()
                                                                      : count / 3 <= stored.size());
        // An index stream spends at least one byte per triangle, so 3000 indices need 1000 stored
        // bytes; 1 MiB of vertices needs 1024. An overflowed size ends here too.
        if (!possible)
            return base::unexpected(
                asset_error(fmt::format("meshopt {} decode failed ({})", kind_name, kMeshoptTruncated)));
        std::vector<std::uint8_t> out;
        if (kind == BufferKind::Index) {
            // Sizes the codec cannot hold fail in the decoder anyway; here they fail before count x size is taken.
            if (count % 3 != 0 || (size != 2 && size != 4))
                return base::unexpected(
                    asset_error(fmt::format("meshopt {} decode failed ({})", kind_name, kMeshoptBadHeader)));
            if (*expected > kv3::max_decoded_bytes)
                return base::unexpected(asset_error(too_large(kind_name)));
            // The index decoder writes into a span of fixed size, so the output is charged and
            // sized in full beforehand, whereas the vertex decoder grows `out` itself.
            TRY(take(budget, *expected));
            out.resize(static_cast<std::size_t>(*expected));
        } else {
            // The vertex decoder takes its room whole, up to the decode limit, before the first block.
            TRY(take(budget, std::min(*expected, kv3::max_decoded_bytes)));
        }
        const int code = kind == BufferKind::Vertex
                             ? decode_vertex_buffer_growing(out, static_cast<std::size_t>(count),
                                                            static_cast<std::size_t>(size), stored,
                                                            static_cast<std::size_t>(kv3::max_decoded_bytes))
                             : decode_index_buffer(out, static_cast<std::size_t>(count), static_cast<std::size_t>(size), stored);
        if (code == kMeshoptTooLarge)
            return base::unexpected(asset_error(too_large(kind_name)));
        if (code != kMeshoptOk)
            return base::unexpected(asset_error(fmt::format("meshopt {} decode failed ({})", kind_name, code)));
        return out;
    }
    // Too few bytes is an error, but extra ones are tolerated: with 1300 stored and 1200 expected,
    // the first 1200 are returned.
    if (!expected || stored.size() < *expected)
        return base::unexpected(asset_error(fmt::format("mesh buffer is {} bytes, expected {}", stored.size(),
                                                        expected ? fmt::to_string(*expected) : "more than 2^64")));
    // The old charge is dropped before the new one is taken. In the other order the same bytes
    // would count twice and could be refused in a budget that has room for them once.
    if (zstd && unzipped.size() == *expected) {
        // zstd's output is the buffer itself: kept as it is, its charge with it.
        (void)unzipped_charge.hold(0);
        TRY(take(budget, unzipped.capacity()));
        return unzipped;
    }
    // Here a real copy is made while any unzipped bytes are still alive, so both stay charged
    // until the return.
    TRY(take(budget, *expected));
    return std::vector<std::uint8_t>(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(*expected));
}

// Cannot fail: a name that is neither text nor a blob leaves the semantic empty, and numbers that
// do not read as integers become 0.
assets::mesh::VertexAttribute assets::mesh::read_layout_field(const kv3::Value& field)
{
    VertexAttribute attribute;
    const auto& name = field.get("m_pSemanticName");
    if (auto text = name.as_text()) {
        attribute.semantic = base::ascii_upper(*text);
    } else if (auto blob = name.get_if<kv3::Bytes>()) {
        std::string decoded = base::utf8_replace_invalid(
            std::string_view(reinterpret_cast<const char*>((*blob)->data()), (*blob)->size()));
        // Only zeros at the end are stripped, so "POSITION" padded with two zeros matches the
        // plain name. This differs from the binary block, where the name is cut at its first zero.
        while (!decoded.empty() && decoded.back() == '\0')
            decoded.pop_back();
        attribute.semantic = base::ascii_upper(decoded);
    }
    attribute.semantic_index = static_cast<std::uint32_t>(field.get("m_nSemanticIndex").as_i64().value_or(0));
    attribute.format = static_cast<std::uint32_t>(field.get("m_Format").as_i64().value_or(0));
    attribute.offset = static_cast<std::uint64_t>(field.get("m_nOffset").as_i64().value_or(0));
    return attribute;
}
