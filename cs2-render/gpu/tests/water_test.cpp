// Water: drawn over a copy of the scene in the water-and-overlays pass, showing the ground under it clouded toward
// its fog colour and reflecting the sky, with and without multisampling.
#include "cs2-render/gpu/readback.h"
#include "cs2-render/gpu/renderer.h"
#include "cs2-render/gpu/tests/box_scene.h"
#include "cs2-render/gpu/tests/golden.h"
#include "cs2-render/gpu/tests/renderer_fixture.h"

#include <gtest/gtest.h>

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

} // namespace
