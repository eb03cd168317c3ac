// Draw calls: the index run and vertex range, attribute decoding, computed normals and defaults, and the errors.
#include "cs2-assets/mesh/draw_call.h"

#include "kv3_build.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace kv3_build;
using assets::mesh::MeshBuffer;
using assets::mesh::ModelMesh;
using assets::mesh::Vec3;

// Appends the raw bytes of `value`, so the type of the argument sets how far the buffer grows:
// `0.5f` adds four bytes, a `std::uint16_t` two. Callers must pass exactly the width that the
// attribute format expects.
template <typename T>
void put(std::vector<std::uint8_t>& out, T value)
{
    std::uint8_t raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    out.insert(out.end(), raw, raw + sizeof(T));
}

// `count` vertices of 12-byte float positions (i, 2i, 3i).
MeshBuffer positions(std::uint32_t count, std::uint32_t format = 6)
{
    // The last two fields are the element count and the element size. The size of 12 must match
    // the three floats written per vertex below.
    MeshBuffer buffer{{{"POSITION", 0, 0, format}}, {}, count, 12};
    for (std::uint32_t i = 0; i < count; ++i)
        for (float v : {float(i), float(2 * i), float(3 * i)})
            put(buffer.data, v);
    return buffer;
}

// The element size of 2 is what makes the reader take these as 16-bit indices. No attributes are
// needed for an index buffer.
MeshBuffer indices16(std::vector<std::uint16_t> values)
{
    MeshBuffer buffer{{}, {}, values.size(), 2};
    for (auto v : values)
        put(buffer.data, v);
    return buffer;
}

// A draw call with the members that the tests share. It leaves out the primitive type and the
// tint, so a plain `draw` also checks their defaults, and both buffer handles are 0.
Value draw(std::int64_t start, std::int64_t count, std::int64_t base_vertex = 0)
{
    return obj({{"m_nStartIndex", num(start)},
                {"m_nIndexCount", num(count)},
                {"m_nBaseVertex", num(base_vertex)},
                {"m_indexBuffer", obj({{"m_hBuffer", num(0)}})},
                {"m_vertexBuffers", arr({obj({{"m_hBuffer", num(0)}})})},
                {"m_material", text("Materials/Wall.VMAT")}});
}

Value with(Value base, const char* name, Value value)
{
    // The new member is appended to a copy and does not replace one of the same name. After
    // `with(draw(0, 3), "m_indexBuffer", ...)` the object holds that name twice, and the tests
    // count on the later one being read.
    auto members = *base.get_if<assets::kv3::Object>();
    members.push_back({assets::kv3::make_text(name), std::move(value)});
    return Value(std::move(members));
}

TEST(DrawCall, TakesOnlyTheVerticesItUses)
{
    ModelMesh mesh;
    mesh.vertex_buffers = {positions(120)};
    mesh.index_buffers = {indices16({100, 101, 102})};
    // The base vertex is added to each index: 100 + 10 = 110 up to 102 + 10 = 112, all below the
    // 120 vertices. The result keeps those three vertices and renumbers the indices from 0.
    auto call = assets::mesh::read_draw_call(mesh, draw(0, 3, 10));
    ASSERT_TRUE(call) << call.error().to_string();
    ASSERT_TRUE(call->has_value());
    const auto& c = **call;
    EXPECT_EQ(c.indices, (std::vector<std::uint32_t>{0, 1, 2}));
    ASSERT_EQ(c.positions.size(), 3u);
    EXPECT_EQ(c.positions[0], (Vec3{110, 220, 330}));
    EXPECT_EQ(c.positions[2], (Vec3{112, 224, 336}));
    EXPECT_EQ(c.material, "materials/wall.vmat");
    EXPECT_EQ(c.tint, (Vec3{1, 1, 1}));
    // Missing texture coordinates are filled with one zero pair per vertex, while the other
    // optional streams stay empty when the buffer lacks them.
    EXPECT_EQ(c.uv0, (std::vector<assets::mesh::Vec2>(3, {0, 0})));
    EXPECT_TRUE(c.colours.empty() && c.uv3.empty() && c.blend_indices.empty() && c.blend_weights.empty());

    // A 16-bit index buffer bound 6 bytes in starts three indices further.
    mesh.index_buffers = {indices16({0, 0, 0, 5, 6, 7})};
    auto bound = with(draw(0, 3), "m_indexBuffer", obj({{"m_hBuffer", num(0)}, {"m_nBindOffsetBytes", num(6)}}));
    call = assets::mesh::read_draw_call(mesh, bound);
    ASSERT_TRUE(call && call->has_value());
    EXPECT_EQ((*call)->positions[0], (Vec3{5, 10, 15}));
}

