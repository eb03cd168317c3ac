/*
 * Draws the map, its characters and the first-person view model on the GPU and leaves the picture
 * in an output texture. create builds what outlives a map (shaders, layouts, samplers, fallback
 * textures); install and install_model upload content; update_skinning poses instances.
 * render_frame then remakes pipelines or targets if the sample count or size changed, writes the
 * uniforms and records the passes from shadow to composite. Scene depth is reversed (cleared to 0,
 * nearer is greater), while the shadow map uses ordinary depth. Bind groups hold fixed views, so
 * replacing a texture means remaking the groups that name it.
 */
#include "cs2-render/gpu/renderer.h"

#include "cs2-render/gpu/lights.h"
#include "cs2-render/gpu/materials.h"
#include "cs2-render/gfx/spirv.h"
#include "base/embedded_file.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace render::gpu {
std::span<const base::EmbeddedFile> shader_files();
}

namespace render::gpu {

namespace {

using gfx::BindGroupLayoutEntry;
using gfx::TextureSampleType;
using gfx::ViewDimension;
constexpr std::uint32_t V = gfx::shader_stage::vertex;
constexpr std::uint32_t F = gfx::shader_stage::fragment;
constexpr std::uint32_t kShadowSize = 4096;

// Pairs an entry point name with the SPIR-V words of an embedded file. The name is what the
// pipeline descriptions refer to and may differ from the file's. A missing file ends the process,
// since no pipeline could be made without it.
gfx::ShaderEntry entry(std::string name, std::string_view file)
{
    auto bytes = base::find_embedded_file(shader_files(), file);
    if (!bytes) {
        spdlog::critical("render.shaders: a compiled shader is missing file={}", file);
        std::abort();
    }
    return {std::move(name), gfx::spirv_words(*bytes)};
}

template <typename T>
std::span<const std::byte> bytes_of(const T& value)
{
    // The span points at the value itself and copies nothing, so the value must live until the
    // bytes have been used.
    return std::as_bytes(std::span(&value, 1));
}

const gfx::VertexBufferLayout& map_vertex_layout()
{
    // The seven attributes fill the 48-byte stride without gaps: 12 + 12 + 8 + 4 + 4 + 4 + 4. The
    // shadow and water pipelines repeat the stride and some of these offsets by hand, so a change
    // here must be made there too.
    static const gfx::VertexBufferLayout layout{48,
                                                false,
                                                {{0, 0, gfx::VertexFormat::Float32x3},
                                                 {1, 12, gfx::VertexFormat::Float32x3},
                                                 {2, 24, gfx::VertexFormat::Float32x2},
                                                 {3, 32, gfx::VertexFormat::Unorm8x4},
                                                 {4, 36, gfx::VertexFormat::Unorm8x4},
                                                 {5, 40, gfx::VertexFormat::Unorm16x2},
                                                 {6, 44, gfx::VertexFormat::Snorm8x4}}};
    return layout;
}

const gfx::VertexBufferLayout& line_vertex_layout()
{
    // Three floats of position and four of colour: 12 + 16 = 28 bytes, the layout that
    // OverlayVertex must keep. Both the collision lines and the overlay faces are read through it.
    static const gfx::VertexBufferLayout layout{
        28, false, {{0, 0, gfx::VertexFormat::Float32x3}, {1, 12, gfx::VertexFormat::Float32x4}}};
    return layout;
}

const gfx::VertexBufferLayout& sprite_vertex_layout()
{
    // Position, texture coordinate and colour follow each other without gaps: 12 + 8 + 16 = 36
    // bytes.
    static const gfx::VertexBufferLayout layout{36,
                                                false,
                                                {{0, 0, gfx::VertexFormat::Float32x3},
                                                 {1, 12, gfx::VertexFormat::Float32x2},
                                                 {2, 20, gfx::VertexFormat::Float32x4}}};
    return layout;
}

// A loaded texture on the GPU in its format, with its default view.
gfx::TextureViewPtr texture_view(gfx::Device& device, const load::MapTexture& texture)
{
    // A copy, because the caller's texture is const and the flag below may have to be cleared
    // before the format is chosen.
    load::MapTexture kept = texture;
    // Without BC support the loaders decode every texture; a compressed one reaching here is shown as RGBA.
    if (kept.compressed && !device.block_compression())
        kept.compressed = false;
    return upload_texture(device, kept, texture_format(kept))->create_view();
}

// Makes a texture of one texel per layer, used where a shader binding must be filled but there is
// no real picture. A sky needs six layers to be viewed as a cube; the grading table needs a 3D
// texture.
gfx::TexturePtr solid_texture(gfx::Device& device, const std::string& label, gfx::TextureFormat format,
                              std::array<std::uint8_t, 4> texel, std::uint32_t layers = 1,
                              gfx::TextureDimension dimension = gfx::TextureDimension::D2)
{
    auto texture = device.create_texture({label, {1, 1, layers}, 1, 1, dimension, format,
                                          gfx::texture_usage::texture_binding | gfx::texture_usage::copy_dst});
    // One texel per layer, laid end to end, to match the 4 bytes per row and one row per layer
    // given to write_texture. Six layers make 24 bytes.
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t i = 0; i < layers; ++i)
        bytes.insert(bytes.end(), texel.begin(), texel.end());
    device.write_texture(texture, 0, {0, 0, 0}, std::as_bytes(std::span(bytes)), 4, 1, {1, 1, layers});
    return texture;
}

gfx::BlendState alpha_blend()
{
    // Colour is mixed by the source alpha. The alpha channel has its own factors so that coverage
    // adds up: 0.25 drawn over 1.0 gives 0.25 + 1.0 * 0.75 = 1.0, and an opaque target stays
    // opaque.
    return {{gfx::BlendFactor::SrcAlpha, gfx::BlendFactor::OneMinusSrcAlpha},
            {gfx::BlendFactor::One, gfx::BlendFactor::OneMinusSrcAlpha}};
}

} // namespace

// Gives two vertices per line, start then end, as a line list needs: 10 lines become 20 vertices.
// The colour shows whether the line stops players only by the player_clip flag; the input order is
// kept.
std::vector<OverlayVertex> collision_line_vertices(std::span<const load::CollisionLine> lines)
{
    constexpr OverlayVertex clip{{}, {1.0f, 0.3f, 0.82f, 0.6f}};
    constexpr OverlayVertex other{{}, {0.29f, 0.64f, 1.0f, 0.25f}};
    std::vector<OverlayVertex> out;
    out.reserve(lines.size() * 2);
    for (const auto& line : lines)
        for (Vec3 p : {line.start, line.end}) {
            OverlayVertex v = line.player_clip ? clip : other;
            v.pos[0] = p.x;
            v.pos[1] = p.y;
            v.pos[2] = p.z;
            out.push_back(v);
        }
    return out;
}

