#include "cs2-render/gpu/readback.h"
#include "cs2-render/gpu/renderer.h"
#include "cs2-render/gpu/tests/box_scene.h"
#include "cs2-render/gpu/tests/golden.h"
#include "cs2-render/gfx/tests/lavapipe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

namespace gpu = render::gpu;
namespace load = render::load;
using render::Vec3;

TEST(CollisionLines, TwoVerticesPerLineInItsColour)
{
    const load::CollisionLine lines[] = {{{1, 2, 3}, {4, 5, 6}, true}, {{-1, -2, -3}, {7, 8, 9}, false}};
    const auto vertices = gpu::collision_line_vertices(lines);
    ASSERT_EQ(vertices.size(), 4u);
    const float clip[4] = {1.0f, 0.3f, 0.82f, 0.6f};
    const float other[4] = {0.29f, 0.64f, 1.0f, 0.25f};
    const float* colours[] = {clip, clip, other, other};
    const Vec3 ends[] = {{1, 2, 3}, {4, 5, 6}, {-1, -2, -3}, {7, 8, 9}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((Vec3{vertices[i].pos[0], vertices[i].pos[1], vertices[i].pos[2]}), ends[i]);
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(vertices[i].color[c], colours[i][c]);
    }
    EXPECT_TRUE(gpu::collision_line_vertices({}).empty());
}

constexpr std::uint32_t kOverlaySwitch = 0x01000000;

class Overlays : public gfx::testing::LavapipeTest {
protected:
    void SetUp() override
    {
        LavapipeTest::SetUp();
        renderer_ = gpu::Renderer::create(device_);
        camera_ = gpu::testing::side_camera(48, 32);
    }
    void TearDown() override
    {
        renderer_.reset();
        LavapipeTest::TearDown();
    }
    std::vector<std::uint8_t> frame(std::uint32_t switches = 0)
    {
        renderer_->render_frame(camera_, 48, 32, 1, gpu::ViewSwitches{switches}, 0);
        auto picture = gpu::read_frame(*renderer_);
        EXPECT_TRUE(picture.has_value());
        return picture ? picture->pixels : std::vector<std::uint8_t>{};
    }
    std::unique_ptr<gpu::Renderer> renderer_;
    render::Camera camera_;
};

// The pixels of the column through the view's centre, each the red minus the green of its pixel.
std::vector<int> centre_column_pink(const std::vector<std::uint8_t>& pixels)
{
    std::vector<int> out;
    for (std::size_t y = 0; y < 32; ++y) {
        const std::size_t i = (y * 48 + 24) * 4;
        out.push_back(int(pixels[i]) - int(pixels[i + 1]));
    }
    return out;
}

// Collision lines are drawn only with the switch on and a map that has some, hidden where the map is nearer.
TEST_F(Overlays, CollisionLinesFollowTheSwitchAndAreHiddenBehindWalls)
{
    const auto void_frame = frame();
    EXPECT_EQ(frame(kOverlaySwitch), void_frame) << "no map, no collision lines";

    auto scene = gpu::testing::box_scene();
    // A player clip across the box's face seen from the eye, and one behind the box.
    scene.collision_lines = {{{-200, -60, 60}, {-200, 60, 60}, true}, {{200, -60, 60}, {200, 60, 60}, true}};
    gpu::testing::install_scene(*renderer_, scene);
    const auto off = frame();
    const auto on = frame(kOverlaySwitch);
    EXPECT_EQ(renderer_->draw_count(), 3u) << "lines are not counted";
    const auto pink_off = centre_column_pink(off);
    const auto pink_on = centre_column_pink(on);
    int changed = 0;
    for (std::size_t y = 0; y < pink_on.size(); ++y)
        if (pink_on[y] > pink_off[y] + 30)
            ++changed;
    EXPECT_EQ(changed, 1) << "one row of the centre column turns pink";

    scene.collision_lines = {scene.collision_lines[1]};
    gpu::testing::install_scene(*renderer_, scene);
    EXPECT_EQ(frame(kOverlaySwitch), off) << "the line behind the box is hidden";
    scene.collision_lines.clear();
    gpu::testing::install_scene(*renderer_, scene);
    EXPECT_EQ(frame(kOverlaySwitch), off) << "a map without lines draws none";
}

// A white quad facing the eye in front of the view model, as the sprites of a muzzle flash.
std::vector<gpu::SpriteVertex> flash_quad(Vec3 colour)
{
    std::vector<gpu::SpriteVertex> out;
    const float corners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
    for (const auto& c : corners)
        out.push_back({{-500, -40 + 80 * c[0], 24 + 80 * c[1]}, {c[0], c[1]}, {colour.x, colour.y, colour.z, 1}});
    return out;
}

