#include "cs2-render/gpu/materials.h"
#include "cs2-render/gpu/readback.h"
#include "cs2-render/gpu/renderer.h"
#include "cs2-render/gpu/tests/box_scene.h"
#include "cs2-render/gpu/tests/golden.h"
#include "cs2-render/gpu/tests/renderer_fixture.h"
#include "cs2-render/gfx/tests/lavapipe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

namespace {

namespace gpu = render::gpu;
using gfx::testing::LavapipeTest;

class Renderer : public gpu::testing::RendererTest {};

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

    // A width whose rows are no multiple of 256 bytes: the buffer's rows are padded, the picture's are not.
    for (const auto& [width, pitch] : {std::pair{1u, 256u}, {64u, 256u}, {65u, 512u}, {960u, 3840u}, {1000u, 4096u}})
        EXPECT_EQ(gpu::row_pitch(width), pitch) << width;
    renderer_->render_frame(gpu::testing::box_camera(1000, 3), 1000, 3, 1, gpu::ViewSwitches{}, 0);
    auto wide = gpu::read_frame(*renderer_);
    ASSERT_TRUE(wide.has_value()) << gpu::to_string(wide.error());
    EXPECT_NE(renderer_->readback_buffer, buffer) << "a new size, a new buffer";
    EXPECT_EQ(renderer_->readback_buffer->size(), 4096u * 3);
    ASSERT_EQ(wide->pixels.size(), 1000u * 3 * 4);
    for (std::size_t i = 3; i < wide->pixels.size(); i += 4)
        ASSERT_EQ(wide->pixels[i], 255) << "no row padding in the picture, at byte " << i;
}

// The box scene with shadows, 4x multisampling, ambient occlusion and the composite, against the committed picture.
TEST_F(Renderer, BoxSceneMatchesTheGoldenPicture)
{
    const std::uint32_t w = 160, h = 96;
    gpu::testing::install_scene(*renderer_, gpu::testing::box_scene());
    auto camera = gpu::testing::box_camera(w, h);
    renderer_->render_frame(camera, w, h, 4, gpu::ViewSwitches{0x00010101}, 0);
    EXPECT_EQ(renderer_->draw_count(), 3u);
    auto picture = gpu::read_frame(*renderer_);
    ASSERT_TRUE(picture.has_value()) << gpu::to_string(picture.error());
    gpu::testing::expect_golden("box_scene", {w, h, picture->pixels});
}

} // namespace