// Uploads the chunks that have indices. A skipped chunk leaves no empty entry, so a piece's
// position may differ from its chunk's. The ranges are copied with their material numbers
// unchanged, which later index the map's material groups.
std::vector<GeometryPiece> map_chunk_buffers(std::span<const load::GeometryChunk> chunks, gfx::Device& device)
{
    std::vector<GeometryPiece> pieces;
    pieces.reserve(4);
    for (const auto& chunk : chunks) {
        if (chunk.indices.empty())
            continue;
        GeometryPiece piece;
        piece.vertices = device.create_buffer_init("map vertices", gfx::buffer_usage::vertex,
                                                   std::as_bytes(std::span(chunk.vertices)));
        piece.indices = device.create_buffer_init("map indices", gfx::buffer_usage::index,
                                                  std::as_bytes(std::span(chunk.indices)));
        piece.ranges = chunk.ranges;
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

// The levels a texture of this size is made with: those the file gives, but never more than its size has (a file may
// list more, and the device refuses an image with more levels than halvings).
std::uint32_t level_count(std::uint32_t width, std::uint32_t height, std::size_t given)
{
    // Counts the full chain down to one texel. A 1000 x 600 texture halves its longer side as
    // 1000, 500, 250, 125, 62, 31, 15, 7, 3, 1, so the chain is 10: 12 given levels become 10, and
    // 0 given become 1.
    std::uint32_t chain = 1;
    for (std::uint32_t side = std::max(width, height); side > 1; side /= 2)
        ++chain;
    return static_cast<std::uint32_t>(std::clamp<std::size_t>(given, 1, chain));
}

// Creates a texture and fills it from the levels the loader supplies. The result may be smaller
// than the source, or a white texel in another format, so callers must take the size and format
// from the texture and not from the input.
gfx::TexturePtr upload_texture(gfx::Device& device, const load::MapTexture& t, gfx::TextureFormat format)
{
    // A texture wider or taller than the device's images starts at its first level that fits; one without such a
    // level is left white.
    const std::uint32_t largest = device.limits().max_texture_dimension_2d;
    // The test for 32 comes first because shifting a 32-bit side by 32 or more is undefined.
    auto fits = [&](std::size_t level) {
        return level < 32 && std::max(t.width >> level, t.height >> level) <= largest;
    };
    // With a limit of 16384, a texture 32768 wide fails at level 0 and fits at level 1, so first
    // becomes 1 and the upload starts at 16384 wide.
    std::size_t first = 0;
    while (first < t.mips.size() && !fits(first))
        ++first;
    // Without levels only the full size can be tested; with levels, reaching the end of the list
    // means that none of them fits.
    if (t.mips.empty() ? !fits(0) : first == t.mips.size())
        return solid_texture(device, "", gfx::TextureFormat::Rgba8Unorm, {255, 255, 255, 255});
    const std::uint32_t width = std::max(t.width >> first, 1u), height = std::max(t.height >> first, 1u);
    // Levels left after the skipped ones: 3 in the file with first = 1 leaves 2. They are counted
    // from first, so level i of the new texture is t.mips[first + i].
    const std::size_t given = t.mips.size() - std::min(first, t.mips.size());
    const std::uint32_t mips = level_count(width, height, given);
    auto texture = device.create_texture({"", {width, height, 1}, mips, 1, gfx::TextureDimension::D2, format,
                                          gfx::texture_usage::texture_binding | gfx::texture_usage::copy_dst});
    const bool blocks = gfx::block_bytes(format) != 0;
    // level_count returns at least 1 even when nothing is given, so the loop is also bounded by
    // given. A texture without levels is created but receives no data.
    for (std::uint32_t i = 0; i < std::min<std::size_t>(mips, given); ++i) {
        const std::uint32_t w = std::max(width >> i, 1u), h = std::max(height >> i, 1u);
        std::uint32_t row_bytes, rows, ew, eh;
        if (blocks) {
            // Block formats store 4 x 4 texels at a time, so sizes round up to whole blocks. A
            // level 10 wide has (10 + 3) / 4 = 3 blocks, and the copied extent is 12; even a 1 x 1
            // level takes a whole block.
            row_bytes = (w + 3) / 4 * kind_block_bytes(t.kind);
            rows = (h + 3) / 4;
            ew = (w + 3) / 4 * 4;
            eh = (h + 3) / 4 * 4;
        } else {
            row_bytes = 4 * w;
            rows = h;
            ew = w;
            eh = h;
        }
        const std::vector<std::uint8_t>& level = t.mips[first + i];
        const std::size_t need = std::size_t{row_bytes} * rows;
        // A level shorter than its size demands would be read past its end. Stopping here keeps
        // the larger levels already written and leaves the smaller ones without data.
        if (level.size() < need)
            break;
        device.write_texture(texture, i, {0, 0, 0}, std::as_bytes(std::span(level.data(), need)), row_bytes, rows,
                             {ew, eh, 1});
    }
    return texture;
}

// Builds the group for one material: its packed uniform record, one sampler and eleven textures.
// The slots must agree with material_layout_, so a missing texture is replaced by a neutral one
// and never left out. Map and model materials share this function and differ in the sampler and
// the fallbacks passed in.
gfx::BindGroupPtr material_bind_group(const Renderer& renderer, gfx::Device& device, const load::GpuMaterial& material,
                                      std::span<const gfx::TextureViewPtr> textures,
                                      const gfx::TextureViewPtr& white, const gfx::TextureViewPtr& flat_normal,
                                      const gfx::SamplerPtr& sampler)
{
    const Material record = pack_material(material);
    auto uniform = device.create_buffer_init("", gfx::buffer_usage::uniform, bytes_of(record));
    // An index is used as it stands, so it must be below textures.size().
    auto pick = [&](std::optional<std::uint32_t> index, const gfx::TextureViewPtr& fallback) {
        return index ? textures[*index] : fallback;
    };
    // The base layer lives in the material itself, so layers[0] is the second layer and layers[1]
    // the third. Further layers have no slots and are ignored.
    const load::MaterialLayer* l2 = material.layers.size() >= 1 ? &material.layers[0] : nullptr;
    const load::MaterialLayer* l3 = material.layers.size() >= 2 ? &material.layers[1] : nullptr;
    auto layer_slot = [&](const load::MaterialLayer* layer, std::optional<std::uint32_t> load::MaterialLayer::*slot,
                          const gfx::TextureViewPtr& fallback) {
        return layer ? pick(layer->*slot, fallback) : fallback;
    };
    std::vector<gfx::BindGroupEntry> entries{
        {0, pick(material.albedo, white)},
        {1, sampler},
        {2, gfx::BufferBinding{uniform}},
        {3, pick(material.normal, flat_normal)},
        {4, pick(material.height, white)},
        {5, layer_slot(l2, &load::MaterialLayer::albedo, white)},
        {6, layer_slot(l2, &load::MaterialLayer::normal, flat_normal)},
        {7, layer_slot(l2, &load::MaterialLayer::height, white)},
        {8, layer_slot(l3, &load::MaterialLayer::albedo, white)},
        {9, layer_slot(l3, &load::MaterialLayer::normal, flat_normal)},
        {10, layer_slot(l3, &load::MaterialLayer::height, white)},
        {11, pick(material.tint_mask, white)},
        {12, pick(material.ao, white)},
    };
    return device.create_bind_group("", renderer.material_layout(), std::move(entries));
}

// Chooses the cheapest pipeline that still draws the material correctly. The result indexes the
// three pipelines given to draw_skinned, so the enum's order and that array's must agree.
// Discarding is tested first: a material with both flags.x and spare.y at 1 keeps the full shader,
// not the culled plain one.
SkinnedDraw skinned_draw(const Material& record)
{
    // The shader's two discards: an alpha-tested material's (flags.x), a single-sided one's back faces (spare.y). A
    // flipbook (anim.z) needs the full shader, which the discarding pipeline has.
    if (record.flags.x > 0.5f || record.anim.z > 0.5f)
        return SkinnedDraw::Discarding;
    return record.spare.y > 0.5f ? SkinnedDraw::Culled : SkinnedDraw::Opaque;
}

Renderer::Renderer(gfx::DevicePtr device) : device_(std::move(device)) {}

// Builds the map-independent state. The order matters: layouts come before the groups and
// pipelines that name them, and the fallback views, samplers and buffers before
// rebuild_globals_groups. Colour pipelines and targets wait for render_frame, which is where the
// size and sample count become known.
std::unique_ptr<Renderer> Renderer::create(gfx::DevicePtr device)
{
    std::unique_ptr<Renderer> r(new Renderer(std::move(device)));
    gfx::Device& d = *r->device_;

    // The full-screen vertex file is entered here as vs_sky and in the composite modules as
    // vs_full; pipelines must use the name of the module they take it from.
    r->map_module_ = d.create_shader_module(
        "map", {entry("vs_map", "vs_map.vert.spv"), entry("fs_map", "fs_map.frag.spv"),
                entry("vs_shadow", "vs_shadow.vert.spv"), entry("fs_shadow_alpha", "fs_shadow_alpha.frag.spv"),
                entry("vs_sky", "vs_full.vert.spv"), entry("fs_sky", "fs_sky.frag.spv"),
                entry("vs_overlay", "vs_overlay.vert.spv"), entry("fs_overlay", "fs_overlay.frag.spv")});
    r->skinned_module_ =
        d.create_shader_module("skinned", {entry("vs_skinned", "vs_skinned.vert.spv"), entry("fs_map", "fs_map.frag.spv"),
                                           entry("vs_skinned_plain", "vs_skinned_plain.vert.spv"),
                                           entry("fs_map_plain", "fs_map_plain.frag.spv")});
    r->sprite_module_ = d.create_shader_module(
        "sprite", {entry("vs_sprite", "vs_sprite.vert.spv"), entry("fs_sprite", "fs_sprite.frag.spv")});
    r->composite_module_ = d.create_shader_module(
        "composite", {entry("vs_full", "vs_full.vert.spv"), entry("fs_composite", "fs_composite.frag.spv")});
    // Same entry names as the single-sample module, so make_pipelines can switch between them by
    // changing the module alone. The two water modules are paired in the same way.
    r->composite_msaa_module_ = d.create_shader_module(
        "composite msaa", {entry("vs_full", "vs_full.vert.spv"), entry("fs_composite", "fs_composite_msaa.frag.spv")});
    r->water_module_ =
        d.create_shader_module("water", {entry("vs_map", "vs_water.vert.spv"), entry("fs_water", "fs_water.frag.spv")});
    r->water_msaa_module_ = d.create_shader_module(
        "water msaa", {entry("vs_map", "vs_water.vert.spv"), entry("fs_water", "fs_water_msaa.frag.spv")});

    using E = BindGroupLayoutEntry;
    // rebuild_globals_groups fills these eight slots in the same order. The shadow map is a depth
    // texture read through a comparison sampler, and the sky is a cube, so their fallbacks must be
    // of those kinds as well.
    r->globals_layout_ = d.create_bind_group_layout(
        "globals", {E::uniform(0, V | F), E::texture(1, F, TextureSampleType::Depth),
                    E::sampler(2, F, gfx::SamplerBindingType::Comparison), E::texture(3, F), E::texture(4, F),
                    E::texture(5, F, TextureSampleType::Float, ViewDimension::Cube), E::sampler(6, F),
                    E::uniform(7, F)});
    std::vector<E> material{E::texture(0, F), E::sampler(1, F), E::uniform(2, F)};
    // Slots 3 to 12 are ten more textures, which with the first three entries makes 13, the number
    // material_bind_group supplies.
    for (std::uint32_t b = 3; b <= 12; ++b)
        material.push_back(E::texture(b, F));
    r->material_layout_ = d.create_bind_group_layout("material", std::move(material));
    r->bones_layout_ = d.create_bind_group_layout("bones", {E::storage(0, V), E::uniform(1, V)});
    r->sprite_layout_ = d.create_bind_group_layout("sprite", {E::texture(0, F), E::sampler(1, F)});
    // The shadow pass writes the shadow map, so it cannot also bind the full globals group, which
    // reads that map. It gets a layout with the uniform alone.
    r->shadow_globals_layout_ = d.create_bind_group_layout("shadow globals", {E::uniform(0, V | F)});
    // A multisampled depth texture needs another binding type than a plain one, so the groups that
    // read scene depth have two layouts. Colour is single-sample in both, because the scene is
    // resolved before it is read.
    for (bool msaa : {false, true}) {
        auto layout = d.create_bind_group_layout(
            "composite", {E::texture(0, F, TextureSampleType::UnfilterableFloat),
                          E::texture(1, F, TextureSampleType::Depth, ViewDimension::D2, msaa), E::uniform(2, F),
                          E::texture(3, F, TextureSampleType::Float, ViewDimension::D3), E::sampler(4, F),
                          E::texture(5, F, TextureSampleType::Depth, ViewDimension::D2, msaa)});
        (msaa ? r->composite_msaa_layout_ : r->composite_layout_) = layout;
        // The water reads the scene's colour copy and its depth; its material group is the map's own.
        auto water = d.create_bind_group_layout(
            "water", {E::texture(0, F), E::texture(1, F, TextureSampleType::Depth, ViewDimension::D2, msaa),
                      E::sampler(2, F)});
        (msaa ? r->water_msaa_layout_ : r->water_layout_) = water;
    }

    using A = gfx::AddressMode;
    using M = gfx::FilterMode;
    // Clamped so that a lookup just past the picture's edge repeats the edge and does not fetch
    // the opposite side.
    r->scene_sampler_ = d.create_sampler({"scene", {A::ClampToEdge, A::ClampToEdge, A::ClampToEdge}, M::Linear,
                                          M::Linear, M::Nearest, 0, 32, std::nullopt, 1});
    r->albedo_sampler_ =
        d.create_sampler({"albedo", {A::Repeat, A::Repeat, A::Repeat}, M::Linear, M::Linear, M::Linear, 0, 32, std::nullopt, 8});
    const bool unbounded = d.adapter().unbounded_anisotropy;
    // install_model uses this sampler, while map materials keep albedo_sampler_. Where the
    // driver's filter is bounded the two are the same object.
    r->model_sampler_ = unbounded ? d.create_sampler({"models", {A::Repeat, A::Repeat, A::Repeat}, M::Linear, M::Linear,
                                                      M::Linear, 0, 32, std::nullopt, 1})
                                  : r->albedo_sampler_;
    if (unbounded)
        spdlog::info("render.models: models are filtered without anisotropy, the driver's anisotropic filter being "
                     "unbounded driver=\"{}\"",
                     d.adapter().driver_info);
    // LessEqual fits the shadow map's ordinary depth, where a smaller value is nearer the sun. The
    // GreaterEqual used by the scene pipelines would turn lit and shadowed around.
    r->shadow_sampler_ = d.create_sampler({"shadow", {A::ClampToEdge, A::ClampToEdge, A::ClampToEdge}, M::Linear,
                                           M::Linear, M::Nearest, 0, 32, gfx::CompareFunction::LessEqual, 1});

    r->globals_buffer_ = d.create_buffer({"globals", sizeof(Globals), gfx::buffer_usage::uniform | gfx::buffer_usage::copy_dst});
    // The view model has its own uniform buffer because both sets of matrices are read by one
    // submission; a second write to a shared buffer would replace the first.
    r->vm_globals_buffer_ =
        d.create_buffer({"view model globals", sizeof(Globals), gfx::buffer_usage::uniform | gfx::buffer_usage::copy_dst});
    // Holds the full table of 64 lights at 96 bytes, 6144 bytes. The size is fixed, so a map with
    // another number of lights needs a write and not a new buffer.
    r->lights_buffer_ = d.create_buffer({"lights", sizeof(Lights), gfx::buffer_usage::uniform | gfx::buffer_usage::copy_dst});

    // One 4096 x 4096 map at 4 bytes per texel, 64 MiB, kept for the renderer's whole life. A new
    // map redraws it in place, so shadow_view_ stays valid in the groups.
    r->shadow_map_ = d.create_texture({"shadow", {kShadowSize, kShadowSize, 1}, 1, 1, gfx::TextureDimension::D2,
                                       gfx::TextureFormat::Depth32Float,
                                       gfx::texture_usage::render_attachment | gfx::texture_usage::texture_binding});
    r->no_lightmap_ = solid_texture(d, "no lightmap", gfx::TextureFormat::Rgba8Unorm, {255, 255, 255, 255});
    // Six layers, because the view made from it below is a cube.
    r->no_sky_ = solid_texture(d, "no sky", gfx::TextureFormat::Rgba8Unorm, {0, 0, 0, 0}, 6);
    r->grading_ = solid_texture(d, "grading", gfx::TextureFormat::Rgba8Unorm, {0, 0, 0, 255}, 1, gfx::TextureDimension::D3);
    r->white_ = solid_texture(d, "solid", gfx::TextureFormat::Rgba8UnormSrgb, {255, 255, 255, 255});
    // Stored without sRGB, since a normal is data: 128 reads as about 0.5, which a usual 2n - 1
    // decode turns into about 0, and 255 into 1, a normal straight out of the surface.
    r->flat_normal_ = solid_texture(d, "solid", gfx::TextureFormat::Rgba8Unorm, {128, 128, 255, 255});
    r->shadow_view_ = r->shadow_map_->create_view();
    r->no_lightmap_view_ = r->no_lightmap_->create_view();
    r->no_sky_view_ = r->no_sky_->create_view({ViewDimension::Cube});
    r->grading_view_ = r->grading_->create_view();
    r->white_view_ = r->white_->create_view();
    r->flat_normal_view_ = r->flat_normal_->create_view();
    // No lights until a map brings some.
    const Lights none{};
    d.write_buffer(r->lights_buffer_, 0, bytes_of(none));

    // Binds the fallbacks, so frames can be drawn before a map is installed.
    r->rebuild_globals_groups(r->no_lightmap_view_, r->no_lightmap_view_, r->no_sky_view_);
    // The buffer is written in place and never replaced, so this group is made once and stays
    // valid across installs.
    r->shadow_globals_group_ =
        d.create_bind_group("shadow globals", r->shadow_globals_layout_, {{0, gfx::BufferBinding{r->globals_buffer_}}});

    auto shadow_layout = d.create_pipeline_layout("shadow", {r->shadow_globals_layout_, r->material_layout_});
    for (bool alpha : {false, true}) {
        gfx::RenderPipelineDesc desc;
        desc.label = "shadow";
        desc.layout = shadow_layout;
        desc.vertex = {r->map_module_, "vs_shadow"};
        // The map vertex layout, with only the attributes the shadow stages read.
        desc.buffers = {{48,
                         false,
                         {{0, 0, gfx::VertexFormat::Float32x3},
                          {2, 24, gfx::VertexFormat::Float32x2},
                          {4, 36, gfx::VertexFormat::Unorm8x4}}}};
        // Without a fragment stage the opaque variant writes depth alone. Alpha-tested materials
        // need one to drop their holes, or a fence would cast the shadow of a solid wall.
        if (alpha)
            desc.fragment = gfx::ProgrammableStage{r->map_module_, "fs_shadow_alpha"};
        // Less goes with the clear to 1.0 in render_frame. The positive biases push stored depth
        // away from the sun, so that a lit surface does not shadow itself through rounding.
        desc.depth = gfx::DepthStencilState{gfx::TextureFormat::Depth32Float, true, gfx::CompareFunction::Less, 2, 2.0f, 60.0f};
        (alpha ? r->shadow_alpha_ : r->shadow_opaque_) = d.create_render_pipeline(desc);
    }
    return r;
}

// Remakes both globals groups, which differ in binding 0 alone: the scene's uniform or the view
// model's. It must run whenever the irradiance, shadow mask or sky view changes, as in create and
// install, because an existing group goes on naming the old views.
void Renderer::rebuild_globals_groups(const gfx::TextureViewPtr& irradiance, const gfx::TextureViewPtr& shadows,
                                      const gfx::TextureViewPtr& sky)
{
    for (bool view_model : {false, true}) {
        auto group = device_->create_bind_group(
            "globals", globals_layout_,
            {{0, gfx::BufferBinding{view_model ? vm_globals_buffer_ : globals_buffer_}},
             {1, shadow_view_},
             {2, shadow_sampler_},
             {3, irradiance},
             {4, shadows},
             {5, sky},
             {6, albedo_sampler_},
             {7, gfx::BufferBinding{lights_buffer_}}});
        (view_model ? vm_globals_group_ : globals_group_) = group;
    }
}

namespace {

// Shadow-mask channels by the mask's kind.
std::uint32_t mask_channels(std::uint8_t kind)
{
    // The kinds not listed count as four channels. install passes the number on to build_lights.
    switch (kind) {
    case 0:
        return 3;
    case 5:
        return 1;
    case 6:
        return 2;
    default:
        return 4;
    }
}

// A lightmap or sky cube is data: its block formats are unorm.
load::MapTexture as_data(const load::MapTexture& texture)
{
    // Copies the description but not the pixel levels, so the result is cheap to make and serves
    // for choosing a format, never for an upload.
    load::MapTexture out;
    out.width = texture.width;
    out.height = texture.height;
    out.kind = texture.kind;
    out.compressed = texture.compressed;
    out.linear = texture.compressed;
    return out;
}

} // namespace

// Uploads a map and makes it the current one. The new state is gathered in a local MapGpu and
// moved into map_ near the end, which releases the old map's pieces, materials and textures
// together. The light buffer, globals groups and grading texture belong to the renderer and are
// changed along the way.
void Renderer::install(const MapInstall& in)
{
    gfx::Device& d = *device_;
    MapGpu map;
    map.pieces = map_chunk_buffers(in.chunks, d);
    for (const auto& texture : in.textures)
        map.textures.push_back(texture_view(d, texture));
    // Appended last, so the texture numbers in the materials still match in.textures.
    map.textures.push_back(white_view_);
    // One group is pushed per material, in input order, because a draw range finds its group by
    // that number. has_water later decides whether render_frame copies the scene and draws the
    // water class.
    for (const auto& material : in.materials) {
        map.has_water = map.has_water || material.material_class == 6;
        map.animated = map.animated || material.water || material.flipbook || material.scroll[0] != 0 ||
                       material.scroll[1] != 0;
        map.materials.push_back(
            material_bind_group(*this, d, material, map.textures, white_view_, flat_normal_view_, albedo_sampler_));
    }
    // render_frame takes the presence of this buffer as the sign that there are lines to draw, so
    // none is made for an empty list.
    if (!in.collision_lines.empty()) {
        const auto vertices = collision_line_vertices(in.collision_lines);
        map.collision = d.create_buffer_init("collision", gfx::buffer_usage::vertex, std::as_bytes(std::span(vertices)));
        map.collision_vertices = static_cast<std::uint32_t>(vertices.size());
    }
    // Lightmaps are uploaded as data (unorm block formats); the mips are taken from the loaded texture as they are.
    auto data_view = [&](const load::MapTexture& t) {
        return upload_texture(d, t, texture_format(as_data(t)))->create_view();
    };
    // The position in lightmaps carries the meaning: 0 is irradiance, 1 the shadow mask. A mask
    // without irradiance is therefore dropped, or it would land in the irradiance slot.
    if (in.irradiance) {
        map.lightmaps.push_back(data_view(*in.irradiance));
        if (in.shadow_mask)
            map.lightmaps.push_back(data_view(*in.shadow_mask));
    }
    // Block data cannot be unpacked here, so a sky in another form, or on a device without BC
    // support, is passed over and the black cube stays bound.
    if (in.sky && d.block_compression() && kind_block_bytes(in.sky->kind) != 0) {
        const load::MapTexture& t = *in.sky;
        const std::uint32_t levels = level_count(t.width, t.height, t.mips.size());
        const gfx::TextureFormat format = texture_format(as_data(t));
        auto sky = d.create_texture({"sky", {t.width, t.height, 6}, levels, 1, gfx::TextureDimension::D2, format,
                                     gfx::texture_usage::texture_binding | gfx::texture_usage::copy_dst});
        for (std::uint32_t level = 0; level < levels; ++level) {
            const std::uint32_t w = std::max(t.width >> level, 1u), h = std::max(t.height >> level, 1u);
            const std::uint32_t row = (w + 3) / 4 * kind_block_bytes(t.kind), rows = (h + 3) / 4;
            // A level holds its six faces one after another. At 256 x 256 with 16-byte blocks a
            // row is 64 * 16 = 1024 bytes, there are 64 rows, and the level needs 1024 * 64 * 6 =
            // 393216 bytes.
            const std::size_t need = std::size_t{row} * rows * 6;
            if (t.mips[level].size() < need)
                break;
            d.write_texture(sky, level, {0, 0, 0}, std::as_bytes(std::span(t.mips[level].data(), need)), row, rows,
                            {(w + 3) / 4 * 4, (h + 3) / 4 * 4, 6});
        }
        map.sky = sky->create_view({ViewDimension::Cube});
    }
    // Each slot falls back on its own, so a map may have irradiance without a mask, or a sky
    // without lightmaps.
    rebuild_globals_groups(map.lightmaps.empty() ? no_lightmap_view_ : map.lightmaps[0],
                           map.lightmaps.size() < 2 ? no_lightmap_view_ : map.lightmaps[1],
                           map.sky ? map.sky : no_sky_view_);
    const std::uint32_t channels = in.shadow_mask && in.irradiance ? mask_channels(in.shadow_mask->kind) : 0;
    auto [table, count] = build_lights(in.lights, in.irradiance ? channels : 0);
    d.write_buffer(lights_buffer_, 0, bytes_of(table));
    const std::uint32_t n = in.grading_size;
    // The table is n cubed texels of 4 bytes: n = 32 needs 131072 bytes. Extra bytes are ignored.
    // With a shorter table the current texture stays bound and grading_size below becomes 0.
    if (n > 0 && in.grading.size() >= std::size_t{n} * n * n * 4) {
        grading_ = d.create_texture({"grading", {n, n, n}, 1, 1, gfx::TextureDimension::D3, gfx::TextureFormat::Rgba8Unorm,
                                     gfx::texture_usage::texture_binding | gfx::texture_usage::copy_dst});
        d.write_texture(grading_, 0, {0, 0, 0}, std::as_bytes(in.grading.first(std::size_t{n} * n * n * 4)), 4 * n, n,
                        {n, n, n});
        grading_view_ = grading_->create_view();
        map.grading.assign(in.grading.begin(), in.grading.end());
    }

    map.lighting = in.lighting;
    // These fields replace the caller's with what was really uploaded, so the shaders are not told
    // of a sky that was passed over or of lights that build_lights left out.
    map.lighting.light_count = count;
    map.lighting.lightmaps = in.irradiance != nullptr;
    map.lighting.sky = map.sky != nullptr;
    map.lighting.grading_size = map.grading.empty() ? 0 : n;
    // Without a given haze the distances scale with the map: bounds of 3000 x 4000 x 0 have a
    // diagonal of 5000, so haze runs from 3000 to 20000.
    const float diagonal = length(in.bounds_max - in.bounds_min);
    map.lighting.sun_view_proj = in.sun_view_proj ? *in.sun_view_proj
                                                  : sun_box_projection(in.bounds_min, in.bounds_max, in.lighting.sun_dir);
    map.lighting.haze_start = in.haze ? in.haze->first : 0.6f * diagonal;
    map.lighting.haze_end = in.haze ? in.haze->second : 4.0f * diagonal;
    // The shadow map still shows the previous map; this makes the next render_frame draw it again,
    // once.
    map.shadow_stale = true;
    map_ = std::move(map);
    // The composite group names the grading view, which may just have been replaced. Before the
    // first frame there are no targets, and make_targets will build the group from the current
    // view.
    if (targets_)
        targets_->composite = composite_bind_group(*targets_, targets_->samples);
    spdlog::info("render.install: the map is on the GPU pieces={} materials={} textures={} lights={} lightmaps={} sky={}",
                 map_->pieces.size(), map_->materials.size(), map_->textures.size(), count, map_->lightmaps.size(),
                 map_->sky != nullptr);
}

// Uploads a character model under its name, replacing an earlier one. Skin batches store the name
// and look it up at each use, so the table entry may be replaced between frames without leaving
// them a dangling reference.
void Renderer::install_model(const std::string& name, const load::CharacterModel& model)
{
    gfx::Device& d = *device_;
    ModelGpu gpu;
    // At least one bone per instance, so that an instance never has zero matrices; zero is what
    // update_skinning uses for a model it cannot find.
    gpu.bones_per_instance = std::max(model.bone_count, 1u);
    // A model without vertices or indices would bind empty buffers, so it gets no geometry and is never drawn;
    // it stays in the table with its bone count, because its posed instances still take their room among the
    // bones of a frame.
    if (model.vertices.empty() || model.indices.empty() || model.skin.size() < model.vertices.size()) {
        spdlog::warn("render.model: the model has no geometry to draw name={}", name);
        models_[name] = std::move(gpu);
        return;
    }
    for (const auto& texture : model.textures)
        gpu.textures.push_back(texture_view(d, texture));
    auto white = solid_texture(d, "solid", gfx::TextureFormat::Rgba8UnormSrgb, {255, 255, 255, 255})->create_view();
    auto flat = solid_texture(d, "solid", gfx::TextureFormat::Rgba8Unorm, {128, 128, 255, 255})->create_view();
    gpu.textures.push_back(white);
    gpu.textures.push_back(flat);
    // materials and draws grow together and share an index, so that draw_skinned can take the
    // pipeline and the group by the same number.
    for (const auto& material : model.materials) {
        gpu.materials.push_back(material_bind_group(*this, d, material, gpu.textures, white, flat, model_sampler_));
        gpu.draws.push_back(skinned_draw(pack_material(material)));
    }
    gpu.vertices = d.create_buffer_init("skinned vertices", gfx::buffer_usage::vertex, std::as_bytes(std::span(model.vertices)));
    gpu.skin = d.create_buffer_init("skinned skin", gfx::buffer_usage::vertex, std::as_bytes(std::span(model.skin)));
    gpu.indices = d.create_buffer_init("skinned indices", gfx::buffer_usage::index, std::as_bytes(std::span(model.indices)));
    gpu.ranges = model.ranges;
    // Bounds per bone let arrange_skinning find the box of a posed instance from its matrices
    // without going through the vertices.
    gpu.bone_bounds = bone_bounds(model.vertices, model.skin, gpu.bones_per_instance);
    models_[name] = std::move(gpu);
}

// Replaces the whole overlay. render_frame draws it while overlay_ is set, so an empty span turns
// it off.
void Renderer::set_overlay(std::span<const OverlayVertex> vertices)
{
    // No buffer without vertices: an empty buffer cannot be bound.
    if (vertices.empty()) {
        overlay_.reset();
        overlay_vertices_ = 0;
        return;
    }
    overlay_ = device_->create_buffer_init("overlay", gfx::buffer_usage::vertex, std::as_bytes(vertices));
    overlay_vertices_ = static_cast<std::uint32_t>(vertices.size());
}

// The texture is stored under a key, and sprites look it up when they are drawn. It may therefore
// be set before or after the sprites that name it, and setting it again changes their picture.
void Renderer::set_sprite_texture(const std::string& key, const load::MapTexture& texture)
{
    gfx::Device& d = *device_;
    sprite_textures_[key] =
        d.create_bind_group("sprite", sprite_layout_, {{0, texture_view(d, texture)}, {1, albedo_sampler_}});
}

void Renderer::set_view_model_sprites(const std::string& key, std::span<const SpriteVertex> vertices)
{
    ViewModelSprites& sprites = view_model_.sprites;
    // The old sprites are cleared first, so an empty span leaves neither a buffer nor a key
    // behind.
    sprites = {};
    // No buffer without vertices: an empty buffer cannot be bound.
    if (vertices.empty())
        return;
    sprites.vertices =
        device_->create_buffer_init("view model sprites", gfx::buffer_usage::vertex, std::as_bytes(vertices));
    sprites.count = static_cast<std::uint32_t>(vertices.size());
    sprites.texture = key;
}

// Uploads the matrices of a pose and notes which belong to which group. The matrices must lie
// group after group, instance after instance, in the order of groups. It leaves the instances in
// their given order; arrange_skinning may reorder them later for the camera.
void Renderer::update_skinning(SkinState& state, std::span<const Mat4> matrices, std::span<const SkinGroup> groups)
{
    gfx::Device& d = *device_;
    const auto n = static_cast<std::uint32_t>(matrices.size());
    // With nothing posed the batches go, which stops the drawing, but the buffers stay for the
    // next pose.
    if (n == 0 || groups.empty()) {
        state.batches.clear();
        return;
    }
    if (!state.bones || state.capacity < n) {
        // Doubling from 256 means a slowly growing crowd rarely needs a new buffer: 300 matrices
        // get room for 512, which at 64 bytes each is 32768 bytes.
        std::uint32_t capacity = 256;
        while (capacity < n)
            capacity *= 2;
        state.capacity = capacity;
        state.bones = d.create_buffer({"bones", std::uint64_t{capacity} * 64,
                                       gfx::buffer_usage::storage | gfx::buffer_usage::copy_dst});
        // The groups name the old bone buffer, so they must go with it; the loop below makes new
        // ones. Keeping them would draw from matrices that are no longer updated.
        state.skin_infos.clear();
        state.groups.clear();
        state.batches.clear();
    }
    // skin_infos and groups grow in step and are not cut back for fewer groups, so there may be
    // more of them than batches.
    while (state.skin_infos.size() < groups.size()) {
        auto info = d.create_buffer({"skin info", 16, gfx::buffer_usage::uniform | gfx::buffer_usage::copy_dst});
        state.groups.push_back(d.create_bind_group(
            "bones", bones_layout_, {{0, gfx::BufferBinding{state.bones}}, {1, gfx::BufferBinding{info}}}));
        state.skin_infos.push_back(std::move(info));
    }
    d.write_buffer(state.bones, 0, std::as_bytes(matrices));
    // A copy in the original order, from which arrange_skinning can build any order later. The GPU
    // buffer cannot serve for that, since it is overwritten there.
    state.posed.assign(matrices.begin(), matrices.end());
    state.batches.clear();
    std::uint32_t first = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const auto model = models_.find(groups[i].model);
        // An unknown model gets zero bones and zero instances. Its batch is still pushed, because
        // batches, skin_infos and groups are matched by index, but first does not advance past it.
        const std::uint32_t b = model == models_.end() ? 0 : model->second.bones_per_instance;
        // Bones per instance and the batch's first matrix, padded to the 16 bytes of the uniform
        // buffer.
        const std::uint32_t info[4] = {b, first, 0, 0};
        d.write_buffer(state.skin_infos[i], 0, std::as_bytes(std::span(info)));
        const std::uint32_t k = b == 0 ? 0 : groups[i].instances;
        SkinBatch batch{groups[i].model, k, first, std::vector<std::uint32_t>(k)};
        // Starts as 0, 1, 2 and so on, which is how the matrices were uploaded. drawn must keep
        // describing what the GPU buffer holds.
        std::iota(batch.drawn.begin(), batch.drawn.end(), 0u);
        state.batches.push_back(std::move(batch));
        // Two instances of 60 bones followed by one of 80 start at 0 and 120 and end at 200.
        first += b * k;
    }
}

// Reorders each batch's instances for the current camera. The shader finds its bones by position
// in the buffer, so the matrices themselves are moved. It works from the state update_skinning
// left, and must run before the frame is submitted.
void Renderer::arrange_skinning(SkinState& state, const Mat4& view_proj, Vec3 eye)
{
    std::vector<InstanceBox> boxes;
    std::vector<Mat4> run;
    for (SkinBatch& batch : state.batches) {
        const auto found = models_.find(batch.model);
        // Without bounds there is no box to order by, so such a batch is drawn as posed.
        if (found == models_.end() || batch.instances == 0 || !found->second.bone_bounds)
            continue;
        const ModelGpu& model = found->second;
        const std::uint32_t b = model.bones_per_instance;
        // A frame posed with fewer matrices than its groups ask for leaves the batch as posed.
        if (std::uint64_t{batch.first} + std::uint64_t{b} * batch.instances > state.posed.size())
            continue;
        const std::span<const Mat4> posed = std::span(state.posed).subspan(batch.first, std::size_t{b} * batch.instances);
        boxes.clear();
        for (std::uint32_t k = 0; k < batch.instances; ++k)
            boxes.push_back(posed_bounds(*model.bone_bounds, posed.subspan(std::size_t{k} * b, b)));
        std::vector<std::uint32_t> order = draw_order(boxes, view_proj, eye);
        // drawn says what the buffer already holds, so an unchanged order needs no upload.
        if (order == batch.drawn)
            continue;
        run.clear();
        // With 2 bones per instance and the order {2, 0}, the run is matrices 4, 5, 0, 1 of the
        // batch. It is written at the batch's own start, so the other batches are not disturbed.
        for (std::uint32_t k : order) {
            const auto bones = posed.subspan(std::size_t{k} * b, b);
            run.insert(run.end(), bones.begin(), bones.end());
        }
        device_->write_buffer(state.bones, std::uint64_t{batch.first} * sizeof(Mat4), std::as_bytes(std::span(run)));
        // Set after the upload, so that drawn and the buffer agree again; draw_skinned takes its
        // instance count from it.
        batch.drawn = std::move(order);
    }
}

// Draws the posed batches and returns the number of draw calls. The caller must have bound group
// 0; this binds the material as group 1, the bones as group 2 and the vertex and index buffers.
std::uint32_t Renderer::draw_skinned(gfx::RenderPass& pass,
                                     const std::array<const gfx::RenderPipelinePtr*, 3>& pipelines,
                                     const SkinState& state)
{
    // Tracks the bound pipeline by address, so that it is set again only on a change. The view
    // model passes one pipeline three times and so never switches.
    const gfx::RenderPipelinePtr* bound = pipelines[0];
    pass.set_pipeline(*bound);
    if (models_.empty())
        return 0;
    std::uint32_t draws = 0;
    for (std::size_t i = 0; i < state.batches.size() && i < state.groups.size(); ++i) {
        const SkinBatch& batch = state.batches[i];
        const auto found = models_.find(batch.model);
        // Passes over models that are gone, batches with no instance left to draw, and models that
        // install_model stored without geometry.
        if (found == models_.end() || batch.drawn.empty() || !found->second.vertices)
            continue;
        const ModelGpu& model = found->second;
        pass.set_bind_group(2, state.groups[i]);
        pass.set_vertex_buffer(0, model.vertices);
        pass.set_vertex_buffer(1, model.skin);
        pass.set_index_buffer(model.indices, gfx::IndexFormat::Uint32);
        for (const auto& range : model.ranges) {
            const auto draw = range.material < model.draws.size() ? model.draws[range.material] : SkinnedDraw::Discarding;
            if (const gfx::RenderPipelinePtr* wanted = pipelines[static_cast<std::size_t>(draw)]; wanted != bound) {
                pass.set_pipeline(*wanted);
                bound = wanted;
            }
            pass.set_bind_group(1, model.materials[range.material]);
            // The first instance is 0 for every batch, because the offset into the bones comes
            // from the batch's skin info and not from the draw call.
            pass.draw_indexed(range.index_count, static_cast<std::uint32_t>(batch.drawn.size()), range.first_index, 0, 0);
        }
        // Counts ranges, not instances: a model of 3 ranges drawn 10 times adds 3.
        draws += static_cast<std::uint32_t>(model.ranges.size());
    }
    return draws;
}

// Builds the pipelines that depend on the sample count, which is fixed inside a pipeline. They are
// collected in a local set and stored at the end, with the count by which render_frame sees
// whether they still fit.
void Renderer::make_pipelines(std::uint32_t samples)
{
    gfx::Device& d = *device_;
    ColorPipelines p;
    p.samples = samples;
    auto map_layout = d.create_pipeline_layout("map", {globals_layout_, material_layout_});
    auto globals_only = d.create_pipeline_layout("globals only", {globals_layout_});
    auto composite_layout =
        d.create_pipeline_layout("composite", {samples > 1 ? composite_msaa_layout_ : composite_layout_});
    // Map classes share shaders and layouts and differ in blending, depth writing and bias.
    // GreaterEqual goes with reversed depth, where the greater value is nearer.
    auto map_pipeline = [&](std::optional<gfx::BlendState> blend, bool write, std::int32_t bias, float slope) {
        gfx::RenderPipelineDesc desc;
        desc.label = "fs_map";
        desc.layout = map_layout;
        desc.vertex = {map_module_, "vs_map"};
        desc.buffers = {map_vertex_layout()};
        desc.fragment = gfx::ProgrammableStage{map_module_, "fs_map"};
        desc.targets = {{gfx::TextureFormat::Rgba16Float, blend}};
        desc.depth = gfx::DepthStencilState{gfx::TextureFormat::Depth32Float, write, gfx::CompareFunction::GreaterEqual,
                                            bias, slope, 0};
        desc.samples = samples;
        return d.create_render_pipeline(desc);
    };
    p.map = map_pipeline(std::nullopt, true, 0, 0);
    {
        gfx::RenderPipelineDesc desc;
        desc.label = "skinned";
        desc.layout = d.create_pipeline_layout("skinned", {globals_layout_, material_layout_, bones_layout_});
        desc.vertex = {skinned_module_, "vs_skinned"};
        // The second buffer holds the skin record of a vertex: four 16-bit integers and four
        // normalized bytes, 8 + 4 = 12 bytes. Its locations 7 and 8 follow the map vertex's 0 to
        // 6.
        desc.buffers = {map_vertex_layout(),
                        {12, false, {{7, 0, gfx::VertexFormat::Uint16x4}, {8, 8, gfx::VertexFormat::Unorm8x4}}}};
        desc.fragment = gfx::ProgrammableStage{skinned_module_, "fs_map"};
        desc.targets = {{gfx::TextureFormat::Rgba16Float, std::nullopt}};
        desc.depth = gfx::DepthStencilState{gfx::TextureFormat::Depth32Float, true, gfx::CompareFunction::GreaterEqual};
        desc.samples = samples;
        p.skinned = d.create_render_pipeline(desc);
        desc.label = "view model";
        p.view_model = d.create_render_pipeline(desc);
        // The same layout, so that the bound groups stay bound from one of them to the next.
        desc.label = "skinned opaque";
        desc.vertex = {skinned_module_, "vs_skinned_plain"};
        // Without the paint and the lightmap uv (locations 4 and 5), which the plain stages do not read.
        std::erase_if(desc.buffers[0].attributes,
                      [](const gfx::VertexAttribute& a) { return a.location == 4 || a.location == 5; });
        // The description is changed step by step, so order matters: the full pipelines above are
        // made before the plain stages go in, and the culled one below inherits those stages and
        // the shortened vertex layout.
        desc.fragment = gfx::ProgrammableStage{skinned_module_, "fs_map_plain"};
        p.skinned_opaque = d.create_render_pipeline(desc);
        desc.label = "skinned culled";
        desc.cull = gfx::CullMode::Back;
        p.skinned_culled = d.create_render_pipeline(desc);
    }
    p.alpha_tested = map_pipeline(std::nullopt, true, 0, 0);
    // Blended surfaces do not write depth, so they do not hide one another. In reversed depth the
    // positive bias moves them towards the camera, which keeps decals from flickering against the
    // wall they lie on.
    p.translucent = map_pipeline(alpha_blend(), false, 8, 1.0f);
    // The result is source times what is there, and the target's alpha is kept. A source of 0.5
    // over 0.8 gives 0.4; a source of 1.5 over 0.4 brightens it to 0.6, which the float target
    // allows.
    p.mod2x = map_pipeline(gfx::BlendState{{gfx::BlendFactor::Dst, gfx::BlendFactor::Zero},
                                           {gfx::BlendFactor::Zero, gfx::BlendFactor::One}},
                           false, 8, 1.0f);
    {
        // Water replaces what it covers (it draws the scene behind it itself) and is hidden by nearer geometry.
        gfx::RenderPipelineDesc desc;
        desc.label = "water";
        desc.layout = d.create_pipeline_layout(
            "water", {globals_layout_, material_layout_, samples > 1 ? water_msaa_layout_ : water_layout_});
        auto module = samples > 1 ? water_msaa_module_ : water_module_;
        desc.vertex = {module, "vs_map"};
        // The map vertex layout, with only the attributes the water stages read.
        desc.buffers = {{48,
                         false,
                         {{0, 0, gfx::VertexFormat::Float32x3},
                          {4, 36, gfx::VertexFormat::Unorm8x4},
                          {5, 40, gfx::VertexFormat::Unorm16x2}}}};
        desc.fragment = gfx::ProgrammableStage{module, "fs_water"};
        desc.targets = {{gfx::TextureFormat::Rgba16Float, std::nullopt}};
        // No depth write, because the pass attaches depth as read only while the water shader
        // samples it.
        desc.depth = gfx::DepthStencilState{gfx::TextureFormat::Depth32Float, false, gfx::CompareFunction::GreaterEqual};
        desc.samples = samples;
        p.water = d.create_render_pipeline(desc);
    }
    {
        gfx::RenderPipelineDesc desc;
        desc.label = "sky";
        desc.layout = globals_only;
        desc.vertex = {map_module_, "vs_sky"};
        desc.fragment = gfx::ProgrammableStage{map_module_, "fs_sky"};
        desc.targets = {{gfx::TextureFormat::Rgba16Float, std::nullopt}};
        // The sky is drawn first and covers the whole target whatever the depth. It writes none,
        // so the cleared 0, the farthest value, remains and later geometry passes its test.
        desc.depth = gfx::DepthStencilState{gfx::TextureFormat::Depth32Float, false, gfx::CompareFunction::Always};
        desc.samples = samples;
        p.sky = d.create_render_pipeline(desc);
    }
    // Overlay faces and the collision lines: see-through, hidden behind nearer geometry, never writing depth.
    for (auto topology : {gfx::PrimitiveTopology::TriangleList, gfx::PrimitiveTopology::LineList}) {
        gfx::RenderPipelineDesc desc;
        desc.label = "overlay";
        desc.layout = globals_only;
        desc.vertex = {map_module_, "vs_overlay"};
        desc.buffers = {line_vertex_layout()};
        desc.fragment = gfx::ProgrammableStage{map_module_, "fs_overlay"};
        desc.targets = {{gfx::TextureFormat::Rgba16Float, alpha_blend()}};
        desc.depth = gfx::DepthStencilState{gfx::TextureFormat::Depth32Float, false, gfx::CompareFunction::GreaterEqual};
        desc.topology = topology;
        desc.samples = samples;
        (topology == gfx::PrimitiveTopology::LineList ? p.overlay_lines : p.overlay_faces) =
            d.create_render_pipeline(desc);
    }
    {
        gfx::RenderPipelineDesc desc;
        desc.label = "sprite";
        desc.layout = d.create_pipeline_layout("sprite", {globals_layout_, sprite_layout_});
        desc.vertex = {sprite_module_, "vs_sprite"};
        desc.buffers = {sprite_vertex_layout()};
        desc.fragment = gfx::ProgrammableStage{sprite_module_, "fs_sprite"};
        // Purely additive: sprites add light and never darken, so their order among themselves
        // does not matter.
        desc.targets = {{gfx::TextureFormat::Rgba16Float,
                         gfx::BlendState{{gfx::BlendFactor::One, gfx::BlendFactor::One},
                                         {gfx::BlendFactor::One, gfx::BlendFactor::One}}}};
        desc.depth = gfx::DepthStencilState{gfx::TextureFormat::Depth32Float, false, gfx::CompareFunction::GreaterEqual};
        desc.samples = samples;
        p.sprite = d.create_render_pipeline(desc);
    }
    {
        gfx::RenderPipelineDesc desc;
        desc.label = "composite";
        desc.layout = composite_layout;
        auto module = samples > 1 ? composite_msaa_module_ : composite_module_;
        desc.vertex = {module, "vs_full"};
        desc.fragment = gfx::ProgrammableStage{module, "fs_composite"};
        // The output has one sample even when the scene has several, so the sample count is left
        // unset here and the module alone changes.
        desc.targets = {{gfx::TextureFormat::Rgba8Unorm, std::nullopt}};
        p.composite = d.create_render_pipeline(desc);
    }
    pipelines_ = std::move(p);
}

// Takes the targets as a parameter because make_targets calls it before they are stored in
// targets_. install calls it again when the grading view may have changed.
gfx::BindGroupPtr Renderer::composite_bind_group(const FrameTargets& t, std::uint32_t samples)
{
    return device_->create_bind_group("composite", samples > 1 ? composite_msaa_layout_ : composite_layout_,
                                      {{0, t.hdr_view},
                                       {1, t.depth_view},
                                       {2, gfx::BufferBinding{globals_buffer_}},
                                       {3, grading_view_},
                                       {4, scene_sampler_},
                                       {5, t.vm_depth_view}});
}

// Makes the textures whose size follows the view, and the two groups that read them. They are
// replaced together, since the groups name the views and the attachments of a pass must agree in
// size and sample count.
void Renderer::make_targets(std::uint32_t width, std::uint32_t height, std::uint32_t samples)
{
    gfx::Device& d = *device_;
    using U = std::uint32_t;
    namespace tu = gfx::texture_usage;
    auto make = [&](gfx::TextureFormat format, U count, U usage) {
        return d.create_texture({"", {width, height, 1}, 1, count, gfx::TextureDimension::D2, format, usage});
    };
    FrameTargets t;
    t.width = width;
    t.height = height;
    t.samples = samples;
    // Always single-sample: drawn to directly without multisampling, and the resolve target with
    // it. It is also the source of the copy the water reads.
    t.hdr = make(gfx::TextureFormat::Rgba16Float, 1, tu::render_attachment | tu::texture_binding | tu::copy_src);
    // Water cannot sample the texture it is being drawn into, so it reads this copy.
    t.scene_copy = make(gfx::TextureFormat::Rgba16Float, 1, tu::texture_binding | tu::copy_dst);
    if (samples > 1)
        t.msaa = make(gfx::TextureFormat::Rgba16Float, samples, tu::render_attachment);
    t.depth = make(gfx::TextureFormat::Depth32Float, samples, tu::render_attachment | tu::texture_binding);
    t.vm_depth = make(gfx::TextureFormat::Depth32Float, samples, tu::render_attachment | tu::texture_binding);
    // copy_src is what lets read_frame copy the finished picture out.
    t.output = make(gfx::TextureFormat::Rgba8Unorm, 1, tu::render_attachment | tu::texture_binding | tu::copy_src);
    t.hdr_view = t.hdr->create_view();
    t.scene_copy_view = t.scene_copy->create_view();
    if (t.msaa)
        t.msaa_view = t.msaa->create_view();
    t.depth_view = t.depth->create_view();
    t.vm_depth_view = t.vm_depth->create_view();
    t.output_view = t.output->create_view();
    t.composite = composite_bind_group(t, samples);
    t.water = d.create_bind_group("water", samples > 1 ? water_msaa_layout_ : water_layout_,
                                  {{0, t.scene_copy_view}, {1, t.depth_view}, {2, scene_sampler_}});
    // Handed out in OutputTarget, so that a holder can tell the texture was replaced even when the
    // new one has the same size.
    ++generation_;
    targets_ = std::move(t);
}

// Draws the map's ranges of one class and returns their number. It needs an installed map, and the
// caller must have set the pipeline and the other groups; this sets group 1 and the buffers.
std::uint32_t Renderer::draw_class(gfx::RenderPass& pass, std::uint8_t material_class)
{
    std::uint32_t draws = 0;
    for (const auto& piece : map_->pieces) {
        // Looks before binding, so that a piece without the class costs no buffer changes.
        const bool any = std::any_of(piece.ranges.begin(), piece.ranges.end(),
                                     [&](const load::DrawRange& r) { return r.material_class == material_class; });
        if (!any)
            continue;
        pass.set_vertex_buffer(0, piece.vertices);
        pass.set_index_buffer(piece.indices, gfx::IndexFormat::Uint32);
        for (const auto& range : piece.ranges) {
            if (range.material_class != material_class)
                continue;
            pass.set_bind_group(1, map_->materials[range.material]);
            pass.draw_indexed(range.index_count, 1, range.first_index, 0, 0);
            ++draws;
        }
    }
    return draws;
}

// Records and submits one frame, and returns its output without waiting for the GPU. The buffer
// writes come before the submission that reads them, and the passes build on each other: the scene
// reads the shadow map, water reads the scene, and the composite reads colour and both depths.
OutputTarget Renderer::render_frame(const Camera& camera, std::uint32_t width, std::uint32_t height,
                                    std::uint32_t samples, ViewSwitches switches, float time,
                                    const PassTimestamps* timestamps)
{
    gfx::Device& d = *device_;
    // From here on the clamped values are used, so the returned size may differ from the one asked
    // for.
    width = clamp_target_side(width);
    height = clamp_target_side(height);
    samples = std::max(samples, 1u);
    if (!pipelines_ || pipelines_->samples != samples)
        make_pipelines(samples);
    if (!targets_ || targets_->width != width || targets_->height != height || targets_->samples != samples)
        make_targets(width, height, samples);
    const ColorPipelines& p = *pipelines_;
    const FrameTargets& t = *targets_;

    const std::optional<MapLighting> lighting = map_ ? std::optional(map_->lighting) : std::nullopt;
    const Globals globals = frame_globals(camera, width, height, switches, time, lighting, lightmap_debug);
    d.write_buffer(globals_buffer_, 0, bytes_of(globals));
    // Uses the same matrix as the globals just written, so the instances are ordered for exactly
    // the view that is drawn.
    arrange_skinning(characters_, globals.view_proj, camera.eye);
    const bool view_model_drawn =
        view_model_.shown && view_model_.skin.bones &&
        std::any_of(view_model_.skin.batches.begin(), view_model_.skin.batches.end(),
                    [](const SkinBatch& b) { return b.instances > 0; });
    if (view_model_.shown) {
        // The same view with the view model's own field of view and a near plane of 1 unit.
        Globals vm = globals;
        // 1920 x 1080 gives about 1.78. The lower bound keeps a very narrow target from making the
        // projection degenerate.
        const float aspect = std::max(float(width) / float(std::max(height, 1u)), 0.01f);
        // Only the projection and its inverse change; lights, fog and the other globals stay those
        // of the scene.
        vm.view_proj = reversed_infinite_perspective(view_model_.fov_y, aspect, 1) * camera.view();
        vm.inv_view_proj = inverse(vm.view_proj);
        d.write_buffer(vm_globals_buffer_, 0, bytes_of(vm));
    }

    auto encoder = d.create_command_encoder("map view");
    std::uint32_t stamp = 0;
    // Called six times in a frame: at the start and after each of the five stages. The query set
    // must have at least six slots. A skipped shadow pass is still marked, so the slots keep their
    // meaning.
    auto mark = [&] {
        if (timestamps)
            encoder.write_timestamp(timestamps->queries, stamp++);
    };
    mark();
    std::uint32_t draws = 0;

    // 1. The sun's shadow map, only on the first frame after an installation.
    if (map_ && map_->shadow_stale) {
        map_->shadow_stale = false;
        gfx::RenderPassDesc desc;
        desc.label = "shadow";
        // Cleared to 1.0, the farthest value of ordinary depth, unlike the 0.0 of the scene.
        desc.depth = gfx::DepthAttachment{shadow_view_, false, gfx::LoadOp::Clear, 1.0f};
        auto pass = encoder.begin_render_pass(desc);
        for (bool alpha : {false, true}) {
            pass.set_pipeline(alpha ? shadow_alpha_ : shadow_opaque_);
            pass.set_bind_group(0, shadow_globals_group_);
            for (const auto& piece : map_->pieces) {
                pass.set_vertex_buffer(0, piece.vertices);
                pass.set_index_buffer(piece.indices, gfx::IndexFormat::Uint32);
                for (const auto& range : piece.ranges) {
                    const auto c = static_cast<MaterialClass>(range.material_class);
                    // Blended and water surfaces cast no shadow. ShadowOnly ranges are drawn here
                    // and in no other pass.
                    const bool wanted = alpha ? c == MaterialClass::AlphaTested
                                              : (c == MaterialClass::Opaque || c == MaterialClass::Unlit ||
                                                 c == MaterialClass::ShadowOnly);
                    if (!wanted)
                        continue;
                    pass.set_bind_group(1, map_->materials[range.material]);
                    pass.draw_indexed(range.index_count, 1, range.first_index, 0, 0);
                }
            }
        }
        pass.end();
    }
    mark();

    // With several samples the passes draw into the multisampled texture and resolve into hdr when
    // they end, so hdr is complete between passes. Load then continues from the multisampled
    // contents.
    auto colour = [&](gfx::LoadOp load) {
        gfx::ColorAttachment a;
        a.view = samples > 1 ? t.msaa_view : t.hdr_view;
        a.resolve_target = samples > 1 ? t.hdr_view : nullptr;
        a.load = load;
        a.clear = {0, 0, 0, 1};
        return a;
    };

    // 2. The scene: sky, then the map's classes opaque, alpha-tested, unlit, mod2x, translucent.
    {
        gfx::RenderPassDesc desc;
        desc.label = "scene";
        desc.colors = {colour(gfx::LoadOp::Clear)};
        desc.depth = gfx::DepthAttachment{t.depth_view, false, gfx::LoadOp::Clear, 0.0f};
        auto pass = encoder.begin_render_pass(desc);
        pass.set_pipeline(p.sky);
        pass.set_bind_group(0, globals_group_);
        // One triangle covering the screen, made from the vertex numbers, so no vertex buffer is
        // bound.
        pass.draw(3);
        ++draws;
        auto characters = [&] {
            if (characters_.bones) {
                pass.set_pipeline(p.skinned);
                pass.set_bind_group(0, globals_group_);
                draws += draw_skinned(pass, {&p.skinned, &p.skinned_opaque, &p.skinned_culled}, characters_);
            }
        };
        if (map_) {
            // Solid classes come first, so that the blended ones have finished colour and depth
            // beneath them. Classes 5 and 6 are absent: shadow-only ranges are never visible, and
            // water has its own pass.
            const std::pair<std::uint8_t, const gfx::RenderPipelinePtr*> order[] = {
                {0, &p.map}, {1, &p.alpha_tested}, {2, &p.map}, {4, &p.mod2x}, {3, &p.translucent}};
            for (auto [cls, pipeline] : order) {
                pass.set_pipeline(*pipeline);
                pass.set_bind_group(0, globals_group_);
                draws += draw_class(pass, cls);
                // Characters after the unlit class and before mod2x decals.
                if (cls == 2)
                    characters();
            }
        } else {
            characters();
        }
        pass.end();
    }
    mark();

    // 3-4. Water and overlays, against the scene's depth read only: the water over a copy of the scene, then the
    // collision lines when the switch asks for them, then the overlay faces when there are any.
    const bool water = map_ && map_->has_water;
    // The copy must stand between the passes: after the scene has been resolved into hdr, and
    // before the water pass samples the copy.
    if (water)
        encoder.copy_texture_to_texture(t.hdr, t.scene_copy, {width, height, 1});
    {
        gfx::RenderPassDesc desc;
        desc.label = "water and overlays";
        desc.colors = {colour(gfx::LoadOp::Load)};
        // Read-only depth lets the water test against the depth texture and sample it in the same
        // pass.
        desc.depth = gfx::DepthAttachment{t.depth_view, true};
        auto pass = encoder.begin_render_pass(desc);
        if (water) {
            pass.set_pipeline(p.water);
            pass.set_bind_group(0, globals_group_);
            pass.set_bind_group(2, t.water);
            draws += draw_class(pass, 6);
        }
        // The lines and overlay faces are not added to the draw count, which covers the sky, map
        // ranges, skinned ranges and sprites.
        if (switches.collision_overlay() && map_ && map_->collision) {
            pass.set_pipeline(p.overlay_lines);
            pass.set_bind_group(0, globals_group_);
            pass.set_vertex_buffer(0, map_->collision);
            pass.draw(map_->collision_vertices);
        }
        if (overlay_) {
            pass.set_pipeline(p.overlay_faces);
            pass.set_bind_group(0, globals_group_);
            pass.set_vertex_buffer(0, overlay_);
            pass.draw(overlay_vertices_);
        }
        pass.end();
    }
    mark();

    // 5. The view model over everything, in a depth of its own; when none is drawn the pass only clears that depth
    // (the composite then finds no view model anywhere).
    {
        gfx::RenderPassDesc desc;
        desc.label = "view model";
        // With nothing to draw no colour target is attached, which saves loading and resolving it.
        if (view_model_drawn)
            desc.colors = {colour(gfx::LoadOp::Load)};
        desc.depth = gfx::DepthAttachment{t.vm_depth_view, false, gfx::LoadOp::Clear, 0.0f};
        auto pass = encoder.begin_render_pass(desc);
        if (view_model_drawn) {
            pass.set_pipeline(p.view_model);
            pass.set_bind_group(0, vm_globals_group_);
            // The view model has a single pipeline, so all three kinds of material use the full
            // shader.
            draws += draw_skinned(pass, {&p.view_model, &p.view_model, &p.view_model}, view_model_.skin);
            const ViewModelSprites& sprites = view_model_.sprites;
            // A key without a texture set for it leads to the end iterator, and the sprites are
            // left out.
            const auto texture = sprites.texture ? sprite_textures_.find(*sprites.texture) : sprite_textures_.end();
            if (sprites.vertices && texture != sprite_textures_.end()) {
                pass.set_pipeline(p.sprite);
                // Group 0 is bound again with the view model's globals, so the sprites share its
                // field of view. Group 1 changes from material to sprite texture.
                pass.set_bind_group(0, vm_globals_group_);
                pass.set_bind_group(1, texture->second);
                pass.set_vertex_buffer(0, sprites.vertices);
                pass.draw(sprites.count);
                ++draws;
            }
        }
        pass.end();
    }
    mark();

    // 6. The composite into the output.
    {
        gfx::RenderPassDesc desc;
        desc.label = "composite";
        gfx::ColorAttachment out;
        out.view = t.output_view;
        out.clear = {0, 0, 0, 1};
        desc.colors = {out};
        auto pass = encoder.begin_render_pass(desc);
        pass.set_pipeline(p.composite);
        pass.set_bind_group(0, t.composite);
        pass.draw(3);
        pass.end();
    }
    mark();
    d.submit(encoder.finish());
    draw_count_ = draws;
    // Set after the submission, so output() never names a texture before the commands that fill it
    // are on their way. read_frame depends on this.
    output_ = OutputTarget{t.output, t.output_view, width, height, generation_};
    return *output_;
}

} // namespace render::gpu