load::MapTexture solid_sprite(std::uint8_t value)
{
    load::MapTexture texture;
    texture.width = texture.height = 2;
    texture.mips = {std::vector<std::uint8_t>(16, value)};
    for (std::size_t i = 3; i < 16; i += 4)
        texture.mips[0][i] = 255;
    return texture;
}

// A game texture may list more mip levels than its size has (a damaged or odd file): only the levels its size
// allows are made and filled, and the texture still draws.
TEST_F(Overlays, ATextureWithMoreLevelsThanItsSizeAllowsStillDraws)
{
    load::MapTexture texture = solid_sprite(255);
    texture.mips.resize(5, texture.mips[0]);
    renderer_->set_sprite_texture("flash", texture);
    renderer_->install_model("weapon", gpu::testing::box_model());
    renderer_->view_model().shown = true;
    const render::Mat4 behind[] = {gpu::testing::translation(400, 0, 0)};
    const gpu::SkinGroup one[] = {{"weapon", 1}};
    renderer_->update_skinning(renderer_->view_model().skin, behind, one);
    renderer_->set_view_model_sprites("", {});
    const auto without = frame();
    renderer_->set_view_model_sprites("flash", flash_quad({1.5f, 0.6f, 0.1f}));
    frame();
    EXPECT_EQ(renderer_->draw_count(), 3u);

    // One wider than any image the device can make, with a level that fits: that level is the texture.
    load::MapTexture wide;
    wide.width = 32768;
    wide.height = 1;
    wide.mips = {std::vector<std::uint8_t>(32768 * 4, 255), std::vector<std::uint8_t>(16384 * 4, 255),
                 std::vector<std::uint8_t>(8192 * 4, 255)};
    renderer_->set_sprite_texture("flash", wide);
    frame();
    EXPECT_EQ(renderer_->draw_count(), 3u);
    wide.mips.resize(1);
    renderer_->set_sprite_texture("flash", wide);
    EXPECT_GT(frame()[(16 * 48 + 24) * 4 + 1], without[(16 * 48 + 24) * 4 + 1] + 40) << "no level fits: drawn white";
}

// Sprites are added to the view model's pass: only with their texture in the table, only while the view model is
// drawn, and gone after an empty list. A texture kept again under its key replaces the first.
TEST_F(Overlays, SpritesNeedTheirTextureAndADrawnViewModel)
{
    const auto void_frame = frame();
    renderer_->install_model("weapon", gpu::testing::box_model());
    auto& view_model = renderer_->view_model();
    view_model.shown = true;
    const render::Mat4 behind[] = {gpu::testing::translation(400, 0, 0)};
    const gpu::SkinGroup one[] = {{"weapon", 1}};
    renderer_->update_skinning(view_model.skin, behind, one);
    const auto without = frame();
    EXPECT_EQ(renderer_->draw_count(), 2u);
    const std::size_t centre = (16 * 48 + 24) * 4;
    const auto quad = flash_quad({1.5f, 0.6f, 0.1f});

    renderer_->set_view_model_sprites("flash", quad);
    EXPECT_EQ(frame(), without) << "no texture under the key yet";
    EXPECT_EQ(renderer_->draw_count(), 2u);

    renderer_->set_sprite_texture("flash", solid_sprite(0));
    const auto black = frame();
    EXPECT_EQ(renderer_->draw_count(), 3u) << "the sprites count as one draw";
    EXPECT_EQ(black, without) << "a black sprite adds nothing";

    renderer_->set_sprite_texture("flash", solid_sprite(255));
    const auto lit = frame();
    // The weapon's red face turns orange: green rises more than blue.
    EXPECT_GT(lit[centre + 1], without[centre + 1] + 40) << "the second texture replaced the first";
    EXPECT_GT(lit[centre + 1] - without[centre + 1], lit[centre + 2] - without[centre + 2] + 20);

    renderer_->set_view_model_sprites("smoke", quad);
    EXPECT_EQ(frame(), without) << "another key without a texture draws nothing";
    renderer_->set_view_model_sprites("flash", quad);
    EXPECT_EQ(frame(), lit);

    const gpu::SkinGroup none[] = {{"weapon", 0}};
    renderer_->update_skinning(view_model.skin, behind, none);
    const auto hidden_model = frame();
    EXPECT_EQ(renderer_->draw_count(), 1u) << "no view model, no sprites";
    EXPECT_EQ(hidden_model, void_frame);
    renderer_->update_skinning(view_model.skin, behind, one);
    renderer_->set_view_model_sprites("flash", {});
    EXPECT_EQ(frame(), without) << "an empty list leaves no sprites";
}

