/*
 * Reads a texture resource in two stages: a plan made from the header and extra data, then the
 * levels that the plan keeps, unpacked from the bytes after the DATA block. The plan picks the
 * largest level within a size cap and adds up what the kept levels take, so the budget can be
 * charged before anything is unpacked. Levels are read smallest first and then reversed, so level
 * 0 of a loaded texture is the largest one kept. The decoding functions turn one such level into
 * RGBA bytes, cropping compressed blocks to the level's real size.
 */
#include "cs2-assets/texture/texture.h"

#include "cs2-assets/kv3/zstd_decode.h"
#include "cs2-assets/little_endian.h"
#include "cs2-assets/texture/block_decode.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

namespace {

using assets::asset_error;
using assets::budget_error;
using assets::AssetError;
using assets::texture::TextureFormat;

// Covers the header's fields up to and including the extra data's offset at 32 and count at 36.
constexpr std::size_t kHeaderSize = 40;
constexpr std::uint16_t kCubeFlag = 0x10;
constexpr std::uint16_t kVolumeFlag = 0x20;
constexpr std::uint32_t kMipSizesRecord = 4;
constexpr std::uint32_t kLz4 = 1;
constexpr std::uint32_t kZstd = 2;

// A 16-bit edge shifted down `level` times; levels past the width of the type give 0.
std::uint32_t shifted(std::uint32_t edge, std::uint32_t level)
{
    // Shifting a 32-bit value by 32 or more is undefined, and a header may claim up to 255 levels.
    return level >= 32 ? 0 : edge >> level;
}

// Gives nothing for the formats that are not block-compressed; decode_rgba8 and
// expected_level_size handle the four-byte ones before asking here.
std::optional<assets::texture::BlockFormat> block_format(TextureFormat format)
{
    using assets::texture::BlockFormat;
    switch (format) {
    case TextureFormat::Dxt1:
        return BlockFormat::Bc1;
    case TextureFormat::Dxt5:
        return BlockFormat::Bc3;
    case TextureFormat::Bc4:
        return BlockFormat::Bc4;
    case TextureFormat::Bc5:
        return BlockFormat::Bc5;
    case TextureFormat::Bc6h:
        return BlockFormat::Bc6h;
    case TextureFormat::Bc7:
        return BlockFormat::Bc7;
    case TextureFormat::Rgba8:
    case TextureFormat::Bgra8:
    case TextureFormat::Other:
        return std::nullopt;
    }
    return std::nullopt;
}

// The edges are kept as stored and may be 0, so users raise shifted edges to 1. Depth and the
// level count are at least 1 once read_header has filled them.
struct Header {
    std::uint16_t flags = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t depth = 1;
    std::uint32_t mip_count = 1;
    std::uint8_t format_code = 0;
    TextureFormat format = TextureFormat::Other;
    std::array<float, 4> reflectivity{};
};

struct MipSizes {
    std::uint32_t method = 0;
    // Indexed by level, 0 being the texture's full size. It may be shorter than the level count.
    std::vector<std::uint32_t> sizes;
};

AssetError extra_data_error()
{
    return asset_error("texture extra data past the DATA block");
}

// The last compressed-mip-sizes record of the extra data, if any.
base::Result<std::optional<MipSizes>, AssetError> read_extra_data(std::span<const std::uint8_t> data)
{
    // These reads are not checked because read_header has already refused blocks under 40 bytes,
    // so it must run first. The offset counts from its own field, hence the 32.
    const std::uint64_t start = 32 + std::uint64_t{*assets::u32_at(data, 32)};
    const std::uint32_t count = *assets::u32_at(data, 36);
    std::optional<MipSizes> found;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t record = start + 12 * i;
        // A false count ends here with an error as soon as a record does not fit, so the loop is
        // bounded by the block.
        if (record > data.size() || data.size() - record < 12)
            return base::unexpected(extra_data_error());
        if (*assets::u32_at(data, record) != kMipSizesRecord)
            continue;
        // Two offsets are followed, each counted from its own field: the record's second word
        // leads to the method, list offset and list count, and the list offset, four bytes into
        // those, leads to the sizes. A record at 40 whose second word is 8 has its fields at 52.
        const std::uint64_t fields = record + 4 + std::uint64_t{*assets::u32_at(data, record + 4)};
        auto method = assets::u32_at(data, fields);
        auto list_offset = assets::u32_at(data, fields + 4);
        auto list_count = assets::u32_at(data, fields + 8);
        if (!method || !list_offset || !list_count)
            return base::unexpected(extra_data_error());
        auto sizes = TRY(assets::texture::read_mip_sizes(data, fields + 4 + std::uint64_t{*list_offset}, *list_count));
        found = MipSizes{*method, std::move(sizes)};
    }
    return found;
}

