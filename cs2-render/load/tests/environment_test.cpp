// The optional pieces of a load: the 3D skybox (from the install or out of the archives into the cache), the sky
// cube's refusals, the exposure rule and what a missing lightmap takes with it.
#include "cs2-render/load/environment.h"
#include "cs2-render/load/map_loader.h"

#include "cs2-render/load/tests/synthetic_install.h"
#include "cs2-render/gpu/setup_env.h"

#include "cs2-assets/texture/texture.h"
#include "cs2-assets/vpk/package.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace {

namespace load = render::load;

TEST(Environment, SkyboxCacheNameIsTheNamesHash)
{
    EXPECT_EQ(load::skybox_cache_name(""), "skybox-cbf29ce484222325.vpk");
    EXPECT_EQ(load::skybox_cache_name("a"), "skybox-af63dc4c8601ec8c.vpk");
}

TEST(Environment, Exposure)
{
    struct Case {
        float min, max, expected;
    };
    const Case cases[] = {{0.5f, 4, 0.5f}, {0, 4, 1}, {-1, 4, 1}, {INFINITY, INFINITY, 1}, {100, 200, 64},
                          {0.001f, 1, 0.015625f}, {2, NAN, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.min);
        EXPECT_FLOAT_EQ(load::exposure_of(assets::map::PostProcessingRef{"p", c.min, c.max, true}), c.expected);
    }
    EXPECT_FLOAT_EQ(load::exposure_of(std::nullopt), 1);
}

// A skybox map that exists only inside the game's archives is written to the cache under its hashed name, opened
// from there and merged around the map's skybox reference with the default sky camera.
TEST(Environment, SkyboxOutOfTheArchives)
{
    platform::testing::TempFolder temp;
    auto sky_files = cs2_files::synthetic_map_files({.map = "mf_sky", .floor_tiles = 2, .crates = 0});
    std::vector<cs2_files::VpkFile> own, shared;
    for (auto& f : sky_files)
        (f.name.starts_with("maps/mf_sky/") ? own : shared).push_back(f);
    shared.push_back({"maps/mf_sky.vpk", cs2_files::build_vpk(own, 2).directory});
    auto base = assets::vpk::open_package(cs2_files::write_vpk(cs2_files::build_vpk(shared, 2), temp.path(), "pak01"));
    ASSERT_TRUE(base) << base.error().to_string();
    assets::GameFiles files;
    files.packages = {*base};

    assets::map::World world;
    world.materials.resize(3);
    world.meshes.resize(2);
    world.environment.skybox = assets::map::SkyboxReference{"mf_sky", {100, 0, 1000}};
    std::vector<std::string> warnings;
    const float scale = load::merge_skybox(world, temp.path() / "game", temp.path() / "scratch", files, warnings);
    EXPECT_EQ(warnings, std::vector<std::string>{});
    EXPECT_FLOAT_EQ(scale, 16);
    EXPECT_TRUE(std::filesystem::is_regular_file(temp.path() / "scratch" / load::skybox_cache_name("mf_sky")));
    EXPECT_EQ(files.packages.size(), 2u) << "the skybox's package joins the search list";
    ASSERT_GT(world.meshes.size(), 2u);
    const auto& floor = world.meshes[2];
    EXPECT_GE(floor.material, 3u) << "the skybox's materials follow the map's";
    // The floor's first corner (-512, -512, 0) scaled by 16 around the reference.
    EXPECT_FLOAT_EQ(floor.positions[0][0], -512 * 16 + 100);
    EXPECT_FLOAT_EQ(floor.positions[0][2], 1000);

    assets::map::World lost;
    lost.environment.skybox = assets::map::SkyboxReference{"mf_nowhere", {}};
    warnings.clear();
    EXPECT_FLOAT_EQ(load::merge_skybox(lost, temp.path() / "game", temp.path() / "scratch", files, warnings), 1);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].starts_with("3D skybox mf_nowhere: ")) << warnings[0];
}

// The sky cube must be block-compressed with whole blocks across; each refusal is one warning and no sky.
TEST(Environment, SkyRefusals)
{
    platform::testing::TempFolder temp;
    assets::GameFiles files;
    files.loose_folders = {temp.path()};
    auto write = [&](const std::string& name, const cs2_files::Bytes& bytes) {
        const auto path = temp.path() / (name + "_c");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    const std::string material = "materials/skybox/test_sky.vmat";
    cs2_files::TextureFile rgba_cube;
    rgba_cube.width = rgba_cube.height = 4;
    rgba_cube.format_code = 4;
    rgba_cube.flags = 0x10;
    rgba_cube.levels = {cs2_files::Bytes(6 * 4 * 4 * 4, 200)};
    write("materials/skybox/rgba_cube.vtex", cs2_files::build_texture(rgba_cube));
    write("materials/skybox/flat.vtex", load::testing::bc1_texture(8, {1, 2, 3}));
    write("materials/skybox/bc1_cube.vtex", load::testing::bc1_texture(8, {1, 2, 3}, {}, 6));
    struct Case {
        const char* texture;
        std::string warning;
    };
    const Case cases[] = {
        {"materials/skybox/rgba_cube.vtex", "sky " + material + ": sky format Rgba8"},
        {"materials/skybox/flat.vtex", "sky " + material + ": not a cube texture"},
        {"materials/skybox/none.vtex", "sky " + material + ": materials/skybox/none.vtex not found"},
        {"materials/skybox/bc1_cube.vtex", ""},
    };
    assets::map::World world;
    world.environment.sky = assets::map::SkyMaterial{material, 30, {0.5f, 1, 1}, 2};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texture);
        write(material, cs2_files::data_resource(load::testing::sky_material_data(c.texture)));
        std::vector<std::string> warnings;
        auto sky = load::load_sky(world, files, 2048, warnings);
        if (c.warning.empty()) {
            ASSERT_TRUE(sky);
            EXPECT_TRUE(warnings.empty());
            EXPECT_EQ(sky->texture.layers, 6u);
            EXPECT_EQ(sky->texture.mips[0].size(), 6u * 4 * 8);
            EXPECT_EQ(sky->tint, (render::Vec3{1, 2, 2}));
            continue;
        }
        EXPECT_FALSE(sky);
        EXPECT_EQ(warnings, std::vector<std::string>{c.warning});
    }
    world.environment.sky->material = "materials/skybox/missing.vmat";
    std::vector<std::string> warnings;
    EXPECT_FALSE(load::load_sky(world, files, 2048, warnings));
    EXPECT_EQ(warnings, std::vector<std::string>{"sky materials/skybox/missing.vmat: not found"});
}

