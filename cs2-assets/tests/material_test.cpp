// Materials: parameters, layers, kinds, defaults and the fallback.
#include "cs2-assets/material/material.h"

#include "cs2-assets/game_files.h"
#include "kv3_build.h"

#include <gtest/gtest.h>

namespace {

using namespace kv3_build;
using assets::material::MaterialKind;
using assets::material::Vec3;

// The value arrives already built, so one struct serves integer, text, number and vector
// parameters alike.
struct Param {
    const char* name;
    Value value;
};

// Turns the list into an array of objects, each holding "m_name" and the value under
// `value_member`. Order and repeated names are kept as given, which the repeated-flag checks in
// PicksTexturesAndTints depend on.
Value params(std::initializer_list<Param> list, const char* value_member)
{
    assets::kv3::Array elements;
    for (const auto& p : list)
        elements.push_back(obj({{"m_name", text(p.name)}, {value_member, p.value}}));
    return Value(std::move(elements));
}

// The array has four numbers even when fewer are passed: vec(0, 2) gives [0, 2, 0, 0].
Value vec(float x, float y, float z = 0, float w = 0)
{
    return arr({real(x), real(y), real(z), real(w)});
}

// Builds the root object that read_material takes. A list left out becomes an empty array, not a
// missing member. The lists are positional, so a test that needs only textures must pass {} for
// the integers first. Each list stores its values under a different member name.
Value material(const char* shader, std::initializer_list<Param> ints = {}, std::initializer_list<Param> textures = {},
               std::initializer_list<Param> floats = {}, std::initializer_list<Param> vectors = {})
{
    return obj({{"m_shaderName", text(shader)},
                {"m_intParams", params(ints, "m_nValue")},
                {"m_textureParams", params(textures, "m_pValue")},
                {"m_floatParams", params(floats, "m_flValue")},
                {"m_vectorParams", params(vectors, "m_value")}});
}

TEST(Material, ClassifiesByNameShaderAndFlags)
{
    // `name` only labels the row in failure output; `material` is the path handed to
    // read_material, which can decide the kind on its own.
    struct Case {
        const char* name;
        const char* material;
        Value root;
        MaterialKind kind;
    };
    // The same csgo_complex shader gives three kinds here: LightBlocker or Hidden under the tools
    // folder, Opaque elsewhere. "Materials/Tools/" with capitals must match too. The last row
    // passes a bare number as root and still expects a usable Opaque result.
    const Case cases[] = {
        {"ToolsBlocklight", "materials/tools/toolsblocklight.vmat", material("csgo_complex"), MaterialKind::LightBlocker},
        {"ToolsOther", "Materials/Tools/toolsclip.vmat", material("csgo_complex"), MaterialKind::Hidden},
        {"BlocklightShader", "m.vmat", material("tools_blocklight"), MaterialKind::LightBlocker},
        {"Sky", "m.vmat", material("sky"), MaterialKind::Hidden},
        {"OtherWater", "m.vmat", material("simple_water"), MaterialKind::Hidden},
        {"CsgoWater", "m.vmat", material("csgo_water_fancy"), MaterialKind::Translucent},
        {"Unlit", "m.vmat", material("csgo_unlitgeneric"), MaterialKind::Unlit},
        {"UnlitTranslucent", "m.vmat", material("csgo_unlitgeneric", {{"F_TRANSLUCENT", num(1)}}), MaterialKind::Translucent},
        {"Glass", "m.vmat", material("csgo_glass"), MaterialKind::Translucent},
        {"OverlayAlphaTest", "m.vmat", material("csgo_static_overlay", {{"F_ALPHA_TEST", num(1)}}), MaterialKind::AlphaTest},
        {"Overlay", "m.vmat", material("csgo_static_overlay"), MaterialKind::Translucent},
        {"Foliage", "m.vmat", material("csgo_foliage"), MaterialKind::AlphaTest},
        {"Plain", "m.vmat", material("csgo_complex"), MaterialKind::Opaque},
        {"NotAnObject", "m.vmat", num(3), MaterialKind::Opaque},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(assets::material::read_material(c.material, c.root).kind, c.kind);
    }
}

TEST(Material, PicksTexturesAndTints)
{
    // The empty g_tColor is passed over and g_tColor1 is taken instead. Both the material name and
    // the texture path come back in lower case.
    auto second = assets::material::read_material(
        "M.vmat", material("csgo_complex", {}, {{"g_tColor", text("")}, {"g_tColor1", text("A/One.VTEX")}}));
    EXPECT_EQ(second.name, "m.vmat");
    EXPECT_EQ(second.colour, "a/one.vtex");
    EXPECT_EQ(assets::material::read_material("m", material("x", {}, {{"g_tColor2", text("c2")}})).colour, "c2");

    // The default normal path is not empty, so it ends the search before "n1", yet it counts as
    // having no normal map.
    auto flat = assets::material::read_material(
        "m", material("x", {}, {{"g_tNormal", text("materials/default/default_normal.vtex")}, {"g_tNormal1", text("n1")}}));
    EXPECT_FALSE(flat.normal); // the search stops at the first non-empty path

    // With no parameters at all, the tint depends on the shader name alone, and an unrecognised
    // name such as "x" gets the grey.
    EXPECT_EQ(assets::material::read_material("m", material("csgo_glass")).tint, (Vec3{0.72f, 0.8f, 0.84f}));
    EXPECT_EQ(assets::material::read_material("m", material("black_unlit")).tint, (Vec3{0, 0, 0}));
    EXPECT_EQ(assets::material::read_material("m", material("x")).tint, (Vec3{0.6f, 0.6f, 0.6f}));

    auto additive = assets::material::read_material("m", material("x", {{"F_BLEND_MODE", num(4)}, {"F_BLEND_MODE", num(4)}}));
    EXPECT_TRUE(additive.additive);
    auto later = assets::material::read_material("m", material("x", {{"F_RENDER_BACKFACES", num(0)}, {"F_RENDER_BACKFACES", num(1)}}));
    EXPECT_TRUE(later.render_backfaces); // the later entry counts
}

TEST(Material, ReadsBlendLayers)
{
    // Numbered layers: layer 3 needs F_ENABLE_LAYER_3 even when its colour exists.
    auto numbered = assets::material::read_material(
        "m", material("csgo_complex_blend", {{"F_ENABLE_LAYER_3", num(0)}},
                      {{"g_tColor1", text("c1")}, {"g_tColor2", text("c2")}, {"g_tColor3", text("c3")},
                       {"g_tHeight1", text("h1")}},
                      {{"g_flBlendSoftness2", real(5.0)}}, {{"g_vTexCoordScale2", vec(0, 2)}}));
    // Layer 1 is the base and is not listed, and c3 is switched off by its flag, so only c2
    // remains. The assertion must be fatal because layers[0] is read next.
    ASSERT_EQ(numbered.layers.size(), 1u);
    EXPECT_EQ(numbered.layers[0].colour, "c2");
    // The input 5.0 is held to the upper limit of 1.0; the two-way case below shows the lower one,
    // where 0.0 becomes 0.02.
    EXPECT_EQ(numbered.layers[0].blend_softness, 1.0f);
    // The input is (0, 2), so the 2 is not kept either. The animation grid differs: there (0, 4)
    // becomes (1, 4).
    EXPECT_EQ(numbered.layers[0].uv_scale, (assets::material::Vec2{1, 1}));
    EXPECT_EQ(numbered.height_or_blend_mask, "h1");
    EXPECT_EQ(numbered.height_scale, 1.0f);

    // No layer 2 colour: the two-way form applies, yet the height slot still comes from layer 1.
    auto fallthrough = assets::material::read_material(
        "m", material("2way_blend", {}, {{"g_tColor1", text("c1")}, {"g_tColorB", text("b")}, {"g_tMask", text("mask")},
                                         {"g_tHeight1", text("h1")}},
                      {{"g_flBlendSoftness", real(0.0)}}));
    ASSERT_EQ(fallthrough.layers.size(), 1u);
    EXPECT_EQ(fallthrough.layers[0].colour, "b");
    EXPECT_EQ(fallthrough.layers[0].blend_softness, 0.02f);
    // Both g_tMask and g_tHeight1 are set, and the height texture wins.
    EXPECT_EQ(fallthrough.height_or_blend_mask, "h1");

    auto two_way = assets::material::read_material(
        "m", material("csgo_2way_blend", {}, {{"g_tColorB", text("b")}, {"g_tMask", text("mask")}}));
    EXPECT_EQ(two_way.height_or_blend_mask, "mask");
    // The sign tells the two sources of the shared slot apart: 1 goes with a height texture, -1
    // with a blend mask.
    EXPECT_EQ(two_way.height_scale, -1.0f);
}

TEST(Material, ReadsWaterAnimationAndPuddles)
{
    // The zero and very small inputs are deliberate: they exercise the lower limits on frame time,
    // grid and wave scale.
    auto water = assets::material::read_material(
        "m", material("csgo_water", {{"F_TEXTURE_ANIMATION", num(1)}, {"F_WETNESS", num(1)}},
                      {{"g_tWavesNormalHeight", text("w")}}, {{"g_flAnimationTimePerFrame", real(0.0)}},
                      {{"g_vAnimationGrid", vec(0, 4)}, {"g_vWaveScale", vec(0.001f, 0)}}));
    ASSERT_TRUE(water.water);
    EXPECT_EQ(water.water->waves_normal, "w");
    EXPECT_EQ(water.water->wave_scale, 0.01f);
    // No decay or sediment parameter is passed, so this and the sediment opacity below are
    // defaults.
    EXPECT_EQ(water.water->decay_strength, 4.0f);
    // The wave texture also serves as the material's own normal map.
    EXPECT_EQ(water.normal, "w");
    ASSERT_TRUE(water.animation);
    EXPECT_EQ(water.animation->grid, (assets::material::Vec2{1, 4}));
    // The count is taken from the corrected grid, 1 * 4 = 4; the raw 0 * 4 would leave no cells.
    EXPECT_EQ(water.animation->cell_count, 4.0f);
    EXPECT_EQ(water.animation->time_per_frame, 0.001f);
    ASSERT_TRUE(water.puddles);
    EXPECT_EQ(water.puddles->sediment_opacity, 0.25f);
}

TEST(Material, MissingFilesGiveTheFallback)
{
    // No folders are set, so every lookup fails and each load below takes the fallback path.
    const assets::GameFiles nothing;
    auto plain = assets::material::load_material(nothing, "Materials/Missing.vmat");
    // The fallback keeps the caller's spelling, whereas read_material lower-cases the name.
    EXPECT_EQ(plain.name, "Materials/Missing.vmat");
    EXPECT_EQ(plain.tint, (Vec3{0.7f, 0.7f, 0.7f}));
    EXPECT_TRUE(plain.render_backfaces);
    EXPECT_EQ(plain.kind, MaterialKind::Opaque);
    // The tools path still decides the kind when the file can't be read.
    EXPECT_EQ(assets::material::load_material(nothing, "materials/tools/x.vmat").kind, MaterialKind::Hidden);
    std::vector<assets::material::Material> out;
    const std::vector<std::string> names{"a", "b"};
    assets::material::load_materials(nothing, names, out);
    // A failed load still fills its place, so out[i] matches names[i].
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].name, "b");
}

} // namespace
