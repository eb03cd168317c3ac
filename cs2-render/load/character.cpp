/*
 * Loads a character's model, skeleton and textures and packs its draws into one vertex, skin and
 * index buffer with a list of material ranges. Textures come first, then the materials that refer
 * to them, then the draws, which are sorted by the class those materials received. A model or
 * skeleton that cannot be read ends the load, while a texture that cannot be read only adds a
 * warning.
 */
#include "cs2-render/load/character.h"

#include "cs2-render/gpu/load/draw_materials.h"
#include "cs2-render/load/geometry.h"
#include "cs2-render/load/textures.h"

#include "cs2-assets/anim/character.h"

#include <algorithm>

namespace render::load {

base::Result<LoadedCharacter, std::string> load_character(const assets::GameFiles& files, const std::string& path,
                                                          std::uint32_t texture_size, bool bc_textures)
{
    auto model = assets::anim::load_character_model(files, path);
    if (!model)
        return base::unexpected(model.error().to_string());
    const std::string skeleton_path =
        model->animation_skeleton.value_or(std::string(assets::anim::default_animation_skeleton));
    auto skeleton = assets::anim::load_skeleton(files, skeleton_path);
    if (!skeleton)
        return base::unexpected(skeleton.error().to_string());

    LoadedCharacter out;
    out.path = path;
    // Binding reads the skeleton, so it has to come before the move on the next line empties it.
    out.rig = assets::anim::bind_skeleton(model->skeleton, *skeleton);
    out.skeleton = std::move(*skeleton);

    // Both lists take one entry per model material in the same order, so a draw's material number
    // indexes either of them.
    std::vector<CharacterMaterialTextures> names;
    std::vector<MaterialRecord> records;
    for (const auto& m : model->materials) {
        names.push_back({m.colour, m.normal, m.tint_mask, m.ambient_occlusion});
        records.push_back(material_record(m));
    }
    UniqueTextures unique;
    const auto slots = character_texture_requests(names, unique, texture_size);
    auto loaded = load_texture_list(files, bc_textures, unique, nullptr);
    std::vector<TextureHandle> handles(unique.list.size());
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        if (!loaded[i]) {
            out.warnings.push_back("texture " + unique.list[i].name + ": " + loaded[i].error());
            continue;
        }
        // A handle is the place among the textures that loaded, not in the request list: if the
        // second of three fails, the first gets 0 and the third gets 1. The failed one keeps its
        // default handle.
        handles[i] = static_cast<std::uint32_t>(out.model.textures.size());
        out.model.textures.push_back(std::move(*loaded[i]));
    }
    out.model.materials = character_draw_materials(records, slots, handles);

    std::vector<std::size_t> order;
    // Reads the finished materials, so it may be called only after they are set above. A draw
    // whose material number is out of range counts as class 5 and is left out along with the rest
    // of that class.
    auto class_of = [&](std::size_t draw) {
        const auto m = model->draws[draw].second;
        return m < out.model.materials.size() ? out.model.materials[m].material_class : std::uint8_t{5};
    };
    for (std::size_t i = 0; i < model->draws.size(); ++i)
        if (class_of(i) != 5)
            order.push_back(i);
    // Sorting by class and then material puts draws of one material side by side, which lets their
    // ranges merge below; equal draws keep the model's order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::pair(class_of(a), model->draws[a].second) < std::pair(class_of(b), model->draws[b].second);
    });
    CharacterModel& gpu = out.model;
    // The GPU finds a vertex's bones by these indices among the model's own; one that the model's remapping table
    // sends beyond them takes the root instead, as an index beyond the table does.
    const std::size_t bones = out.rig.inverse_binds.size();
    for (std::size_t index : order) {
        const auto& [draw, material] = model->draws[index];
        // The draw's indices count from its own first vertex: with 100 vertices already in the
        // buffer, its index 3 becomes 103.
        const auto base = static_cast<std::uint32_t>(gpu.vertices.size());
        const auto tangents = vertex_tangents(draw.positions, draw.normals, draw.uv0, draw.indices);
        for (std::size_t v = 0; v < draw.positions.size(); ++v) {
            MapVertex vertex = base_vertex(draw.positions, draw.normals, draw.uv0, v);
            std::fill(std::begin(vertex.color), std::end(vertex.color), 255);
            vertex.tangent = tangents[v];
            gpu.vertices.push_back(vertex);
            // A vertex without blend data hangs with full weight on joint 0.
            SkinVertex skin{{0, 0, 0, 0}, {255, 0, 0, 0}};
            if (v < draw.blend_indices.size())
                for (std::size_t k = 0; k < 4; ++k)
                    skin.joints[k] = draw.blend_indices[v][k] < bones ? draw.blend_indices[v][k] : 0;
            if (v < draw.blend_weights.size())
                std::copy(draw.blend_weights[v].begin(), draw.blend_weights[v].end(), skin.weights);
            gpu.skin.push_back(skin);
        }
        const auto first = static_cast<std::uint32_t>(gpu.indices.size());
        for (std::uint32_t i : draw.indices)
            gpu.indices.push_back(i + base);
        const auto count = static_cast<std::uint32_t>(draw.indices.size());
        // A draw that continues the last range extends it: 300 indices followed by 60 of the same
        // material become one range of 360.
        if (!gpu.ranges.empty() && gpu.ranges.back().material == material &&
            gpu.ranges.back().first_index + gpu.ranges.back().index_count == first)
            gpu.ranges.back().index_count += count;
        else
            gpu.ranges.push_back({material, first, class_of(index), count});
    }
    gpu.bone_count = static_cast<std::uint32_t>(out.rig.inverse_binds.size());
    out.triangle_count = gpu.indices.size() / 3;
    return out;
}

} // namespace render::load
