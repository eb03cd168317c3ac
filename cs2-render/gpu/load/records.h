#pragma once
// What the map and character loaders hand to the GPU side: vertices, draw ranges, textures ready for upload,
// materials and lights. The loaders fill them; the renderer only reads them.
#include "cs2-render/gpu/math.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace render::load {

// The 48-byte vertex of map and model geometry.
struct MapVertex {
    float pos[3];
    float normal[3];
    float uv[2];
    std::uint8_t color[4]; // vertex tint and alpha
    std::uint8_t blend[4]; // layer-2 paint, surface class, layer-3 paint, puddle paint
    std::uint16_t lm[2];   // lightmap uv
    std::uint32_t tangent; // packed: x, y, z, handedness (signed bytes)
};
static_assert(sizeof(MapVertex) == 48);

struct DrawRange {
    std::uint32_t material = 0;
    std::uint32_t first_index = 0;
    std::uint8_t material_class = 0;
    std::uint32_t index_count = 0;
};
static_assert(sizeof(DrawRange) == 16);

struct GeometryChunk {
    std::vector<MapVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<DrawRange> ranges;
};

// A texture ready for upload. Kinds: 0 BC1, 1 BC3, 2 and 3 RGBA 8-bit, 4 BC7, 5 BC4, 6 BC5, 7 BC6H.
struct MapTexture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::vector<std::uint8_t>> mips; // largest first
    std::uint32_t layers = 1;                     // 6 for a sky cube, every mip holding its faces one after another
    std::uint8_t kind = 2;
    bool linear = false;     // data, not colour (normal maps and the like)
    bool compressed = false; // kept block-compressed
};

// What a further layer of a blended material brings besides its textures.
struct LayerValues {
    float uv_scale[2] = {1, 1};
    Vec3 tint{1, 1, 1};
    float softness = 0.1f;
    float height_scale = 0;
};

// A further layer as the GPU side takes it: its values and its textures (indices into the owner's texture list).
struct MaterialLayer : LayerValues {
    std::optional<std::uint32_t> albedo, normal, height;
};

struct Puddles {
    float depth = 0;
    float softness = 0.1f;
    float sediment_opacity = 0;
    Vec3 sediment{0.6f, 0.6f, 0.6f};
};

struct Flipbook {
    float columns = 1, rows = 1, frames = 0, seconds_per_frame = 1;
};

struct WaterSettings {
    // The waves' normal map as the material names it; the loader asks for it as the material's normal texture.
    std::optional<std::string> waves_normal;
    Vec3 color;
    float wave_scale = 1;
    Vec3 fog_color;
    float fog_strength = 1;
    Vec3 decay_color{1, 1, 1};
    float decay_strength = 0;
};

// The numbers and switches of a material that pass from the material as read into what the GPU draws unchanged.
struct MaterialParams {
    Vec3 tint{1, 1, 1};
    float alpha_ref = 0.5f;
    bool unlit = false;
    bool additive = false;
    bool double_sided = true;
    float uv_scale[2] = {1, 1};
    float height_scale = 0;
    std::optional<Puddles> puddles;
    std::optional<Flipbook> flipbook;
    float scroll[2] = {0, 0};
};

// A material as the loaders read it from the game's files, before its textures are on the GPU. Kinds: 0 opaque,
// 1 alpha-tested, 2 translucent, 3 unlit, 4 light blocker, 5 hidden.
struct MaterialRecord {
    std::uint8_t kind = 0;
    // A translucent material that multiplies what lies behind it (decals, grime) instead of covering it.
    bool mod2x = false;
    std::optional<WaterSettings> water;
    std::vector<LayerValues> layers; // the further layers of a blended material, in order
    MaterialParams params;
};

// A material as the loaders emit it (a draw material); texture slots index the owner's texture list.
struct GpuMaterial : MaterialParams {
    std::uint8_t material_class = 0;
    bool mod2x = false;
    std::optional<std::uint32_t> albedo, normal, height, tint_mask, ao;
    std::vector<MaterialLayer> layers; // extra layers: the first is layer 2, the second layer 3
    std::optional<WaterSettings> water;
};

// The skinning of one vertex: four bone indices and four weights.
struct SkinVertex {
    std::uint16_t joints[4];
    std::uint8_t weights[4];
};
static_assert(sizeof(SkinVertex) == 12);

// A character or weapon model ready for the GPU.
struct CharacterModel {
    std::vector<MapTexture> textures;
    std::vector<GpuMaterial> materials;
    std::vector<MapVertex> vertices;
    std::vector<SkinVertex> skin;
    std::vector<std::uint32_t> indices;
    std::vector<DrawRange> ranges;
    std::uint32_t bone_count = 0; // entries of its rig
};

// A segment of the map's collision geometry that the collision overlay draws; player clips have their own colour.
struct CollisionLine {
    Vec3 start;
    Vec3 end;
    bool player_clip = false;
};

// A run-time light of the map. Kinds: 0 barn, 1 rect, anything else omni.
struct MapLight {
    bool has_channel = false;
    std::uint32_t channel = 0;
    Vec3 position;
    Vec3 forward{1, 0, 0};
    Vec3 up{0, 0, 1};
    Vec3 color{1, 1, 1}; // gamma-encoded
    float intensity = 0;
    float range = 0;
    float skirt = 0;
    float half_width = 0;
    float half_height = 0;
    float apex_factor = 0;
    float soft_edge[2] = {0, 0};
    std::uint8_t kind = 2;
};

} // namespace render::load
