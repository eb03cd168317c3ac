/*
 * Checks the values the renderer computes on the CPU before anything is drawn: light tables,
 * material records, texture formats, packed tangents, frame globals, row pitches, device limits
 * and texture requests. The tests build small inputs by hand, call one or two functions and
 * compare the fields of the result with numbers worked out in advance. They create no device and
 * share no state, so their order does not matter. Many go through a table of cases, with
 * SCOPED_TRACE or a message telling which case failed.
 */
#include "cs2-render/gpu/frame_globals.h"
#include "cs2-render/gpu/lights.h"
#include "cs2-render/gpu/load/tangents.h"
#include "cs2-render/gpu/materials.h"
#include "cs2-render/gpu/readback.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using render::Vec3;
using render::Vec4;
namespace gpu = render::gpu;
namespace load = render::load;

// The colour keeps its default, which the expected values below take as full brightness in red.
// The range of 500 reappears as pos_range.w.
load::MapLight light(float intensity, std::uint8_t kind = 2)
{
    load::MapLight l;
    l.intensity = intensity;
    l.kind = kind;
    l.range = 500;
    return l;
}

// The 70 lights hold each intensity from 1 to 35 twice, and the table takes 64. Those are 32
// pairs, from 35 down to 4, so the six lights of intensity 3, 2 and 1 fall out.
TEST(LightsTable, KeepsTheBrightestVisibleLightsInOrder)
{
    std::vector<load::MapLight> lights;
    for (int i = 0; i < 70; ++i)
        lights.push_back(light(float(i % 35 + 1)));
    lights.push_back(light(0));
    // With the highest intensity of all, this light would take the first slot if black lights were
    // dropped only after sorting, or not at all.
    auto black = light(1000);
    black.color = {0, 0, 0};
    lights.push_back(black);
    auto [table, count] = gpu::build_lights(lights, 0);
    EXPECT_EQ(count, 64u);
    // Intensities 35 down; equal ones keep map order, so the first two are lights 34 and 69, both intensity 35.
    const float expected_first = 35 * 101 * 101 * 0.31830987f;
    // For this kind of light the scale is intensity * (100 + 1)^2 / pi, here about 113648; the
    // conversion test below covers the other distances.
    EXPECT_FLOAT_EQ(table[0].color_channel.x, expected_first);
    EXPECT_FLOAT_EQ(table[1].color_channel.x, expected_first);
    EXPECT_LT(table[63].color_channel.x, table[0].color_channel.x);

    auto [few, few_count] = gpu::build_lights(std::vector{light(2), light(0)}, 0);
    EXPECT_EQ(few_count, 1u);
    // The table has the same size however few lights there are, so slots past the count must be
    // zero and not leftovers.
    for (std::size_t i = 1; i < few.size(); ++i)
        EXPECT_EQ(few[i].params, (Vec4{}));
}

// A light passes when its intensity and at least one colour channel are above zero. NaN fails any
// such comparison, so a NaN intensity drops the light, while {nan, 0.5, nan} still passes through
// its green channel.
TEST(LightsTable, VisibleLightsNeedBrightnessAndColour)
{
    const float nan = std::nanf("");
    auto lit = [](Vec3 color, float intensity) {
        load::MapLight l = light(intensity);
        l.color = color;
        return l;
    };
    const std::vector<load::MapLight> lights{lit({0, 0, 0}, 2), lit({1, 1, 1}, 0), lit({0, 0, 0.01f}, 0.1f),
                                             lit({1, 0, 0}, nan), lit({nan, nan, nan}, 1), lit({nan, 0.5f, nan}, 1)};
    const auto passed = gpu::visible_lights(lights);
    ASSERT_EQ(passed.size(), 2u);
    // The result points into the caller's vector, in its order, so that vector must outlive the
    // pointers and must not be resized meanwhile.
    EXPECT_EQ(passed[0], &lights[2]);
    EXPECT_EQ(passed[1], &lights[5]);
    EXPECT_EQ(gpu::build_lights(lights, 0).second, 2u);
}

