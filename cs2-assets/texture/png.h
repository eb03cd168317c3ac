#pragma once
// Textures as PNG pictures: the PNG that some textures store whole after their header (the game's panorama
// pictures), and 8-bit RGBA pixels written as a PNG file in memory.
#include "cs2-assets/asset_error.h"
#include "cs2-assets/resource/resource.h"

#include "base/result.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace assets {

// The PNG stored by a texture resource whose image format is a PNG one (16 or 18), from its signature through its
// IEND chunk; nothing when the texture stores no PNG. Fails with "texture without DATA", "texture header too
// short", or "the texture's PNG is cut short or is no PNG" (no signature, a chunk passing the end, no IEND).
base::Result<std::optional<std::vector<std::uint8_t>>, AssetError> texture_png(const resource::Resource& resource);

// An 8-bit RGBA PNG (colour type 6, not interlaced) of width x height pixels, rows top to bottom; nothing when the
// size does not match the pixels or the encoder fails.
std::optional<std::vector<std::uint8_t>> encode_png(std::uint32_t width, std::uint32_t height,
                                                    std::span<const std::uint8_t> rgba);

} // namespace assets
