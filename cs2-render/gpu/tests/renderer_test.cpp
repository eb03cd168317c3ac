#include "cs2-render/gpu/readback.h"
#include "cs2-render/gpu/renderer.h"
#include "cs2-render/gpu/tests/box_scene.h"
#include "cs2-render/gpu/tests/png.h"
#include "cs2-render/gfx/tests/lavapipe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace gpu = render::gpu;
using gfx::testing::LavapipeTest;

class Renderer : public LavapipeTest {
protected:
    void SetUp() override
    {
        LavapipeTest::SetUp();
        renderer_ = gpu::Renderer::create(device_);
    }
    void TearDown() override
    {
        renderer_.reset();
        LavapipeTest::TearDown();
    }
    std::unique_ptr<gpu::Renderer> renderer_;
};

TEST_F(Renderer, ReadingBeforeAnyFrameFindsNothing)
{
    auto picture = gpu::read_frame(*renderer_);
    ASSERT_FALSE(picture.has_value());
    EXPECT_TRUE(std::holds_alternative<gpu::NothingDrawn>(picture.error()));
    EXPECT_EQ(renderer_->readback_buffer, nullptr);
}

// Without a map only the sky is drawn: the dark void, tone mapped and encoded, in every pixel.
TEST_F(Renderer, WithoutAMapTheViewIsTheVoid)
{
    auto camera = gpu::testing::box_camera(24, 16);
    renderer_->render_frame(camera, 24, 16, 1, gpu::ViewSwitches{}, 0);
    EXPECT_EQ(renderer_->draw_count(), 1u);
    auto picture = gpu::read_frame(*renderer_);
    ASSERT_TRUE(picture.has_value()) << gpu::to_string(picture.error());
    ASSERT_EQ(picture->pixels.size(), 24u * 16 * 4);
    const std::uint8_t first = picture->pixels[0];
    EXPECT_GT(first, 5);
    EXPECT_LT(first, 40);
    for (std::size_t i = 0; i < picture->pixels.size(); i += 4) {
        ASSERT_EQ(picture->pixels[i], first) << i;
        ASSERT_EQ(picture->pixels[i + 3], 255);
    }
}

TEST_F(Renderer, TargetsFollowSizeAndSampleCount)
{
    auto camera = gpu::testing::box_camera(8, 8);
    auto first = renderer_->render_frame(camera, 0, 10000, 1, gpu::ViewSwitches{}, 0);
    EXPECT_EQ(first.width, 1u);
    EXPECT_EQ(first.height, 8192u);
    auto same = renderer_->render_frame(camera, 0, 10000, 1, gpu::ViewSwitches{}, 0);
    EXPECT_EQ(same.generation, first.generation);
    auto resized = renderer_->render_frame(camera, 8, 8, 1, gpu::ViewSwitches{}, 0);
    EXPECT_EQ(resized.generation, first.generation + 1);
    auto multisampled = renderer_->render_frame(camera, 8, 8, 4, gpu::ViewSwitches{}, 0);
    EXPECT_EQ(multisampled.generation, first.generation + 2);
    auto picture = gpu::read_frame(*renderer_);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width, 8u);
    const auto buffer = renderer_->readback_buffer;
    ASSERT_TRUE(gpu::read_frame(*renderer_).has_value());
    EXPECT_EQ(renderer_->readback_buffer, buffer) << "one buffer serves every frame of a size";
}

// The box scene with shadows, 4x multisampling, ambient occlusion and the composite, against the committed picture.
// MARROWFIN_UPDATE_GOLDEN=1 writes the picture anew (look at it before committing it).
TEST_F(Renderer, BoxSceneMatchesTheGoldenPicture)
{
    const std::uint32_t w = 160, h = 96;
    renderer_->install_map(gpu::testing::box_scene());
    auto camera = gpu::testing::box_camera(w, h);
    renderer_->render_frame(camera, w, h, 4, gpu::ViewSwitches{0x00010101}, 0);
    EXPECT_EQ(renderer_->draw_count(), 3u);
    auto picture = gpu::read_frame(*renderer_);
    ASSERT_TRUE(picture.has_value()) << gpu::to_string(picture.error());

    const std::string golden = std::string(CS2_RENDER_GPU_TEST_DATA) + "/box_scene.png";
    const char* update = std::getenv("MARROWFIN_UPDATE_GOLDEN");
    if (update && std::string_view(update) == "1") {
        ASSERT_TRUE(gpu::testing::write_png(golden, {w, h, picture->pixels}));
        GTEST_SKIP() << "wrote " << golden;
    }
    auto expected = gpu::testing::read_png(golden);
    ASSERT_TRUE(expected.has_value()) << golden;
    ASSERT_EQ(expected->width, w);
    ASSERT_EQ(expected->height, h);
    // Drivers differ in their last bits (filtering, the multisample resolve, transcendental functions): most pixels
    // must agree closely and hardly any may differ much.
    std::size_t far_off = 0;
    double total = 0;
    for (std::size_t i = 0; i < picture->pixels.size(); ++i) {
        const int d = std::abs(int(picture->pixels[i]) - int(expected->pixels[i]));
        total += d;
        if (d > 16)
            ++far_off;
    }
    const double mean = total / double(picture->pixels.size());
    EXPECT_LT(mean, 1.5);
    EXPECT_LE(far_off, picture->pixels.size() / 200);
    if (mean >= 1.5 || far_off > picture->pixels.size() / 200) {
        const auto actual = std::filesystem::temp_directory_path() / "box_scene.actual.png";
        gpu::testing::write_png(actual.string(), {w, h, picture->pixels});
        ADD_FAILURE() << "the picture differs; this run's is " << actual;
    }
}

} // namespace