render::Mat4 placed_box(Vec3 centre, float scale)
{
    render::Mat4 m = gpu::testing::translation(centre.x, centre.y, centre.z);
    render::Mat4 s = render::Mat4::identity();
    s.at(0, 0) = s.at(1, 1) = s.at(2, 2) = scale;
    return m * s * gpu::testing::translation(0, 0, -64);
}

// A glow: opaque white at the centre, fading to transparent at the rim.
load::MapTexture glow_sprite()
{
    load::MapTexture texture;
    texture.width = texture.height = 16;
    std::vector<std::uint8_t> texels;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const float d = std::hypot(x - 7.5f, y - 7.5f) / 8.0f;
            const auto a = static_cast<std::uint8_t>(std::lround(255 * std::clamp(1 - d, 0.0f, 1.0f)));
            texels.insert(texels.end(), {255, 255, 255, a});
        }
    texture.mips = {texels};
    return texture;
}

// The box scene with its collision lines (its edges in blue, a player clip around it in pink), a translucent
// marker on the ground, and a small view-model box at the lower right with a muzzle flash in front of it.
TEST_F(Overlays, OverlayAndSpriteSceneMatchesTheGoldenPicture)
{
    const std::uint32_t w = 160, h = 96;
    auto scene = gpu::testing::box_scene();
    const float lo = -66, hi = 66, top = 130;
    const Vec3 corners[8] = {{lo, lo, 0}, {hi, lo, 0}, {hi, hi, 0}, {lo, hi, 0},
                             {lo, lo, top}, {hi, lo, top}, {hi, hi, top}, {lo, hi, top}};
    for (int i = 0; i < 4; ++i) {
        scene.collision_lines.push_back({corners[i], corners[(i + 1) % 4], false});
        scene.collision_lines.push_back({corners[i + 4], corners[(i + 1) % 4 + 4], false});
        scene.collision_lines.push_back({corners[i], corners[i + 4], false});
    }
    const Vec3 clip[4] = {{-200, -200, 2}, {200, -200, 2}, {200, 200, 2}, {-200, 200, 2}};
    for (int i = 0; i < 4; ++i)
        scene.collision_lines.push_back({clip[i], clip[(i + 1) % 4], true});
    gpu::testing::install_scene(*renderer_, scene);

    std::vector<gpu::OverlayVertex> marker;
    const float square[6][2] = {{-300, -160}, {-180, -160}, {-180, -40}, {-300, -160}, {-180, -40}, {-300, -40}};
    for (const auto& c : square)
        marker.push_back({{c[0], c[1], 1}, {0.2f, 1.0f, 0.3f, 0.45f}});
    renderer_->set_overlay(marker);

    auto camera = gpu::testing::box_camera(w, h);
    const Vec3 f = camera.forward();
    const Vec3 r = render::normalize(render::cross(f, {0, 0, 1}));
    const Vec3 u = render::cross(r, f);
    renderer_->install_model("weapon", gpu::testing::box_model());
    auto& view_model = renderer_->view_model();
    view_model.shown = true;
    view_model.fov_y = 1.0f;
    const render::Mat4 weapon[] = {placed_box(camera.eye + f * 44 + r * 13 - u * 8, 0.06f)};
    const gpu::SkinGroup one[] = {{"weapon", 1}};
    renderer_->update_skinning(view_model.skin, weapon, one);
    // The flash sits in front of the weapon's inner face, where its glow shows against the red and white.
    const Vec3 muzzle = camera.eye + f * 40 + r * 10 - u * 6.5f;
    std::vector<gpu::SpriteVertex> flash;
    const float quad[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : quad) {
        const Vec3 p = muzzle + r * (3 * c[0]) + u * (3 * c[1]);
        flash.push_back({{p.x, p.y, p.z}, {c[0] * 0.5f + 0.5f, 0.5f - c[1] * 0.5f}, {4.0f, 1.6f, 0.3f, 1.0f}});
    }
    renderer_->set_sprite_texture("muzzle flash", glow_sprite());
    renderer_->set_view_model_sprites("muzzle flash", flash);

    renderer_->render_frame(camera, w, h, 4, gpu::ViewSwitches{0x01010101}, 0);
    EXPECT_EQ(renderer_->draw_count(), 5u) << "sky, two map pieces, the view model and its sprites";
    auto picture = gpu::read_frame(*renderer_);
    ASSERT_TRUE(picture.has_value()) << gpu::to_string(picture.error());
    gpu::testing::expect_golden("overlay_scene", {w, h, picture->pixels});
}

} // namespace
