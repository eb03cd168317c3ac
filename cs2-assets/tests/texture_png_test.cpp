// Textures as PNG: the PNG a texture stores after its DATA block, and RGBA pixels written as PNG.
#include "cs2-assets/texture/png.h"

#include "tools/cs2_files/map_pictures.h"
#include "tools/cs2_files/resource_writer.h"
#include "tools/cs2_files/texture_writer.h"

#include <png.h>

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstring>
#include <optional>
#include <string>

namespace {

using cs2_files::Bytes;

assets::resource::Resource parse(const Bytes& bytes)
{
    auto resource = assets::resource::parse_resource(bytes);
    EXPECT_TRUE(resource) << resource.error().to_string();
    return std::move(*resource);
}

// The pixels of a PNG, with its size, read back by libpng.
struct Decoded {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    Bytes rgba;
};
std::optional<Decoded> decode(const Bytes& png)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size()))
        return std::nullopt;
    image.format = PNG_FORMAT_RGBA;
    Decoded out{image.width, image.height, Bytes(PNG_IMAGE_SIZE(image))};
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr))
        return std::nullopt;
    return out;
}

Bytes small_png()
{
    Bytes pixels{255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 9, 9, 9, 9, 1, 2, 3, 4, 5, 6, 7, 8};
    return assets::encode_png(3, 2, pixels).value();
}

TEST(TexturePng, EncodedPixelsReadBackUnchanged)
{
    Bytes pixels{255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 9, 9, 9, 9, 1, 2, 3, 4, 5, 6, 7, 8};
    auto png = assets::encode_png(3, 2, pixels);
    ASSERT_TRUE(png);
    auto back = decode(*png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3u);
    EXPECT_EQ(back->height, 2u);
    EXPECT_EQ(back->rgba, pixels);
    // Colour type 6 (RGBA), depth 8, not interlaced.
    EXPECT_EQ((*png)[24], 8);
    EXPECT_EQ((*png)[25], 6);
    EXPECT_EQ((*png)[28], 0);

    EXPECT_FALSE(assets::encode_png(3, 3, pixels)) << "the size does not match the pixels";
    EXPECT_FALSE(assets::encode_png(0, 0, {}));
}

TEST(TexturePng, StoredPngIsCopiedThroughItsEndChunk)
{
    Bytes png = small_png();
    Bytes padded = png;
    padded.insert(padded.end(), {0xde, 0xad}); // whatever follows the IEND chunk is not the picture's
    for (std::uint8_t format : {16, 18}) {
        SCOPED_TRACE(int(format));
        cs2_files::TextureFile texture;
        texture.format_code = format;
        texture.levels = {padded};
        auto stored = assets::texture_png(parse(cs2_files::build_texture(texture)));
        ASSERT_TRUE(stored) << stored.error().to_string();
        ASSERT_TRUE(*stored);
        EXPECT_EQ(**stored, png);
    }
}

TEST(TexturePng, OtherFormatsStoreNoPng)
{
    cs2_files::TextureFile texture; // RGBA 4x4
    texture.levels = {Bytes(64, 7)};
    auto stored = assets::texture_png(parse(cs2_files::build_texture(texture)));
    ASSERT_TRUE(stored);
    EXPECT_FALSE(*stored);
}

TEST(TexturePng, BrokenTexturesFailWithTheirReason)
{
    Bytes png = small_png();
    Bytes no_end(png.begin(), png.end() - 12); // without the IEND chunk
    Bytes cut(png.begin(), png.begin() + 30);  // the header chunk cut short
    Bytes not_png = png;
    not_png[1] = 'X';
    struct Case {
        const char* name;
        Bytes resource;
        const char* error;
    };
    auto stored = [](Bytes bytes) {
        cs2_files::TextureFile texture;
        texture.format_code = 16;
        texture.levels = {std::move(bytes)};
        return cs2_files::build_texture(texture);
    };
    const Case cases[] = {
        {"NoEndChunk", stored(no_end), "the texture's PNG is cut short or is no PNG"},
        {"CutShort", stored(cut), "the texture's PNG is cut short or is no PNG"},
        {"NoSignature", stored(not_png), "the texture's PNG is cut short or is no PNG"},
        {"NothingAfterHeader", stored({}), "the texture's PNG is cut short or is no PNG"},
        {"NoData", cs2_files::build_resource({{"REDI", Bytes(8)}}), "texture without DATA"},
        {"ShortHeader", cs2_files::build_resource({{"DATA", Bytes(39)}}), "texture header too short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = assets::texture_png(parse(c.resource));
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().to_string(), c.error);
    }
}

TEST(TexturePng, SyntheticRadarStoresThePictureOfTheRoom)
{
    auto files = cs2_files::synthetic_map_pictures({.map = "de_test", .radar_size = 64});
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files[0].name, "panorama/images/overheadmaps/de_test_radar_psd.vtex_c");
    auto stored = assets::texture_png(parse(files[0].contents));
    ASSERT_TRUE(stored && *stored);
    auto radar = decode(**stored);
    ASSERT_TRUE(radar);
    EXPECT_EQ(radar->rgba, cs2_files::radar_pixels(64, false));
}

