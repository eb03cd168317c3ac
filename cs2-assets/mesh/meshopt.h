#pragma once
// Decoders of the meshoptimizer vertex and index buffer codecs, versions 0 and 1 of each (first byte 0xA0 or 0xA1
// for vertices, 0xE0 or 0xE1 for indices), the compression the game's mesh buffers may carry.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace assets::mesh {

// The result codes of both decoders, those of the codec's own library.
inline constexpr int kMeshoptOk = 0;
inline constexpr int kMeshoptBadHeader = -1; // another codec or version, or sizes the codec cannot hold
inline constexpr int kMeshoptTruncated = -2; // the stream ends before the data does
inline constexpr int kMeshoptTrailing = -3;  // bytes left over after the data
inline constexpr int kMeshoptTooLarge = -4;  // the data decodes to more than the caller's limit

// Decodes `count` vertices of `size` bytes (a multiple of 4, at most 256) into `out`, which grows with the blocks
// really decoded and holds count x size bytes on success: a stream that fails early costs about what it decoded, not
// what its count claims. `out` grows to at most `most` bytes: a stream of more fails with kMeshoptTooLarge when its
// blocks reach that. Returns one of the codes above.
int decode_vertex_buffer_growing(std::vector<std::uint8_t>& out, std::size_t count, std::size_t size,
                                 std::span<const std::uint8_t> stored, std::size_t most = SIZE_MAX);

// Decodes `count` indices (a multiple of 3) of `size` bytes (2 or 4) into `out`, which must hold count x size
// bytes. Returns one of the codes above.
int decode_index_buffer(std::span<std::uint8_t> out, std::size_t count, std::size_t size,
                        std::span<const std::uint8_t> stored);

} // namespace assets::mesh