std::uint64_t expected_level_size(const Header& header, std::uint32_t level, std::uint32_t faces)
{
    // Edges stop at 1 instead of reaching 0, so the small levels of a long, narrow texture still
    // take space.
    const std::uint64_t w = std::max<std::uint32_t>(1, shifted(header.width, level));
    const std::uint64_t h = std::max<std::uint32_t>(1, shifted(header.height, level));
    // Just a volume texture loses depth from level to level; in other textures the full depth
    // counts at every level.
    const std::uint64_t d =
        (header.flags & kVolumeFlag) ? std::max<std::uint32_t>(1, shifted(header.depth, level)) : header.depth;
    if (header.format == TextureFormat::Rgba8 || header.format == TextureFormat::Bgra8)
        return w * h * d * 4 * faces;
    // The format has a block form here because read_header refuses Other and the four-byte formats
    // returned above. Partly filled blocks count whole: a 10x6 level at 8 bytes a block is 3 x 2
    // blocks, 48 bytes, and its next level of 5x3 is 2 x 1 blocks, 16 bytes.
    const auto block = assets::texture::block_size(*block_format(header.format));
    return ((w + 3) / 4) * ((h + 3) / 4) * d * block * faces;
}

base::Result<std::vector<std::uint8_t>, AssetError> read_level(std::span<const std::uint8_t> stored,
                                                               std::uint64_t expected, std::uint32_t method)
{
    // The method alone does not say that a level is packed: one stored at its full size is copied
    // as it is, even when the record names a method.
    if (method == kLz4 && stored.size() < expected) {
        // The level's buffer grows with what the block really decodes to, never to a damaged claim at once.
        auto out = assets::kv3::lz4_decode(stored, expected);
        // Damaged input is told apart from input that decodes to the wrong size, so the error can
        // name the byte where a malformed block fails.
        if (!out && out.error().malformed)
            return base::unexpected(
                asset_error("texture LZ4", fmt::format("the LZ4 block is malformed at input byte {}", out.error().at)));
        if (!out)
            return base::unexpected(asset_error("texture LZ4 size"));
        return std::move(*out);
    }
    if (method == kZstd && stored.size() < expected) {
        auto out = assets::kv3::zstd_decode(stored, expected);
        if (!out)
            return base::unexpected(asset_error("texture zstd", out.error()));
        return std::move(*out);
    }
    // Also reached by a short level whose method is neither of the two. It is kept short, and
    // decode_rgba8 refuses it when it holds less than that level needs.
    return std::vector<std::uint8_t>(stored.begin(), stored.end());
}