// A stored PNG is measured by its header chunk before it is copied: a viewer makes every pixel the header asks for,
// however little data follows (here a few dozen bytes claim up to 1.6 GB of pixels). At the picture limit exactly it
// is given; one row or one pixel more is refused as too large.
TEST(TexturePicture, AStoredPngIsMeasuredByItsHeaderBeforeItIsGiven)
{
    struct Case {
        const char* name;
        std::uint32_t width, height;
        bool given;
    };
    const Case cases[] = {
        {"SquareAtTheLimit", 4096, 4096, true},
        {"OneRowOver", 4096, 4097, false},
        {"OneRowAtTheLimit", 16777216, 1, true},
        {"OnePixelOver", 16777217, 1, false},
        {"ClaimsTwentyThousandSquare", 20000, 20000, false},
        {"SidesWhoseProductOverflows", 0xffffffff, 0xffffffff, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes png = cs2_files::png_claiming(c.width, c.height);
        EXPECT_LT(png.size(), 100u);
        base::MemoryBudget budget("the test's picture", 1 << 20);
        auto picture = assets::texture_as_png(parse(cs2_files::png_texture(png, 16, 16)), 512, budget);
        EXPECT_EQ(budget.held(), 0u);
        if (c.given) {
            ASSERT_TRUE(picture) << picture.error().error;
            EXPECT_EQ(picture->png, std::string(png.begin(), png.end()));
            EXPECT_TRUE(picture->stored);
            EXPECT_EQ(picture->width, c.width);
            EXPECT_EQ(picture->height, c.height);
            continue;
        }
        ASSERT_FALSE(picture);
        EXPECT_EQ(picture.error().failure, assets::PictureFailure::TooLarge);
        EXPECT_EQ(picture.error().error,
                  fmt::format("the texture's PNG is {}x{} pixels, more than the 67108864 bytes a picture may take",
                              c.width, c.height));
    }
}

// What a read makes is charged to its budget; the reasons it gives: a PNG no decoder takes is broken, a texture
// that cannot be read is none, and one whose level is over the cap or over the budget is too large.
TEST(TexturePicture, ReadsMeetTheirBudgetAndSayWhy)
{
    auto rgba = [](std::uint16_t edge, std::uint8_t levels) {
        cs2_files::TextureFile texture;
        texture.width = texture.height = edge;
        texture.mip_count = levels;
        for (std::uint32_t m = 0; m < std::max<std::uint32_t>(1, levels); ++m) {
            const std::size_t side = std::max(1, edge >> m);
            texture.levels.push_back(Bytes(side * side * 4, 200));
        }
        return cs2_files::build_texture(texture);
    };
    Bytes png = small_png();
    Bytes header_last = png;
    // The end chunk first: the walk finds it, a decoder finds no header.
    header_last.erase(header_last.begin() + 8, header_last.end() - 12);
    Bytes damaged = rgba(64, 1);
    damaged.pop_back();
    struct Case {
        const char* name;
        Bytes resource;
        std::uint32_t cap;
        std::uint64_t budget;
        std::optional<assets::PictureFailure> failure;
        std::string error;
    };
    const Case cases[] = {
        {"StoredCopyWithinTheBudget", cs2_files::png_texture(png, 3, 2), 512, png.size(), {}, ""},
        {"StoredCopyOverTheBudget", cs2_files::png_texture(png, 3, 2), 512, png.size() - 1,
         assets::PictureFailure::TooLarge,
         fmt::format("the test's picture take more than {} bytes in memory", png.size() - 1)},
        {"StoredWithoutHeaderFirst", cs2_files::png_texture(header_last, 3, 2), 512, 1 << 20,
         assets::PictureFailure::BrokenPng, "the texture's PNG does not begin with its header chunk"},
        // 16 KiB of level and 16 KiB of pixels, then the pixels and the room of the PNG written from them.
        {"DecodedLevelAndPixelsAtTheBudget", rgba(64, 1), 64, 16384 + assets::png_room(64, 64), {}, ""},
        {"DecodedLevelAndPixelsOverTheBudget", rgba(64, 1), 64, 16384 + assets::png_room(64, 64) - 1,
         assets::PictureFailure::TooLarge,
         fmt::format("the test's picture take more than {} bytes in memory", 16384 + assets::png_room(64, 64) - 1)},
        {"SmallerLevelsKeptForTheCap", rgba(64, 7), 16, 2 * (1024 + 256 + 64 + 16 + 4), {}, ""},
        {"OneLevelOverTheCap", rgba(64, 1), 32, 1 << 20, assets::PictureFailure::TooLarge,
         "texture of 64x64 has no level of at most 32 pixels a side"},
        {"DamagedTexture", damaged, 64, 1 << 20, assets::PictureFailure::NoTexture, "texture data past end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        base::MemoryBudget budget("the test's picture", c.budget);
        auto picture = assets::texture_as_png(parse(c.resource), c.cap, budget);
        EXPECT_EQ(budget.held(), 0u);
        EXPECT_LE(budget.peak(), c.budget);
        if (!c.failure) {
            ASSERT_TRUE(picture) << picture.error().error;
            auto back = decode(Bytes(picture->png.begin(), picture->png.end()));
            ASSERT_TRUE(back);
            EXPECT_EQ(back->width, picture->width);
            EXPECT_EQ(back->height, picture->height);
            continue;
        }
        ASSERT_FALSE(picture);
        EXPECT_EQ(picture.error().failure, *c.failure);
        EXPECT_EQ(picture.error().error, c.error);
    }
}

} // namespace
