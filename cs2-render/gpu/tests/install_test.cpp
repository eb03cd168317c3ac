// Installing a map with its lightmaps and sky: what is bound, the haze of its size and the sun's box projection.
#include "cs2-render/gpu/frame_globals.h"
#include "cs2-render/gpu/tests/box_scene.h"
#include "cs2-render/gpu/tests/renderer_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

namespace gpu = render::gpu;
using render::Vec3;
using render::Vec4;
namespace load = render::load;

// Each 4x4 block takes 8 bytes here, so size must be a multiple of 4. A size of 8 gives 2 * 2 * 8
// = 32 bytes with one layer and 192 with six, all in a single mip level.
load::MapTexture bc1(std::uint32_t size, std::uint32_t layers)
{
    load::MapTexture t;
    t.width = t.height = size;
    t.layers = layers;
    t.kind = 0;
    t.compressed = true;
    t.mips = {std::vector<std::uint8_t>(std::size_t{size / 4} * (size / 4) * 8 * layers, 0x55)};
    return t;
}

class Install : public gpu::testing::RendererTest {};

TEST_F(Install, LightmapsSkyAndHaze)
{
    const auto scene = gpu::testing::box_scene();
    const auto irradiance = bc1(8, 1), mask = bc1(8, 1), sky = bc1(8, 6);
    gpu::MapInstall in;
    in.chunks = scene.chunks;
    in.materials = scene.materials;
    in.textures = scene.textures;
    // The install record points at the textures instead of holding them, so these locals must live
    // until install() has run. The mask and the sky are left unset in this first round.
    in.irradiance = &irradiance;
    in.bounds_min = {0, 0, 0};
    in.bounds_max = {6000, 8000, 0};
    renderer_->install(in);
    ASSERT_TRUE(renderer_->installed());
    EXPECT_EQ(renderer_->installed()->lightmaps.size(), 1u) << "one lightmap: the mask falls back";
    EXPECT_EQ(renderer_->installed()->sky, nullptr);
    // The haze follows the diagonal of the bounds: sqrt(6000^2 + 8000^2) = 10000, which gives a
    // start at 0.6 of it and an end at 4 times it.
    EXPECT_FLOAT_EQ(renderer_->installed()->lighting.haze_start, 6000);
    EXPECT_FLOAT_EQ(renderer_->installed()->lighting.haze_end, 40000);

    in.shadow_mask = &mask;
    in.sky = &sky;
    in.bounds_min = {-2048, -2048, -2048};
    in.bounds_max = {2048, 2048, 2048};
    renderer_->install(in);
    EXPECT_EQ(renderer_->installed()->lightmaps.size(), 2u);
    EXPECT_NE(renderer_->installed()->sky, nullptr);
    EXPECT_TRUE(renderer_->installed()->lighting.lightmaps);
    // The cube's diagonal is 4096 * sqrt(3) = 7094.5; 0.6 of it is 4256.7 and 4 times it is
    // 28377.9, hence the tolerance of 1.
    EXPECT_NEAR(renderer_->installed()->lighting.haze_start, 4257, 1);
    EXPECT_NEAR(renderer_->installed()->lighting.haze_end, 28378, 1);
    // A frame with them bound draws without a validation message.
    renderer_->render_frame(gpu::testing::box_camera(32, 16), 32, 16, 1, gpu::ViewSwitches{}, 0);
}

TEST(SunProjection, CoversTheBoxFromTheSun)
{
    const Vec3 lo{-500, -300, 0}, hi{500, 300, 200};
    // One slanted sun, one straight overhead and one a hair off it. Close to the vertical, a cross
    // product with the z axis shrinks towards zero, and normalizing it could fill the matrix with
    // NaNs.
    for (Vec3 sun : {render::normalize(Vec3{-0.5f, -0.3f, 0.8f}), Vec3{0, 0, 1}, Vec3{0.01f, 0, 0.99995f}}) {
        SCOPED_TRACE(sun.x);
        const auto m = gpu::sun_box_projection(lo, hi, sun);
        for (int i = 0; i < 8; ++i) {
            // The bits of i pick the corner: 5 takes hi.x, lo.y and hi.z, so (500, -300, 200). The
            // result is read without dividing by w, as fits parallel rays.
            const Vec4 c = m * Vec4{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z, 1};
            ASSERT_TRUE(std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z));
            EXPECT_GE(c.x, -1.0001f);
            EXPECT_LE(c.x, 1.0001f);
            EXPECT_GE(c.y, -1.0001f);
            EXPECT_LE(c.y, 1.0001f);
            EXPECT_GT(c.z, 0) << "a unit of room before the box";
            EXPECT_LT(c.z, 1) << "and after it";
        }
        // Nearer the sun is nearer depth 0.
        const Vec4 top = m * Vec4{0, 0, 200, 1}, bottom = m * Vec4{0, 0, 0, 1};
        EXPECT_LT(top.z, bottom.z);
    }
}

} // namespace
