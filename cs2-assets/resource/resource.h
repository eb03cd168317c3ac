#pragma once
// Compiled Source 2 resources (files ending in "_c"): a header, a table of tagged blocks, and the blocks. The
// resource keeps the file's bytes and the blocks' places; readers of textures, meshes and the rest take a block's
// bytes, or its KV3 tree.
#include "cs2-assets/asset_error.h"
#include "cs2-assets/kv3/block.h"
#include "cs2-assets/kv3/value.h"

#include "base/result.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace assets::resource {

struct Block {
    std::uint64_t begin = 0; // from the start of the file
    std::uint64_t size = 0;
    std::array<char, 4> tag{};

    std::string_view tag_text() const { return {tag.data(), tag.size()}; }
};

struct Resource {
    std::vector<std::uint8_t> bytes;
    std::vector<Block> blocks; // in table order
    std::uint16_t resource_version = 0;

    std::span<const std::uint8_t> block_bytes(const Block& block) const
    {
        return std::span(bytes).subspan(static_cast<std::size_t>(block.begin), static_cast<std::size_t>(block.size));
    }
};

// Blocks a resource's table may list (real ones: a few, a model with many meshes some hundreds); the table is made
// whole, 24 bytes a block, before any block is read.
inline constexpr std::uint32_t max_blocks = 65536;

// The resource held by `bytes`; fails on a short file, a foreign header version, a table of more than `max_blocks`
// blocks ("the resource lists <n> blocks, more than 65536") or a block outside the file.
base::Result<Resource, AssetError> parse_resource(std::vector<std::uint8_t> bytes);
// The heap of parsing a resource from a copy of its bytes and reading its KV3 blocks one after another: the copy
// the resource keeps with its table, and one block's read at a time.
inline constexpr std::uint64_t read_heap_ratio = 1 + kv3::read_heap_ratio;
inline constexpr std::uint64_t read_heap_floor = kv3::read_heap_floor + (std::uint64_t{64} << 10);
// The most that heap comes to, whatever the file says: a block's read gives its values only what is left of this
// after the file's copy, its table, the block decoded and the KV3 read's own 4 MiB. A file of the largest a game
// file may be (512 MiB) with a block of the largest decoded size still leaves its values their whole
// `kv3::max_value_bytes`.
inline constexpr std::uint64_t read_heap_ceiling = std::uint64_t{1} << 30;

// The file's bytes and what its KV3 blocks decode to (saturating): what reading the whole resource may take.
std::uint64_t decoded_bytes(const Resource& resource);

// What a KV3 read of `block` of the resource may give its values: what `read_heap_ceiling` leaves of the resource's
// copy and table and the block decoded (from its header), at most `kv3::max_value_bytes`.
std::uint64_t value_room(const Resource& resource, const Block& block);

// The KV3 tree of the first block with that tag, its values within value_room; fails when there is none (context:
// "<tag> block"). With `room`, the read takes its memory out of that budget too (kv3::read), the values staying
// taken there with the tree.
base::Result<kv3::Value, AssetError> read_kv3_block(const Resource& resource, std::string_view tag,
                                                    base::MemoryBudget* room = nullptr);
// The KV3 tree of the block at that index of the table (context: "block <index> (<tag>)").
base::Result<kv3::Value, AssetError> read_kv3_block_at(const Resource& resource, std::size_t index,
                                                       base::MemoryBudget* room = nullptr);

} // namespace assets::resource
