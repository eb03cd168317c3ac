#pragma once
// Binary KV3 blocks: the legacy form (56 4B 56 03) and the "3VK" versions 1 to 5, stored plain, as LZ4 blocks or
// as zstd frames, with blobs. A block is read whole into a Value tree or not at all; the number of values is capped by
// the block's size, and what they take in memory by `max_value_bytes`, each list charged before its room is made.
#include "cs2-assets/asset_error.h"
#include "cs2-assets/kv3/nodes.h"
#include "cs2-assets/kv3/value.h"
#include "cs2-assets/kv3/zstd_decode.h"

#include "base/result.h"

#include <cstdint>
#include <span>
#include <vector>

namespace assets::kv3 {

enum class Compression : std::uint32_t { None = 0, Lz4 = 1, Zstd = 2 };

// What one block may decode to, its buffers and blobs together, checked against its header before anything is
// decoded. The largest real blocks (the world nodes of big maps) decode to some 20 MB; this is three times that.
inline constexpr std::uint64_t max_block_bytes = std::uint64_t{64} << 20;
// The heap one read takes: the block decoded (from its header, not scaled by what it packs) and its values under
// their memory limit; a plain block's values take some 32 bytes for each byte, a packed one's more, so neither
// follows the block's size, and only a copy of the block itself does.
inline constexpr std::uint64_t read_heap_ratio = 1;
// The read's own working memory beside them: its tables, and a zstd block's decoder with its window.
inline constexpr std::uint64_t read_heap_floor =
    max_block_bytes + max_value_bytes + (std::uint64_t{4} << 20) + most_decoder_bytes;
// The most one read takes beyond the copy of its block, whatever the block says of itself.
inline constexpr std::uint64_t read_heap_ceiling = read_heap_floor;
// What a process that reads game files (the launcher, the render helper) may already hold when it reads: they were
// measured at 200 to 770 MB. A read's ceiling is what is left of 1 GiB beside it.
inline constexpr std::uint64_t most_held_beside_a_read = std::uint64_t{736} << 20;
static_assert(read_heap_ceiling + most_held_beside_a_read <= std::uint64_t{1} << 30,
              "one KV3 read, beside what its process holds, stays under 1 GiB");

// The fields of a "3VK" header, normalised over the versions (fields a version lacks are 0).
struct Header {
    int version = 0;
    Compression compression = Compression::None;
    std::uint16_t dictionary_id = 0;
    std::uint16_t blob_frame_size = 0;
    std::array<std::int32_t, 4> first_counts{};  // values of width 1, 2, 4 and 8 in the first buffer
    std::array<std::int32_t, 4> second_counts{}; // version 5
    std::int32_t types_size = 0;
    std::int32_t first_decoded = 0;
    std::int32_t first_stored = 0;
    std::int32_t stored_size = 0; // version 5: both buffers and the blobs
    std::int32_t second_decoded = 0;
    std::int32_t second_stored = 0;
    std::int32_t blob_count = 0;
    std::int32_t blob_total = 0;
    std::int32_t object_count = 0;
    std::size_t size = 0; // of the header itself
};

// The root value of a block; at most `value_limit` values (and never more than the block's decoded size plus
// 65,536), taking at most `value_bytes` of memory, and never more than `max_value_bytes`. Fails with the first problem
// found; nothing partial is returned. A block whose header claims more than `max_block_bytes` is refused before any
// of it is decoded.
// With `room`, the read takes its memory out of that budget too, failing with its text when it refuses: the block
// decoded with the read's own working memory (`read_heap_floor` beyond the block and the values) for as long as the
// read lasts, and the values as they are made, which stay taken when the read returns (the room's owner gives them
// back with the value).
base::Result<Value, AssetError> read(std::span<const std::uint8_t> block, std::uint64_t value_limit,
                                     std::uint64_t value_bytes = max_value_bytes, base::MemoryBudget* room = nullptr);

// The bytes the block will decode to, read from its header alone; fails like read() on a short or foreign header.
base::Result<std::uint64_t, AssetError> decoded_size(std::span<const std::uint8_t> block);

// The header of a "3VK" block of that version, read from a cursor at offset 4.
base::Result<Header, AssetError> read_header(int version, Cursor& cursor);

// Exactly `expected` bytes decoded from `stored`.
base::Result<std::vector<std::uint8_t>, AssetError> decompress(Compression method, std::span<const std::uint8_t> stored,
                                                               std::uint64_t expected);

// The strings table at `start` of the buffer and the bytes it took; equal strings share one text. The table and each
// text are charged to `budget` before they are made; a count of more strings than the bytes left could end fails
// with "KV3 strings past end" before the table is made.
base::Result<std::pair<std::vector<Text>, std::uint64_t>, AssetError>
read_strings(std::span<const std::uint8_t> buffer, std::uint64_t start, std::uint64_t count, Budget& budget);

// Lanes for the counts of 1-, 2-, 4- and 8-byte values from `start`, each aligned to its width when not empty;
// the lane set and the offset after it.
std::pair<LaneSet, std::uint64_t> place_lanes(std::uint64_t start, const std::array<std::int32_t, 4>& counts);

} // namespace assets::kv3
