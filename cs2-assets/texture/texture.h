#pragma once
// Compiled textures (vtex resources): the header of the DATA block, the mip levels a caller wants (the file keeps
// the smallest first, so only the kept ones are read), and decoding one kept level to 8-bit RGBA.
#include "cs2-assets/asset_error.h"
#include "cs2-assets/resource/resource.h"

#include "base/memory_budget.h"
#include "base/result.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace assets::texture {

// What one read of a texture may take when its caller names no budget: its kept levels once unpacked, and apart
// from them each level decoded to RGBA. The largest real textures, 16384 on a side in BC7 with their mips, take
// 341 MiB of blocks; callers keep far smaller levels through their size caps.
inline constexpr std::uint64_t max_texture_bytes = std::uint64_t{512} << 20;

// The largest edge of the level a caller is given when not even the smallest level fits its size cap: the largest
// image the renderer asks its device for. Such a level is kept over the cap (a one-level sky above the chosen
// quality is still drawn); one past this could be shown by no device, and is refused from its header.
inline constexpr std::uint32_t largest_edge = 8192;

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
    // What the kept levels hold of the budget they were read under, given back when the texture goes.
    base::BudgetCharge charge;
};

// The levels a size cap keeps of a texture, known from its header before any level is read.
struct KeptLevels {
    std::uint32_t first_level = 0;
    std::uint32_t width = 0;  // of the first kept level, at least 1
    std::uint32_t height = 0;
    std::uint32_t full_width = 0;  // of level 0, as the header gives it
    std::uint32_t full_height = 0;
    std::uint64_t bytes = 0;  // what the kept levels take once unpacked, every face and slice
    bool within_cap = false;  // the first kept level's larger edge is at most the cap (else it is the smallest)
};

// "texture of <w>x<h> has no level of at most <edge> pixels a side", of a texture whose smallest level is larger.
std::string no_level_within(const KeptLevels& kept, std::uint32_t edge);

// `count` little-endian u32 values from `position` of the DATA block; fails when they pass its end.
base::Result<std::vector<std::uint32_t>, AssetError> read_mip_sizes(std::span<const std::uint8_t> data,
                                                                    std::uint64_t position, std::uint64_t count);

// Level `level` of the kept mips (0 is the first kept one) as width x height RGBA pixels, rows top to bottom; for
// cube, volume and array textures the first face or slice. The pixels, width x height x 4 bytes, are charged to
// `pixels` before they are made, and are the one buffer the decoding makes; the caller holds the charge for as long
// as it keeps them. Fails on a level beyond the kept ones, on data too short for the level, for a format the readers
// do not take, and with the budget's text when the pixels would take it past its limit.
base::Result<std::vector<std::uint8_t>, AssetError> decode_rgba8(const Texture& texture, std::size_t level,
                                                                 base::BudgetCharge& pixels);
// The same under a budget of `max_texture_bytes` of its own ("the texture's pixels").
base::Result<std::vector<std::uint8_t>, AssetError> decode_rgba8(const Texture& texture, std::size_t level);

// The levels that `load_texture` keeps of `resource` for `size_cap`; fails as `load_texture` does on a texture it
// cannot read, without reading any level.
base::Result<KeptLevels, AssetError> kept_levels(const resource::Resource& resource, std::uint32_t size_cap, bool cube);

} // namespace assets::texture

namespace assets {

// The texture of `resource` with the levels whose larger edge fits `size_cap`, the largest such level first; when
// not even the smallest level fits, that smallest level alone (a single level too). `cube` says whether the caller
// wants a cube texture; asking for the other kind fails. The kept levels, as they take memory once unpacked, are
// charged to `budget` before any is read, and held by the texture's charge. Fails with the messages of the texture
// readers ("texture without DATA", "texture data past end", ...), with "texture of <w>x<h> has no level of at most
// <largest_edge> pixels a side" when the smallest level, over the cap, is larger than `texture::largest_edge`, and
// with the budget's text when the kept levels would take it past its limit; never returns a partial texture.
base::Result<texture::Texture, AssetError> load_texture(const resource::Resource& resource, std::uint32_t size_cap,
                                                        bool cube, base::MemoryBudget& budget);
// The same under a budget of `texture::max_texture_bytes` of its own ("the texture's levels"); the texture then
// holds no charge.
base::Result<texture::Texture, AssetError> load_texture(const resource::Resource& resource, std::uint32_t size_cap,
                                                        bool cube);

} // namespace assets