// d is the distance from the light's face to its apex, 1 / apex_factor held between 0.5 and 200:
// 0.25 gives 4, 10 gives 0.1 and so 0.5, 0.001 gives 1000 and so 200. The omni case has a fixed 1.
TEST(LightsTable, ConvertsBarnRectAndOmniLights)
{
    struct Case {
        const char* name;
        std::uint8_t kind;
        float apex_factor;
        float d;
        float kind_value;
    };
    const Case cases[] = {
        {"barn 0.25", 0, 0.25f, 4, 0},       {"barn 10 floors at 0.5", 0, 10, 0.5f, 0},
        {"barn 0.001 caps at 200", 0, 0.001f, 200, 0}, {"rect keeps its apex", 1, 0.25f, 4, 1},
        {"omni", 7, 0, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load::MapLight l = light(2, c.kind);
        l.position = {10, 20, 30};
        // Neither direction has unit length, so the expected unit vectors also show that both are
        // normalized.
        l.forward = {0, 0, -5};
        l.up = {2, 0, 0};
        l.apex_factor = c.apex_factor;
        l.half_width = 8;
        l.color = {1, 0.5f, 0};
        auto out = gpu::gpu_light(l, 0);
        // Only the barn kind moves its apex, backwards along forward by d: with forward down and d
        // = 4, z goes from 30 to 34. The rect kind has the same d but stays at 30.
        const float apex_z = c.kind == 0 ? 30 + c.d : 30;
        EXPECT_EQ(out.pos_range, (Vec4{10, 20, apex_z, 500}));
        EXPECT_FLOAT_EQ(out.params.x, c.d * c.d);
        EXPECT_EQ(out.params.w, c.kind_value);
        EXPECT_EQ(out.fwd_skirt, (Vec4{0, 0, -1, 0}));
        // right = up x forward = (1,0,0) x (0,0,-1) = (0,1,0)
        EXPECT_EQ(out.right_tan.y, 1);
        // The half width times the unclamped factor: 8 * 0.25 = 2, but 8 * 10 = 80 in the case
        // where d itself is held at 0.5.
        EXPECT_FLOAT_EQ(out.right_tan.w, std::max(8 * c.apex_factor, 0.0f));
        // For d = 4 this is 2 * 104^2 / pi, about 6886. Colour channels are made linear first and
        // scaled after, so the tolerance for green grows with the scale.
        const float scale = 2 * (100 + c.d) * (100 + c.d) * 0.31830987f;
        EXPECT_FLOAT_EQ(out.color_channel.x, scale);
        EXPECT_NEAR(out.color_channel.y, gpu::srgb_to_linear(0.5f) * scale, scale * 1e-6f);
        EXPECT_EQ(out.color_channel.z, 0);
    }
}

TEST(LightsTable, ChannelsAndDegenerateDirections)
{
    load::MapLight l = light(1);
    l.has_channel = true;
    l.channel = 3;
    // The second argument works as the number of channels: channel 3 needs at least 4 of them.
    // Otherwise, or when the light has no channel, -1 stands for none.
    EXPECT_EQ(gpu::gpu_light(l, 3).color_channel.w, -1.0f);
    EXPECT_EQ(gpu::gpu_light(l, 4).color_channel.w, 3.0f);
    l.has_channel = false;
    EXPECT_EQ(gpu::gpu_light(l, 4).color_channel.w, -1.0f);
    // With up parallel to forward their cross product is zero and cannot be normalized, so a
    // substitute must still give a unit right vector.
    l.forward = {0, 0, 1};
    l.up = {0, 0, 3};
    auto parallel = gpu::gpu_light(l, 0);
    EXPECT_EQ(parallel.right_tan.y, 1);
    // A zero forward falls back to +x and a NaN up to +z, which keeps NaNs out of the table.
    l.forward = {0, 0, 0};
    l.up = {NAN, 0, 0};
    auto zero = gpu::gpu_light(l, 0);
    EXPECT_EQ(zero.fwd_skirt.x, 1);
    EXPECT_EQ(zero.up_tan.z, 1);
}

TEST(MaterialRecord, DefaultsAndLayers)
{
    load::GpuMaterial plain;
    plain.material_class = 1;
    // An alpha reference is held between 0.05 and 0.95: the 2 here packs as 0.95, and the 0 of the
    // layered material as 0.05.
    plain.alpha_ref = 2;
    auto a = gpu::pack_material(plain);
    EXPECT_EQ(a.tint, (Vec4{1, 1, 1, 0.95f}));
    EXPECT_EQ(a.flags, (Vec4{1, 0, 0, 0}));
    EXPECT_EQ(a.layer, (Vec4{1, 1, 1, 1}));
    EXPECT_EQ(a.tint2, (Vec4{1, 1, 1, 0.1f}));
    EXPECT_EQ(a.layer3, (Vec4{1, 1, 0.1f, 0}));
    EXPECT_EQ(a.wet, (Vec4{0, 0, 0.1f, 0}));
    EXPECT_EQ(a.sediment, (Vec4{0.6f, 0.6f, 0.6f, 0}));
    EXPECT_EQ(a.spare, (Vec4{0, 0, 0, 0}));
    EXPECT_EQ(a.anim, (Vec4{1, 1, 0, 1}));
    EXPECT_EQ(a.water3, (Vec4{1, 1, 1, 0}));

    load::GpuMaterial layered;
    layered.material_class = 2;
    layered.alpha_ref = 0;
    layered.albedo = 0;
    layered.height = 1;
    layered.height_scale = 0.5f;
    layered.double_sided = false;
    layered.tint_mask = 3;
    load::MaterialLayer second;
    second.uv_scale[0] = 2;
    second.uv_scale[1] = 3;
    second.height_scale = 0.7f; // no height map: counts as 0
    load::MaterialLayer third;
    third.height = 2;
    third.height_scale = 0.25f;
    third.softness = 0.3f;
    layered.layers = {second, third};
    load::WaterSettings water;
    // Water colours go through a plain 2.2 power, unlike the lights' srgb_to_linear: 0.5 becomes
    // about 0.218. The negative channel must be raised to 0 beforehand, since a negative base with
    // a fractional exponent gives NaN.
    water.fog_color = {0.5f, -1, 1};
    layered.water = water;
    auto b = gpu::pack_material(layered);
    EXPECT_EQ(b.tint.w, 0.05f);
    EXPECT_EQ(b.flags, (Vec4{0, 1, 0, 1}));
    // The second layer's UV scale fills z and w here, and its height scale would be blend.w. The
    // third layer's softness and height scale fill layer3.z and w; unlike the second it has a
    // height map, so its 0.25 survives.
    EXPECT_EQ(b.layer, (Vec4{1, 1, 2, 3}));
    EXPECT_EQ(b.blend, (Vec4{1, 1, 0.5f, 0}));
    EXPECT_EQ(b.layer3, (Vec4{1, 1, 0.3f, 0.25f}));
    EXPECT_EQ(b.spare, (Vec4{0, 1, 1, 0}));
    EXPECT_EQ(b.anim2.w, 1);
    EXPECT_FLOAT_EQ(b.water2.x, std::pow(0.5f, 2.2f));
    EXPECT_EQ(b.water2.y, 0);
}

TEST(TextureFormat, FollowsKindCompressionAndColourSpace)
{
    using F = gfx::TextureFormat;
    struct Case {
        std::uint8_t kind;
        bool compressed, linear;
        F format;
    };
    // The kind counts only for compressed data. BC4, BC5 and BC6H have no sRGB form, so the linear
    // flag does not matter for them. Compressed kinds without a block format, 2 and 9 here, become
    // sRGB RGBA8 even when marked linear.
    const Case cases[] = {
        {0, true, false, F::Bc1RgbaUnormSrgb}, {0, true, true, F::Bc1RgbaUnorm},   {1, true, false, F::Bc3RgbaUnormSrgb},
        {4, true, true, F::Bc7RgbaUnorm},      {5, true, false, F::Bc4RUnorm},     {6, true, false, F::Bc5RgUnorm},
        {7, true, true, F::Bc6hRgbUfloat},     {2, true, true, F::Rgba8UnormSrgb}, {9, true, false, F::Rgba8UnormSrgb},
        {4, false, false, F::Rgba8UnormSrgb},  {4, false, true, F::Rgba8Unorm},
    };
    for (const Case& c : cases) {
        load::MapTexture t;
        t.kind = c.kind;
        t.compressed = c.compressed;
        t.linear = c.linear;
        // The kind is cast to int because a stream would print a uint8_t as a character.
        EXPECT_EQ(gpu::texture_format(t), c.format) << int(c.kind) << c.compressed << c.linear;
    }
}

TEST(Tangents, PackTheFrameIntoOneWord)
{
    struct Case {
        const char* name;
        Vec3 n, t, b;
        std::uint32_t word;
    };
    // From the lowest byte up, a word holds the tangent's x, y and z as signed bytes scaled by
    // 127, then the handedness, 0x7f or 0x81 for 1 or -1. The "half" tangent packs as a full 127
    // because it is normalized. A tangent along the normal is replaced by (0, 1, 0); its
    // handedness product is then 0, which counts as positive.
    const Case cases[] = {
        {"plain", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 0x7f00007fu},
        {"mirrored", {0, 0, 1}, {1, 0, 0}, {0, -1, 0}, 0x8100007fu},
        {"tangent along the normal", {0, 0, 1}, {0, 0, 1}, {0, 1, 0}, 0x7f007f00u},
        {"half", {0, 0, 1}, {0.5f, 0, 0}, {0, 1, 0}, 0x7f00007fu},
        // n = (0, 0, -1): s = -1, a = 0.5, t = (0, -1, 0); (n x t) . b = (-1, 0, 0) . (1, 0, 0) < 0
        {"downward normal", {0, 0, -1}, {0, 0, 0}, {1, 0, 0}, 0x81008100u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint32_t> out;
        render::load::pack_tangents(std::span(&c.n, 1), std::span(&c.t, 1), std::span(&c.b, 1), 0, 1, out);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0], c.word) << std::hex << out[0];
    }
    // Components are rounded, not cut: 0.7071 x 127 = 89.8 packs as 90, its negative as -90 (0xa6).
    const Vec3 n{0, 0, 1}, t{0.5f, -0.5f, 0}, b{0, 1, 0};
    std::vector<std::uint32_t> out;
    const Vec3 unit_t = t * (1 / render::length(t));
    render::load::pack_tangents(std::span(&n, 1), std::span(&unit_t, 1), std::span(&b, 1), 0, 1, out);
    // The mask keeps only the x and y bytes, the two that rounding affects here.
    EXPECT_EQ(out[0] & 0xffffu, 0xa65au);
}