// A sky of one level larger than the chosen quality asks for is drawn at its own size: its only level is kept, not
// refused, since the map would otherwise have no sky at all.
TEST(Environment, ASkyOfOneLevelAboveTheChosenQualityIsKept)
{
    platform::testing::TempFolder temp;
    assets::GameFiles files;
    files.loose_folders = {temp.path()};
    auto write = [&](const std::string& name, const cs2_files::Bytes& bytes) {
        const auto path = temp.path() / (name + "_c");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    const std::string material = "materials/skybox/test_sky.vmat";
    write("materials/skybox/bc1_cube.vtex", load::testing::bc1_texture(16, {1, 2, 3}, {}, 6));
    write(material, cs2_files::data_resource(load::testing::sky_material_data("materials/skybox/bc1_cube.vtex")));
    assets::map::World world;
    world.environment.sky = assets::map::SkyMaterial{material, 30, {0.5f, 1, 1}, 2};
    std::vector<std::string> warnings;
    auto sky = load::load_sky(world, files, 8, warnings);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    ASSERT_TRUE(sky);
    EXPECT_EQ(sky->texture.width, 16u);
    EXPECT_EQ(sky->texture.layers, 6u);
    ASSERT_EQ(sky->texture.mips.size(), 1u);
    EXPECT_EQ(sky->texture.mips[0].size(), 6u * 4 * 4 * 8);

    // A level kept over the cap is at most what the device is asked to take.
    EXPECT_EQ(render::gpu::device_limits(gfx::default_limits()).max_texture_dimension_2d,
              assets::texture::largest_edge);
}

// The lightmaps' size cap: 8192 texels from a texture size of 2048 on, 4096 below.
TEST(Environment, LightmapCapFollowsTheTextureSize)
{
    platform::testing::TempFolder temp;
    assets::GameFiles files;
    files.loose_folders = {temp.path()};
    cs2_files::TextureFile wide;
    wide.width = 8192;
    wide.height = 8;
    wide.format_code = 1;
    wide.mip_count = 2;
    wide.levels = {cs2_files::Bytes(2048 * 2 * 8, 0x11), cs2_files::Bytes(1024 * 8, 0x22)};
    const auto bytes = cs2_files::build_texture(wide);
    const auto path = temp.path() / "maps/m/lightmaps/irradiance.vtex_c";
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    assets::map::World world;
    world.lightmaps = assets::map::Lightmaps{"maps/m/lightmaps/irradiance.vtex", std::nullopt, std::nullopt};
    for (auto [size, width] : {std::pair{2048u, 8192u}, std::pair{2047u, 4096u}}) {
        SCOPED_TRACE(size);
        std::vector<std::string> warnings;
        auto lit = load::load_baked_lighting(world, files, size, warnings);
        ASSERT_TRUE(lit.lighting) << (warnings.empty() ? "" : warnings[0]);
        EXPECT_EQ(lit.lighting->irradiance.width, width);
        EXPECT_FALSE(lit.lighting->shadows);
        EXPECT_FALSE(lit.post) << "no post-processing named";
    }
}

// Without the added textures every missing piece is a warning: the sky material names no sky texture, the
// textures are missing, and the missing lightmap takes the post-processing and the lights with it.
TEST(Environment, MissingPiecesOnlyWarn)
{
    platform::testing::TempFolder temp;
    load::testing::write_synthetic_install(temp.path(), {.textures = false});
    load::ArchiveCache cache;
    auto map = load::load_map({temp.path(), "mf_synthetic", temp.path() / "scratch", 2048, true}, cache, {});
    ASSERT_TRUE(map) << map.error();
    EXPECT_EQ(map->texture_failures, 5u);
    EXPECT_TRUE(map->textures.empty());
    EXPECT_FALSE(map->sky);
    EXPECT_FALSE(map->lighting);
    EXPECT_FALSE(map->post);
    EXPECT_TRUE(map->lights.empty());
    const std::vector<std::string> expected{
        "sky materials/skybox/synthetic_sky.vmat: no g_tSkyTexture",
        "texture materials/synthetic/floor_light_color.vtex: not in the game files",
    };
    ASSERT_GE(map->warnings.size(), 2u);
    EXPECT_EQ(std::vector(map->warnings.begin(), map->warnings.begin() + 2), expected);
    EXPECT_EQ(map->warnings.back(), "maps/mf_synthetic/lightmaps/irradiance.vtex: not in the game files");
    EXPECT_EQ(map->materials[0].albedo, std::nullopt) << "the slot of a missing texture stays empty";
}

} // namespace
