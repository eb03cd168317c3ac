// Textures as PNG: the PNG a texture stores after its DATA block, and RGBA pixels written as PNG.
#include "cs2-assets/texture/png.h"

#include "tools/cs2_files/map_pictures.h"
#include "tools/cs2_files/resource_writer.h"
#include "tools/cs2_files/texture_writer.h"

#include <png.h>

#include <gtest/gtest.h>

#include <cstring>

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

} // namespace
