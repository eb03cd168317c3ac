/*
 * Joins material records with the texture handles known after upload. Both entry points first
 * check that the slots cover the materials, then resolve each request through handle_of and pick a
 * draw class from the material's kind. Characters take over a few parameters, while map materials
 * take all of them plus layers and water. Broken indices abort instead of drawing with a wrong
 * texture.
 */
#include "cs2-render/gpu/load/draw_materials.h"

#include <spdlog/spdlog.h>

#include <cstdlib>

namespace render::load {

namespace {

// An empty result has two causes: the material made no request, or the request was made but its
// handle is empty because the texture could not be loaded. Callers treat both as having no
// texture.
TextureHandle handle_of(std::span<const TextureHandle> handles, std::optional<std::uint32_t> request)
{
    if (!request)
        return std::nullopt;
    if (*request >= handles.size()) {
        spdlog::critical("render.materials: a texture request has no handle request={} handles={}", *request,
                         handles.size());
        std::abort();
    }
    return handles[*request];
}

void require_slots(std::size_t slots, std::size_t materials)
{
    // Surplus slots are accepted; only a shortage would make the loops index past the end.
    if (slots >= materials)
        return;
    spdlog::critical("render.materials: materials without texture slots materials={} slots={}", materials, slots);
    std::abort();
}

// Draw classes: 0 opaque, 1 alpha-tested, 2 unlit, 3 translucent, 4 mod2x, 5 shadow only, 6 water.
std::uint8_t character_class(std::uint8_t kind)
{
    // Indexed by material kind: translucent (2) falls back to class 0, unlit (3) becomes class 2,
    // and kinds 4 and 5 share the shadow-only class 5.
    static constexpr std::uint8_t classes[] = {0, 1, 0, 2, 5, 5};
    return kind < 6 ? classes[kind] : 0;
}

std::uint8_t map_class(const MaterialRecord& m)
{
    static constexpr std::uint8_t classes[] = {0, 1, 3, 2, 5, 5};
    // Translucent materials are settled before the table is consulted, and water wins: with water
    // and mod2x both set the class is 6, with mod2x alone 4, with neither 3.
    if (m.kind == 2)
        return m.water ? 6 : (m.mod2x ? 4 : 3);
    return m.kind < 6 ? classes[m.kind] : 0;
}

} // namespace

std::vector<GpuMaterial> character_draw_materials(std::span<const MaterialRecord> materials,
                                                  std::span<const std::array<std::optional<std::uint32_t>, 4>> slots,
                                                  std::span<const TextureHandle> handles)
{
    require_slots(slots.size(), materials.size());
    std::vector<GpuMaterial> out;
    out.reserve(materials.size());
    for (std::size_t i = 0; i < materials.size(); ++i) {
        const MaterialRecord& m = materials[i];
        GpuMaterial draw;
        // Parameters not copied here, such as the uv scale, puddles and scroll, keep the defaults
        // of GpuMaterial.
        draw.tint = m.params.tint;
        draw.alpha_ref = m.params.alpha_ref;
        draw.unlit = m.params.unlit;
        draw.additive = m.params.additive;
        draw.double_sided = m.params.double_sided;
        draw.material_class = character_class(m.kind);
        draw.albedo = handle_of(handles, slots[i][0]);
        draw.normal = handle_of(handles, slots[i][1]);
        draw.tint_mask = handle_of(handles, slots[i][2]);
        draw.ao = handle_of(handles, slots[i][3]);
        out.push_back(std::move(draw));
    }
    return out;
}

void map_draw_materials(std::span<const MaterialRecord> materials, std::span<const MapMaterialSlots> slots,
                        std::span<const TextureHandle> handles, std::vector<GpuMaterial>& out)
{
    require_slots(slots.size(), materials.size());
    out.reserve(out.size() + materials.size());
    for (std::size_t i = 0; i < materials.size(); ++i) {
        const MaterialRecord& m = materials[i];
        const MapMaterialSlots& s = slots[i];
        GpuMaterial draw;
        // Assigns just the shared base part; the class, textures, layers and water are filled in
        // separately below.
        static_cast<MaterialParams&>(draw) = m.params;
        // Without triples there is no own texture set to read, so colour, normal and height stay
        // empty.
        if (!s.triples.empty()) {
            draw.albedo = handle_of(handles, s.triples[0][0]);
            draw.normal = handle_of(handles, s.triples[0][1]);
            draw.height = handle_of(handles, s.triples[0][2]);
        }
        draw.tint_mask = handle_of(handles, s.further[0]);
        draw.ao = handle_of(handles, s.further[1]);
        draw.layers = material_layers(m.layers, s.triples, handles);
        draw.water = m.water;
        draw.material_class = map_class(m);
        // The multiplying output belongs to the class that blends it so; any other class would show it as colour.
        draw.mod2x = draw.material_class == 4;
        out.push_back(std::move(draw));
    }
}

std::vector<MaterialLayer> material_layers(std::span<const LayerValues> layers, std::span<const TextureTriple> triples,
                                           std::span<const TextureHandle> handles)
{
    std::vector<MaterialLayer> out;
    for (std::size_t k = 1; k <= layers.size(); ++k) {
        // Stopping rather than skipping keeps positions meaningful: if triple 1 has no colour
        // request, the result is empty even when triple 2 is complete.
        if (k >= triples.size() || !triples[k][0])
            break;
        const TextureHandle colour = handle_of(handles, triples[k][0]);
        // The request exists here, but its texture may still have failed to load, which ends the
        // list too.
        if (!colour)
            break;
        MaterialLayer layer;
        // Layer values count from 0 while triple 0 belongs to the material itself, so triple k
        // pairs with layers[k - 1].
        static_cast<LayerValues&>(layer) = layers[k - 1];
        layer.albedo = colour;
        layer.normal = handle_of(handles, triples[k][1]);
        layer.height = handle_of(handles, triples[k][2]);
        out.push_back(std::move(layer));
    }
    return out;
}

} // namespace render::load