namespace {

using gpu::testing::box_model;
using gpu::testing::translation;

// The red of the frame's pixel where `camera` shows the world point `p` (a point it shows).
int red_where(const gpu::FramePicture& picture, const render::Camera& camera, render::Vec3 p)
{
    auto at = camera.world_to_screen(p);
    EXPECT_TRUE(at.has_value());
    if (!at)
        return -1;
    const std::size_t i = (std::size_t(at->second) * picture.width + std::size_t(at->first)) * 4;
    return int(picture.pixels.at(i));
}

// The sun's shadow on flat ground, looked at from above across two edges the box throws, one along each axis: the
// filtered comparisons around a point weigh the shadow map's texels so that they always sum to one point's worth and
// move smoothly from one texel to the next. Lit ground is as bright everywhere, whatever the point's place in its
// texel; shadowed ground likewise; and across each edge the ground darkens step by step, without a bump or a hard
// step.
TEST_F(Renderer, TheSunsShadowFadesEvenlyAcrossItsEdges)
{
    auto scene = gpu::testing::box_scene();
    // A dim grey ground without a texture (its lit brightness well below white), a sun over the west side, and a
    // shadow map texel of several units, which the view spreads over a few pixels.
    scene.materials[0].albedo.reset();
    scene.materials[0].tint = {0.25f, 0.25f, 0.25f};
    scene.sun_dir = {0.6f, 0.0f, 0.8f};
    scene.bounds_radius = 8192;
    gpu::testing::install_scene(*renderer_, scene);
    // The shadow of the box (x and y -64 .. 64, top at 128) lies on x -160 .. -64 (the top's west edge thrown
    // 128 x 0.75 units west) and y -64 .. 64.
    const std::uint32_t side = 192;
    render::Camera camera;
    camera.width = camera.height = float(side);
    camera.eye = {-140, 39, 250};
    camera.look_at({-140, 40, 0});
    camera.fov_y = 0.6f;
    renderer_->render_frame(camera, side, side, 1, gpu::ViewSwitches{0x00000101}, 0);
    auto picture = gpu::read_frame(*renderer_);
    ASSERT_TRUE(picture.has_value()) << gpu::to_string(picture.error());

    // Lines from lit ground into the shadow, every half unit, a unit apart over more than a texel's width so that
    // the points fall everywhere within their texels; the first and last 40 points of each well off the edge.
    struct Case {
        const char* name;
        render::Vec3 start;  // of the first line
        render::Vec3 along;  // a half unit toward the shadow
        render::Vec3 beside; // to the next line
        int points;
    };
    const Case cases[] = {
        {"west edge", {-210, 0, 0}, {0.5f, 0, 0}, {0, 1, 0}, 201},      // x -210 .. -110 at y 0 .. 10
        {"north edge", {-120, 110, 0}, {0, -0.5f, 0}, {1, 0, 0}, 181},  // y 110 .. 20 at x -120 .. -110
    };
    std::vector<int> lit, dark;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int line = 0; line <= 10; ++line) {
            SCOPED_TRACE(line);
            std::vector<int> reds;
            for (int i = 0; i < c.points; ++i)
                reds.push_back(red_where(*picture, camera, c.start + c.beside * float(line) + c.along * float(i)));
            lit.insert(lit.end(), reds.begin(), reds.begin() + 40);
            dark.insert(dark.end(), reds.end() - 40, reds.end());
            for (std::size_t i = 1; i < reds.size(); ++i)
                EXPECT_LE(reds[i], reds[i - 1] + 1) << "darkening toward the shadow, at point " << i;
            const int lit_red = reds.front(), dark_red = reds.back();
            ASSERT_GT(lit_red, dark_red + 40) << "the shadow is seen";
            const auto soft = std::count_if(reds.begin(), reds.end(),
                                            [&](int r) { return r < lit_red - 2 && r > dark_red + 2; });
            EXPECT_GE(soft, 8) << "a soft edge over a few texels";
        }
    }
    const auto [lit_low, lit_high] = std::minmax_element(lit.begin(), lit.end());
    const auto [dark_low, dark_high] = std::minmax_element(dark.begin(), dark.end());
    EXPECT_LE(*lit_high - *lit_low, 1) << "lit ground as bright everywhere";
    EXPECT_LE(*dark_high - *dark_low, 1) << "shadowed ground as dark everywhere";
}

// The first `count` values of a buffer, copied back from the device.
template <typename T>
std::vector<T> read_back(gfx::Device& device, const gfx::BufferPtr& buffer, std::size_t count)
{
    const std::uint64_t size = count * sizeof(T);
    auto read = device.create_buffer({"read", size, gfx::buffer_usage::map_read | gfx::buffer_usage::copy_dst});
    auto encoder = device.create_command_encoder("read back");
    encoder.copy_buffer_to_buffer(buffer, 0, read, 0, size);
    EXPECT_TRUE(device.wait(device.submit(encoder.finish())).has_value());
    std::vector<T> out(count);
    std::memcpy(out.data(), read->mapped().data(), size);
    return out;
}

std::array<std::uint32_t, 4> read_info(gfx::Device& device, const gfx::BufferPtr& info)
{
    const auto values = read_back<std::uint32_t>(device, info, 4);
    return {values[0], values[1], values[2], values[3]};
}

