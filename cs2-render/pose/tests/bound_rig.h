#pragma once
// A spine chain to pose, and a mesh skeleton made from an animation skeleton bone for bone, bound to it in its reference pose: the rig of a
// model whose mesh bones are the skeleton's own, for tests of posing.
#include "cs2-render/pose/character_set.h"

#include "cs2-assets/anim/pose.h"

namespace render::pose::testing {

// A spine chain of four bones with the aim bones and a hand that holds the weapon.
inline assets::anim::Skeleton chain_skeleton()
{
    assets::anim::Skeleton s;
    s.bone_names = {"pelvis", "spine_1", "spine_2", "spine_3", "wpn"};
    s.parents = {-1, 0, 1, 2, 3};
    for (int i = 0; i < 5; ++i)
        s.reference_pose.push_back({{0, 0, 0, 1}, {0, 0, i == 0 ? 0.0f : 10.0f}, 1});
    return s;
}

inline Rig bound_rig(const assets::anim::Skeleton& s)
{
    assets::mesh::ModelSkeleton model;
    model.names = s.bone_names;
    model.parents = s.parents;
    model.locals = s.reference_pose;
    std::vector<assets::mesh::BoneTransform> model_space;
    assets::anim::to_model_space(model.locals, model.parents, model_space);
    assets::anim::inverse_bind_matrices(model_space, model.inverse_binds);
    return assets::anim::bind_skeleton(model, s);
}

} // namespace render::pose::testing
