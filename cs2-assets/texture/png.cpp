#include "cs2-assets/texture/png.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string_view>

namespace {

constexpr std::size_t kTextureHeaderSize = 40;
constexpr std::size_t kFormatOffset = 26;
constexpr std::uint8_t kPngRgba8 = 16;
constexpr std::uint8_t kPngDxt5 = 18;
constexpr std::array<std::uint8_t, 8> kSignature { 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A };

std::uint32_t big_endian_u32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return (std::uint32_t { bytes[at] } << 24) | (std::uint32_t { bytes[at + 1] } << 16)
        | (std::uint32_t { bytes[at + 2] } << 8) | std::uint32_t { bytes[at + 3] };
}

// The length of the PNG that starts `bytes` through the end of its IEND chunk, or nothing when it is cut short.
std::optional<std::size_t> png_length(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin()))
        return std::nullopt;
    std::size_t at = kSignature.size();
    while (bytes.size() - at >= 8) {
        std::uint64_t end = std::uint64_t { at } + 12 + big_endian_u32(bytes, at);
        if (end > bytes.size())
            return std::nullopt;
        std::string_view type(reinterpret_cast<const char*>(bytes.data() + at + 4), 4);
        if (type == "IEND")
            return static_cast<std::size_t>(end);
        at = static_cast<std::size_t>(end);
    }
    return std::nullopt;
}

} // namespace

base::Result<std::optional<std::vector<std::uint8_t>>, assets::AssetError> assets::texture_png(
    const resource::Resource& resource)
{
    auto data = std::find_if(resource.blocks.begin(), resource.blocks.end(),
        [](const resource::Block& block) { return block.tag_text() == "DATA"; });
    if (data == resource.blocks.end())
        return base::unexpected(asset_error("texture without DATA"));
    if (data->size < kTextureHeaderSize)
        return base::unexpected(asset_error("texture header too short"));
    std::uint8_t format = resource.bytes[static_cast<std::size_t>(data->begin) + kFormatOffset];
    if (format != kPngRgba8 && format != kPngDxt5)
        return std::optional<std::vector<std::uint8_t>>();
    std::span<const std::uint8_t> rest
        = std::span(resource.bytes).subspan(static_cast<std::size_t>(data->begin + data->size));
    auto length = png_length(rest);
    if (!length)
        return base::unexpected(asset_error("the texture's PNG is cut short or is no PNG"));
    return std::optional(std::vector<std::uint8_t>(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(*length)));
}

std::optional<std::vector<std::uint8_t>> assets::encode_png(
    std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba)
{
    if (width == 0 || height == 0 || width > std::numeric_limits<png_uint_32>::max() / 4
        || rgba.size() != std::uint64_t { width } * height * 4)
        return std::nullopt;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    out.resize(size);
    return out;
}
