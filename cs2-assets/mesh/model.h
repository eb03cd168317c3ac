#pragma once
// Models (vmdl resources): the meshes of one level of detail and the default mesh groups with their buffers, and
// the questions callers ask of a model afterwards: its skeleton, a mesh's bone remapping, a skin's material
// replacements and its physics data.
#include "cs2-assets/anim/pose.h"
#include "cs2-assets/asset_error.h"
#include "cs2-assets/kv3/value.h"
#include "cs2-assets/mesh/bone_transform.h"
#include "cs2-assets/mesh/mesh_buffer.h"
#include "cs2-assets/resource/resource.h"

#include "base/result.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace assets {
struct GameFiles;
}

namespace assets::mesh {

struct ModelMesh {
    std::vector<MeshBuffer> vertex_buffers;
    std::vector<MeshBuffer> index_buffers;
    // The mesh's DATA value, whose m_sceneObjects hold the draw calls.
    kv3::Value data;
    // m_nMeshIndex (or mesh_index) of an embedded mesh; the position in m_refMeshes of a referenced one.
    std::uint64_t index = 0;
};

struct Model {
    // Embedded meshes first, then referenced ones, each in the order of its list.
    std::vector<ModelMesh> meshes;
    kv3::Value data;
};

using Matrix4 = anim::Matrix4;

struct ModelSkeleton {
    std::vector<std::string> names;
    std::vector<std::int32_t> parents;
    std::vector<BoneTransform> locals;
    std::vector<Matrix4> inverse_binds;
};

// The model of `resource`: its DATA value and the meshes of the lowest level of detail in use that belong to the
// default mesh groups, embedded ones (from its CTRL block) first, then the referenced mesh files. A referenced
// file the game files lack, or one named before, is skipped; any other failure fails the whole read ("model DATA",
// "mesh DATA", "vbib_block", "the embedded meshes read more than the model holds" when embedded meshes name the
// same blocks past what the file holds and decodes to, the buffer readers' messages).
// With `shared`, everything the read makes is taken from that budget before it is made, failing with its text when
// it refuses: what the model keeps (its values and buffers) stays taken, what the read lets go (its control block,
// a referenced mesh's file) is given back.
base::Result<Model, AssetError> read_model(const GameFiles& files, const resource::Resource& resource,
                                           base::MemoryBudget* shared = nullptr);

// The model's bones: names, parents, local transforms and inverse bind matrices. Never fails.
ModelSkeleton read_model_skeleton(const Model& model);

// The local transforms of the skeleton value's bones (m_bonePosParent, m_boneRotParent, m_boneScaleParent).
std::vector<BoneTransform> bone_local_transforms(const kv3::Value& skeleton, std::size_t bone_count);

// The bone numbers that mesh `mesh_index`'s blend indices stand for; empty when the model has none for it.
std::vector<std::uint16_t> bone_remap_table(const Model& model, std::uint64_t mesh_index);

// Default material path -> the skin's path (both lower-cased), or nothing for the default skin or an unknown one.
std::optional<std::map<std::string, std::string>> material_group_remap(const Model& model, std::string_view skin);

// The model's physics value: the embedded physics block named by its CTRL block, else its PHYS block, else
// nothing. Fails when the block that should hold it cannot be read.
// With `room`, the block's read takes its memory from that budget (resource::read_kv3_block).
base::Result<std::optional<kv3::Value>, AssetError> read_model_physics(const resource::Resource& resource,
                                                                      base::MemoryBudget* room = nullptr);

} // namespace assets::mesh
