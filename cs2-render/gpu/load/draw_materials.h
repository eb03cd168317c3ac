#pragma once
// From the materials a loader read to the draw materials the GPU side takes: which textures each one binds (once
// they are on the GPU), the class it is drawn in and its further layers.
#include "cs2-render/gpu/load/records.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace render::load {

// Per texture request index, the texture's index in the owner's texture list once it is on the GPU; none when it
// could not be loaded.
using TextureHandle = std::optional<std::uint32_t>;

// A colour, normal and height texture request (each optional).
using TextureTriple = std::array<std::optional<std::uint32_t>, 3>;

// The texture requests of a map material: its tint mask and ambient-occlusion map, and a triple for the material
// itself followed by one per further layer.
struct MapMaterialSlots {
    std::array<std::optional<std::uint32_t>, 2> further;
    std::vector<TextureTriple> triples;
};

// One draw material per character material, from the four requests `character_texture_requests` gave it (colour,
// normal, tint mask, ambient occlusion). Translucent materials are drawn opaque on characters, light blockers and
// hidden ones only in the shadow; only the tint, alpha reference and the three switches are taken over. A request
// index outside `handles`, or fewer slots than materials, ends the program (the loader builds them together).
std::vector<GpuMaterial> character_draw_materials(std::span<const MaterialRecord> materials,
                                                  std::span<const std::array<std::optional<std::uint32_t>, 4>> slots,
                                                  std::span<const TextureHandle> handles);

// Appends one draw material per map material to `out`, in order. A translucent material with water settings is
// water, else translucent or (with `mod2x`) a multiplying decal. Outside indices end the program as above.
void map_draw_materials(std::span<const MaterialRecord> materials, std::span<const MapMaterialSlots> slots,
                        std::span<const TextureHandle> handles, std::vector<GpuMaterial>& out);

// The further layers of a material: layer k takes triple k (triple 0 is the material's own). The list ends at the
// first layer without a triple or without a colour texture on the GPU, so a later layer never slips into an
// earlier one's place.
std::vector<MaterialLayer> material_layers(std::span<const LayerValues> layers, std::span<const TextureTriple> triples,
                                           std::span<const TextureHandle> handles);

} // namespace render::load