TEST_F(Renderer, SkinningPacksBatchesAndGrowsByPowersOfTwo)
{
    auto sixty = box_model();
    sixty.bone_count = 60;
    auto forty = box_model();
    forty.bone_count = 40;
    renderer_->install_model("sixty", sixty);
    renderer_->install_model("forty", forty);
    gpu::SkinState state;
    std::vector<render::Mat4> matrices(3 * 60 + 2 * 40, render::Mat4::identity());
    const gpu::SkinGroup groups[] = {{"sixty", 3}, {"forty", 2}, {"missing", 4}};
    renderer_->update_skinning(state, matrices, groups);
    EXPECT_EQ(state.capacity, 512u); // 260 matrices
    ASSERT_EQ(state.batches.size(), 3u);
    EXPECT_EQ(state.batches[0].instances, 3u);
    EXPECT_EQ(state.batches[2].instances, 0u) << "a model not installed draws nothing";
    EXPECT_EQ(read_info(*device_, state.skin_infos[0]), (std::array<std::uint32_t, 4>{60, 0, 0, 0}));
    EXPECT_EQ(read_info(*device_, state.skin_infos[1]), (std::array<std::uint32_t, 4>{40, 180, 0, 0}));
    EXPECT_EQ(read_info(*device_, state.skin_infos[2]), (std::array<std::uint32_t, 4>{0, 260, 0, 0}));

    const auto bones = state.bones;
    renderer_->update_skinning(state, std::span(matrices).first(1), std::span(groups).first(1));
    EXPECT_EQ(state.bones, bones) << "a smaller frame keeps the buffer";
    EXPECT_EQ(state.skin_infos.size(), 3u);
    renderer_->update_skinning(state, {}, groups);
    EXPECT_TRUE(state.batches.empty());

    gpu::SkinState fresh;
    renderer_->update_skinning(fresh, std::span(matrices).first(1), std::span(groups).first(1));
    EXPECT_EQ(fresh.capacity, 256u);
}

// Two instances of one model in one instanced draw, each moved by its own bone matrix.
TEST_F(Renderer, DrawsSkinnedInstancesWhereTheirBonesPutThem)
{
    renderer_->install_model("box", box_model());
    const render::Mat4 matrices[] = {translation(0, -200, 0), translation(0, 200, 0)};
    const gpu::SkinGroup groups[] = {{"box", 2}};
    renderer_->update_skinning(renderer_->characters(), matrices, groups);
    const render::Camera camera = gpu::testing::side_camera(64, 32);
    renderer_->render_frame(camera, 64, 32, 1, gpu::ViewSwitches{}, 0);
    EXPECT_EQ(renderer_->draw_count(), 2u);
    auto picture = gpu::read_frame(*renderer_);
    ASSERT_TRUE(picture.has_value());
    auto red_at = [&](render::Vec3 p) { return red_where(*picture, camera, p); };
    const int void_red = picture->pixels[0];
    EXPECT_GT(red_at({-64, -200, 64}), void_red + 40) << "first instance";
    EXPECT_GT(red_at({-64, 200, 64}), void_red + 40) << "second instance";
    EXPECT_EQ(red_at({-64, 0, 64}), void_red) << "nothing between them";
}

// Vertices shared between bones follow each by its weight: a box half on a bone 200 to the left and half on one
// 200 to the right stands between them, and one wholly on the second bone (its first joint unweighted) stands there.
TEST_F(Renderer, SkinnedVerticesBlendTheirWeightedBones)
{
    struct Case {
        const char* name;
        render::load::SkinVertex skin;
        float at_y;
    };
    const Case cases[] = {
        {"half and half", {{0, 1, 0, 0}, {128, 128, 0, 0}}, 0},
        {"the second joint alone", {{0, 1, 0, 0}, {0, 255, 0, 0}}, 200},
        {"the last joint alone", {{0, 0, 0, 1}, {0, 0, 0, 255}}, 200},
        {"the first joint alone", {{0, 1, 1, 1}, {255, 0, 0, 0}}, -200},
    };
    const render::Mat4 matrices[] = {translation(0, -200, 0), translation(0, 200, 0)};
    const render::Camera camera = gpu::testing::side_camera(64, 32);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = box_model();
        model.bone_count = 2;
        model.skin.assign(model.vertices.size(), c.skin);
        renderer_->install_model("box", model);
        const gpu::SkinGroup groups[] = {{"box", 1}};
        renderer_->update_skinning(renderer_->characters(), matrices, groups);
        renderer_->render_frame(camera, 64, 32, 1, gpu::ViewSwitches{}, 0);
        auto picture = gpu::read_frame(*renderer_);
        ASSERT_TRUE(picture.has_value());
        auto red_at = [&](render::Vec3 p) { return red_where(*picture, camera, p); };
        const int void_red = picture->pixels[0];
        for (float y : {-200.0f, 0.0f, 200.0f}) {
            if (y == c.at_y)
                EXPECT_GT(red_at({-64, y, 64}), void_red + 40) << "at " << y;
            else
                EXPECT_EQ(red_at({-64, y, 64}), void_red) << "at " << y;
        }
    }
}