base::Result<Header, AssetError> read_header(const assets::resource::Resource& resource,
                                             std::span<const std::uint8_t> data)
{
    if (resource.resource_version == 0)
        return base::unexpected(asset_error("legacy texture header not supported"));
    // The unchecked reads below, and those at the start of read_extra_data, rely on this test.
    if (data.size() < kHeaderSize)
        return base::unexpected(asset_error("texture header too short"));
    const std::uint16_t version = *assets::u16_at(data, 0);
    if (version != 1)
        return base::unexpected(asset_error(fmt::format("vtex version {}", version)));
    Header header;
    header.flags = *assets::u16_at(data, 2);
    for (std::size_t i = 0; i < 4; ++i)
        header.reflectivity[i] = *assets::f32_at(data, 4 + 4 * i);
    header.width = *assets::u16_at(data, 20);
    header.height = *assets::u16_at(data, 22);
    header.depth = std::max<std::uint32_t>(1, *assets::u16_at(data, 24));
    header.format_code = data[26];
    // A count of 0 is read as 1, which also keeps plan_texture's `mip_count - 1` from wrapping.
    header.mip_count = std::max<std::uint32_t>(1, data[27]);
    header.format = assets::texture::texture_format(header.format_code);
    // Refused before any size is computed, since expected_level_size cannot measure an unknown
    // format.
    if (header.format == TextureFormat::Other)
        return base::unexpected(asset_error(
            fmt::format("texture format {} not supported", assets::texture::format_text(header.format, header.format_code))));
    return header;
}

// What a texture's header and extra data say a size cap keeps, before any level is read.
struct Plan {
    // Points into the resource's block list, so a plan must not outlive its resource.
    const assets::resource::Block* block = nullptr;
    Header header;
    std::optional<MipSizes> mip_sizes;
    std::uint32_t faces = 1;
    assets::texture::KeptLevels kept;
};

base::Result<Plan, AssetError> plan_texture(const assets::resource::Resource& resource, std::uint32_t size_cap,
                                            bool cube)
{
    auto block = std::find_if(resource.blocks.begin(), resource.blocks.end(),
                              [](const assets::resource::Block& b) { return b.tag_text() == "DATA"; });
    if (block == resource.blocks.end())
        return base::unexpected(asset_error("texture without DATA"));
    Plan plan;
    plan.block = &*block;
    const auto data = resource.block_bytes(*block);
    plan.header = TRY(read_header(resource, data));
    const Header& header = plan.header;

    const bool stored_cube = (header.flags & kCubeFlag) != 0;
    // The caller's request must match the stored kind in both directions, because a cube's levels
    // hold six faces and would be measured wrongly as one.
    if (stored_cube && !cube)
        return base::unexpected(asset_error("cube textures are not used for map surfaces"));
    if (!stored_cube && cube)
        return base::unexpected(asset_error("not a cube texture"));
    plan.mip_sizes = TRY(read_extra_data(data));

    auto fits = [&](std::uint32_t level) {
        return std::max(shifted(header.width, level), shifted(header.height, level)) <= size_cap;
    };
    // The smallest level is the fallback, so the loop need not test it. For 4096x2048 with 13
    // levels and a cap of 1024, levels 0 and 1 are too wide and level 2 is taken, at 1024x512.
    std::uint32_t first = header.mip_count - 1;
    for (std::uint32_t j = 0; j + 1 < header.mip_count; ++j) {
        if (fits(j)) {
            first = j;
            break;
        }
    }
    plan.faces = stored_cube ? 6 : 1;
    auto& kept = plan.kept;
    kept.first_level = first;
    kept.width = std::max<std::uint32_t>(1, shifted(header.width, first));
    kept.height = std::max<std::uint32_t>(1, shifted(header.height, first));
    kept.full_width = header.width;
    kept.full_height = header.height;
    // False when even the smallest level is over the cap. That is not an error here: load_texture
    // and the picture reader each decide what to do with it.
    kept.within_cap = fits(first);
    // At most 255 levels of less than 2^53 bytes each: no overflow.
    for (std::uint32_t m = first; m < header.mip_count; ++m)
        kept.bytes += expected_level_size(header, m, plan.faces);
    return plan;
}

