// Geometry buffers and picking data: which meshes are drawn and picked, how draw ranges merge, the vertex's packed
// fields, tangents, and the collision triangles and lines.
#include "cs2-render/load/geometry.h"

#include "test-support/weighing.h"

#include <gtest/gtest.h>

namespace {

namespace load = render::load;
using assets::material::Material;
using assets::material::MaterialKind;
using assets::map::WorldMesh;

WorldMesh quad(std::uint32_t material, float z = 0)
{
    WorldMesh m;
    m.positions = {{0, 0, z}, {1, 0, z}, {1, 1, z}, {0, 1, z}};
    m.normals.assign(4, {0, 0, 1});
    m.uv0 = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    m.indices = {0, 1, 2, 0, 2, 3};
    m.material = material;
    return m;
}

Material kind(MaterialKind k)
{
    Material m;
    m.kind = k;
    return m;
}

std::vector<load::GpuMaterial> classes(std::initializer_list<std::uint8_t> values)
{
    std::vector<load::GpuMaterial> out;
    for (auto c : values) {
        load::GpuMaterial m;
        m.material_class = c;
        out.push_back(m);
    }
    return out;
}

TEST(Geometry, WhatIsDrawnAndPicked)
{
    const std::vector<Material> world{kind(MaterialKind::Translucent), kind(MaterialKind::Opaque),
                                      kind(MaterialKind::Hidden), kind(MaterialKind::LightBlocker)};
    const auto gpu = classes({3, 0, 5, 5});
    auto trailing = quad(1);
    trailing.indices.push_back(0); // a trailing index forms no triangle
    trailing.lightmap_uvs = {{0.5f, 2}, {0, 0}};
    const std::vector<WorldMesh> meshes{quad(0), trailing, quad(1), quad(2), quad(3), quad(1, 5)};
    // The last mesh is the 3D skybox's.
    auto lit_meshes = meshes;
    auto built = load::build_geometry(lit_meshes, 5, world, gpu, true);
    ASSERT_EQ(built.chunks.size(), 1u);
    const auto& chunk = built.chunks[0];
    EXPECT_EQ(chunk.vertices.size(), 5u * 4) << "the hidden mesh has no vertices";
    // Sorted by class: the opaque meshes (two of the map, one of the skybox) merge into one range, then the
    // translucent one, then the light blocker (shadow only).
    ASSERT_EQ(chunk.ranges.size(), 3u);
    EXPECT_EQ(chunk.ranges[0].material, 1u);
    EXPECT_EQ(chunk.ranges[0].index_count, 7u + 6 + 6);
    EXPECT_EQ(chunk.ranges[1].material, 0u);
    EXPECT_EQ(chunk.ranges[1].first_index, 19u);
    EXPECT_EQ(chunk.ranges[2].material, 3u);
    EXPECT_EQ(chunk.ranges[2].material_class, 5);
    EXPECT_EQ(chunk.indices[6], 0u) << "the trailing index is copied";
    EXPECT_EQ(chunk.indices[7], 4u) << "indices are offset by the chunk's vertices";
    // Picked: the opaque and translucent meshes of the map, whole triangles only; not the light blocker or skybox.
    EXPECT_EQ(built.pick_triangles.size(), 2u + 2 + 2);
    // Lightmap flag and coordinates of the map's own vertices; the skybox's flag.
    EXPECT_EQ(chunk.vertices[0].blend[1], 255);
    EXPECT_EQ(chunk.vertices[0].lm[0], 32768);
    EXPECT_EQ(chunk.vertices[0].lm[1], 65535);
    EXPECT_EQ(chunk.vertices[2].blend[1], 0) << "a vertex without lightmap coordinates";
    EXPECT_EQ(chunk.vertices[8].blend[1], 128) << "the skybox's mesh, third after sorting";
    EXPECT_EQ(chunk.vertices[8].lm[0], 0);

    auto unlit_meshes = meshes;
    auto unlit = load::build_geometry(unlit_meshes, 5, world, gpu, false);
    EXPECT_EQ(unlit.chunks[0].vertices[0].blend[1], 0) << "no baked lighting, no lightmap flag";
}

// The map's meshes copied into chunks of 48-byte vertices were held beside their copy to the end of the build (two
// chunks of the map's vertices on top of its meshes): each mesh's lists now go once it is in its chunk, so the build
// takes little more than one chunk's vertices beyond the meshes it was given.
TEST(Geometry, EachMeshIsLetGoOnceItIsInItsChunk)
{
    WEIGHS_MEMORY();
    constexpr std::size_t per_mesh = 100'000, meshes_count = 2 * load::MAX_CHUNK_VERTICES / per_mesh;
    const std::vector<Material> world{kind(MaterialKind::Opaque)};
    const auto gpu = classes({0});
    std::vector<WorldMesh> meshes(meshes_count);
    for (auto& mesh : meshes) {
        mesh.positions.assign(per_mesh, {0, 0, 0});
        mesh.normals.assign(per_mesh, {0, 0, 1});
        mesh.uv0.assign(per_mesh, {0, 0});
        mesh.indices = {0, 1, 2};
    }
    test_support::HeapTaken heap;
    auto built = load::build_geometry(meshes, meshes.size(), world, gpu, false);
    EXPECT_LT(heap.bytes(), sizeof(load::MapVertex) * load::MAX_CHUNK_VERTICES + (std::uint64_t{64} << 20))
        << "bytes of heap at the peak";
    ASSERT_EQ(built.chunks.size(), 2u);
    EXPECT_EQ(built.chunks[0].vertices.size() + built.chunks[1].vertices.size(), meshes_count * per_mesh);
    EXPECT_EQ(built.pick_triangles.size(), meshes_count);
}

TEST(Geometry, PackedFields)
{
    EXPECT_EQ(load::pack_rgba8({-1, 0.5f, 2, 1}), (std::array<std::uint8_t, 4>{0, 128, 255, 255}));
    // Degenerate UVs add nothing: the tangent is built from the normal alone, (0, 1, 0), right-handed.
    WorldMesh m = quad(0);
    m.uv0.assign(4, {0.5f, 0.5f});
    auto tangents = load::vertex_tangents(m.positions, m.normals, m.uv0, m.indices);
    ASSERT_EQ(tangents.size(), 4u);
    EXPECT_EQ(tangents[0], 0x7fu << 24 | 127u << 8);
    // UVs along x and y: the tangent is +X.
    auto along = load::vertex_tangents(quad(0).positions, quad(0).normals, quad(0).uv0, quad(0).indices);
    EXPECT_EQ(along[0] & 0xffffffu, 127u);
}

TEST(Geometry, CollisionTrianglesAndLines)
{
    assets::physics::CollisionGroup wall;
    wall.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    wall.triangles = {0, 1, 2, 0};
    wall.tags = {"playerclip"};
    assets::physics::CollisionGroup grenade = wall;
    grenade.tags = {"grenadeclip"};
    const std::vector<assets::physics::CollisionGroup> shapes{wall, grenade};
    auto built = load::build_collision(shapes);
    EXPECT_EQ(built.triangles.size(), 1u) << "the grenade clip does not block players";
    ASSERT_EQ(built.lines.size(), 6u) << "but is drawn";
    EXPECT_TRUE(built.lines[0].player_clip);
    EXPECT_FALSE(built.lines[3].player_clip);
}

TEST(Geometry, BoundsOfTheMapsOwnDrawnMeshes)
{
    const std::vector<Material> world{kind(MaterialKind::Hidden), kind(MaterialKind::Opaque)};
    const std::vector<WorldMesh> hidden_only{quad(0)};
    auto [lo, hi] = load::map_bounds(hidden_only, 1, world);
    EXPECT_EQ(lo, (render::Vec3{-2048, -2048, -2048}));
    EXPECT_EQ(hi, (render::Vec3{2048, 2048, 2048}));
    const std::vector<WorldMesh> meshes{quad(1, 3), quad(1, 900)};
    std::tie(lo, hi) = load::map_bounds(meshes, 1, world);
    EXPECT_EQ(lo, (render::Vec3{0, 0, 3}));
    EXPECT_EQ(hi, (render::Vec3{1, 1, 3})) << "the skybox's meshes are outside the bounds";
}

} // namespace