TEST(DrawCall, TakesANegativeBaseVertexThatStaysInRange)
{
    ModelMesh mesh;
    mesh.vertex_buffers = {positions(8)};
    mesh.index_buffers = {indices16({5, 6, 7})};
    // The sum of index and base counts, not the base alone: 5 - 2 = 3 is the lowest vertex used
    // and lies within the eight.
    auto call = assets::mesh::read_draw_call(mesh, draw(0, 3, -2));
    ASSERT_TRUE(call && call->has_value());
    EXPECT_EQ((*call)->positions[0], (Vec3{3, 6, 9}));
    EXPECT_EQ((*call)->indices, (std::vector<std::uint32_t>{0, 1, 2}));
}

TEST(DrawCall, SkipsWhatIsNotATriangleList)
{
    ModelMesh mesh;
    mesh.vertex_buffers = {positions(3)};
    mesh.index_buffers = {indices16({0, 1, 2})};
    // The first `*` opens the result and leaves the optional to be tested, so a skipped draw call
    // is a success without a value, not an error.
    EXPECT_FALSE(*assets::mesh::read_draw_call(mesh, with(draw(0, 3), "m_nPrimitiveType", text("RENDER_PRIM_TRIANGLE_STRIP"))));
    // The trailing space is deliberate: the primitive name must match in full. The next line is
    // the control case with the exact name.
    EXPECT_FALSE(*assets::mesh::read_draw_call(mesh, with(draw(0, 3), "m_nPrimitiveType", text("RENDER_PRIM_TRIANGLES "))));
    EXPECT_TRUE(*assets::mesh::read_draw_call(mesh, with(draw(0, 3), "m_nPrimitiveType", text("RENDER_PRIM_TRIANGLES"))));
    EXPECT_FALSE(*assets::mesh::read_draw_call(mesh, draw(0, 0)));
    // Renaming the sole attribute leaves a buffer without POSITION, which skips the draw call just
    // as an index count of 0 does.
    mesh.vertex_buffers[0].attributes[0].semantic = "NORMAL";
    EXPECT_FALSE(*assets::mesh::read_draw_call(mesh, draw(0, 3)));
}

