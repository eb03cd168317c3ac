#pragma once
// One draw call of a mesh turned into a self-contained triangle list: only the vertices between its lowest and
// highest index, with positions, normals (computed when the mesh has none), texture coordinates, colours and bone
// data, its material and tint.
#include "cs2-assets/asset_error.h"
#include "cs2-assets/kv3/value.h"
#include "cs2-assets/mesh/mesh_buffer.h"
#include "cs2-assets/mesh/model.h"

#include "base/result.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace assets::mesh {

using Vec2 = std::array<float, 2>;
using Vec3 = std::array<float, 3>;

struct DrawCall {
    std::string material; // lower-cased
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uv0;
    std::vector<std::array<std::uint8_t, 4>> colours; // empty without TEXCOORD 4 in format 28
    std::vector<Vec2> uv3;                             // empty without TEXCOORD 3
    std::vector<std::uint32_t> indices;                // triangles, counted from the lowest vertex used
    std::vector<std::array<std::uint16_t, 4>> blend_indices;
    std::vector<std::array<std::uint8_t, 4>> blend_weights;
    Vec3 tint{1, 1, 1};
};

// The vertices of a draw call: `count` elements of `stride` bytes copied out of a vertex buffer.
struct VertexRange {
    std::span<const std::uint8_t> bytes;
    std::uint64_t count = 0;
    std::uint64_t stride = 0;
};

// The draw call `value` of `mesh`; nothing for a draw call that is not a triangle list, has no indices or no
// position. Fails with "draw call index buffer", "draw call indices out of range", "index size <n>", "draw call
// vertex buffer", "draw call vertices out of range", "unsupported POSITION format <n>", or "vertex attribute <name>
// runs past its vertex" when an attribute's bytes do not lie inside the vertex stride.
base::Result<std::optional<DrawCall>, AssetError> read_draw_call(const ModelMesh& mesh, const kv3::Value& value);

// The material a draw call `value` names (m_material, else m_pMaterial), as the file writes it.
std::optional<std::string_view> draw_call_material(const kv3::Value& value);

// `count` indices from `first` of an index buffer of 2- or 4-byte elements, widened to 32 bits.
base::Result<std::vector<std::uint32_t>, AssetError> read_indices(const MeshBuffer& buffer, std::uint64_t first,
                                                                  std::uint64_t count);

// The attribute as three floats a vertex (missing components 0); fails with "unsupported <semantic> format <n>".
base::Result<std::vector<Vec3>, AssetError> decode_attribute(const VertexRange& range, const VertexAttribute& attribute);
// Normals in formats 2, 6 (plain), 28 (two bytes) and 42 (a packed word); fails with "unsupported normal format <n>".
base::Result<std::vector<Vec3>, AssetError> decode_normals(const VertexRange& range, const VertexAttribute& attribute);
// Four bone numbers a vertex (formats 12, 28, 30); nothing for another format.
std::optional<std::vector<std::array<std::uint16_t, 4>>> read_blend_indices(const VertexRange& range,
                                                                            const VertexAttribute& attribute);
// Four weight bytes a vertex (formats 11, 28, 30, 35); nothing for another format.
std::optional<std::vector<std::array<std::uint8_t, 4>>> read_blend_weights(const VertexRange& range,
                                                                          const VertexAttribute& attribute);
// The four bytes of the attribute of every vertex.
std::vector<std::array<std::uint8_t, 4>> read_vertex_colours(const VertexRange& range, const VertexAttribute& attribute);
// Unit normals from the whole triangles of `indices`, area-weighted; 0, 0, 1 where a vertex's sum is zero.
std::vector<Vec3> smooth_normals(std::span<const Vec3> positions, std::span<const std::uint32_t> indices);

} // namespace assets::mesh
