// Water: drawn over a copy of the scene in the water-and-overlays pass, showing the ground under it clouded toward
// its fog colour and reflecting the sky, with and without multisampling.
#include "cs2-render/gpu/readback.h"
#include "cs2-render/gpu/renderer.h"
#include "cs2-render/gpu/tests/box_scene.h"
#include "cs2-render/gpu/tests/golden.h"
#include "cs2-render/gpu/tests/renderer_fixture.h"

#include <gtest/gtest.h>

#include <array>

namespace {

namespace gpu = render::gpu;
namespace load = render::load;

// The box scene with a pool of water over part of the ground, `depth` units above it.
gpu::testing::MapScene pool_scene(float depth)
{
    auto scene = gpu::testing::box_scene();
    load::GeometryChunk pool;
    gpu::testing::add_quad(pool, {-480, -360, depth}, {300, 0, 0}, {0, 720, 0}, {0, 0, 1}, 1);
    pool.ranges.push_back({2, 0, 6, 6});
    scene.chunks.push_back(pool);
    load::GpuMaterial water;
    water.material_class = 6;
    load::WaterSettings settings;
    settings.fog_color = {0.1f, 0.35f, 0.4f};
    settings.fog_strength = 1.5f;
    settings.decay_color = {0.5f, 0.8f, 0.9f};
    settings.decay_strength = 3;
    water.water = settings;
    scene.materials.push_back(water);
    return scene;
}

class Water : public gpu::testing::RendererTest {
protected:
    std::vector<std::uint8_t> frame(const render::Camera& camera, std::uint32_t samples)
    {
        renderer_->render_frame(camera, 96, 64, samples, gpu::ViewSwitches{0x00010101}, 0);
        auto picture = gpu::read_frame(*renderer_);
        EXPECT_TRUE(picture.has_value());
        return picture ? picture->pixels : std::vector<std::uint8_t>{};
    }
};

TEST_F(Water, ThePoolCloudsTheGroundUnderIt)
{
    const auto camera = gpu::testing::box_camera(96, 64);
    gpu::testing::install_scene(*renderer_, gpu::testing::box_scene());
    const auto dry = frame(camera, 1);
    const std::uint32_t dry_draws = renderer_->draw_count();

    gpu::testing::install_scene(*renderer_, pool_scene(24));
    ASSERT_TRUE(renderer_->installed()->has_water);
    for (std::uint32_t samples : {1u, 4u}) {
        SCOPED_TRACE(samples);
        const auto wet = frame(camera, samples);
        EXPECT_EQ(renderer_->draw_count(), dry_draws + 1) << "one draw for the water";
        // A point of the ground under the pool: bluer and darker than the dry ground; the box outside it unchanged.
        auto at = [&](const std::vector<std::uint8_t>& p, render::Vec3 world, int channel) {
            auto s = camera.world_to_screen(world);
            EXPECT_TRUE(s.has_value());
            return int(p[(std::size_t(s->second) * 96 + std::size_t(s->first)) * 4 + channel]);
        };
        const render::Vec3 under{-300, 100, 24};
        EXPECT_LT(at(wet, under, 0), at(dry, under, 0) - 10);
        EXPECT_GT(at(wet, under, 2) - at(wet, under, 0), at(dry, under, 2) - at(dry, under, 0));
        const render::Vec3 box{0, -64, 100};
        EXPECT_NEAR(at(wet, box, 0), at(dry, box, 0), 3);
        if (samples == 4)
            gpu::testing::expect_golden("water_pool", {96, 64, wet});
    }
}

// One BC1 block of a single colour (RGB 0-255), its texels all the first end point.
std::array<std::uint8_t, 8> bc1_block(int r, int g, int b)
{
    const auto c = static_cast<std::uint16_t>((r * 31 / 255) << 11 | (g * 63 / 255) << 5 | (b * 31 / 255));
    return {static_cast<std::uint8_t>(c & 0xff), static_cast<std::uint8_t>(c >> 8), 0, 0, 0, 0, 0, 0};
}

// Far water and the ground it borders, both deep in a cube-map fog whose sky is warm at the sides and pale blue
// overhead: each takes the fog's colour from the sky the way it is seen, so that the shore shows no seam.
TEST_F(Water, FarWaterFadesIntoTheSameFogAsItsShore)
{
    load::MapTexture sky;
    sky.width = sky.height = 8;
    sky.layers = 6;
    sky.kind = 0;
    sky.compressed = true;
    sky.mips.resize(1);
    const std::array<int, 3> face_colours[6] = {{220, 120, 60}, {220, 120, 60}, {220, 120, 60},
                                                {220, 120, 60}, {170, 200, 255}, {40, 40, 40}};
    for (const auto& c : face_colours)
        for (int block = 0; block < 4; ++block) {
            const auto b = bc1_block(c[0], c[1], c[2]);
            sky.mips[0].insert(sky.mips[0].end(), b.begin(), b.end());
        }
    auto scene = pool_scene(8);
    // The pool moved to the far side of the ground, its shore along x = 150.
    scene.chunks.back() = {};
    gpu::testing::add_quad(scene.chunks.back(), {150, -500, 8}, {350, 0, 0}, {0, 1000, 0}, {0, 0, 1}, 1);
    scene.chunks.back().ranges.push_back({2, 0, 6, 6});
    scene.sky = &sky;
    // Full fog from 400 units on; the shore is some 700 away.
    scene.fog_cube = {0, 400, 1, 1};
    gpu::testing::install_scene(*renderer_, scene);
    ASSERT_TRUE(renderer_->installed()->lighting.sky);

    const auto camera = gpu::testing::box_camera(96, 64);
    renderer_->render_frame(camera, 96, 64, 1, gpu::ViewSwitches{0x00000001}, 0);
    auto picture = gpu::read_frame(*renderer_);
    ASSERT_TRUE(picture.has_value());
    auto pixel = [&](render::Vec3 world) {
        auto s = camera.world_to_screen(world);
        EXPECT_TRUE(s.has_value());
        const std::size_t at = (std::size_t(s->second) * 96 + std::size_t(s->first)) * 4;
        return std::array<int, 3>{picture->pixels[at], picture->pixels[at + 1], picture->pixels[at + 2]};
    };
    const auto ground = pixel({125, -200, 0});
    const auto water = pixel({175, -200, 8});
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(water[c], ground[c], 3) << "channel " << c;
    EXPECT_GT(ground[0], ground[2] + 40) << "the fog is the warm sky of the sides, as the view meets it";
}

} // namespace
