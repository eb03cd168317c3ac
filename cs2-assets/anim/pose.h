#pragma once
// The arithmetic that model skeletons and animation share: transforms stored as eight numbers, composing local
// bone transforms into model space, and inverse bind matrices.
#include "cs2-assets/kv3/value.h"
#include "cs2-assets/mesh/bone_transform.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace assets::anim {

using Matrix4 = std::array<float, 16>; // column-major, applied to column vectors

// A transform stored as translation x, y, z, scale, rotation x, y, z, w (the rotation normalised); the identity
// for anything shorter or that is not an array. Never fails.
mesh::BoneTransform read_bone_transform(const kv3::Value& value);
// Every element of an array read that way; empty for anything else.
std::vector<mesh::BoneTransform> read_bone_transforms(const kv3::Value& value);

// Fills `out` (cleared first) with each bone's model-space transform: a bone whose parent index lies before it is
// placed under its parent, every other bone is copied unchanged.
void to_model_space(std::span<const mesh::BoneTransform> locals, std::span<const std::int32_t> parents,
                    std::vector<mesh::BoneTransform>& out);

// Translation x rotation x uniform scale as a matrix.
Matrix4 to_matrix(const mesh::BoneTransform& transform);

// Appends the inverse of each transform's matrix to `out`. A matrix without an inverse (scale 0) gives all zeros.
void inverse_bind_matrices(std::span<const mesh::BoneTransform> model_space, std::vector<Matrix4>& out);

} // namespace assets::anim
