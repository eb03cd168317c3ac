#pragma once
// Textures as PNG pictures: the PNG that some textures store whole after their header (the game's panorama
// pictures), 8-bit RGBA pixels written as a PNG file in memory, and a texture read as the picture a page shows,
// measured before it is copied or decoded.
#include "cs2-assets/asset_error.h"
#include "cs2-assets/resource/resource.h"

#include "base/memory_budget.h"
#include "base/result.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace assets {

// What one picture that a page shows may take once a viewer decodes it, width x height x 4 bytes: a radar as large
// as the launcher decodes one, 4096 pixels square. The game's own pictures take at most 8 MiB (artwork of 1920 x
// 1080).
inline constexpr std::uint64_t max_picture_bytes = std::uint64_t{4096} * 4096 * 4;

// What reading one texture as a picture may take in all: the stored PNG's copy, or the kept levels, their pixels
// and the PNG written from them. An RGBA radar of 4096 pixels square with its mips takes some 150 MiB at once.
inline constexpr std::uint64_t max_picture_read_bytes = std::uint64_t{256} << 20;

struct PngSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The size that a PNG's header chunk gives; nothing when `png` does not begin with its signature and a header chunk
// of 13 bytes, which every decoder needs before anything else.
std::optional<PngSize> png_size(std::span<const std::uint8_t> png);

// The PNG stored by a texture resource whose image format is a PNG one (16 or 18), from its signature through its
// IEND chunk; nothing when the texture stores no PNG. Fails with "texture without DATA", "texture header too
// short", or "the texture's PNG is cut short or is no PNG" (no signature, a chunk passing the end, no IEND).
base::Result<std::optional<std::vector<std::uint8_t>>, AssetError> texture_png(const resource::Resource& resource);

// The most an 8-bit RGBA PNG of width x height pixels may take as written here: the room its encoder is given, a
// little more than the pixels (the encoder never fills it). At most 2^30 pixels a side.
std::uint64_t png_room(std::uint32_t width, std::uint32_t height);

// An 8-bit RGBA PNG (colour type 6, not interlaced) of width x height pixels, rows top to bottom; nothing when the
// size does not match the pixels or the encoder fails.
std::optional<std::vector<std::uint8_t>> encode_png(std::uint32_t width, std::uint32_t height,
                                                    std::span<const std::uint8_t> rgba);

struct TexturePicture {
    std::string png;
    bool stored = false;     // the texture's own PNG; else its first kept level decoded and written as PNG
    std::uint32_t width = 0; // as the PNG's header gives it
    std::uint32_t height = 0;
};

enum class PictureFailure {
    BrokenPng,     // the stored PNG is cut short, no PNG, or has no header chunk first
    NoTexture,     // the texture cannot be read
    NotDecodable,  // its level cannot be decoded
    TooLarge,      // over `max_picture_bytes`, the size cap or the budget
    EncoderFailed, // the PNG encoder failed
};

struct PictureError {
    PictureFailure failure = PictureFailure::BrokenPng;
    std::string error; // empty for EncoderFailed
};

// `resource` as a PNG picture: the PNG it stores, once its header shows it within `max_picture_bytes`; else its
// largest level within `size_cap` decoded and written as PNG. What the read makes (the copy, the levels, the pixels,
// the written PNG) is charged to `budget` before it is made and given back as it goes. Fails with the reason and
// the reader's text: TooLarge with "the texture's PNG is <w>x<h> pixels, more than the 67108864 bytes a picture may
// take", with the size cap's refusal, or with the budget's text.
base::Result<TexturePicture, PictureError> texture_as_png(const resource::Resource& resource, std::uint32_t size_cap,
                                                          base::MemoryBudget& budget);

} // namespace assets
