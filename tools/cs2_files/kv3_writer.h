#pragma once
// Writes binary KV3 blocks from a value tree: the legacy form (plain or with its block compression) and the "3VK"
// versions 1 to 5, stored plain, as LZ4 or as zstd, with blobs (LZ4 blob frames carry their dictionary across
// blobs). The compact form picks the narrow node types (constants, 1-, 2- and 4-byte numbers, typed arrays and, in
// version 5, arrays read from the auxiliary lanes) so that every node type a reader must know gets written.
#include "tools/cs2_files/bytes.h"

#include "cs2-assets/kv3/value.h"

namespace cs2_files {

enum class Kv3Format { Legacy, V1, V2, V3, V4, V5 };
enum class Kv3Compression { None, Lz4, Zstd };

struct Kv3Options {
    Kv3Format format = Kv3Format::V5;
    Kv3Compression compression = Kv3Compression::None; // "3VK" only
    bool legacy_compressed = false;
    bool compact = true;
    // Versions 3 and up: every string's type byte carries a flag byte and the extra byte.
    bool flags = false;
    // LZ4 blob frames decode to at most this many bytes (16384 when smaller); at most 65000.
    std::uint16_t blob_frame_size = 16384;
    int zstd_level = 3;
    // Versions 2 to 4 with zstd and blobs: the first buffer and the blobs as two frames one after the other (as the
    // game writes them) rather than one frame over both.
    bool zstd_two_frames = false;
    // Versions 2 to 4 with zstd: the block's end trailer right after the frames, counted in their stored size, as
    // some of the game's files have it.
    bool zstd_counted_trailer = false;
};

// The block; throws std::invalid_argument for a tree the format cannot hold (blobs in version 1 are fine, 2-byte
// lanes are used only from version 4).
Bytes encode_kv3(const assets::kv3::Value& root, const Kv3Options& options);

// The legacy layout of the game's own files: an encoding identifier that names how the body is stored (block
// compression or one raw LZ4 block), the format identifier, the decoded body's size at offset 36 and the stored body
// from offset 40. The body is written by the caller, in the legacy in-line encoding.
enum class LegacyStorage { Block, Lz4 };
Bytes legacy_block(const Bytes& body, LegacyStorage storage);

// `raw` as one LZ4 block or one zstd frame (None: unchanged), as the game's readers take them in KV3 buffers,
// texture levels and mesh buffers.
Bytes compress(Kv3Compression method, const Bytes& raw, int level = 3);

// One zstd frame of `size` bytes all `value`, made of run-length blocks without compressing anything: about 4 bytes
// for every 128 KiB, so tests make frames of gigabytes at once. The frame header states no content size.
Bytes zstd_run_frame(std::uint64_t size, std::uint8_t value);

// A version 4 zstd block whose root is an array of `count` Trues, one type byte each, the type bytes a run frame: a
// block of some hundred bytes that decodes to `count` bytes and stands for `count` values of 32 bytes in memory.
Bytes true_array_block(std::uint32_t count);

} // namespace cs2_files
