/*
 * Loads a skinned model by name and gathers what is needed to draw and animate it. Draw calls are
 * collected from all meshes into one list, with blend indices rewritten to the model's bones and
 * each material path kept once. The materials are loaded after that, from the finished path list.
 * The first error from reading the resource, the model or a draw call ends the load.
 */
#include "cs2-assets/anim/character.h"

#include "cs2-assets/game_files.h"

#include <fmt/format.h>

#include <algorithm>

base::Result<assets::anim::CharacterModel, assets::AssetError> assets::anim::load_character_model(const GameFiles& files,
                                                                                                std::string_view name)
{
    auto resource = TRY(read_resource_context(files, name));
    if (!resource)
        return base::unexpected(asset_error(fmt::format("{} isn't in the game files", name)));
    auto model = mesh::read_model(files, *resource);
    if (!model)
        return base::unexpected(std::move(model.error()).with_context(fmt::format("model {}", name)));

    CharacterModel character;
    character.name = std::string(name);
    character.skeleton = mesh::read_model_skeleton(*model);
    std::vector<std::string> paths;
    for (const auto& mesh : model->meshes) {
        const auto remap = mesh::bone_remap_table(*model, mesh.index);
        for (const auto& object : mesh.data.get("m_sceneObjects").as_list())
            for (const auto& call : object.get("m_drawCalls").as_list()) {
                auto draw = TRY(mesh::read_draw_call(mesh, call));
                if (!draw)
                    continue;
                // Blend indices arrive numbered within their mesh, and the table turns them into
                // model bones. An index beyond the table goes to bone 0 rather than reading past
                // its end.
                for (auto& indices : draw->blend_indices)
                    for (auto& index : indices)
                        index = index < remap.size() ? remap[index] : 0;
                auto it = std::find(paths.begin(), paths.end(), draw->material);
                if (it == paths.end())
                    it = paths.insert(paths.end(), draw->material);
                // Draws refer to materials by position in the path list, so that list may only
                // grow at its end.
                const auto material = static_cast<std::uint32_t>(it - paths.begin());
                character.draws.emplace_back(std::move(*draw), material);
            }
    }
    material::load_materials(files, paths, character.materials);
    std::vector<std::string> references;
    for (const auto& reference : model->data.get("m_vecNmSkeletonRefs").as_list())
        if (auto text = reference.as_text())
            references.emplace_back(*text);
    // The first reference containing "worldmodel" wins; failing that, the first of the list is
    // used. With no references the field stays empty.
    for (const auto& reference : references)
        if (reference.find("worldmodel") != std::string::npos) {
            character.animation_skeleton = reference;
            break;
        }
    if (!character.animation_skeleton && !references.empty())
        character.animation_skeleton = references.front();
    return character;
}
