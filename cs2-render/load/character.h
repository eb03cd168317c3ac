#pragma once
// The character loader: one CS2 model (an agent or a weapon) as skinned triangles in the map's vertex layout, one
// skin record per vertex, its GPU materials and textures, its skeleton and the rig that ties the model's bones to
// that skeleton. Blocking; run it on a worker.
#include "cs2-render/gpu/load/records.h"

#include "cs2-assets/anim/animation.h"
#include "cs2-assets/game_files.h"

#include "base/result.h"

#include <string>
#include <vector>

namespace render::load {

struct LoadedCharacter {
    std::string path;
    CharacterModel model; // vertices, skin, indices, ranges, materials and textures for the GPU
    assets::anim::Skeleton skeleton;
    assets::anim::SkeletonBinding rig;
    std::vector<std::string> warnings; // "texture <name>: <error>"
    std::size_t triangle_count = 0;
};

// Fails with "<path> isn't in the game files" for a missing model or skeleton, or the reader's chained text; a
// texture that does not load is only a warning.
base::Result<LoadedCharacter, std::string> load_character(const assets::GameFiles& files, const std::string& path,
                                                          std::uint32_t texture_size, bool bc_textures);

} // namespace render::load
