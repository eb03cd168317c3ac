/*
 * Turns the texture names in a map's materials into a list of requests without repeats, then loads
 * that list in parallel into textures ready for upload. collect_map_texture_slots fills the list
 * and gives each material indices into it; load_texture_list later returns results under the same
 * indices, which is what ties the two steps together. Each load goes through read_texture and then
 * prepare_texture, which keeps the stored blocks or decodes to RGBA. Lightmaps take the same path
 * by name, without the list, and are refused unless they stay compressed.
 */
#include "cs2-render/load/textures.h"

#include <tbb/parallel_for.h>

#include <algorithm>

namespace render::load {

namespace {

using assets::texture::TextureFormat;

// The block-compressed formats that may go up as stored. A format added to the enum but not here
// ends at the last return and is decoded instead.
bool gpu_samples(TextureFormat f)
{
    switch (f) {
    case TextureFormat::Dxt1:
    case TextureFormat::Dxt5:
    case TextureFormat::Bc7:
    case TextureFormat::Bc4:
    case TextureFormat::Bc5:
    case TextureFormat::Bc6h:
        return true;
    case TextureFormat::Rgba8:
    case TextureFormat::Bgra8:
    case TextureFormat::Other:
        return false;
    }
    return false;
}

// Read and decode at the cap; the texture reader's and resource reader's texts chained.
base::Result<assets::texture::Texture, std::string> read_texture(const assets::GameFiles& files,
                                                                 const std::string& name, std::uint32_t cap,
                                                                 bool cube)
{
    auto resource = assets::read_resource_context(files, name);
    if (!resource)
        return base::unexpected(resource.error().to_string());
    // Two levels of failure: the result carries a read error, while a good result holding nothing
    // means that no such file was found.
    if (!*resource)
        return base::unexpected(std::string("not in the game files"));
    auto texture = assets::load_texture(**resource, cap, cube);
    if (!texture)
        return base::unexpected(texture.error().to_string());
    return std::move(*texture);
}

} // namespace

std::optional<std::uint32_t> intern_texture(UniqueTextures& list, const std::optional<std::string>& name,
                                            std::uint32_t cap, bool linear)
{
    return request_texture(list, name, cap, linear);
}

// Copies values, not texture slots: apart from the water's waves normal, the names reach the GPU
// side through collect_map_texture_slots. Water, puddles and flipbook stay unset when the material
// has none.
MaterialRecord material_record(const assets::material::Material& m)
{
    MaterialRecord r;
    r.kind = static_cast<std::uint8_t>(m.kind);
    r.mod2x = m.blend_mode_3;
    if (m.water) {
        WaterSettings w;
        w.waves_normal = m.water->waves_normal;
        w.color = {m.water->texture_colour[0], m.water->texture_colour[1], m.water->texture_colour[2]};
        w.wave_scale = m.water->wave_scale;
        w.fog_color = {m.water->fog_colour[0], m.water->fog_colour[1], m.water->fog_colour[2]};
        w.fog_strength = m.water->fog_strength;
        w.decay_color = {m.water->decay_colour[0], m.water->decay_colour[1], m.water->decay_colour[2]};
        w.decay_strength = m.water->decay_strength;
        r.water = w;
    }
    // Kept in the material's order, the order in which collect_map_texture_slots appends its
    // triples, so layer i here belongs to triples[i + 1] there.
    for (const auto& layer : m.layers) {
        LayerValues v;
        v.uv_scale[0] = layer.uv_scale[0];
        v.uv_scale[1] = layer.uv_scale[1];
        v.tint = {layer.tint[0], layer.tint[1], layer.tint[2]};
        v.softness = layer.blend_softness;
        v.height_scale = layer.height_scale;
        r.layers.push_back(v);
    }
    // These values belong to the material as a whole and its first layer; the further layers have
    // theirs in r.layers.
    MaterialParams& p = r.params;
    p.tint = {m.tint[0], m.tint[1], m.tint[2]};
    p.alpha_ref = m.alpha_test_reference;
    p.unlit = m.unlit;
    p.additive = m.additive;
    p.double_sided = m.render_backfaces;
    p.uv_scale[0] = m.layer1_uv_scale[0];
    p.uv_scale[1] = m.layer1_uv_scale[1];
    p.height_scale = m.height_scale;
    if (m.puddles)
        p.puddles = Puddles{m.puddles->sediment_height, m.puddles->puddle_blend_softness, m.puddles->sediment_opacity,
                            {m.puddles->sediment_colour[0], m.puddles->sediment_colour[1], m.puddles->sediment_colour[2]}};
    if (m.animation)
        p.flipbook = Flipbook{m.animation->grid[0], m.animation->grid[1], m.animation->cell_count,
                              m.animation->time_per_frame};
    p.scroll[0] = m.scroll_speed[0];
    p.scroll[1] = m.scroll_speed[1];
    return r;
}

std::vector<MapMaterialSlots> collect_map_texture_slots(std::span<const assets::material::Material> materials,
                                                        std::uint32_t texture_size, UniqueTextures& list)
{
    // A size of 4096 gives caps of 4096, 1024 and 512; a size of 256 gives 256 for all three.
    const std::uint32_t full = texture_size, normal = std::min(texture_size, 1024u), small = std::min(texture_size, 512u);
    std::vector<MapMaterialSlots> out;
    out.reserve(materials.size());
    for (const auto& m : materials) {
        MapMaterialSlots slots;
        if (m.kind == assets::material::MaterialKind::Hidden) {
            // Pushed even though empty, so that out[i] stays the slots of materials[i].
            out.push_back(std::move(slots));
            continue;
        }
        // The order of the calls matters: it sets each entry's index, and a name asked for twice
        // keeps the cap and flag of its first request. A name used as a tint mask and later as a
        // colour stays at the small cap.
        slots.further[0] = intern_texture(list, m.tint_mask, small, true);
        slots.further[1] = intern_texture(list, m.ambient_occlusion, small, true);
        // Water asks for its waves' normal map in the material's normal slot.
        const auto& first_normal = m.water && m.water->waves_normal ? m.water->waves_normal : m.normal;
        TextureTriple first;
        // Colour textures are the ones asked for with linear off; masks, normals and heights hold
        // plain values and are linear.
        first[0] = intern_texture(list, m.colour, full, false);
        first[1] = intern_texture(list, first_normal, normal, true);
        // The mask is requested just for a material with further layers; otherwise the third slot
        // stays empty.
        if (!m.layers.empty())
            first[2] = intern_texture(list, m.height_or_blend_mask, small, true);
        slots.triples.push_back(first);
        for (const auto& layer : m.layers)
            slots.triples.push_back({intern_texture(list, layer.colour, full, false),
                                     intern_texture(list, layer.normal, normal, true),
                                     intern_texture(list, layer.height, small, true)});
        out.push_back(std::move(slots));
    }
    return out;
}

// Leaves the linear flag alone, since the texture does not know how it is used; model_texture_job
// sets it from the request.
base::Result<MapTexture, assets::AssetError> prepare_texture(const assets::texture::Texture& texture, bool bc)
{
    MapTexture out;
    out.width = texture.width;
    out.height = texture.height;
    out.layers = 1;
    // The test looks at the top level's sides. An 8 by 8 texture passes, and its smaller mips go
    // along as stored; a 6 by 4 one is decoded.
    if (bc && gpu_samples(texture.format) && texture.width % 4 == 0 && texture.height % 4 == 0) {
        out.mips = texture.mips;
        // The format's enum value is the kind, so renumbering TextureFormat changes what readers
        // of kind see.
        out.kind = static_cast<std::uint8_t>(texture.format);
        out.compressed = true;
        return out;
    }
    out.kind = static_cast<std::uint8_t>(TextureFormat::Rgba8);
    for (std::size_t level = 0; level < texture.mips.size(); ++level) {
        auto rgba = assets::texture::decode_rgba8(texture, level);
        if (!rgba)
            return base::unexpected(std::move(rgba.error()));
        out.mips.push_back(std::move(*rgba));
    }
    return out;
}

base::Result<MapTexture, std::string> model_texture_job(const assets::GameFiles& files, bool bc,
                                                        const TextureRequest& entry)
{
    auto texture = read_texture(files, entry.name, entry.max_size, false);
    if (!texture)
        return base::unexpected(std::move(texture.error()));
    auto prepared = prepare_texture(*texture, bc);
    // The decoder's own error is dropped here for a fixed text, unlike a read error, which is
    // passed on.
    if (!prepared)
        return base::unexpected(std::string("couldn't decode"));
    prepared->linear = entry.linear;
    return std::move(*prepared);
}

base::Result<MapTexture, std::string> map_texture_job(const assets::GameFiles& files, bool bc,
                                                      std::atomic<std::size_t>& counter, const ProgressSink& progress,
                                                      std::size_t total, const TextureRequest& entry)
{
    auto result = model_texture_job(files, bc, entry);
    // Counted after the job, so n is the number of finished textures, failed ones included.
    // fetch_add returns the old value, so each n goes to one thread and each multiple of 16 is
    // reported once.
    const std::size_t n = counter.fetch_add(1) + 1;
    // The fraction runs from 0.62 towards 0.82: 16 of 40 gives 0.70. Totals below 16 report
    // nothing, and the last texture is reported just when the total is a multiple of 16.
    if (n % 16 == 0 && progress)
        progress("Loading textures (" + std::to_string(n) + " / " + std::to_string(total) + ")",
                 0.62f + 0.2f * float(n) / float(total));
    return result;
}

std::vector<base::Result<MapTexture, std::string>> load_texture_list(const assets::GameFiles& files, bool bc,
                                                                     const UniqueTextures& list,
                                                                     const ProgressSink* progress,
                                                                     std::stop_token stop)
{
    // The total is a divisor in the progress fraction, so it is kept from being zero.
    const std::size_t total = std::max<std::size_t>(list.list.size(), 1);
    std::atomic<std::size_t> counter{0};
    // Filled in before the loop, so an entry skipped after a stop already holds its text.
    std::vector<base::Result<MapTexture, std::string>> results(list.list.size(),
                                                               base::unexpected(std::string("not loaded")));
    const ProgressSink none;
    // Each index writes its own element, so the results need no lock. The sink is called from
    // several threads at once and must cope with that.
    tbb::parallel_for(std::size_t{0}, list.list.size(), [&](std::size_t i) {
        // Looked at before an entry begins; one already under way runs to its end and keeps its
        // result.
        if (stop.stop_requested())
            return;
        results[i] = progress ? map_texture_job(files, bc, counter, *progress, total, list.list[i])
                              : model_texture_job(files, bc, list.list[i]);
    });
    return results;
}

base::Result<MapTexture, std::string> load_named_texture(const assets::GameFiles& files, std::uint32_t cap,
                                                         const std::string& name)
{
    auto texture = read_texture(files, name, cap, false);
    if (!texture)
        return base::unexpected(std::move(texture.error()));
    auto prepared = prepare_texture(*texture, true);
    // A failed decode and a texture that had to be decoded give the same text: either way there
    // are no blocks to hand on.
    if (!prepared || !prepared->compressed)
        return base::unexpected(std::string("unsupported format"));
    return std::move(*prepared);
}

std::optional<MapTexture> load_texture_or_warn(const assets::GameFiles& files, std::uint32_t cap,
                                               const std::string& name, std::vector<std::string>& warnings)
{
    auto texture = load_named_texture(files, cap, name);
    if (!texture) {
        warnings.push_back(name + ": " + texture.error());
        return std::nullopt;
    }
    return std::move(*texture);
}

} // namespace render::load