// A crowd posed farthest first is drawn nearest first, without the instance out of view, each instance still where
// its own bones put it; turning away from all of them draws none, and turning back draws them again.
TEST_F(Renderer, SkinnedInstancesAreDrawnNearestFirstAndOnlyInView)
{
    renderer_->install_model("box", box_model());
    const render::Mat4 far = translation(400, 0, 0), near = translation(0, 200, 0), aside = translation(0, 5000, 0);
    const render::Mat4 matrices[] = {far, aside, near};
    const gpu::SkinGroup groups[] = {{"box", 3}};
    renderer_->update_skinning(renderer_->characters(), matrices, groups);
    const render::Camera camera = gpu::testing::side_camera(64, 32);
    renderer_->render_frame(camera, 64, 32, 1, gpu::ViewSwitches{}, 0);
    const gpu::SkinBatch& batch = renderer_->characters().batches.at(0);
    EXPECT_EQ(batch.drawn, (std::vector<std::uint32_t>{2, 0}));
    const auto bones = read_back<render::Mat4>(*device_, renderer_->characters().bones, 2);
    EXPECT_EQ(bones[0].m, near.m) << "the nearest instance's bones first";
    EXPECT_EQ(bones[1].m, far.m);
    EXPECT_EQ(renderer_->draw_count(), 2u);
    auto picture = gpu::read_frame(*renderer_);
    ASSERT_TRUE(picture.has_value());
    auto red_at = [&](render::Vec3 p) { return red_where(*picture, camera, p); };
    const int void_red = picture->pixels[0];
    EXPECT_GT(red_at({-64, 200, 64}), void_red + 40) << "the near instance";
    EXPECT_GT(red_at({336, 0, 64}), void_red + 40) << "the far instance";
    EXPECT_EQ(red_at({-64, 100, 64}), void_red) << "nothing between them";

    render::Camera away = camera;
    away.yaw = 180;
    renderer_->render_frame(away, 64, 32, 1, gpu::ViewSwitches{}, 0);
    EXPECT_EQ(renderer_->draw_count(), 1u) << "the sky alone";
    EXPECT_TRUE(batch.drawn.empty());
    renderer_->render_frame(camera, 64, 32, 1, gpu::ViewSwitches{}, 0);
    EXPECT_EQ(renderer_->draw_count(), 2u);
    EXPECT_EQ(batch.drawn, (std::vector<std::uint32_t>{2, 0}));
}

// A blend-mask material shows its second layer only where the paint exceeds the mask: unpainted ground stays the
// first layer, fully painted ground turns to the second.
TEST_F(Renderer, ABlendMaskLeavesUnpaintedGroundToTheFirstLayer)
{
    auto solid = [](std::uint8_t v) {
        render::load::MapTexture t;
        t.width = t.height = 1;
        t.mips = {{v, v, v, 255}};
        return t;
    };
    gpu::testing::MapScene scene;
    scene.textures = {solid(0), solid(255), solid(0)}; // layer 1 black, layer 2 white, the mask nothing
    render::load::GeometryChunk ground;
    gpu::testing::add_quad(ground, {-512, -512, 0}, {512, 0, 0}, {0, 1024, 0}, {0, 0, 1}, 1);
    gpu::testing::add_quad(ground, {0, -512, 0}, {512, 0, 0}, {0, 1024, 0}, {0, 0, 1}, 1);
    for (std::size_t v = 4; v < 8; ++v)
        ground.vertices[v].blend[0] = 255; // the east half fully painted
    ground.ranges.push_back({0, 0, 2, 12});
    scene.chunks = {ground};
    render::load::GpuMaterial mask;
    mask.material_class = 2;
    mask.unlit = true;
    mask.albedo = 0;
    mask.height = 2;
    mask.height_scale = -1; // the height map read as a blend mask
    render::load::MaterialLayer second;
    second.albedo = 1;
    mask.layers = {second};
    scene.materials = {mask};
    gpu::testing::install_scene(*renderer_, scene);

    render::Camera camera;
    camera.width = 64;
    camera.height = 64;
    camera.eye = {0, -1, 900};
    camera.fov_y = 1.2f;
    camera.look_at({0, 0, 0});
    renderer_->render_frame(camera, 64, 64, 1, gpu::ViewSwitches{}, 0);
    auto picture = gpu::read_frame(*renderer_);
    ASSERT_TRUE(picture.has_value());
    auto red_at = [&](render::Vec3 p) { return red_where(*picture, camera, p); };
    EXPECT_LT(red_at({-256, 0, 0}), 8) << "unpainted: the first layer alone";
    EXPECT_GT(red_at({256, 0, 0}), 150) << "painted: the second layer";
}