TEST(FrameGlobals, SwitchesAndTheMapDecideTheRecord)
{
    render::Camera camera;
    camera.width = 200;
    camera.height = 100;
    // Each switch has a byte of its own; the lowest is lighting, which the dark case below turns
    // off by passing 0x01010100.
    gpu::ViewSwitches all{0x01010101};
    auto none = gpu::frame_globals(camera, 200, 100, all, 3700, std::nullopt, 2);
    EXPECT_EQ(none.sun_dir, (Vec4{0.3995f, -0.4494f, 0.7990f, 1}));
    // Without a map the haze starts so far out that no scene reaches it, and the last two values
    // stay 0 although every switch is on.
    EXPECT_EQ(none.fog, (Vec4{1.0e9f, 2.0e9f, 0, 0}));
    // The time wraps after an hour: 3700 - 3600 = 100 seconds.
    EXPECT_FLOAT_EQ(none.time.x, 100);
    // The last argument, the lightmap debug view, passes through to w.
    EXPECT_EQ(none.lightmap, (Vec4{0, 1, 0, 2}));
    EXPECT_EQ(none.viewport, (Vec4{200, 100, 0.005f, 0.01f}));

    gpu::MapLighting map;
    auto lit = gpu::frame_globals(camera, 200, 100, all, 0, map, 0);
    EXPECT_EQ(lit.fog.z, 1);
    EXPECT_EQ(lit.fog.w, 1);
    // Lighting off: no sun, no ambient occlusion whatever its switch says.
    auto dark = gpu::frame_globals(camera, 200, 100, gpu::ViewSwitches{0x01010100}, 0, map, 0);
    EXPECT_EQ(dark.sun_dir.w, 0);
    EXPECT_EQ(dark.sun_color.w, 0);
    EXPECT_EQ(dark.fog.z, 0);
    // A side of 0 is raised to 1, so a target can still be made from an empty view; the upper end
    // equals the 2D texture size asked of the device.
    EXPECT_EQ(gpu::clamp_target_side(0), 1u);
    EXPECT_EQ(gpu::clamp_target_side(10000), 8192u);
}

