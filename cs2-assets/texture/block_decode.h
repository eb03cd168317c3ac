#pragma once
// Decoders of the Direct3D block-compressed formats the game stores textures in: BC1, BC3, BC4, BC5, BC6H
// (unsigned half floats) and BC7. Each 4x4 block becomes 16 pixels of 32 bits: alpha in bits 24..31, red 16..23,
// green 8..15, blue 0..7.
#include "base/result.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace assets::texture {

enum class BlockFormat : std::uint8_t { Bc1, Bc3, Bc4, Bc5, Bc6h, Bc7 };

// 8 for BC1 and BC4, 16 for the others.
std::size_t block_size(BlockFormat format);

// Decodes one block into `out`, rows top to bottom. Never fails: a block of a reserved BC6H or BC7 mode decodes
// to opaque black.
void decode_block(BlockFormat format, const std::uint8_t* block, std::uint32_t out[16]);

// Decodes the block rows [first_row, end_row) of an image `width` x `height` pixels (both multiples of 4) whose
// blocks lie row by row in `blocks`, into `out` (width x height pixels, rows top to bottom). Rows are independent,
// so callers may hand disjoint ranges to several threads. Fails when the data or the output is too short.
base::Result<void, std::string> decode_block_rows(BlockFormat format, std::span<const std::uint8_t> blocks,
                                                  std::uint32_t width, std::uint32_t height, std::span<std::uint32_t> out,
                                                  std::uint32_t first_row, std::uint32_t end_row);

// Decoding writes only into the caller's pixels: it takes no heap of its own, whatever the blocks.
inline constexpr std::uint64_t decode_heap_ratio = 0;
inline constexpr std::uint64_t decode_heap_floor = 4096;

// All block rows of the image.
base::Result<void, std::string> decode_blocks(BlockFormat format, std::span<const std::uint8_t> blocks,
                                              std::uint32_t width, std::uint32_t height, std::span<std::uint32_t> out);

} // namespace assets::texture
