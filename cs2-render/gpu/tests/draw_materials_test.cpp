/*
 * Checks how material records become the materials that are drawn, for the map and for characters.
 * A texture is reached in two steps: a slot holds a request index, and the handle list holds at
 * that index a handle or nothing, so a texture is absent when either step comes up empty. The
 * map's function appends to the caller's list and keeps the record's parameters; the character one
 * returns a new list and carries over a few. An index outside the handles aborts.
 */
#include "cs2-render/gpu/load/draw_materials.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

namespace load = render::load;
using load::MaterialRecord;
using load::TextureHandle;

// Water is an optional block of settings and not a flag, so it is left unset unless asked for; its
// presence alone affects the class.
MaterialRecord record(std::uint8_t kind, bool water = false, bool mod2x = false)
{
    MaterialRecord m;
    m.kind = kind;
    m.mod2x = mod2x;
    if (water)
        m.water = load::WaterSettings{};
    return m;
}

// The draw class of every kind, for the map and for characters, with and without water settings and mod2x.
TEST(DrawMaterials, EachKindGetsItsClass)
{
    struct Case {
        const char* name;
        std::uint8_t kind;
        bool water, mod2x;
        std::uint8_t map, character;
    };
    // The last two numbers are the expected classes for the map and for characters. Water and
    // mod2x change the class of kind 2 alone: water gives 6 and wins over mod2x, mod2x by itself
    // gives 4, neither gives 3. Characters draw kind 2 as class 0 in every case.
    const Case cases[] = {
        {"opaque", 0, false, false, 0, 0},
        {"opaque_with_mod2x", 0, false, true, 0, 0},
        {"opaque_with_water", 0, true, false, 0, 0},
        {"alpha_tested", 1, false, false, 1, 1},
        {"translucent", 2, false, false, 3, 0},
        {"translucent_mod2x", 2, false, true, 4, 0},
        {"water_whatever_mod2x_says", 2, true, true, 6, 0},
        {"water", 2, true, false, 6, 0},
        {"unlit", 3, false, false, 2, 2},
        {"light_blocker", 4, false, false, 5, 5},
        {"hidden", 5, false, false, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MaterialRecord m = record(c.kind, c.water, c.mod2x);
        std::vector<load::GpuMaterial> map;
        // The record needs a slots entry of its own, even an empty one. As that entry names no
        // request, the empty handle list is not indexed.
        map_draw_materials(std::span(&m, 1), std::vector<load::MapMaterialSlots>(1), {}, map);
        ASSERT_EQ(map.size(), 1u);
        EXPECT_EQ(map[0].material_class, c.map);
        // The flag follows the chosen class and not the record: an opaque record with mod2x set,
        // or a water one, ends up without it.
        EXPECT_EQ(map[0].mod2x, c.map == 4) << "only the multiplying class blends so";
        // The map keeps water settings even on an opaque material, whose class they do not change.
        EXPECT_EQ(map[0].water.has_value(), c.water);
        const std::array<std::optional<std::uint32_t>, 4> none{};
        auto character = character_draw_materials(std::span(&m, 1), std::span(&none, 1), {});
        ASSERT_EQ(character.size(), 1u);
        EXPECT_EQ(character[0].material_class, c.character);
        EXPECT_FALSE(character[0].mod2x);
        EXPECT_FALSE(character[0].water.has_value());
    }
}

// Request indices become the handles of their textures: absent where no request was made and where the texture
// did not reach the GPU.
TEST(DrawMaterials, CharacterMaterialsTakeTheirFourTexturesAndFewParameters)
{
    // Request 1 has an entry without a handle: it was made, but its texture is not available. That
    // differs from a slot without a request, yet both end as an absent texture.
    const std::vector<TextureHandle> handles{7, std::nullopt, 3, 9};
    MaterialRecord skin = record(0);
    skin.params.tint = {0.5f, 0.25f, 1};
    skin.params.alpha_ref = 0.3f;
    skin.params.unlit = true;
    skin.params.additive = true;
    skin.params.double_sided = false;
    // From here on the record gets values that a character must not take over. They differ from
    // the defaults, so a value copied by mistake would show.
    skin.params.uv_scale[0] = 4;
    skin.params.height_scale = 2;
    skin.params.scroll[1] = 1;
    skin.params.puddles = load::Puddles{};
    skin.params.flipbook = load::Flipbook{};
    skin.layers = {load::LayerValues{}};
    MaterialRecord only_colour = record(1);
    const MaterialRecord materials[] = {skin, only_colour};
    // The four places are colour, normal, tint mask and ambient occlusion, in that order. Slots 0
    // to 3 thus give 7, nothing, 3 and 9. Height has no place here and stays absent.
    const std::array<std::optional<std::uint32_t>, 4> slots[] = {{0, 1, 2, 3}, {3, {}, {}, {}}};

    auto draw = character_draw_materials(materials, slots, handles);
    ASSERT_EQ(draw.size(), 2u);
    EXPECT_EQ(draw[0].albedo, 7u);
    EXPECT_FALSE(draw[0].normal.has_value()) << "its texture did not load";
    EXPECT_FALSE(draw[0].height.has_value());
    EXPECT_EQ(draw[0].tint_mask, 3u);
    EXPECT_EQ(draw[0].ao, 9u);
    EXPECT_EQ(draw[0].tint, (render::Vec3{0.5f, 0.25f, 1}));
    EXPECT_EQ(draw[0].alpha_ref, 0.3f);
    EXPECT_TRUE(draw[0].unlit);
    EXPECT_TRUE(draw[0].additive);
    EXPECT_FALSE(draw[0].double_sided);
    // The rest starts afresh: characters have no further layers, scales, scrolls, puddles or flipbooks.
    EXPECT_EQ(draw[0].uv_scale[0], 1);
    EXPECT_EQ(draw[0].uv_scale[1], 1);
    EXPECT_EQ(draw[0].height_scale, 0);
    EXPECT_EQ(draw[0].scroll[1], 0);
    EXPECT_FALSE(draw[0].puddles.has_value());
    EXPECT_FALSE(draw[0].flipbook.has_value());
    EXPECT_TRUE(draw[0].layers.empty());

    EXPECT_EQ(draw[1].albedo, 9u);
    EXPECT_FALSE(draw[1].normal.has_value());
    EXPECT_FALSE(draw[1].tint_mask.has_value());
    EXPECT_FALSE(draw[1].ao.has_value());
    // The record did not set this, so the default of 0.5 must come through.
    EXPECT_EQ(draw[1].alpha_ref, 0.5f);
}

TEST(DrawMaterials, MapMaterialsKeepTheirParametersAndAreAppended)
{
    // Each handle equals its own index, so the expected numbers below can be read straight from
    // the slots.
    const std::vector<TextureHandle> handles{0, 1, 2, 3, 4, 5};
    MaterialRecord water = record(2, true);
    water.water->waves_normal = "materials/water/waves_normal.vtex";
    water.water->wave_scale = 3;
    water.params.uv_scale[0] = 2;
    water.params.uv_scale[1] = 0.5f;
    water.params.height_scale = 0.7f;
    water.params.scroll[0] = 0.25f;
    water.params.puddles = load::Puddles{0.4f, 0.2f, 0.3f, {1, 0, 0}};
    water.params.flipbook = load::Flipbook{4, 2, 8, 0.1f};
    water.params.double_sided = false;
    MaterialRecord bare = record(0);
    const MaterialRecord materials[] = {water, bare};
    std::vector<load::MapMaterialSlots> slots(2);
    // `further` holds the tint mask and then the ambient occlusion; a triple holds colour, normal
    // and height. The first triple is the material's own.
    slots[0].further = {4, 5};
    slots[0].triples = {{0, 1, 2}};
    slots[1].further = {std::nullopt, 3};

    // One entry is already in the list, so the two new materials must land at indices 1 and 2 and
    // leave it alone.
    std::vector<load::GpuMaterial> out(1);
    out[0].material_class = 3;
    map_draw_materials(materials, slots, handles, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].material_class, 3) << "what the list held stays";
    const load::GpuMaterial& a = out[1];
    EXPECT_EQ(a.albedo, 0u);
    EXPECT_EQ(a.normal, 1u);
    EXPECT_EQ(a.height, 2u);
    EXPECT_EQ(a.tint_mask, 4u);
    EXPECT_EQ(a.ao, 5u);
    ASSERT_TRUE(a.water.has_value());
    EXPECT_EQ(a.water->waves_normal, "materials/water/waves_normal.vtex");
    EXPECT_EQ(a.water->wave_scale, 3);
    EXPECT_EQ(a.uv_scale[0], 2);
    EXPECT_EQ(a.uv_scale[1], 0.5f);
    EXPECT_EQ(a.height_scale, 0.7f);
    EXPECT_EQ(a.scroll[0], 0.25f);
    ASSERT_TRUE(a.puddles.has_value());
    EXPECT_EQ(a.puddles->depth, 0.4f);
    EXPECT_EQ(a.puddles->sediment, (render::Vec3{1, 0, 0}));
    ASSERT_TRUE(a.flipbook.has_value());
    EXPECT_EQ(a.flipbook->frames, 8);
    EXPECT_FALSE(a.double_sided);
    const load::GpuMaterial& b = out[2];
    EXPECT_FALSE(b.albedo.has_value()) << "no triples, no base textures";
    EXPECT_FALSE(b.normal.has_value());
    EXPECT_FALSE(b.height.has_value());
    EXPECT_FALSE(b.tint_mask.has_value());
    // The further textures do not depend on the triples: with none given, request 3 still arrives
    // here.
    EXPECT_EQ(b.ao, 3u);
    EXPECT_FALSE(b.water.has_value());
}

