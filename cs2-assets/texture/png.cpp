#include "cs2-assets/texture/png.h"

#include "cs2-assets/texture/texture.h"

#include <fmt/format.h>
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

// The PNG a texture stores, within the resource's bytes; nothing when it stores none.
base::Result<std::optional<std::span<const std::uint8_t>>, assets::AssetError> stored_png(
    const assets::resource::Resource& resource)
{
    auto data = std::find_if(resource.blocks.begin(), resource.blocks.end(),
        [](const assets::resource::Block& block) { return block.tag_text() == "DATA"; });
    if (data == resource.blocks.end())
        return base::unexpected(assets::asset_error("texture without DATA"));
    if (data->size < kTextureHeaderSize)
        return base::unexpected(assets::asset_error("texture header too short"));
    std::uint8_t format = resource.bytes[static_cast<std::size_t>(data->begin) + kFormatOffset];
    if (format != kPngRgba8 && format != kPngDxt5)
        return std::optional<std::span<const std::uint8_t>>();
    std::span<const std::uint8_t> rest
        = std::span(resource.bytes).subspan(static_cast<std::size_t>(data->begin + data->size));
    auto length = png_length(rest);
    if (!length)
        return base::unexpected(assets::asset_error("the texture's PNG is cut short or is no PNG"));
    return std::optional(rest.first(*length));
}

// The encoder's description of an 8-bit RGBA image of width x height pixels.
png_image rgba_image(std::uint32_t width, std::uint32_t height)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    return image;
}

// The PNG of `rgba` written into the buffer that `room` (called with the most the PNG may take) gives, then cut to
// what was written; false when the size does not match the pixels, the encoder fails, or `room` gives no buffer.
// The pictures are read back by the pages of this computer only, so the encoder is asked for speed over size, and
// it runs once: counting the size first would encode a 4096-pixel radar twice.
template <typename Room>
bool write_png(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba, Room room)
{
    if (width == 0 || height == 0 || width > std::numeric_limits<png_uint_32>::max() / 4
        || rgba.size() != std::uint64_t { width } * height * 4)
        return false;
    png_image image = rgba_image(width, height);
    image.flags = PNG_IMAGE_FLAG_FAST;
    png_alloc_size_t size = assets::png_room(width, height);
    void* buffer = room(size);
    const bool written = buffer != nullptr && png_image_write_to_memory(&image, buffer, &size, 0, rgba.data(), 0, nullptr);
    png_image_free(&image);
    if (!written)
        return false;
    room(size);
    return true;
}

using assets::PictureError;
using assets::PictureFailure;
using assets::TexturePicture;

base::Unexpected<PictureError> failed(PictureFailure failure, std::string error)
{
    return base::unexpected(PictureError { failure, std::move(error) });
}

base::Result<TexturePicture, PictureError> stored_picture(std::span<const std::uint8_t> png, base::MemoryBudget& budget)
{
    auto size = assets::png_size(png);
    if (!size)
        return failed(PictureFailure::BrokenPng, "the texture's PNG does not begin with its header chunk");
    // A viewer makes every pixel the header asks for before it reads any of the data, however little there is.
    if (base::bytes_for(base::bytes_for(size->width, size->height), 4) > assets::max_picture_bytes)
        return failed(PictureFailure::TooLarge,
            fmt::format("the texture's PNG is {}x{} pixels, more than the {} bytes a picture may take", size->width,
                size->height, assets::max_picture_bytes));
    base::BudgetCharge copy(budget);
    if (auto charged = copy.grow(png.size()); !charged)
        return failed(PictureFailure::TooLarge, charged.error().to_string());
    return TexturePicture { std::string(png.begin(), png.end()), true, size->width, size->height };
}

