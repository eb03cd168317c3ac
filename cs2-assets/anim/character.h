#pragma once
// A skinned model (a player agent) in the form the character renderer animates: its skeleton with inverse bind
// matrices, every triangle draw with blend indices in the model's bone numbering, the materials those draws use
// and the animation skeleton that fits it.
#include "cs2-assets/asset_error.h"
#include "cs2-assets/material/material.h"
#include "cs2-assets/mesh/draw_call.h"
#include "cs2-assets/mesh/model.h"

#include "base/result.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace assets::anim {

struct CharacterModel {
    std::string name;
    mesh::ModelSkeleton skeleton;
    std::vector<std::pair<mesh::DrawCall, std::uint32_t>> draws; // with the index of its material
    std::vector<material::Material> materials;
    std::optional<std::string> animation_skeleton;
};

// The skeleton a model that names none animates with.
inline constexpr std::string_view default_animation_skeleton = "animation/skeletons/characters/worldmodel.vnmskel";

base::Result<CharacterModel, AssetError> load_character_model(const GameFiles& files, std::string_view name);

} // namespace assets::anim