// Layer k takes triple k; the walk stops at the first layer it cannot give a colour texture.
TEST(DrawMaterials, FurtherLayersEndAtTheFirstWithoutAColourTexture)
{
    // Request 3's texture did not load.
    const std::vector<TextureHandle> handles{10, 11, 12, std::nullopt, 14, 15, 16};
    // Triple 0 belongs to the material itself, so `layers[0]` takes triple 1 and `layers[1]` takes
    // triple 2.
    const load::TextureTriple own{0, std::nullopt, std::nullopt};
    struct Case {
        const char* name;
        std::vector<load::TextureTriple> triples;
        std::vector<std::optional<std::uint32_t>> colours; // expected, per layer made
    };
    // In "both_layers" the colour requests 1 and 4 give handles 11 and 14. In
    // "first_without_colour_ends_all" the second layer has a usable colour, but the walk has
    // already stopped, so no layer is made; skipping just the bad one would give {14}.
    const Case cases[] = {
        {"both_layers", {own, {1, 2, std::nullopt}, {4, std::nullopt, 5}}, {11, 14}},
        {"second_without_colour_request", {own, {1, 2, 6}, {std::nullopt, 5, 6}}, {11}},
        {"second_colour_not_loaded", {own, {1, 2, 6}, {3, 5, 6}}, {11}},
        {"first_without_colour_ends_all", {own, {std::nullopt, 2, 6}, {4, 5, 6}}, {}},
        {"too_few_triples", {own, {1, 2, 6}}, {11}},
        {"only_the_materials_own", {own}, {}},
        {"no_triples", {}, {}},
    };
    // Every case gets the same two layers, so the number made depends on the triples and handles
    // alone.
    std::vector<load::LayerValues> layers(2);
    layers[0].uv_scale[0] = 3;
    layers[0].tint = {0.5f, 0.5f, 0.5f};
    layers[0].softness = 0.4f;
    layers[0].height_scale = 0.2f;
    layers[1].uv_scale[1] = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto out = load::material_layers(layers, c.triples, handles);
        ASSERT_EQ(out.size(), c.colours.size());
        for (std::size_t i = 0; i < out.size(); ++i)
            EXPECT_EQ(out[i].albedo, c.colours[i]) << i;
    }
    // A missing normal or height does not end the walk, unlike a missing colour. Triple {1, 2,
    // none} gives normal 12 and no height; {4, none, 5} gives height 15 and no normal.
    auto both = load::material_layers(layers, cases[0].triples, handles);
    EXPECT_EQ(both[0].normal, 12u);
    EXPECT_FALSE(both[0].height.has_value());
    EXPECT_EQ(both[0].uv_scale[0], 3);
    EXPECT_EQ(both[0].tint, (render::Vec3{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(both[0].softness, 0.4f);
    EXPECT_EQ(both[0].height_scale, 0.2f);
    EXPECT_FALSE(both[1].normal.has_value());
    EXPECT_EQ(both[1].height, 15u);
    EXPECT_EQ(both[1].uv_scale[1], 5);
    EXPECT_TRUE(load::material_layers({}, cases[0].triples, handles).empty()) << "more triples than layers";

    // The layers reach the map's draw material.
    MaterialRecord blended = record(0);
    // The triples of the second case leave the second layer without a colour, so one layer
    // arrives, with handle 11, while triple 0 gives the base colour 10.
    blended.layers = layers;
    load::MapMaterialSlots slots;
    slots.triples = cases[1].triples;
    std::vector<load::GpuMaterial> out;
    map_draw_materials(std::span(&blended, 1), std::span(&slots, 1), handles, out);
    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(out[0].layers.size(), 1u);
    EXPECT_EQ(out[0].layers[0].albedo, 11u);
    EXPECT_EQ(out[0].albedo, 10u);
}

// The loader builds requests and handles together: an index past the handles is a defect that ends the program.
TEST(DrawMaterialsDeathTest, ARequestWithoutAHandleEndsTheProgram)
{
    // In this style GoogleTest runs the test binary again for the dying child instead of carrying
    // on in a plain fork, which matters when other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const MaterialRecord m = record(0);
    // Two handles make 0 and 1 the valid requests, so 2 is the first index past the end.
    const std::array<std::optional<std::uint32_t>, 4> slots{2, {}, {}, {}};
    const std::vector<TextureHandle> handles{0, 1};
    // The reason goes to the log (standard output); the test sees the abort.
    EXPECT_EXIT(character_draw_materials(std::span(&m, 1), std::span(&slots, 1), handles),
                testing::KilledBySignal(SIGABRT), "");
    // A record without its slots entry ends the program as well: the two lists have to match in
    // length.
    EXPECT_EXIT(character_draw_materials(std::span(&m, 1), {}, handles), testing::KilledBySignal(SIGABRT), "");
    load::MapMaterialSlots map_slots;
    // The bad index sits in the second further place, with no triples, so the abort has to come
    // from looking up that texture.
    map_slots.further = {std::nullopt, 2};
    std::vector<load::GpuMaterial> out;
    EXPECT_EXIT(map_draw_materials(std::span(&m, 1), std::span(&map_slots, 1), handles, out),
                testing::KilledBySignal(SIGABRT), "");
}

} // namespace
