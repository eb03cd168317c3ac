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

} // namespace assets::mesh