TEST(DrawCall, DecodesNormalsAndComputesMissingOnes)
{
    struct Case {
        const char* name;
        std::uint8_t u, v;
        Vec3 expected;
    };
    const Case cases[] = {
        {"Up", 192, 192, {0, 0, 1}},
        {"Down", 64, 64, {0, 0, -1}},
        {"Diagonal", 128, 128, {-0.57735f, -0.57735f, -0.57735f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stride of 24 is made of 4 bytes of normal, 8 of texture coordinates and 12 for
        // TEXCOORD 4, which the loop leaves as zeros.
        MeshBuffer normals{{{"NORMAL", 0, 0, 28}, {"TEXCOORD", 4, 0, 16}, {"TEXCOORD", 12, 4, 2}}, {}, 3, 24};
        for (int i = 0; i < 3; ++i) {
            normals.data.insert(normals.data.end(), {c.u, c.v, 0, 0});
            put(normals.data, 0.5f * i);
            put(normals.data, 0.25f);
            normals.data.resize(normals.data.size() + 12);
        }
        ModelMesh mesh;
        // Position from the first buffer, normal and texture coordinates from the second.
        mesh.vertex_buffers = {positions(3), normals};
        mesh.index_buffers = {indices16({0, 1, 2})};
        // This second `m_vertexBuffers` list takes the place of the one from `draw`, binding
        // buffers 0 and 1 together so that their attributes merge into one set of vertices.
        auto two = with(draw(0, 3), "m_vertexBuffers", arr({obj({{"m_hBuffer", num(0)}}), obj({{"m_hBuffer", num(1)}})}));
        auto call = assets::mesh::read_draw_call(mesh, two);
        ASSERT_TRUE(call && call->has_value());
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR((*call)->normals[0][k], c.expected[k], 1e-5);
        EXPECT_EQ((*call)->uv0[1], (assets::mesh::Vec2{0.5f, 0.25f}));
        EXPECT_TRUE((*call)->colours.empty()); // TEXCOORD 4 in format 2 gives no colours
    }

    // NORMAL in format 10 counts as missing: normals come from the triangles. The second triangle is degenerate and
    // its three vertices touch no other triangle.
    MeshBuffer flat{{{"POSITION", 0, 0, 6}, {"NORMAL", 12, 0, 10}}, {}, 6, 20};
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{5, 5, 5}, Vec3{5, 5, 5}, Vec3{5, 5, 5}}) {
        for (float v : p)
            put(flat.data, v);
        // Eight zero bytes fill the NORMAL slot at offset 12 and bring each vertex to the stride
        // of 20. If the slot were read as a normal, the result would not be the (0, 0, 1) expected
        // below.
        flat.data.resize(flat.data.size() + 8);
    }
    ModelMesh mesh;
    mesh.vertex_buffers = {flat};
    // The seventh index completes no triangle. The call must still succeed with such a leftover.
    mesh.index_buffers = {indices16({0, 1, 2, 3, 4, 5, 0})};
    auto call = assets::mesh::read_draw_call(mesh, draw(0, 7));
    ASSERT_TRUE(call && call->has_value()) << (call ? "" : call.error().to_string());
    // The edges (1, 0, 0) and (0, 1, 0) have the cross product (0, 0, 1). Vertex 4 gets the same
    // value for another reason: its triangle has no area to give a direction, so it falls back to
    // straight up.
    EXPECT_EQ((*call)->normals[0], (Vec3{0, 0, 1}));
    EXPECT_EQ((*call)->normals[4], (Vec3{0, 0, 1}));
}

TEST(DrawCall, ReadsHalfPositionsBlendDataAndTint)
{
    // Format 10 holds four half floats, so POSITION takes 8 bytes and BLENDINDICES starts right
    // after it, giving a stride of 12.
    MeshBuffer skinned{{{"POSITION", 0, 0, 10}, {"BLENDINDICES", 8, 0, 28}}, {}, 3, 12};
    for (int i = 0; i < 3; ++i) {
        put(skinned.data, std::uint16_t{0x3c00}); // 1.0
        put(skinned.data, std::uint16_t{0xc000}); // -2.0
        put(skinned.data, std::uint16_t{0x0001}); // the smallest subnormal
        put(skinned.data, std::uint16_t{0});
        skinned.data.insert(skinned.data.end(), {1, 2, 3, 4});
    }
    ModelMesh mesh;
    mesh.vertex_buffers = {skinned};
    mesh.index_buffers = {indices16({0, 1, 2})};
    // A tint that is present but is no list of numbers reads as black, unlike a missing tint,
    // which gives (1, 1, 1).
    auto call = assets::mesh::read_draw_call(mesh, with(draw(0, 3), "m_vTintColor", text("red")));
    ASSERT_TRUE(call && call->has_value()) << (call ? "" : call.error().to_string());
    // The half 0x0001 is 2 to the power -24, about 5.96e-8. It shows that subnormals are converted
    // and not flushed to zero.
    EXPECT_EQ((*call)->positions[0], (Vec3{1, -2, 5.9604645e-8f}));
    EXPECT_EQ((*call)->blend_indices[2], (std::array<std::uint16_t, 4>{1, 2, 3, 4}));
    // With blend indices but no weights, each vertex gives its full weight of 255 to the first
    // bone.
    EXPECT_EQ((*call)->blend_weights, (std::vector<std::array<std::uint8_t, 4>>(3, {255, 0, 0, 0})));
    EXPECT_EQ((*call)->tint, (Vec3{0, 0, 0}));
}

