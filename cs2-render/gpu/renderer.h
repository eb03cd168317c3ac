#pragma once
// The GPU side of the 3D view: made once on a device, it holds the shader modules, layouts, samplers, fallback
// textures, uniform buffers and shadow pipelines; an installed map's geometry, materials and sun; and what the
// frames make lazily (colour pipelines for a sample count, offscreen targets for a size). One thread uses it.
#include "cs2-render/gpu/camera.h"
#include "cs2-render/gpu/crowd_order.h"
#include "cs2-render/gpu/frame_globals.h"
#include "cs2-render/gpu/load/records.h"
#include "cs2-render/gpu/records.h"
#include "cs2-render/gfx/device.h"
#include "cs2-render/gfx/encoder.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace render::gpu {

// A geometry chunk on the GPU: "map vertices", "map indices" and its draw ranges.
struct GeometryPiece {
    gfx::BufferPtr vertices;
    gfx::BufferPtr indices;
    std::vector<load::DrawRange> ranges;
};

// One piece per chunk that has indices, in chunk order.
std::vector<GeometryPiece> map_chunk_buffers(std::span<const load::GeometryChunk> chunks, gfx::Device& device);

// A loaded map as installation reads it, borrowed for the call: geometry, materials, textures and lights, the
// optional lightmaps, sky cube and grading table, and the constants of its sun, sky and fog.
struct MapInstall {
    std::span<const load::GeometryChunk> chunks;
    std::span<const load::GpuMaterial> materials;
    std::span<const load::MapTexture> textures;
    std::span<const load::MapLight> lights;
    std::span<const load::CollisionLine> collision_lines;
    Vec3 bounds_min{-2048, -2048, -2048};
    Vec3 bounds_max{2048, 2048, 2048};
    // The shadow projection and haze to use instead of the ones the box gives.
    std::optional<Mat4> sun_view_proj;
    std::optional<std::pair<float, float>> haze;
    const load::MapTexture* irradiance = nullptr;
    const load::MapTexture* shadow_mask = nullptr; // only with an irradiance lightmap
    const load::MapTexture* sky = nullptr;         // six layers
    std::uint32_t grading_size = 0;
    std::span<const std::uint8_t> grading; // grading_size^3 RGBA texels
    // Sun, sky, fog and post-processing constants; the shadow projection, haze, light count and flags are set
    // by installation.
    MapLighting lighting;
};

struct MapGpu {
    std::vector<GeometryPiece> pieces;
    std::vector<gfx::TextureViewPtr> textures;
    std::vector<gfx::BindGroupPtr> materials;
    std::vector<gfx::TextureViewPtr> lightmaps; // irradiance, then the shadow mask
    gfx::TextureViewPtr sky;
    std::vector<std::uint8_t> grading;
    bool has_water = false;
    bool animated = false; // a material changes with time
    // The collision lines as line-list vertices; none without lines.
    gfx::BufferPtr collision;
    std::uint32_t collision_vertices = 0;
    MapLighting lighting;
    bool shadow_stale = true;
};

// How a character's material is drawn. One that never discards is drawn with the depth test before shading (a
// single-sided one with its back faces culled, which is what its shader's discard of them did): on a software
// rasterizer a crowd's hidden fragments are then never shaded, and its visible ones are shaded without the map's
// layers, puddles and lightmaps, which a character's vertices never show. An alpha-tested one keeps its discard, and
// so does a flipbook, for the full shader.
enum class SkinnedDraw : std::uint8_t { Discarding, Opaque, Culled };
SkinnedDraw skinned_draw(const Material& record);

// One model of the renderer's model table.
struct ModelGpu {
    std::vector<gfx::TextureViewPtr> textures; // the model's, then the white and flat-normal solids
    std::vector<gfx::BindGroupPtr> materials;
    std::vector<SkinnedDraw> draws; // per material
    gfx::BufferPtr vertices, skin, indices;
    std::vector<load::DrawRange> ranges;
    std::uint32_t bones_per_instance = 1;
    // What lets a frame leave out its instances outside the view; none, and they are always drawn.
    std::optional<std::vector<BoneBounds>> bone_bounds;
};

struct SkinBatch {
    std::string model;
    std::uint32_t instances = 0; // posed
    std::uint32_t first = 0;     // its first matrix
    // The posed instances whose matrices stand in the batch's run of the bone buffer, in that order: all of them as
    // posed until a frame arranges them.
    std::vector<std::uint32_t> drawn;
};

// A group of posed instances of one model, as the posing hands them over.
struct SkinGroup {
    std::string model;
    std::uint32_t instances = 0;
};