// A model without geometry draws nothing, but its posed instances still take their bones' room, so the models
// after it are moved by their own bones.
TEST_F(Renderer, AModelWithoutGeometryKeepsTheBonesOfTheNextInPlace)
{
    auto hollow = box_model();
    hollow.vertices.clear();
    hollow.indices.clear();
    hollow.skin.clear();
    hollow.bone_count = 5;
    renderer_->install_model("hollow", hollow);
    renderer_->install_model("box", box_model());
    std::vector<render::Mat4> matrices(5, translation(0, 200, 0));
    matrices.push_back(translation(0, -200, 0));
    const gpu::SkinGroup groups[] = {{"hollow", 1}, {"box", 1}};
    renderer_->update_skinning(renderer_->characters(), matrices, groups);
    EXPECT_EQ(read_info(*device_, renderer_->characters().skin_infos[1]), (std::array<std::uint32_t, 4>{1, 5, 0, 0}));
    const render::Camera camera = gpu::testing::side_camera(64, 32);
    renderer_->render_frame(camera, 64, 32, 1, gpu::ViewSwitches{}, 0);
    EXPECT_EQ(renderer_->draw_count(), 2u) << "the box alone, as in a frame without the hollow model";
    auto picture = gpu::read_frame(*renderer_);
    ASSERT_TRUE(picture.has_value());
    auto red_at = [&](render::Vec3 p) { return red_where(*picture, camera, p); };
    const int void_red = picture->pixels[0];
    EXPECT_GT(red_at({-64, -200, 64}), void_red + 40) << "the box at its own bone";
    EXPECT_EQ(red_at({-64, 200, 64}), void_red) << "not at the hollow model's";
}

// Characters whose material never discards are drawn with the depth test before shading, a single-sided one with
// its back faces culled, and shaded without the map's layers and lightmaps: the picture is the one the discarding
// draw makes with the full shader. A crowd of boxes, one behind another, seen from outside looks the same whether
// its material discards (an alpha test every texel passes) or not, for either sidedness; from inside a box only a
// double-sided material shows its walls. A flipbook of one frame looks like its texture, and keeps the full shader.
TEST_F(Renderer, CharactersLookTheSameWhicheverWayTheirMaterialIsDrawn)
{
    struct Case {
        const char* name;
        std::uint8_t material_class;
        bool double_sided;
        gpu::SkinnedDraw draw;
        bool flipbook = false;
    };
    const Case cases[] = {
        {"alpha-tested single-sided", 1, false, gpu::SkinnedDraw::Discarding},
        {"single-sided", 0, false, gpu::SkinnedDraw::Culled},
        {"alpha-tested double-sided", 1, true, gpu::SkinnedDraw::Discarding},
        {"double-sided", 0, true, gpu::SkinnedDraw::Opaque},
        {"double-sided flipbook", 0, true, gpu::SkinnedDraw::Discarding, true},
    };
    const render::Mat4 crowd[] = {translation(0, 0, 0), translation(160, 40, 0), translation(320, -40, 0)};
    auto frame = [&](const render::Camera& camera) {
        renderer_->render_frame(camera, 64, 48, 4, gpu::ViewSwitches{}, 0);
        auto picture = gpu::read_frame(*renderer_);
        EXPECT_TRUE(picture.has_value());
        return picture ? picture->pixels : std::vector<std::uint8_t>{};
    };
    render::Camera outside;
    outside.width = 64;
    outside.height = 48;
    outside.eye = {-400, -120, 150};
    outside.look_at({160, 0, 64});
    outside.fov_y = 0.9f;
    render::Camera inside = outside;
    inside.eye = {0, 0, 64};
    inside.look_at({100, 0, 64});

    const auto nothing_inside = frame(inside);
    std::optional<std::vector<std::uint8_t>> outside_by_sides[2];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = box_model();
        model.materials[0].material_class = c.material_class;
        model.materials[0].double_sided = c.double_sided;
        if (c.flipbook)
            model.materials[0].flipbook = render::load::Flipbook{1, 1, 1, 1};
        EXPECT_EQ(gpu::skinned_draw(gpu::pack_material(model.materials[0])), c.draw);
        renderer_->install_model("box", model);
        const gpu::SkinGroup groups[] = {{"box", 3}};
        renderer_->update_skinning(renderer_->characters(), crowd, groups);
        const auto seen = frame(outside);
        auto& expected = outside_by_sides[c.double_sided ? 1 : 0];
        if (!expected)
            expected = seen;
        EXPECT_EQ(seen, *expected) << "the crowd from outside";

        const gpu::SkinGroup alone[] = {{"box", 1}};
        renderer_->update_skinning(renderer_->characters(), std::span(crowd).first(1), alone);
        EXPECT_EQ(frame(inside) != nothing_inside, c.double_sided) << "the walls from inside";
    }
}

} // namespace