TEST(DrawCall, RefusesBrokenReferences)
{
    ModelMesh mesh;
    mesh.vertex_buffers = {positions(4)};
    mesh.index_buffers = {indices16({0, 1, 2, 3, 1, 2})};
    MeshBuffer bytes_index{{}, std::vector<std::uint8_t>(3, 0), 3, 1};
    struct Case {
        const char* name;
        Value call;
        std::string error;
    };
    // Six indices and four vertices set the limits. `draw(4, 3)` needs 4 + 3 = 7 indices. A bind
    // offset of 24 bytes skips two vertices, so index 2 has none left. An offset of -24 with base
    // 1 puts index 0 at vertex -1. `draw(3, 3, INT64_MAX)` starts at index 3 because the values
    // there are 3, 1, 2: none is zero, so each sum overflows.
    const Case cases[] = {
        {"IndexBufferHandle", with(draw(0, 3), "m_indexBuffer", obj({{"m_hBuffer", num(1)}})), "draw call index buffer"},
        {"IndicesPastEnd", draw(4, 3), "draw call indices out of range"},
        {"VertexBufferHandle", with(draw(0, 3), "m_vertexBuffers", arr({obj({{"m_hBuffer", num(-1)}})})),
         "draw call vertex buffer"},
        {"VerticesPastEnd", with(draw(0, 3), "m_vertexBuffers", arr({obj({{"m_nBindOffsetBytes", num(24)}})})),
         "draw call vertices out of range"},
        // Below vertex 0, and past 64 bits: neither may pass for a valid range.
        {"BaseVertexBelowZero", draw(0, 3, -1), "draw call vertices out of range"},
        {"BindOffsetBelowZero", with(draw(0, 3, 1), "m_vertexBuffers", arr({obj({{"m_nBindOffsetBytes", num(-24)}})})),
         "draw call vertices out of range"},
        {"BaseVertexPast64Bits", draw(3, 3, INT64_MAX), "draw call vertices out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto call = assets::mesh::read_draw_call(mesh, c.call);
        ASSERT_FALSE(call);
        EXPECT_EQ(call.error().message, c.error);
    }

    // Added after the loop, because the IndexBufferHandle case needs handle 1 to point at nothing.
    // From here on it names a buffer with one-byte elements.
    mesh.index_buffers.push_back(bytes_index);
    auto call = assets::mesh::read_draw_call(mesh, with(draw(0, 3), "m_indexBuffer", obj({{"m_hBuffer", num(1)}})));
    EXPECT_EQ(call.error().message, "index size 1");

    mesh.vertex_buffers = {positions(4, 99)};
    call = assets::mesh::read_draw_call(mesh, draw(0, 3));
    EXPECT_EQ(call.error().message, "unsupported POSITION format 99");

    // An attribute whose bytes run past the stride fails the draw call, whatever its kind.
    mesh.vertex_buffers = {positions(4)};
    // Format 6 takes 12 bytes, so from offset 4 the normal would end at 16, past the stride of 12.
    mesh.vertex_buffers[0].attributes.push_back({"NORMAL", 4, 0, 6});
    call = assets::mesh::read_draw_call(mesh, draw(0, 3));
    ASSERT_FALSE(call);
    EXPECT_EQ(call.error().message, "vertex attribute NORMAL runs past its vertex");
}

} // namespace