// The bone matrices of posed characters on the GPU and the batches the frame draws from them.
struct SkinState {
    gfx::BufferPtr bones;
    std::uint32_t capacity = 0; // matrices
    std::vector<gfx::BufferPtr> skin_infos;
    std::vector<gfx::BindGroupPtr> groups;
    std::vector<SkinBatch> batches;
    std::vector<Mat4> posed; // the matrices as posed, from which a frame's arrangement is written
};

// A coloured vertex of the editor's marks (gamma-encoded colour), drawn see-through over the scene.
struct OverlayVertex {
    float pos[3];
    float color[4];
};
static_assert(sizeof(OverlayVertex) == 28);

// Two vertices per collision line, a player clip in its pink and any other segment in a fainter blue.
std::vector<OverlayVertex> collision_line_vertices(std::span<const load::CollisionLine> lines);

// A vertex of a textured sprite: world position, texture coordinates and a linear colour that may be overbright.
struct SpriteVertex {
    float pos[3];
    float uv[2];
    float color[4];
};
static_assert(sizeof(SpriteVertex) == 36);

// The sprites drawn with the view model in the next frames, and the key of their texture in the sprite table; no
// key, no sprites.
struct ViewModelSprites {
    gfx::BufferPtr vertices;
    std::uint32_t count = 0;
    std::optional<std::string> texture;
};

// The first-person weapon, drawn in a pass of its own with its own field of view and near plane.
struct ViewModel {
    SkinState skin;
    bool shown = false;
    float fov_y = 1.2f;
    ViewModelSprites sprites;
};

// The colour pipelines of one sample count.
struct ColorPipelines {
    std::uint32_t samples = 0;
    gfx::RenderPipelinePtr map, skinned, view_model, alpha_tested, translucent, mod2x, water, sky, overlay_faces,
        overlay_lines, sprite, composite;
    // The characters' pipelines of `SkinnedDraw::Opaque` and `Culled` (`skinned` draws the discarding ones).
    gfx::RenderPipelinePtr skinned_opaque, skinned_culled;
};

struct FrameTargets {
    std::uint32_t width = 0, height = 0, samples = 0;
    gfx::TexturePtr hdr, scene_copy, msaa, depth, vm_depth, output;
    gfx::TextureViewPtr hdr_view, scene_copy_view, msaa_view, depth_view, vm_depth_view, output_view;
    gfx::BindGroupPtr composite;
    gfx::BindGroupPtr water; // the scene copy, the scene depth and the "scene" sampler
};

struct OutputTarget {
    gfx::TexturePtr texture;
    gfx::TextureViewPtr view;
    std::uint32_t width = 0, height = 0;
    std::uint64_t generation = 0;
};

// Optional GPU timestamps around the frame's passes: query 0 before the first pass, then one after each of the
// shadow, scene, water-and-overlays, view-model and composite passes (a skipped pass repeats the time before it).
struct PassTimestamps {
    gfx::QuerySetPtr queries; // at least 6
};

class Renderer {
public:
    static std::unique_ptr<Renderer> create(gfx::DevicePtr device);

    // Uploads a loaded map's geometry, textures, materials and lights with its lightmaps, sky cube, grading table
    // and constants; replaces the installed one and marks the sun's shadow map stale. Never fails: missing parts
    // leave the fallbacks bound.
    void install(const MapInstall& map);
    const std::optional<MapGpu>& installed() const { return map_; }

    // Uploads a model and keeps it under `name`, replacing (and releasing) an earlier one of that name. A model
    // without geometry is kept with its bone count only and never drawn.
    void install_model(const std::string& name, const load::CharacterModel& model);
    // Releases the model kept under `name`; the next skinning update gives its groups no room. An unknown name is
    // no error.
    void remove_model(const std::string& name) { models_.erase(name); }
    // Writes the frame's bone matrices (group after group, instance after instance, each a run of its model's bones)
    // and rebuilds the batches; a group whose model is not installed gets no room and no instances.
    void update_skinning(SkinState& state, std::span<const Mat4> matrices, std::span<const SkinGroup> groups);
    // Rewrites each batch's run of bone matrices with only the instances that `view_proj` may see, nearest to `eye`
    // first; a batch already in that arrangement is left as it is.
    void arrange_skinning(SkinState& state, const Mat4& view_proj, Vec3 eye);
    // The overlay faces drawn over the scene; an empty list removes them.
    void set_overlay(std::span<const OverlayVertex> vertices);
    // Uploads a sprite texture and keeps its "sprite" bind group under `key`, replacing one kept there before.
    void set_sprite_texture(const std::string& key, const load::MapTexture& texture);
    // The view model's sprites for the next frames, drawn with the texture kept under `key`; an empty list leaves
    // none. A key missing from the sprite table draws nothing.
    void set_view_model_sprites(const std::string& key, std::span<const SpriteVertex> vertices);
    SkinState& characters() { return characters_; }
    ViewModel& view_model() { return view_model_; }

