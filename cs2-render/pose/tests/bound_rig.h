#pragma once
// A mesh skeleton made from an animation skeleton bone for bone, bound to it in its reference pose: the rig of a
// model whose mesh bones are the skeleton's own, for tests of posing.
#include "cs2-render/pose/character_set.h"

#include "cs2-assets/anim/pose.h"

namespace render::pose::testing {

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