// The level's pixels cropped out of its blocks, decoded one block at a time straight into the RGBA bytes.
void decode_cropped(assets::texture::BlockFormat format, std::span<const std::uint8_t> blocks, std::uint32_t w,
                    std::uint32_t h, std::vector<std::uint8_t>& out)
{
    // The edges need not be multiples of 4. At a width of 10 there are 3 block columns, and the
    // last gives 2 pixels per line. The caller must have checked that `blocks` holds every whole
    // block and sized `out` to w x h x 4 bytes.
    const std::uint32_t columns = (w + 3) / 4;
    const std::uint32_t rows = (h + 3) / 4;
    const std::size_t size = assets::texture::block_size(format);
    std::uint32_t pixels[16];
    const std::uint8_t* block = blocks.data();
    for (std::uint32_t row = 0; row < rows; ++row) {
        for (std::uint32_t column = 0; column < columns; ++column, block += size) {
            assets::texture::decode_block(format, block, pixels);
            for (std::uint32_t y = 0; y < 4 && row * 4 + y < h; ++y) {
                const std::uint32_t x0 = column * 4;
                // Lines are `w` pixels apart, the cropped width and not the blocks' width, so the
                // result has no padding.
                std::uint8_t* to = out.data() + (std::size_t{row * 4 + y} * w + x0) * 4;
                for (std::uint32_t x = 0; x < 4 && x0 + x < w; ++x) {
                    // The decoder packs alpha in the top byte and blue in the lowest; the shifts
                    // write the bytes out as red, green, blue, alpha whatever the machine's byte
                    // order.
                    const std::uint32_t p = pixels[4 * y + x];
                    *to++ = static_cast<std::uint8_t>(p >> 16);
                    *to++ = static_cast<std::uint8_t>(p >> 8);
                    *to++ = static_cast<std::uint8_t>(p);
                    *to++ = static_cast<std::uint8_t>(p >> 24);
                }
            }
        }
    }
}

} // namespace

TextureFormat assets::texture::texture_format(std::uint8_t code)
{
    // Codes 16 and 18, which the PNG reader treats as stored PNG files, fall to Other, so loading
    // such a texture through this path fails as unsupported.
    switch (code) {
    case 1:
        return TextureFormat::Dxt1;
    case 2:
        return TextureFormat::Dxt5;
    case 4:
        return TextureFormat::Rgba8;
    case 19:
        return TextureFormat::Bc6h;
    case 20:
        return TextureFormat::Bc7;
    case 21:
        return TextureFormat::Bc5;
    case 27:
        return TextureFormat::Bc4;
    case 28:
        return TextureFormat::Bgra8;
    default:
        return TextureFormat::Other;
    }
}

std::string assets::texture::format_text(TextureFormat format, std::uint8_t code)
{
    switch (format) {
    case TextureFormat::Dxt1:
        return "Dxt1";
    case TextureFormat::Dxt5:
        return "Dxt5";
    case TextureFormat::Rgba8:
        return "Rgba8";
    case TextureFormat::Bgra8:
        return "Bgra8";
    case TextureFormat::Bc7:
        return "Bc7";
    case TextureFormat::Bc4:
        return "Bc4";
    case TextureFormat::Bc5:
        return "Bc5";
    case TextureFormat::Bc6h:
        return "Bc6h";
    case TextureFormat::Other:
        return fmt::format("Other({})", code);
    }
    return {};
}

base::Result<std::vector<std::uint32_t>, assets::AssetError>
assets::texture::read_mip_sizes(std::span<const std::uint8_t> data, std::uint64_t position, std::uint64_t count)
{
    // Dividing the bytes left avoids a product that could overflow for a huge count, and the test
    // comes before the list is allocated from that count. With 10 bytes left, 2 sizes fit and a
    // count of 3 fails.
    if (position > data.size() || (data.size() - position) / 4 < count)
        return base::unexpected(asset_error("texture mip sizes past the DATA block"));
    std::vector<std::uint32_t> sizes(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i)
        sizes[i] = *u32_at(data, position + 4 * i);
    return sizes;
}

