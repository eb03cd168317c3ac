// Compiled textures: header checks, choosing the kept levels, compressed levels, and decoding to RGBA.
#include "cs2-assets/texture/texture.h"

#include "test-support/weighing.h"
#include "tools/cs2_files/kv3_writer.h"
#include "tools/cs2_files/resource_writer.h"
#include "tools/cs2_files/texture_writer.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <iostream>
#include <string>

namespace {

using assets::texture::TextureFormat;
using cs2_files::Bytes;
using cs2_files::TextureFile;

assets::resource::Resource parse(const Bytes& bytes)
{
    auto resource = assets::resource::parse_resource(bytes);
    EXPECT_TRUE(resource) << resource.error().to_string();
    return std::move(*resource);
}

// Level `level` of an RGBA texture, every byte `level`.
Bytes filled(std::size_t size, std::uint8_t value)
{
    return Bytes(size, value);
}

// A Dxt1 texture of `levels` levels, each level's bytes all equal to its number.
TextureFile dxt1(std::uint16_t width, std::uint16_t height, std::uint8_t levels)
{
    TextureFile file;
    file.format_code = 1;
    file.width = width;
    file.height = height;
    file.mip_count = levels;
    for (std::uint32_t m = 0; m < std::max<std::uint32_t>(1, levels); ++m) {
        std::size_t w = std::max(1, width >> m), h = std::max(1, height >> m);
        file.levels.push_back(filled((w + 3) / 4 * ((h + 3) / 4) * 8, static_cast<std::uint8_t>(m)));
    }
    return file;
}

TEST(Texture, RefusesWhatItCannotRead)
{
    struct Case {
        const char* name;
        Bytes file;
        bool cube;
        std::string error;
    };
    auto with = [](auto change) {
        TextureFile file = dxt1(8, 8, 1);
        change(file);
        return cs2_files::build_texture(file);
    };
    Bytes short_header = cs2_files::build_resource({{"DATA", Bytes(39, 0)}}, 1);
    Bytes past_end = cs2_files::build_texture(dxt1(8, 8, 1));
    past_end.pop_back();
    const Case cases[] = {
        {"NoData", cs2_files::build_resource({{"REDI", Bytes(8, 0)}}, 1), false, "texture without DATA"},
        {"LegacyHeader", with([](TextureFile& f) { f.resource_version = 0; }), false,
         "legacy texture header not supported"},
        {"ShortHeader", short_header, false, "texture header too short"},
        {"Version2", with([](TextureFile& f) { f.vtex_version = 2; }), false, "vtex version 2"},
        {"Format3", with([](TextureFile& f) { f.format_code = 3; }), false, "texture format Other(3) not supported"},
        {"Format29", with([](TextureFile& f) { f.format_code = 29; }), false, "texture format Other(29) not supported"},
        {"CubeAsPlain", with([](TextureFile& f) { f.flags = 0x10; }), false,
         "cube textures are not used for map surfaces"},
        {"PlainAsCube", with([](TextureFile& f) { f.flags = 0; }), true, "not a cube texture"},
        {"DataPastEnd", past_end, false, "texture data past end"},
        {"DamagedLz4", with([](TextureFile& f) {
             f.method = 1;
             f.mip_sizes = {8};
             f.levels[0] = Bytes{0xf0, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
         }),
         false, "texture LZ4"},
        {"DamagedZstd", with([](TextureFile& f) {
             f.method = 2;
             f.mip_sizes = {8};
             f.levels[0] = Bytes(8, 0x11);
         }),
         false, "texture zstd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto texture = assets::load_texture(parse(c.file), 1024, c.cube);
        ASSERT_FALSE(texture);
        EXPECT_EQ(texture.error().message, c.error);
    }
}

TEST(Texture, RefusesExtraDataPastTheBlock)
{
    TextureFile file = dxt1(8, 8, 1);
    file.method = 1;
    file.mip_sizes = {32};
    Bytes bytes = cs2_files::build_texture(file);
    auto resource = parse(bytes);
    // Point the list count of the sizes record far past the block.
    const std::size_t data = static_cast<std::size_t>(resource.blocks[0].begin);
    cs2_files::set_u32(bytes, data + 72, 1000);
    auto texture = assets::load_texture(parse(bytes), 1024, false);
    ASSERT_FALSE(texture);
    EXPECT_EQ(texture.error().message, "texture mip sizes past the DATA block");
    cs2_files::set_u32(bytes, data + 72, 1);
    cs2_files::set_u32(bytes, data + 36, 0x40000000); // the record count
    texture = assets::load_texture(parse(bytes), 1024, false);
    ASSERT_FALSE(texture);
    EXPECT_EQ(texture.error().message, "texture extra data past the DATA block");
}

TEST(Texture, KeepsTheLevelsThatFitTheCap)
{
    struct Case {
        const char* name;
        std::uint16_t width, height;
        std::uint8_t levels;
        std::uint32_t cap;
        std::uint32_t first, kept, kept_width, kept_height;
    };
    const Case cases[] = {
        {"FirstLevelFits", 256, 256, 9, 1024, 0, 9, 256, 256},
        {"WideTextureHalved", 2048, 1024, 12, 1024, 1, 11, 1024, 512},
        {"TallTextureOnItsLargerEdge", 64, 512, 10, 128, 2, 8, 16, 128},
        {"CapZeroTakesFirstZeroLevel", 16, 8, 6, 0, 5, 1, 1, 1},
        {"SmallestLevelAtTheCap", 16, 16, 3, 4, 2, 1, 4, 4},
        {"OneLevelAtTheCap", 64, 64, 1, 64, 0, 1, 64, 64},
        {"MipCountZeroIsOne", 64, 64, 0, 64, 0, 1, 64, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto texture = assets::load_texture(parse(cs2_files::build_texture(dxt1(c.width, c.height, c.levels))), c.cap,
                                            false);
        ASSERT_TRUE(texture) << texture.error().to_string();
        EXPECT_EQ(texture->first_level, c.first);
        ASSERT_EQ(texture->mips.size(), c.kept);
        EXPECT_EQ(texture->width, c.kept_width);
        EXPECT_EQ(texture->height, c.kept_height);
        // Largest first, each level's own bytes.
        for (std::size_t i = 0; i < c.kept; ++i)
            EXPECT_EQ(texture->mips[i].front(), c.first + i);
        EXPECT_EQ(texture->format, TextureFormat::Dxt1);
        EXPECT_EQ(texture->layers, 1u);
    }
}

// A cap below every level keeps the smallest level, a single level too, as the caller has no other to draw (a
// one-level sky above the chosen quality): the levels kept are those a cap above the smallest would keep.
TEST(Texture, TheSmallestLevelIsKeptWhenNoneFitsTheCap)
{
    struct Case {
        const char* name;
        std::uint16_t width, height;
        std::uint8_t levels;
        std::uint32_t cap;
        std::uint32_t first, kept_width, kept_height;
    };
    const Case cases[] = {
        {"OneLevelOnePixelOverTheCap", 64, 64, 1, 63, 0, 64, 64},
        {"MipCountZeroOverTheCap", 64, 64, 0, 1, 0, 64, 64},
        {"CapBelowEveryLevel", 16, 16, 3, 1, 2, 4, 4},
        {"WideLevelOnItsLargerEdge", 128, 16, 1, 64, 0, 128, 16},
        {"TallChainEndingOverTheCap", 16, 256, 3, 32, 2, 4, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto texture = assets::load_texture(parse(cs2_files::build_texture(dxt1(c.width, c.height, c.levels))), c.cap,
                                            false);
        ASSERT_TRUE(texture) << texture.error().to_string();
        EXPECT_EQ(texture->first_level, c.first);
        ASSERT_EQ(texture->mips.size(), 1u);
        EXPECT_EQ(texture->mips[0].front(), c.first) << "the smallest level's own bytes";
        EXPECT_EQ(texture->width, c.kept_width);
        EXPECT_EQ(texture->height, c.kept_height);
    }

    // A sky of one level of 2048 a side, at the sky's cap of 1024: its six faces are kept.
    TextureFile sky = dxt1(2048, 2048, 1);
    sky.flags = 0x10;
    sky.levels[0] = filled(std::size_t{512} * 512 * 8 * 6, 5);
    auto cube = assets::load_texture(parse(cs2_files::build_texture(sky)), 1024, true);
    ASSERT_TRUE(cube) << cube.error().to_string();
    EXPECT_EQ(cube->width, 2048u);
    EXPECT_EQ(cube->layers, 6u);
    ASSERT_EQ(cube->mips.size(), 1u);
    EXPECT_EQ(cube->mips[0].size(), std::size_t{512} * 512 * 8 * 6);
}

// A smallest level of 8192 a side is kept at a cap of 4096; one larger than the largest image a device takes is
// refused from its header, before anything is unpacked: one DXT1 level of 32768 x 32768, its 512 MiB of blocks
// packed into 16 KB of zstd (it used to be kept whatever the cap, unpacked to 512 MiB, and decoded into two buffers
// of 4 GiB).
TEST(Texture, ASmallestLevelPastTheLargestEdgeIsRefusedBeforeItIsUnpacked)
{
    WEIGHS_MEMORY();
    auto packed = [](std::uint16_t edge) {
        TextureFile file;
        file.format_code = 1;
        file.width = file.height = edge;
        return cs2_files::run_packed_texture(file, std::uint64_t{edge} / 4 * (edge / 4) * 8);
    };
    static_assert(assets::texture::largest_edge == 8192);
    auto at_the_edge = assets::load_texture(parse(packed(8192)), 4096, false);
    ASSERT_TRUE(at_the_edge) << at_the_edge.error().to_string();
    EXPECT_EQ(at_the_edge->width, 8192u);
    auto past_the_edge = assets::load_texture(parse(packed(8196)), 4096, false);
    ASSERT_FALSE(past_the_edge);
    EXPECT_EQ(past_the_edge.error().message, "texture of 8196x8196 has no level of at most 8192 pixels a side");

    const Bytes bytes = packed(32768);
    EXPECT_LT(bytes.size(), 17'000u);
    auto resource = parse(bytes);
    test_support::reset_peak();
    const long before = test_support::peak_kib();
    auto texture = assets::load_texture(resource, 4096, false);
    const long taken = test_support::peak_kib() - before;
    std::cout << "a packed DXT1 level of 32768x32768 (" << bytes.size() << " bytes) at the cap of 4096: " << taken
              << " KiB of peak memory, \"" << (texture ? "kept" : texture.error().message) << "\"\n";
    ASSERT_FALSE(texture);
    EXPECT_EQ(texture.error().message, "texture of 32768x32768 has no level of at most 8192 pixels a side");
    EXPECT_LT(taken, 8 * 1024) << "KiB of peak memory taken for a refused texture";
}

// Decoding a level makes its width x height x 4 bytes of pixels and no second picture of them: a 2048 x 2048 DXT1
// level takes 16 MiB as RGBA (it used to take 32: a padded copy of 32-bit pixels, then the bytes).
TEST(Texture, DecodingALevelMakesOneBufferOfItsPixels)
{
    WEIGHS_MEMORY();
    const auto resource = parse(cs2_files::build_texture(dxt1(2048, 2048, 1)));
    auto texture = assets::load_texture(resource, 2048, false);
    ASSERT_TRUE(texture) << texture.error().to_string();
    test_support::reset_peak();
    const long before = test_support::peak_kib();
    auto pixels = assets::texture::decode_rgba8(*texture, 0);
    const long taken = test_support::peak_kib() - before;
    ASSERT_TRUE(pixels) << pixels.error().to_string();
    EXPECT_EQ(pixels->size(), std::size_t{2048} * 2048 * 4);
    EXPECT_LT(taken, 20 * 1024) << "KiB of peak memory taken to decode 16 MiB of pixels";
    std::cout << "decoding 2048x2048 DXT1 to RGBA: " << taken << " KiB of peak memory\n";
}

TEST(Texture, ReadsCompressedAndShortListedLevels)
{
    struct Case {
        const char* name;
        std::uint32_t method;
        bool compress_level_0;
    };
    for (const auto& c : {Case{"Lz4", 1, true}, Case{"Zstd", 2, true}, Case{"Lz4StoredFull", 1, false}}) {
        SCOPED_TRACE(c.name);
        TextureFile file;
        file.format_code = 4;
        file.width = 16;
        file.height = 16;
        file.mip_count = 3;
        Bytes level0(16 * 16 * 4);
        for (std::size_t i = 0; i < level0.size(); ++i)
            level0[i] = static_cast<std::uint8_t>(i / 64);
        const Bytes level1(8 * 8 * 4, 7), level2(4 * 4 * 4, 9);
        Bytes stored0 = c.compress_level_0
                            ? cs2_files::compress(c.method == 1 ? cs2_files::Kv3Compression::Lz4
                                                                : cs2_files::Kv3Compression::Zstd,
                                                  level0)
                            : level0;
        file.levels = {stored0, level1, level2};
        file.method = c.method;
        // The list covers levels 0 and 1 only: level 2 is read at its expected size.
        file.mip_sizes = {static_cast<std::uint32_t>(stored0.size()), static_cast<std::uint32_t>(level1.size() + 50)};
        auto texture = assets::load_texture(parse(cs2_files::build_texture(file)), 64, false);
        ASSERT_TRUE(texture) << texture.error().to_string();
        ASSERT_EQ(texture->mips.size(), 3u);
        EXPECT_EQ(texture->mips[0], level0);
        EXPECT_EQ(texture->mips[1], level1);
        EXPECT_EQ(texture->mips[2], level2);
    }
}

// A 512 MiB level stored as 2.2 MB of LZ4 that fails in its first sequence costs an error, not the level's size.
TEST(Texture, DamagedLz4LevelAllocatesLittle)
{
    WEIGHS_MEMORY();
    TextureFile file;
    file.format_code = 4;
    file.width = 16384;
    file.height = 8192;
    file.mip_count = 1;
    file.method = 1;
    Bytes level(2200000, 0);
    level[0] = 0x10; // one literal, then a match from before the start
    level[1] = 'a';
    level[2] = 0x09;
    file.levels = {level};
    file.mip_sizes = {static_cast<std::uint32_t>(level.size())};
    auto resource = parse(cs2_files::build_texture(file));
    test_support::reset_peak();
    const long before = test_support::peak_kib();
    auto texture = assets::load_texture(resource, 65536, false);
    ASSERT_FALSE(texture);
    EXPECT_EQ(texture.error().message, "texture LZ4");
    EXPECT_LT(test_support::peak_kib() - before, 256 * 1024) << "KiB of peak memory taken for one literal";
}

// The kept levels may take at most max_texture_bytes once unpacked; a header asking more is refused before any level
// is read, however small the frames that would make it (here 3 GiB of zeros in about 100 KB).
TEST(Texture, RefusesTexturesOverTheLimitBeforeDecoding)
{
    WEIGHS_MEMORY();
    auto rgba = [&](std::uint16_t edge, std::uint8_t mips, std::uint16_t flags) {
        TextureFile file;
        file.format_code = 4;
        file.flags = flags;
        file.width = edge;
        file.height = edge;
        file.mip_count = mips;
        return cs2_files::run_packed_texture(file, std::uint64_t{3} << 30);
    };
    struct Case {
        const char* name;
        Bytes file;
        bool cube;
    };
    const Case cases[] = {
        {"Rgba32768", rgba(32768, 1, 0), false},
        {"Rgba16384", rgba(16384, 1, 0), false},
        {"Cube8192", rgba(8192, 1, 0x10), true},
        {"Rgba11586WithMips", rgba(11586, 14, 0), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto resource = parse(c.file);
        test_support::reset_peak();
        const long before = test_support::peak_kib();
        auto texture = assets::load_texture(resource, 65535, c.cube);
        EXPECT_LT(test_support::peak_kib() - before, 64 * 1024) << "KiB of peak memory taken for a refused texture";
        ASSERT_FALSE(texture);
        EXPECT_EQ(texture.error().message, "the texture's levels take more than 536870912 bytes in memory");
    }
    // Only the kept levels count: a caller that keeps the small ones reads them.
    TextureFile file;
    file.format_code = 4;
    file.width = 32768;
    file.height = 32768;
    file.mip_count = 16;
    for (std::uint32_t m = 0; m < 16; ++m)
        file.levels.push_back(m >= 10 ? Bytes(std::size_t{4} * (32768 >> m) * (32768 >> m), 1) : Bytes{});
    auto small = assets::load_texture(parse(cs2_files::build_texture(file)), 32, false);
    ASSERT_TRUE(small) << small.error().to_string();
    EXPECT_EQ(small->width, 32u);
}

// A read charges its caller's budget with what it makes, before it makes it: the kept levels as they unpack (every
// kept level, every face), then each decoded level's width x height x 4 bytes of pixels. Exactly the budget is
// taken; one byte less refuses the read with the budget's text and takes nothing.
TEST(Texture, KeptLevelsAndPixelsAreChargedBeforeTheyAreMade)
{
    auto rgba = [](std::uint16_t edge, std::uint8_t levels, std::uint16_t flags = 0) {
        TextureFile file;
        file.format_code = 4;
        file.flags = flags;
        file.width = file.height = edge;
        file.mip_count = levels;
        const std::size_t faces = (flags & 0x10) ? 6 : 1;
        for (std::uint32_t m = 0; m < std::max<std::uint32_t>(1, levels); ++m) {
            const std::size_t side = std::max(1, edge >> m);
            file.levels.push_back(filled(side * side * 4 * faces, static_cast<std::uint8_t>(m)));
        }
        return file;
    };
    struct Case {
        const char* name;
        TextureFile file;
        std::uint32_t cap;
        bool cube;
        std::uint64_t levels;  // what the kept levels take
        std::uint64_t pixels;  // what the first kept level decodes to
    };
    const Case cases[] = {
        {"OneRgbaLevel", rgba(64, 1), 64, false, 16384, 16384},
        {"EveryKeptLevelCounts", rgba(64, 7), 64, false, 21844, 16384},
        {"OnlyKeptLevelsCount", rgba(64, 7), 32, false, 5460, 4096},
        {"CubeCountsSixFaces", rgba(16, 1, 0x10), 16, true, 6144, 1024},
        {"Dxt1LevelsAsBlocksPixelsAsRgba", dxt1(64, 64, 1), 64, false, 2048, 16384},
        {"Dxt1CroppedToItsSize", dxt1(5, 3, 1), 8, false, 16, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto resource = parse(cs2_files::build_texture(c.file));
        {
            base::MemoryBudget short_by_one("the test's levels", c.levels - 1);
            auto refused = assets::load_texture(resource, c.cap, c.cube, short_by_one);
            ASSERT_FALSE(refused);
            EXPECT_EQ(refused.error().message,
                      fmt::format("the test's levels take more than {} bytes in memory", c.levels - 1));
            EXPECT_EQ(short_by_one.held(), 0u);
        }
        base::MemoryBudget exact("the test's levels", c.levels);
        auto texture = assets::load_texture(resource, c.cap, c.cube, exact);
        ASSERT_TRUE(texture) << texture.error().to_string();
        EXPECT_EQ(exact.held(), c.levels);
        EXPECT_EQ(texture->charge.bytes(), c.levels);

        base::MemoryBudget pixels_short("the test's pixels", c.pixels - 1);
        base::BudgetCharge short_charge(pixels_short);
        auto no_pixels = assets::texture::decode_rgba8(*texture, 0, short_charge);
        ASSERT_FALSE(no_pixels);
        EXPECT_EQ(no_pixels.error().message,
                  fmt::format("the test's pixels take more than {} bytes in memory", c.pixels - 1));
        base::MemoryBudget pixels_exact("the test's pixels", c.pixels);
        base::BudgetCharge charge(pixels_exact);
        auto pixels = assets::texture::decode_rgba8(*texture, 0, charge);
        ASSERT_TRUE(pixels) << pixels.error().to_string();
        EXPECT_EQ(pixels->size(), c.pixels);
        EXPECT_EQ(pixels_exact.held(), c.pixels);

        *texture = assets::texture::Texture();
        EXPECT_EQ(exact.held(), 0u) << "the levels' bytes are given back with the texture";
    }
}

// A level listed or decoded shorter than its size is kept as it is; decoding it is refused before the pixels of its
// whole size are made (here up to 1 GiB of pixels for 16 bytes of blocks).
TEST(Texture, ShortLevelIsRefusedBeforeItsPixelsAreMade)
{
    WEIGHS_MEMORY();
    struct Case {
        const char* name;
        std::uint8_t format_code;
        std::uint16_t width;
        std::uint16_t height;
        std::uint32_t method;
        Bytes stored;
    };
    const Case cases[] = {
        {"Dxt1ListedShort", 1, 16384, 16384, 0, Bytes(16, 0)},
        {"Bc7ListedShort", 19, 16384, 8192, 0, Bytes(16, 0)},
        {"Dxt1DecodedShort", 1, 16384, 16384, 2, cs2_files::compress(cs2_files::Kv3Compression::Zstd, Bytes(16, 0))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextureFile file;
        file.format_code = c.format_code;
        file.width = c.width;
        file.height = c.height;
        file.mip_count = 1;
        file.method = c.method;
        file.levels = {c.stored};
        file.mip_sizes = {static_cast<std::uint32_t>(c.stored.size())};
        auto texture = assets::load_texture(parse(cs2_files::build_texture(file)), 65535, false);
        ASSERT_TRUE(texture) << texture.error().to_string();
        ASSERT_EQ(texture->mips.size(), 1u);
        ASSERT_EQ(texture->mips[0].size(), 16u);
        test_support::reset_peak();
        const long before = test_support::peak_kib();
        auto pixels = assets::texture::decode_rgba8(*texture, 0);
        EXPECT_LT(test_support::peak_kib() - before, 16 * 1024) << "KiB of peak memory taken for 16 bytes of blocks";
        ASSERT_FALSE(pixels);
        EXPECT_EQ(pixels.error().message, "texture decode: 16 bytes of blocks, 134217728 needed");
    }
}

TEST(Texture, SizesCubeAndVolumeLevels)
{
    TextureFile cube;
    cube.format_code = 4;
    cube.flags = 0x10 | 0x02;
    cube.width = cube.height = 4;
    cube.mip_count = 2;
    cube.levels = {filled(4 * 4 * 4 * 6, 1), filled(2 * 2 * 4 * 6, 2)};
    auto texture = assets::load_texture(parse(cs2_files::build_texture(cube)), 64, true);
    ASSERT_TRUE(texture) << texture.error().to_string();
    EXPECT_EQ(texture->layers, 6u);
    EXPECT_TRUE(texture->clamp);
    EXPECT_EQ(texture->mips[0].size(), 4u * 4 * 4 * 6);
    EXPECT_EQ(texture->mips[1].size(), 2u * 2 * 4 * 6);

    // A volume's depth halves with each level; an array's does not.
    for (bool volume : {true, false}) {
        SCOPED_TRACE(volume ? "volume" : "array");
        TextureFile file;
        file.format_code = 4;
        file.flags = volume ? 0x20 : 0;
        file.width = file.height = 4;
        file.depth = 4;
        file.mip_count = 3;
        const std::size_t d1 = volume ? 2 : 4, d2 = volume ? 1 : 4;
        file.levels = {filled(4 * 4 * 4 * 4, 1), filled(2 * 2 * 4 * d1, 2), filled(1 * 1 * 4 * d2, 3)};
        auto read = assets::load_texture(parse(cs2_files::build_texture(file)), 64, false);
        ASSERT_TRUE(read) << read.error().to_string();
        EXPECT_EQ(read->mips[1].size(), 2 * 2 * 4 * d1);
        EXPECT_EQ(read->mips[2].size(), 4 * d2);
        EXPECT_FALSE(read->clamp);
    }
}

TEST(Texture, DecodesLevelsToRgba)
{
    assets::texture::Texture bgra;
    bgra.format = TextureFormat::Bgra8;
    bgra.width = 1;
    bgra.height = 1;
    bgra.mips = {{10, 20, 30, 40}};
    auto pixels = assets::texture::decode_rgba8(bgra, 0);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(*pixels, (std::vector<std::uint8_t>{30, 20, 10, 40}));

    // A 5x3 Dxt1 level: 2x1 blocks, decoded at 8x4 and cropped. Block 0 is pure red, block 1 pure blue.
    assets::texture::Texture dxt;
    dxt.format = TextureFormat::Dxt1;
    dxt.width = 5;
    dxt.height = 3;
    dxt.mips = {{0x00, 0xf8, 0x00, 0xf8, 0, 0, 0, 0, 0x1f, 0x00, 0x1f, 0x00, 0, 0, 0, 0}};
    pixels = assets::texture::decode_rgba8(dxt, 0);
    ASSERT_TRUE(pixels) << pixels.error().to_string();
    ASSERT_EQ(pixels->size(), 60u);
    EXPECT_EQ(std::vector<std::uint8_t>(pixels->begin(), pixels->begin() + 4), (std::vector<std::uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(std::vector<std::uint8_t>(pixels->begin() + 16, pixels->begin() + 20),
              (std::vector<std::uint8_t>{0, 0, 255, 255}));

    dxt.mips[0].resize(15);
    auto short_level = assets::texture::decode_rgba8(dxt, 0);
    ASSERT_FALSE(short_level);
    EXPECT_EQ(short_level.error().message, "texture decode: 15 bytes of blocks, 16 needed");
    EXPECT_FALSE(assets::texture::decode_rgba8(dxt, 1));
    bgra.mips[0].pop_back();
    EXPECT_FALSE(assets::texture::decode_rgba8(bgra, 0));
}

} // namespace