namespace {

// The view model is drawn over the scene in a depth of its own; a shown view model without instances is not drawn.
TEST_F(Renderer, TheViewModelIsDrawnOverTheScene)
{
    gpu::testing::install_scene(*renderer_, gpu::testing::box_scene());
    renderer_->install_model("weapon", box_model());
    const render::Camera camera = gpu::testing::side_camera(48, 32);
    auto& view_model = renderer_->view_model();
    view_model.shown = true;
    const gpu::SkinGroup none[] = {{"weapon", 0}};
    const render::Mat4 far_behind_the_box[] = {translation(400, 0, 0)};
    renderer_->update_skinning(view_model.skin, far_behind_the_box, none);
    renderer_->render_frame(camera, 48, 32, 1, gpu::ViewSwitches{}, 0);
    EXPECT_EQ(renderer_->draw_count(), 3u);
    auto without = gpu::read_frame(*renderer_);
    ASSERT_TRUE(without.has_value());

    const gpu::SkinGroup one[] = {{"weapon", 1}};
    renderer_->update_skinning(view_model.skin, far_behind_the_box, one);
    renderer_->render_frame(camera, 48, 32, 1, gpu::ViewSwitches{}, 0);
    EXPECT_EQ(renderer_->draw_count(), 4u);
    auto with = gpu::read_frame(*renderer_);
    ASSERT_TRUE(with.has_value());
    // The box stands between the eye and the weapon, yet the weapon shows: the centre changes.
    const std::size_t centre = (16 * 48 + 24) * 4;
    EXPECT_NE(std::vector(with->pixels.begin() + centre, with->pixels.begin() + centre + 3),
              std::vector(without->pixels.begin() + centre, without->pixels.begin() + centre + 3));
}

} // namespace

namespace {

// Overlay faces are see-through: blended over the scene, hidden where the scene is nearer.
TEST_F(Renderer, OverlayFacesBlendOverTheScene)
{
    gpu::testing::install_scene(*renderer_, gpu::testing::box_scene());
    const render::Camera camera = gpu::testing::side_camera(48, 32);
    renderer_->render_frame(camera, 48, 32, 1, gpu::ViewSwitches{}, 0);
    auto before = gpu::read_frame(*renderer_);
    ASSERT_TRUE(before.has_value());
    // A half-transparent green square in front of the box, and one behind it.
    std::vector<gpu::OverlayVertex> faces;
    auto square = [&](float x) {
        const float corners[6][2] = {{-40, 24}, {40, 24}, {40, 104}, {-40, 24}, {40, 104}, {-40, 104}};
        for (const auto& c : corners)
            faces.push_back({{x, c[0], c[1]}, {0, 1, 0, 0.5f}});
    };
    square(-200);
    renderer_->set_overlay(faces);
    renderer_->render_frame(camera, 48, 32, 1, gpu::ViewSwitches{}, 0);
    auto in_front = gpu::read_frame(*renderer_);
    ASSERT_TRUE(in_front.has_value());
    const std::size_t centre = (16 * 48 + 24) * 4;
    EXPECT_GT(in_front->pixels[centre + 1], before->pixels[centre + 1] + 20) << "greener";
    EXPECT_EQ(renderer_->draw_count(), 3u) << "overlays are not counted";

    faces.clear();
    square(200);
    renderer_->set_overlay(faces);
    renderer_->render_frame(camera, 48, 32, 1, gpu::ViewSwitches{}, 0);
    auto behind = gpu::read_frame(*renderer_);
    ASSERT_TRUE(behind.has_value());
    EXPECT_EQ(behind->pixels[centre + 1], before->pixels[centre + 1]) << "hidden by the box";
    renderer_->set_overlay({});
}

} // namespace

