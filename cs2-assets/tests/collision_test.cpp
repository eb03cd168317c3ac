// Physics collision: hulls from their half-edges, meshes in both forms, groups, bind poses and what blocks the player.
#include "cs2-assets/physics/collision.h"

#include "cs2-assets/map/entities.h"

#include "kv3_build.h"
#include "test-support/weighing.h"
#include "tools/cs2_files/bytes.h"

#include <gtest/gtest.h>

namespace {

using namespace kv3_build;
using assets::physics::CollisionGroup;
using cs2_files::Bytes;

// Small key-value trees are built by hand in the shape of a physics resource and given to
// read_collision, whose groups of vertices, triangles, tags and names are then compared with exact
// lists. The helpers stack up: vertex_blob and edges make the raw bytes, tetrahedron_hull wraps
// them as a hull, and physics_with_hull puts a hull into a single part. Many inputs are broken on
// purpose, to fix which faces, triangles or vertices are dropped while the rest survives. The last
// test builds groups directly and asks only whether they block the player.
Bytes vertex_blob(std::vector<std::array<float, 3>> vertices)
{
    Bytes out;
    for (const auto& v : vertices)
        for (float f : v)
            cs2_files::put_raw(out, f);
    return out;
}

// Half-edges as (next, origin) pairs.
Bytes edges(std::vector<std::pair<std::uint8_t, std::uint8_t>> list)
{
    Bytes out;
    // Each half-edge takes four bytes, with the next index in the first and the origin vertex in
    // the third: (4, 0) becomes 4, 0, 0, 0.
    for (auto [next, origin] : list)
        for (std::uint8_t b : {next, std::uint8_t{0}, origin, std::uint8_t{0}})
            out.push_back(b);
    return out;
}

// Each byte of faces is the index of a half-edge where a face's walk starts, so {0, 3, 6, 9} names
// all four triangles. Starting at 3, the walk goes 3, 4, 5 and back to 3, over origins 0, 3, 1.
Value tetrahedron_hull(Bytes faces)
{
    // Four triangular faces (0 1 2), (0 3 1), (1 3 2), (2 3 0), three half-edges each.
    return obj({{"m_VertexPositions", blob(vertex_blob({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}))},
                {"m_Faces", blob(faces)},
                {"m_Edges", blob(edges({{1, 0}, {2, 1}, {0, 2}, {4, 0}, {5, 3}, {3, 1}, {7, 1}, {8, 3}, {6, 2}, {10, 2}, {11, 3}, {9, 0}}))}});
}

Value physics_with_hull(Value hull, Value attributes = Value())
{
    auto shape = obj({{"m_hulls", arr({obj({{"m_Hull", hull}})})}});
    // Without attributes the key is left out altogether, rather than written with a null value.
    if (attributes.kind() == assets::kv3::Kind::Null)
        return obj({{"m_parts", arr({obj({{"m_rnShape", shape}})})}});
    return obj({{"m_collisionAttributes", attributes}, {"m_parts", arr({obj({{"m_rnShape", shape}})})}});
}

TEST(Collision, HullsFromHalfEdges)
{
    auto groups = assets::physics::read_collision(physics_with_hull(tetrahedron_hull({0, 3, 6, 9})), assets::map::identity_matrix);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_TRUE(groups[0].tags.empty());
    EXPECT_EQ(groups[0].group_name, "");
    EXPECT_EQ(groups[0].triangles, (std::vector<std::uint32_t>{0, 1, 2, 0, 3, 1, 1, 3, 2, 2, 3, 0}));

    // A face past the blob, a half-edge whose next is itself, an origin past the vertices: those faces only go.
    auto hull = tetrahedron_hull({0, 40, 3});
    // There are twelve half-edges, so 40 points past them; faces 0 and 3 remain, two triangles or
    // six indices.
    groups = assets::physics::read_collision(physics_with_hull(hull), assets::map::identity_matrix);
    EXPECT_EQ(groups[0].triangles.size(), 6u);
    // Face 0 starts on the half-edge that is its own next, and face 1 on one whose origin is 9
    // among three vertices.
    auto self = obj({{"m_VertexPositions", blob(vertex_blob({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}))},
                     {"m_Faces", blob({0, 1})},
                     {"m_Edges", blob(edges({{0, 0}, {2, 9}, {1, 1}}))}});
    // With both faces gone no triangle is left, and then no group is returned either, not one with
    // an empty list.
    EXPECT_TRUE(assets::physics::read_collision(physics_with_hull(self), assets::map::identity_matrix).empty());

    // A quadrilateral face is a fan of two triangles around its first origin.
    auto quad = obj({{"m_VertexPositions", blob(vertex_blob({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}))},
                     {"m_Faces", blob({0})},
                     {"m_Edges", blob(edges({{1, 0}, {2, 1}, {3, 2}, {0, 3}}))}});
    groups = assets::physics::read_collision(physics_with_hull(quad), assets::map::identity_matrix);
    EXPECT_EQ(groups[0].triangles, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
}

// A face's walk that never comes back to its first half-edge, listed as many faces, makes no more triangles than the
// hull has half-edges (here 256 KiB of faces that made 800 MB of triangles).
TEST(Collision, HullsMakeNoMoreTrianglesThanTheirHalfEdges)
{
    WEIGHS_MEMORY();
    struct Case {
        const char* name;
        Bytes edges;
        Bytes face_pattern;
    };
    // In the first case the walk goes 0, 1, 2, 1, 2 and so on, never meeting 0 again. In the
    // second, a start at 0 falls into the ring 1, 2, 3 and never returns, while starts at 1, 2 or
    // 3 close properly.
    const Case cases[] = {
        {"TwoEdgesCyclingPastTheFirst", edges({{1, 0}, {2, 1}, {1, 2}}), {0}},
        {"RingClosingOnItsSecondEdge", edges({{1, 0}, {2, 1}, {3, 2}, {1, 3}}), {0, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes faces;
        while (faces.size() < 256 * 1024)
            faces.insert(faces.end(), c.face_pattern.begin(), c.face_pattern.end());
        auto hull = obj({{"m_VertexPositions", blob(vertex_blob({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}))},
                         {"m_Faces", blob(faces)},
                         {"m_Edges", blob(c.edges)}});
        // The input is built before the peak is reset, so that the growth measured below is the
        // reader's and not that of the faces blob.
        const auto physics = physics_with_hull(hull);
        test_support::reset_peak();
        const long before = test_support::peak_kib();
        auto groups = assets::physics::read_collision(physics, assets::map::identity_matrix);
        EXPECT_LT(test_support::peak_kib() - before, 16 * 1024) << "KiB of peak memory taken";
        ASSERT_EQ(groups.size(), 1u);
        // The limit must not be met by throwing away all the faces.
        EXPECT_FALSE(groups[0].triangles.empty());
        // Four bytes make a half-edge and three indices a triangle: the first case's 12 bytes are
        // 3 half-edges, which allow 9 indices.
        EXPECT_LE(groups[0].triangles.size(), 3 * c.edges.size() / 4);
    }
}

TEST(Collision, MeshesGroupsAndPoses)
{
    // The vertex list is damaged on purpose: one entry has two numbers, one is text and one is
    // empty. The expectations below show that the missing coordinate reads as 0 and the text as
    // the origin, still in its place, so later indices keep their meaning.
    auto mesh = [](Value index, Value triangles) {
        return obj({{"m_nCollisionAttributeIndex", index},
                    {"m_Mesh", obj({{"m_Vertices", arr({arr({num(1), num(2)}), text("x"), arr({num(0), num(0), num(1)}),
                                                        arr({num(5), num(5), num(5)}), arr({})})},
                                    {"m_Triangles", triangles}})}});
    };
    Bytes blob_triangles;
    // Of the three triangles only (0, 1, 2) stands: 5 is past the five entries, and -1 is
    // negative.
    for (std::int32_t i : {0, 1, 2, 0, 1, 5, 1, 2, -1})
        cs2_files::put_u32(blob_triangles, static_cast<std::uint32_t>(i));
    // The meshes ask for attributes -3 and 99 of these three, and the results land on the first
    // and the last, so an index out of range is brought to the nearest end. Tags and names come
    // back in lower case, and the number among the tags is dropped.
    auto attributes = arr({obj({{"m_InteractAsStrings", arr({text("PlayerClip")})}, {"m_CollisionGroupString", text("Default")}}),
                           obj({{"m_InteractAsStrings", text("x")}, {"m_PhysicsTagStrings", arr({text("a")})}}),
                           obj({{"m_PhysicsTagStrings", arr({text("SkyBox"), num(3)})}})});
    // The single pose is three rows of four numbers with the translation last in each row, here 10
    // along x. The second part's mesh sits inside a compound and lists its triangles as objects:
    // the one with two indices is dropped, and 2.9 is cut to 2.
    auto physics = obj({{"m_collisionAttributes", attributes},
                        {"m_bindPose", arr({arr({num(1), num(0), num(0), num(10), num(0), num(1), num(0), num(0), num(0), num(0), num(1), num(0)})})},
                        {"m_parts", arr({obj({{"m_rnShape", obj({{"m_meshes", arr({mesh(num(-3), blob(blob_triangles))})}})}}),
                                         obj({{"m_rnShape", obj({{"m_compounds", arr({obj({{"m_Compound", obj({{"m_meshes",
                                             arr({mesh(num(99), arr({obj({{"m_nIndex", arr({num(0), num(1)})}}),
                                                                     obj({{"m_nIndex", arr({num(0), num(1), real(2.9)})}})}))})}})}})})}})}})})}});
    auto groups = assets::physics::read_collision(physics, assets::map::identity_matrix);
    ASSERT_EQ(groups.size(), 2u); // the middle attribute got nothing
    EXPECT_EQ(groups[0].tags, (std::vector<std::string>{"playerclip"}));
    EXPECT_EQ(groups[0].group_name, "default");
    EXPECT_EQ(groups[0].triangles, (std::vector<std::uint32_t>{0, 1, 2}));
    // The short vertex (1, 2) is read as (1, 2, 0) and then moved by the pose to x = 11.
    EXPECT_EQ(groups[0].vertices[0], (std::array<float, 3>{11, 2, 0}));
    EXPECT_EQ(groups[0].vertices[1], (std::array<float, 3>{10, 0, 0}));
    EXPECT_EQ(groups[1].tags, (std::vector<std::string>{"skybox"}));
    EXPECT_EQ(groups[1].vertices[0], (std::array<float, 3>{1, 2, 0})); // part 1 has no bind pose
    EXPECT_EQ(groups[1].triangles, (std::vector<std::uint32_t>{0, 1, 2}));

    // A vertex is three floats, 12 bytes: 25 bytes hold two, and the odd byte is ignored.
    EXPECT_EQ(assets::physics::read_vertices(blob(Bytes(25, 0))).size(), 2u);
}

TEST(Collision, WhatBlocksThePlayer)
{
    struct Case {
        std::vector<std::string> tags;
        std::string group;
        bool blocks;
    };
    // A player clip wins over an NPC clip on the same group, a trigger group does not block even
    // when tagged solid, and a group with neither tags nor name does.
    const Case cases[] = {
        {{"playerclip"}, "default", true}, {{"npcclip"}, "", false},        {{"npcclip", "playerclip"}, "", true},
        {{"skybox"}, "", false},           {{}, "grenadeclip", false},      {{"solid"}, "trigger_x", false},
        {{"nonplayer"}, "", false},        {{}, "", true},
    };
    for (const auto& c : cases) {
        // Vertices and triangles stay empty, so the answer rests on the tags and the group name
        // alone.
        CollisionGroup group{{}, {}, c.tags, c.group};
        EXPECT_EQ(group.blocks_player(), c.blocks) << c.group << " " << (c.tags.empty() ? "" : c.tags[0]);
    }
}

} // namespace