std::string assets::texture::no_level_within(const KeptLevels& kept, std::uint32_t edge)
{
    return fmt::format("texture of {}x{} has no level of at most {} pixels a side", kept.full_width, kept.full_height,
                       edge);
}

base::Result<assets::texture::KeptLevels, assets::AssetError>
assets::texture::kept_levels(const resource::Resource& resource, std::uint32_t size_cap, bool cube)
{
    // Unpacks no level, so a caller can learn the size and the bytes needed before committing any
    // memory.
    return TRY(plan_texture(resource, size_cap, cube)).kept;
}

base::Result<assets::texture::Texture, assets::AssetError>
assets::load_texture(const resource::Resource& resource, std::uint32_t size_cap, bool cube, base::MemoryBudget& budget)
{
    const Plan plan = TRY(plan_texture(resource, size_cap, cube));
    const Header& header = plan.header;
    const auto& kept = plan.kept;
    // A smallest level over the cap is kept (the budget bounds what it takes), unless no device could show it.
    if (!kept.within_cap && std::max(kept.width, kept.height) > texture::largest_edge)
        return base::unexpected(asset_error(texture::no_level_within(kept, texture::largest_edge)));
    texture::Texture result;
    // The charge travels with the returned texture, so the budget must outlive it unless the
    // charge is dropped first.
    result.charge = base::BudgetCharge(budget);
    // Charged whole before any level is unpacked: a header asking more than the budget costs nothing, however
    // small the frames that would make it.
    if (auto charged = result.charge.grow(kept.bytes); !charged)
        return base::unexpected(budget_error(charged.error()));
    // The pixel data is not part of the DATA block but follows it directly.
    std::uint64_t position = plan.block->begin + plan.block->size;
    const std::uint32_t method = plan.mip_sizes ? plan.mip_sizes->method : 0;
    // The file stores the smallest level first, so the walk starts at the last level and stops at
    // the first one kept; larger levels lie behind and are not touched. With 4 levels and level 1
    // kept first, it visits 3, 2 and 1. Decrementing inside the test keeps the unsigned counter
    // right when level 0 is kept.
    for (std::uint32_t m = header.mip_count; m-- > kept.first_level;) {
        const std::uint64_t expected = expected_level_size(header, m, plan.faces);
        std::uint64_t stored = expected;
        // A listed size can shorten a level but not lengthen it: with 4096 bytes expected, 1500 is
        // used as listed, while 5000 becomes 4096. Levels past the end of the list are taken at
        // full size.
        if (plan.mip_sizes && m < plan.mip_sizes->sizes.size())
            stored = std::min<std::uint64_t>(expected, plan.mip_sizes->sizes[m]);
        // The position is compared first so that the subtraction cannot wrap.
        if (position > resource.bytes.size() || resource.bytes.size() - position < stored)
            return base::unexpected(asset_error("texture data past end"));
        auto bytes = std::span(resource.bytes).subspan(static_cast<std::size_t>(position), static_cast<std::size_t>(stored));
        // A zstd level's decoder keeps its window beside the levels while the level is unpacked, and gives it back.
        base::BudgetCharge decoding(budget);
        // The same condition under which read_level unpacks zstd, so a level that is merely copied
        // charges no decoder room.
        if (method == kZstd && bytes.size() < expected)
            if (auto charged = decoding.grow(kv3::zstd_decoder_room(bytes)); !charged)
                return base::unexpected(budget_error(charged.error()));
        result.mips.push_back(TRY(read_level(bytes, expected, method)));
        // Advances by the bytes taken from the file, not by the unpacked size, because the next
        // larger level starts right behind them.
        position += stored;
    }
    std::reverse(result.mips.begin(), result.mips.end());
    result.reflectivity = header.reflectivity;
    result.width = kept.width;
    result.height = kept.height;
    result.first_level = kept.first_level;
    result.layers = plan.faces;
    result.format = header.format;
    result.format_code = header.format_code;
    // Either of the two lowest flag bits is enough.
    result.clamp = (header.flags & 0x03) != 0;
    return result;
}