// A row is width * 4 bytes, rounded up to a multiple of 256: 1000 gives 4000 and so 4096. A width
// of 64 fills 256 exactly and gains nothing, while 65 needs 260 and so 512.
TEST(FrameReadback, RowPitchRoundsUpTo256)
{
    EXPECT_EQ(gpu::row_pitch(960), 3840u);
    EXPECT_EQ(gpu::row_pitch(1), 256u);
    EXPECT_EQ(gpu::row_pitch(1000), 4096u);
    EXPECT_EQ(gpu::row_pitch(64), 256u);
    EXPECT_EQ(gpu::row_pitch(65), 512u);
    EXPECT_EQ(gpu::to_string(gpu::ReadFrameError{gpu::NothingDrawn{}}), "nothing was drawn yet");
    EXPECT_EQ(gpu::to_string(gpu::ReadFrameError{gpu::ReadWaitFailed{"lost"}}), "waiting for the device failed: lost");
    EXPECT_EQ(gpu::to_string(gpu::ReadFrameError{gpu::MapFailed{"x"}}), "the picture could not be mapped: x");
}

} // namespace

#include "cs2-render/gpu/setup_env.h"

namespace {

// The whole text must be one decimal number that fits 32 bits, with at most one plus sign before
// it. Anything else, including overflow and an absent text, gives view 0 instead of an error or a
// clamped value.
TEST(ViewSetUp, LightmapDebugViewFromItsText)
{
    struct Case {
        std::optional<std::string_view> text;
        std::uint32_t view;
    };
    const Case cases[] = {{std::nullopt, 0}, {"", 0},      {"1", 1},  {"+2", 2},          {"3", 3},
                          {"4294967295", 4294967295u},    {"4294967296", 0}, {"-1", 0}, {"++1", 0},
                          {"2x", 0},         {" 2", 0},   {"+", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(render::gpu::parse_lightmap_debug(c.text), c.view) << c.text.value_or("(absent)");
}

TEST(ViewSetUp, TheDeviceRequestTakesBlockCompressionOnlyWhenOffered)
{
    auto request = render::gpu::device_request();
    EXPECT_EQ(request.label, "tolvo renderer");
    EXPECT_FALSE(request.require_block_compression);
    ASSERT_TRUE(request.limits);
    gfx::AdapterInfo adapter;
    // 2 GiB lies above the 256 MiB minimum, so the adapter's own size must come back unchanged.
    adapter.limits.max_buffer_size = 1ull << 31;
    EXPECT_EQ(request.limits(adapter).max_buffer_size, 1ull << 31) << "the request asks the renderer's limits";
}

// The renderer asks the defaults with the adapter's own 1D and 3D sizes, 2D textures of 8192 and buffers of the
// adapter's size but at least 256 MiB; an adapter with smaller buffers or 2D textures is then refused.
TEST(ViewSetUp, TheDeviceLimitsFollowTheAdapter)
{
    // 64 bits wide, because 4096 * MiB is 2^32 and would wrap to 0 in 32 bits.
    constexpr std::uint64_t MiB = 1 << 20;
    struct Case {
        const char* name;
        std::uint32_t texture_2d;
        std::uint64_t buffer;
        std::uint64_t asked_buffer;
        bool refused;
    };
    const Case cases[] = {
        {"large_adapter", 16384, 4096 * MiB, 4096 * MiB, false},
        {"just_enough", 8192, 256 * MiB, 256 * MiB, false},
        {"small_buffers", 16384, 128 * MiB, 256 * MiB, true},
        {"small_textures", 4096, 1024 * MiB, 1024 * MiB, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gfx::Limits adapter;
        adapter.max_texture_dimension_1d = 16384;
        adapter.max_texture_dimension_2d = c.texture_2d;
        adapter.max_texture_dimension_3d = 1024; // below the defaults' 2048: the adapter's own is asked
        adapter.max_buffer_size = c.buffer;
        const gfx::Limits asked = render::gpu::device_limits(adapter);
        EXPECT_EQ(asked.max_texture_dimension_1d, 16384u);
        EXPECT_EQ(asked.max_texture_dimension_2d, 8192u);
        EXPECT_EQ(asked.max_texture_dimension_3d, 1024u);
        EXPECT_EQ(asked.max_buffer_size, c.asked_buffer);
        // A limit that does not follow the adapter keeps its default.
        EXPECT_EQ(asked.max_sampled_textures_per_shader_stage, gfx::default_limits().max_sampled_textures_per_shader_stage);
        // A shortfall is reported when the adapter offers less than was asked: 128 MiB against 256
        // in small_buffers, 4096 against 8192 in small_textures. Equal values, as in just_enough,
        // pass.
        EXPECT_EQ(gfx::limit_shortfall(adapter, asked).has_value(), c.refused);
    }
}

} // namespace

#include "cs2-render/gpu/load/texture_requests.h"

namespace {

TEST(TextureRequests, EachNameOnceWithItsFirstSizeAndSpace)
{
    using render::load::CharacterMaterialTextures;
    struct Case {
        const char* name;
        std::uint32_t largest;
        std::uint32_t normal_size;
    };
    for (const Case& c : {Case{"large", 2048, 1024}, Case{"small", 256, 256}}) {
        SCOPED_TRACE(c.name);
        render::load::TextureRequests requests;
        std::vector<CharacterMaterialTextures> materials{
            {"skin.vtex", "skin_n.vtex", "mask.vtex", "ao.vtex"},
            {"skin.vtex", std::nullopt, std::nullopt, "ao.vtex"},
            {"only_colour.vtex", std::nullopt, std::nullopt, std::nullopt},
        };
        // The materials name seven textures, two of them repeats, which leaves five requests
        // numbered in the order they are first met. A slot holds the index of its request, or
        // nothing when the material lacks that texture.
        auto slots = render::load::character_texture_requests(materials, requests, c.largest);
        ASSERT_EQ(slots.size(), 3u);
        ASSERT_EQ(requests.list.size(), 5u);
        EXPECT_EQ(slots[0][0], 0u);
        EXPECT_EQ(slots[1][0], 0u) << "a shared colour texture is asked once";
        EXPECT_EQ(slots[1][3], 3u);
        EXPECT_FALSE(slots[1][1].has_value());
        EXPECT_EQ(slots[2][0], 4u);
        EXPECT_FALSE(slots[2][2].has_value());
        EXPECT_EQ(requests.list[0].max_size, c.largest);
        EXPECT_FALSE(requests.list[0].linear);
        // Normal maps stop at 1024 but never exceed the largest size allowed, hence 1024 for 2048
        // and 256 for 256. The mask is asked at 512 in both cases, even above that limit.
        EXPECT_EQ(requests.list[1].max_size, c.normal_size);
        EXPECT_TRUE(requests.list[1].linear);
        EXPECT_EQ(requests.list[2].max_size, 512u);
        EXPECT_TRUE(requests.list[3].linear);
        // A later request of a known name keeps the first one's size and flag.
        EXPECT_EQ(render::load::request_texture(requests, std::string("skin_n.vtex"), 16, false), 1u);
        // The repeated request asked for 16 and not linear, so both values here would have changed
        // if it had overwritten the entry.
        EXPECT_EQ(requests.list[1].max_size, c.normal_size);
        EXPECT_TRUE(requests.list[1].linear);
    }
}

} // namespace