#include "cs2-render/gpu/setup_env.h"

namespace {

// The renderer's own device request opens the software driver (accepted here as the environment would in a
// build that allows it) and a frame draws within the limits it asked for.
TEST(ViewSetUp, TheRenderersRequestOpensADeviceWithItsLimits)
{
    gfx::testing::use_lavapipe();
    gfx::DeviceRequest request = gpu::device_request();
    request.accept_software = true;
    request.validation = true;
    auto device = gfx::open_device(request);
    ASSERT_TRUE(device.has_value()) << gfx::to_string(device.error());
    const gfx::Limits& limits = (*device)->limits();
    EXPECT_EQ(limits.max_texture_dimension_2d, 8192u);
    EXPECT_GE(limits.max_buffer_size, 268435456u);
    EXPECT_EQ(limits.max_texture_dimension_3d, (*device)->adapter().limits.max_texture_dimension_3d);
    {
        auto renderer = gpu::Renderer::create(*device);
        gpu::testing::install_scene(*renderer, gpu::testing::box_scene());
        renderer->render_frame(gpu::testing::box_camera(16, 16), 16, 16, 4, gpu::ViewSwitches{0x00010101}, 0);
        EXPECT_TRUE(gpu::read_frame(*renderer).has_value());
    }
    ASSERT_TRUE((*device)->wait_idle().has_value());
    EXPECT_TRUE((*device)->validation_messages().empty());
}

} // namespace

namespace {

class MapChunks : public LavapipeTest {};

// Each chunk with indices becomes its own vertex and index buffers, in chunk order, with its draw ranges as they
// were; a chunk with vertices but no indices gives nothing. (Filling a buffer at creation adds the copy target.)
TEST_F(MapChunks, OnePiecePerChunkWithIndices)
{
    using render::load::GeometryChunk;
    std::vector<GeometryChunk> chunks(3);
    chunks[0].vertices.resize(2);
    chunks[0].indices = {0, 1, 0};
    chunks[0].ranges = {{7, 0, 2, 3}};
    chunks[1].vertices.resize(5);
    chunks[2].vertices.resize(1);
    chunks[2].indices = {0, 0, 0, 0, 0, 0};
    chunks[2].ranges = {{1, 0, 0, 3}, {2, 3, 1, 3}};
    const auto pieces = gpu::map_chunk_buffers(chunks, *device_);
    ASSERT_EQ(pieces.size(), 2u);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const GeometryChunk& chunk = chunks[i == 0 ? 0 : 2];
        SCOPED_TRACE(i);
        EXPECT_EQ(pieces[i].vertices->label(), "map vertices");
        EXPECT_EQ(pieces[i].vertices->size(), 48 * chunk.vertices.size());
        EXPECT_EQ(pieces[i].vertices->usage(), gfx::buffer_usage::vertex | gfx::buffer_usage::copy_dst);
        EXPECT_EQ(pieces[i].indices->label(), "map indices");
        EXPECT_EQ(pieces[i].indices->size(), 4 * chunk.indices.size());
        EXPECT_EQ(pieces[i].indices->usage(), gfx::buffer_usage::index | gfx::buffer_usage::copy_dst);
        ASSERT_EQ(pieces[i].ranges.size(), chunk.ranges.size());
        for (std::size_t r = 0; r < chunk.ranges.size(); ++r) {
            EXPECT_EQ(pieces[i].ranges[r].material, chunk.ranges[r].material);
            EXPECT_EQ(pieces[i].ranges[r].first_index, chunk.ranges[r].first_index);
            EXPECT_EQ(pieces[i].ranges[r].material_class, chunk.ranges[r].material_class);
            EXPECT_EQ(pieces[i].ranges[r].index_count, chunk.ranges[r].index_count);
        }
    }
    EXPECT_TRUE(gpu::map_chunk_buffers(std::span(chunks.data() + 1, 1), *device_).empty());
}

} // namespace