base::Result<assets::texture::Texture, assets::AssetError>
assets::load_texture(const resource::Resource& resource, std::uint32_t size_cap, bool cube)
{
    base::MemoryBudget budget("the texture's levels", texture::max_texture_bytes);
    auto texture = TRY(load_texture(resource, size_cap, cube, budget));
    // The budget is local and ends with this call, so the texture must let go of its charge before
    // it is returned.
    texture.charge = base::BudgetCharge();
    return texture;
}

base::Result<std::vector<std::uint8_t>, assets::AssetError>
assets::texture::decode_rgba8(const Texture& texture, std::size_t level, base::BudgetCharge& pixels)
{
    // Levels are counted among those kept, so 0 here is the resource's `first_level`.
    if (level >= texture.mips.size())
        return base::unexpected(asset_error(fmt::format("texture level {} is not kept", level)));
    const auto& bytes = texture.mips[level];
    // Shifting the kept edge again gives the same size as shifting the full edge at once: a full
    // edge of 10 kept from level 1 is 5, and its next level is 2, as 10 shifted by two is.
    const std::uint32_t w = std::max<std::uint32_t>(1, shifted(texture.width, static_cast<std::uint32_t>(level)));
    const std::uint32_t h = std::max<std::uint32_t>(1, shifted(texture.height, static_cast<std::uint32_t>(level)));
    const std::uint64_t plain_size = std::uint64_t{w} * h * 4;

    // Left empty for the two four-byte formats, which the rest of the function takes as pixels
    // needing no block decoding.
    std::optional<BlockFormat> format;
    if (texture.format != TextureFormat::Rgba8 && texture.format != TextureFormat::Bgra8) {
        format = block_format(texture.format);
        if (!format)
            return base::unexpected(asset_error(
                fmt::format("texture format {} not supported", format_text(texture.format, texture.format_code))));
    }
    // A level may be listed or unpacked shorter than its size: it fails here, before the pixels of its size are made.
    if (!format && bytes.size() < plain_size)
        return base::unexpected(
            asset_error(fmt::format("texture level {} is {} bytes, expected {}", level, bytes.size(), plain_size)));
    // Measures one image of w x h pixels. A level may hold more, such as the six faces of a cube,
    // and then just the first image is decoded.
    const std::uint64_t needed = format ? std::uint64_t{(w + 3) / 4} * ((h + 3) / 4) * block_size(*format) : 0;
    if (format && bytes.size() < needed)
        return base::unexpected(
            asset_error(fmt::format("texture decode: {} bytes of blocks, {} needed", bytes.size(), needed)));
    // Charged after the length checks and before the pixels are allocated. The charge stays in the
    // caller's object, which should live as long as the pixels are to count against the budget.
    if (auto charged = pixels.grow(plain_size); !charged)
        return base::unexpected(budget_error(charged.error()));

    if (!format) {
        std::vector<std::uint8_t> out(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(plain_size));
        // Swapping the first and third byte of each pixel turns blue-first order into red-first;
        // green and alpha stay where they are.
        if (texture.format == TextureFormat::Bgra8)
            for (std::size_t i = 0; i < out.size(); i += 4)
                std::swap(out[i], out[i + 2]);
        return out;
    }
    std::vector<std::uint8_t> out(static_cast<std::size_t>(plain_size));
    decode_cropped(*format, bytes, w, h, out);
    return out;
}

base::Result<std::vector<std::uint8_t>, assets::AssetError> assets::texture::decode_rgba8(const Texture& texture,
                                                                                         std::size_t level)
{
    // Bounds this one call: the charge is given back on return, so the returned pixels count
    // against no budget. The budget is declared first so that it is destroyed after the charge
    // that refers to it.
    base::MemoryBudget budget("the texture's pixels", max_texture_bytes);
    base::BudgetCharge pixels(budget);
    return decode_rgba8(texture, level, pixels);
}
