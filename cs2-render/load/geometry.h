#pragma once
// The map's meshes as the GPU draws them and the simulation casts against them: a few large chunks of 48-byte
// vertices with per-material draw ranges (sorted so one class draws in one run), the picking triangles, and the
// collision triangles and lines.
#include "cs2-render/load/map_types.h"

#include "cs2-assets/map/world.h"

#include <span>
#include <vector>

namespace render::load {

inline constexpr std::size_t MAX_CHUNK_VERTICES = 3'000'000;

// Per-vertex packed tangents of one mesh from its positions, normals, UVs and triangles.
std::vector<std::uint32_t> vertex_tangents(std::span<const assets::map::Vec3> positions,
                                           std::span<const assets::map::Vec3> normals,
                                           std::span<const assets::map::Vec2> uvs,
                                           std::span<const std::uint32_t> indices);

// The vertex of one mesh's vertex `v`: position, normal ((0, 0, 1) past the normals) and UV (0 past the UVs), the
// rest zero.
MapVertex base_vertex(std::span<const assets::map::Vec3> positions, std::span<const assets::map::Vec3> normals,
                      std::span<const assets::map::Vec2> uvs, std::size_t v);

// R, G, B, A each clamped to 0..1 and scaled to a byte.
std::array<std::uint8_t, 4> pack_rgba8(const std::array<float, 4>& colour);

struct BuiltGeometry {
    std::vector<GeometryChunk> chunks;
    std::vector<PickTriangle> pick_triangles;
};

// The chunks of every mesh whose material is not hidden (kind 5), sorted by (class, material). Meshes from
// `map_mesh_count` on are the 3D skybox's: drawn with the skybox flag, never lit by the lightmap, never picked.
// `materials` holds one GPU material per world material. The lists of each mesh drawn are let go once it is in its
// chunk, so that the map's vertices are not held twice over; its material and tint stay.
BuiltGeometry build_geometry(std::span<assets::map::WorldMesh> meshes, std::size_t map_mesh_count,
                             std::span<const assets::material::Material> world_materials,
                             std::span<const GpuMaterial> materials, bool lightmapped);

struct BuiltCollision {
    std::vector<PickTriangle> triangles; // of the shapes that block players
    std::vector<CollisionLine> lines;    // every edge of every shape
};

BuiltCollision build_collision(std::span<const assets::physics::CollisionGroup> shapes);

// The box over every vertex of the map's own meshes whose material is not hidden; ±2048 without any.
std::pair<Vec3, Vec3> map_bounds(std::span<const assets::map::WorldMesh> meshes, std::size_t map_mesh_count,
                                 std::span<const assets::material::Material> materials);

} // namespace render::load
