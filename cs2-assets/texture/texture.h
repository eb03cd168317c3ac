#pragma once
// Compiled textures (vtex resources): the header of the DATA block, the mip levels a caller wants (the file keeps
// the smallest first, so only the kept ones are read), and decoding one kept level to 8-bit RGBA.
#include "cs2-assets/asset_error.h"
#include "cs2-assets/resource/resource.h"

#include "base/result.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace assets::texture {

// What the kept levels of one texture may decode to, checked against its header before any level is read. The
// largest real textures, 16384 on a side in BC7 with their mips, take 341 MiB.
inline constexpr std::uint64_t max_texture_bytes = std::uint64_t{512} << 20;

enum class TextureFormat : std::uint8_t { Dxt1, Dxt5, Rgba8, Bgra8, Bc7, Bc4, Bc5, Bc6h, Other };

// The format of a vtex format code; Other for a code the readers do not take.
TextureFormat texture_format(std::uint8_t code);
// "Bc7", or for Other "Other(<code>)".
std::string format_text(TextureFormat format, std::uint8_t code);

struct Texture {
    // The kept levels, the first kept (largest) one first, each as stored after decompression: every face and
    // slice one after the other.
    std::vector<std::vector<std::uint8_t>> mips;
    std::array<float, 4> reflectivity{};
    std::uint32_t width = 0;  // of the first kept level
    std::uint32_t height = 0; // of the first kept level
    std::uint32_t first_level = 0;
    std::uint32_t layers = 1; // 6 for a cube texture
    TextureFormat format = TextureFormat::Rgba8;
    std::uint8_t format_code = 0;
    bool clamp = false;
};

// `count` little-endian u32 values from `position` of the DATA block; fails when they pass its end.
base::Result<std::vector<std::uint32_t>, AssetError> read_mip_sizes(std::span<const std::uint8_t> data,
                                                                    std::uint64_t position, std::uint64_t count);

// Level `level` of the kept mips (0 is the first kept one) as width x height RGBA pixels, rows top to bottom; for
// cube, volume and array textures the first face or slice. Fails on a level beyond the kept ones, on data too
// short for the level, and for a format the readers do not take.
base::Result<std::vector<std::uint8_t>, AssetError> decode_rgba8(const Texture& texture, std::size_t level);

} // namespace assets::texture

namespace assets {

// The texture of `resource` with the levels whose larger edge fits `size_cap` (or the smallest level when none
// does). `cube` says whether the caller wants a cube texture; asking for the other kind fails. Fails with the
// messages of the texture readers ("texture without DATA", "texture data past end", ...), and before reading any
// level when the kept ones would decode to more than `max_texture_bytes`; never returns a partial texture.
base::Result<texture::Texture, AssetError> load_texture(const resource::Resource& resource, std::uint32_t size_cap,
                                                        bool cube);

} // namespace assets