base::Result<TexturePicture, PictureError> decoded_picture(
    const assets::resource::Resource& resource, std::uint32_t size_cap, base::MemoryBudget& budget)
{
    auto kept = assets::texture::kept_levels(resource, size_cap, false);
    if (!kept)
        return failed(PictureFailure::NoTexture, kept.error().to_string());
    // A picture is shown at most at its cap: one whose smallest level is larger is too large to show.
    if (!kept->within_cap)
        return failed(PictureFailure::TooLarge, assets::texture::no_level_within(*kept, size_cap));
    const std::uint64_t pixel_bytes = std::uint64_t { kept->width } * kept->height * 4;
    {
        // Known from the header: the levels and their pixels together, then the pixels and the room of their PNG,
        // so that nothing is unpacked in vain.
        base::BudgetCharge planned(budget);
        const std::uint64_t most = std::max(base::bytes_for(1, kept->bytes, pixel_bytes),
            base::bytes_for(1, pixel_bytes, assets::png_room(kept->width, kept->height)));
        if (auto charged = planned.grow(most); !charged)
            return failed(PictureFailure::TooLarge, charged.error().to_string());
    }
    base::BudgetCharge pixel_charge(budget);
    std::vector<std::uint8_t> pixels;
    {
        auto texture = assets::load_texture(resource, size_cap, false, budget);
        if (!texture)
            return failed(PictureFailure::NoTexture, texture.error().to_string());
        auto decoded = assets::texture::decode_rgba8(*texture, 0, pixel_charge);
        if (!decoded)
            return failed(PictureFailure::NotDecodable, decoded.error().to_string());
        pixels = std::move(*decoded);
    } // the levels are given back before the PNG is written
    TexturePicture picture { {}, false, kept->width, kept->height };
    base::BudgetCharge written(budget);
    std::optional<base::BudgetExceeded> refused;
    bool encoded = write_png(picture.width, picture.height, pixels, [&](png_alloc_size_t size) -> void* {
        if (size <= picture.png.size()) {
            picture.png.resize(size);
            picture.png.shrink_to_fit(); // the room asked for is the most a PNG may take, not what it took
            return picture.png.data();
        }
        if (auto charged = written.hold(size); !charged) {
            refused = charged.error();
            return nullptr;
        }
        picture.png.resize(size);
        return picture.png.data();
    });
    if (refused)
        return failed(PictureFailure::TooLarge, refused->to_string());
    if (!encoded)
        return failed(PictureFailure::EncoderFailed, {});
    return picture;
}

} // namespace

std::uint64_t assets::png_room(std::uint32_t width, std::uint32_t height)
{
    const png_image image = rgba_image(width, height);
    return PNG_IMAGE_PNG_SIZE_MAX(image);
}

std::optional<assets::PngSize> assets::png_size(std::span<const std::uint8_t> png)
{
    constexpr std::string_view header_chunk("\0\0\0\x0dIHDR", 8);
    if (png.size() < kSignature.size() + 8 + 13 || !std::equal(kSignature.begin(), kSignature.end(), png.begin())
        || !std::equal(header_chunk.begin(), header_chunk.end(), png.begin() + 8,
            [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }))
        return std::nullopt;
    return PngSize { big_endian_u32(png, 16), big_endian_u32(png, 20) };
}

base::Result<std::optional<std::vector<std::uint8_t>>, assets::AssetError> assets::texture_png(
    const resource::Resource& resource)
{
    auto png = TRY(stored_png(resource));
    if (!png)
        return std::optional<std::vector<std::uint8_t>>();
    return std::optional(std::vector<std::uint8_t>(png->begin(), png->end()));
}

std::optional<std::vector<std::uint8_t>> assets::encode_png(
    std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba)
{
    std::vector<std::uint8_t> out;
    if (!write_png(width, height, rgba, [&](png_alloc_size_t size) {
            out.resize(size);
            out.shrink_to_fit();
            return static_cast<void*>(out.data());
        }))
        return std::nullopt;
    return out;
}

base::Result<assets::TexturePicture, assets::PictureError> assets::texture_as_png(
    const resource::Resource& resource, std::uint32_t size_cap, base::MemoryBudget& budget)
{
    auto stored = stored_png(resource);
    if (!stored)
        return failed(PictureFailure::BrokenPng, stored.error().to_string());
    if (*stored)
        return stored_picture(**stored, budget);
    return decoded_picture(resource, size_cap, budget);
}