    OutputTarget render_frame(const Camera& camera, std::uint32_t width, std::uint32_t height, std::uint32_t samples,
                              ViewSwitches switches, float time, const PassTimestamps* timestamps = nullptr);

    const gfx::DevicePtr& device() const { return device_; }
    bool block_compression() const { return device_->block_compression(); }
    std::uint32_t lightmap_debug = 0;
    std::uint32_t draw_count() const { return draw_count_; }
    std::uint64_t generation() const { return generation_; }
    const std::optional<OutputTarget>& output() const { return output_; }
    const gfx::BindGroupLayoutPtr& material_layout() const { return material_layout_; }
    const gfx::SamplerPtr& albedo_sampler() const { return albedo_sampler_; }

    // The readback state (`read_frame`): its buffer, guarded by `readback_mutex`.
    std::mutex readback_mutex;
    gfx::BufferPtr readback_buffer;
    std::uint32_t readback_width = 0, readback_height = 0;

private:
    explicit Renderer(gfx::DevicePtr device);
    void make_pipelines(std::uint32_t samples);
    void make_targets(std::uint32_t width, std::uint32_t height, std::uint32_t samples);
    gfx::BindGroupPtr composite_bind_group(const FrameTargets& targets, std::uint32_t samples);
    void rebuild_globals_groups(const gfx::TextureViewPtr& irradiance, const gfx::TextureViewPtr& shadows,
                                const gfx::TextureViewPtr& sky);
    std::uint32_t draw_class(gfx::RenderPass& pass, std::uint8_t material_class);
    // Draws the batches of `state` in order, each material's ranges with its pipeline of `pipelines` (discarding,
    // opaque, culled).
    std::uint32_t draw_skinned(gfx::RenderPass& pass, const std::array<const gfx::RenderPipelinePtr*, 3>& pipelines,
                               const SkinState& state);

    gfx::DevicePtr device_;
    gfx::ShaderModulePtr map_module_, skinned_module_, sprite_module_, composite_module_, composite_msaa_module_,
        water_module_, water_msaa_module_;
    gfx::BindGroupLayoutPtr globals_layout_, material_layout_, bones_layout_, shadow_globals_layout_, sprite_layout_,
        composite_layout_, composite_msaa_layout_, water_layout_, water_msaa_layout_;
    // model_sampler_: the albedo sampler's filtering for models, without anisotropy where the driver's anisotropic
    // filter is unbounded (a crowd of small, far characters is where it reads the most).
    gfx::SamplerPtr scene_sampler_, albedo_sampler_, model_sampler_, shadow_sampler_;
    gfx::BufferPtr globals_buffer_, vm_globals_buffer_, lights_buffer_;
    gfx::TexturePtr shadow_map_, no_lightmap_, no_sky_, grading_, white_, flat_normal_;
    gfx::TextureViewPtr shadow_view_, no_lightmap_view_, no_sky_view_, grading_view_, white_view_, flat_normal_view_;
    gfx::BindGroupPtr globals_group_, vm_globals_group_, shadow_globals_group_;
    gfx::RenderPipelinePtr shadow_opaque_, shadow_alpha_;
    std::optional<MapGpu> map_;
    std::map<std::string, ModelGpu> models_;
    SkinState characters_;
    ViewModel view_model_;
    gfx::BufferPtr overlay_;
    std::uint32_t overlay_vertices_ = 0;
    std::map<std::string, gfx::BindGroupPtr> sprite_textures_;
    std::optional<ColorPipelines> pipelines_;
    std::optional<FrameTargets> targets_;
    std::optional<OutputTarget> output_;
    std::uint64_t generation_ = 0;
    std::uint32_t draw_count_ = 0;
};

// A texture with its mips uploaded level by level; a level with too little data ends the upload there (the rest
// stay zero).
gfx::TexturePtr upload_texture(gfx::Device& device, const load::MapTexture& texture, gfx::TextureFormat format);

// The material's uniform buffer and its "material" bind group, with the white and flat-normal views for missing
// textures, sampled with `sampler`. Texture indices lie within `textures`.
gfx::BindGroupPtr material_bind_group(const Renderer& renderer, gfx::Device& device, const load::GpuMaterial& material,
                                      std::span<const gfx::TextureViewPtr> textures,
                                      const gfx::TextureViewPtr& white, const gfx::TextureViewPtr& flat_normal,
                                      const gfx::SamplerPtr& sampler);

} // namespace render::gpu
