/*
 * Turns a physics tree into triangle groups. new_groups makes one group for each collision
 * attribute, read_collision walks the parts and their compounds, and add_shape appends the
 * vertices and triangles of hulls and meshes to the group their attribute index picks. Triangle
 * indices count from the start of the group's vertex list, so a shape's own indices are shifted by
 * the list's size before that shape. Groups must keep their attribute positions until the last
 * part is read; only then are the empty ones dropped.
 */
#include "cs2-assets/physics/collision.h"

#include "cs2-assets/little_endian.h"
#include "cs2-assets/map/world.h"
#include "base/ascii.h"

#include <algorithm>
#include <cmath>

namespace {

using assets::kv3::Kind;
using assets::kv3::Value;
using assets::physics::CollisionGroup;
using Vec3 = std::array<float, 3>;
using Matrix4 = assets::anim::Matrix4;

// Shapes name attributes by position, so an entry that isn't an object still gets a group, without
// tags or name, to keep the later ones at their index.
std::vector<CollisionGroup> new_groups(const Value& physics)
{
    std::vector<CollisionGroup> groups;
    for (const auto& attribute : physics.get("m_collisionAttributes").as_list()) {
        CollisionGroup group;
        if (attribute.kind() == Kind::Object) {
            const Value& tags = attribute.has("m_InteractAsStrings") ? attribute.get("m_InteractAsStrings")
                                                                      : attribute.get("m_PhysicsTagStrings");
            for (const auto& tag : tags.as_list())
                if (auto text = tag.as_text())
                    group.tags.push_back(base::ascii_lower(*text));
            if (auto name = attribute.get("m_CollisionGroupString").as_text())
                group.group_name = base::ascii_lower(*name);
        }
        groups.push_back(std::move(group));
    }
    // group_index clamps to count - 1, so with no group at all its upper bound would be -1, below
    // the lower one, which std::clamp doesn't allow.
    if (groups.empty())
        groups.emplace_back();
    return groups;
}

// Column-major: row r of column c is at 4 * c + r. The product moves a point by b first, then by
// a.
Matrix4 multiply(const Matrix4& a, const Matrix4& b)
{
    Matrix4 out{};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[4 * k + r] * b[4 * c + k];
            out[4 * c + r] = sum;
        }
    return out;
}

Vec3 apply(const Matrix4& m, const Vec3& p)
{
    return {m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12], m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13],
            m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14]};
}

// An index that doesn't read as an integer counts as 0, and one out of range goes to the nearest
// end: of 3 groups, -1 picks 0 and 7 picks 2.
std::size_t group_index(const Value& element, std::size_t count)
{
    const std::int64_t index = element.get("m_nCollisionAttributeIndex").as_i64().value_or(0);
    return static_cast<std::size_t>(std::clamp<std::int64_t>(index, 0, static_cast<std::int64_t>(count) - 1));
}

// The element's own shape: its member `name` when that is an object, the element itself when the member is
// absent, nothing (an empty shape) when it is present with another kind.
const Value& shape_of(const Value& element, const char* name)
{
    if (!element.has(name))
        return element;
    const Value& inner = element.get(name);
    return inner.kind() == Kind::Object ? inner : assets::kv3::null_value();
}

// The span views the value's bytes without owning them. Any other kind gives an empty span, which
// callers take as no data.
std::span<const std::uint8_t> blob_of(const Value& value)
{
    if (const auto* bytes = value.get_if<assets::kv3::Bytes>())
        return **bytes;
    return {};
}

// Indices are checked against the shape's own vertex count before base is added: with base 8 and 4
// vertices, 3 becomes 11, while 4 drops the triangle instead of reaching the next shape's
// vertices.
void add_triangles(CollisionGroup& group, const Value& triangles, std::size_t base, std::size_t vertex_count)
{
    // All three corners are checked before the first is added, so the list stays a multiple of
    // three long.
    auto push = [&](std::int64_t a, std::int64_t b, std::int64_t c) {
        for (std::int64_t i : {a, b, c})
            if (i < 0 || static_cast<std::uint64_t>(i) >= vertex_count)
                return;
        for (std::int64_t i : {a, b, c})
            group.triangles.push_back(static_cast<std::uint32_t>(base + static_cast<std::size_t>(i)));
    };
    if (triangles.kind() == Kind::Blob) {
        const auto bytes = blob_of(triangles);
        // A tail shorter than 12 bytes is ignored. Read as signed, 0xFFFFFFFF is -1, which push
        // refuses.
        for (std::size_t at = 0; at + 12 <= bytes.size(); at += 12)
            push(static_cast<std::int32_t>(*assets::u32_at(bytes, at)), static_cast<std::int32_t>(*assets::u32_at(bytes, at + 4)),
                 static_cast<std::int32_t>(*assets::u32_at(bytes, at + 8)));
        return;
    }
    for (const auto& triangle : triangles.as_list()) {
        if (triangle.kind() != Kind::Object)
            continue;
        const auto indices = triangle.get("m_nIndex").as_list();
        if (indices.size() != 3)
            continue;
        std::int64_t out[3];
        for (int k = 0; k < 3; ++k) {
            const float f = static_cast<float>(indices[k].as_f64().value_or(0));
            // The negated test sends NaN to 0 along with the negatives, and the cap keeps the cast
            // within range, as casting a float too large for the integer is undefined. Fractions
            // are cut: 2.9 gives 2.
            out[k] = !(f > 0) ? 0 : f >= 4294967295.0f ? 4294967295ll : static_cast<std::int64_t>(f);
        }
        push(out[0], out[1], out[2]);
    }
}

// Each byte of m_Faces is one half-edge of a face. A half-edge takes four bytes of m_Edges, of
// which byte 0 is the next one round the face and byte 2 its starting vertex. Faces are cut into
// fans around the first half-edge's vertex.
void add_hull(CollisionGroup& group, const Value& hull, std::size_t base, std::size_t vertex_count)
{
    const auto faces = blob_of(hull.get("m_Faces"));
    const auto edges = blob_of(hull.get("m_Edges"));
    // Must hold for e before next or origin is called, since they index the blob unchecked.
    auto inside = [&](std::uint32_t e) { return std::uint64_t{e} * 4 + 3 < edges.size(); };
    auto next = [&](std::uint32_t e) { return std::uint32_t{edges[4 * std::size_t{e}]}; };
    auto origin = [&](std::uint32_t e) { return std::uint32_t{edges[4 * std::size_t{e} + 2]}; };
    // A face of k half-edges is k - 2 triangles and each half-edge is in one face, so a hull makes fewer triangles
    // than it has half-edges; walks that never close, or faces listed again, stop there.
    std::size_t triangles_left = edges.size() / 4;
    for (std::uint8_t s : faces) {
        if (!inside(s))
            continue;
        const std::uint32_t n = next(s);
        const std::uint32_t o = origin(s);
        if (n == s || o >= vertex_count)
            continue;
        std::uint32_t c = n;
        // For half-edges 0, 1, 2, 3 and back to 0, s is 0 and the pairs (c, m) are (1, 2) and (2,
        // 3), two triangles; at (3, 0) the face is closed. The bound ends a walk caught in a cycle
        // that misses s.
        for (int step = 0; step < 256; ++step) {
            if (!inside(c))
                break;
            const std::uint32_t m = next(c);
            if (m == s || !inside(m))
                break;
            // A bad corner costs only the triangles that use it; the walk goes on.
            if (origin(c) < vertex_count && origin(m) < vertex_count) {
                if (triangles_left == 0)
                    return;
                --triangles_left;
                for (std::uint32_t i : {o, origin(c), origin(m)})
                    group.triangles.push_back(static_cast<std::uint32_t>(base + i));
            }
            c = m;
        }
    }
}

void add_shape(std::vector<CollisionGroup>& groups, const Value& shape, const Matrix4& combined)
{
    for (const auto& element : shape.get("m_hulls").as_list()) {
        CollisionGroup& group = groups[group_index(element, groups.size())];
        const Value& hull = shape_of(element, "m_Hull");
        const auto vertices =
            assets::physics::read_vertices(hull.has("m_VertexPositions") ? hull.get("m_VertexPositions") : hull.get("m_Vertices"));
        // Taken before the vertices are appended, or the triangles would point past them.
        const std::size_t base = group.vertices.size();
        for (const auto& v : vertices)
            group.vertices.push_back(apply(combined, v));
        add_hull(group, hull, base, vertices.size());
    }
    for (const auto& element : shape.get("m_meshes").as_list()) {
        CollisionGroup& group = groups[group_index(element, groups.size())];
        const Value& mesh = shape_of(element, "m_Mesh");
        const auto vertices = assets::physics::read_vertices(mesh.get("m_Vertices"));
        const std::size_t base = group.vertices.size();
        for (const auto& v : vertices)
            group.vertices.push_back(apply(combined, v));
        add_triangles(group, mesh.get("m_Triangles"), base, vertices.size());
    }
}

// Finds the needle anywhere inside a tag or the name, so "sky" also matches "skybox". Needles must
// be lower-case, as the stored text is.
bool contains(const CollisionGroup& group, std::string_view needle)
{
    for (const auto& tag : group.tags)
        if (tag.find(needle) != std::string::npos)
            return true;
    return group.group_name.find(needle) != std::string::npos;
}

} // namespace

std::vector<std::array<float, 3>> assets::physics::read_vertices(const kv3::Value& value)
{
    std::vector<Vec3> out;
    if (value.kind() == Kind::Blob) {
        const auto bytes = blob_of(value);
        for (std::size_t at = 0; at + 12 <= bytes.size(); at += 12)
            out.push_back({*f32_at(bytes, at), *f32_at(bytes, at + 4), *f32_at(bytes, at + 8)});
    } else if (value.kind() == Kind::Array) {
        // An empty element becomes the origin instead of being skipped, so that later vertices
        // keep the positions that indices name.
        for (const auto& element : value.as_list())
            out.push_back(element.as_list().empty() ? Vec3{0, 0, 0} : element.to_vec3());
    }
    return out;
}

std::vector<assets::physics::CollisionGroup> assets::physics::read_collision(const kv3::Value& physics,
                                                                             const anim::Matrix4& transform)
{
    auto groups = new_groups(physics);
    std::vector<Matrix4> poses;
    for (const auto& pose : physics.get("m_bindPose").as_list())
        poses.push_back(map::read_transform(pose));
    const auto parts = physics.get("m_parts").as_list();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The part's bind pose applies first, then the caller's transform. With 2 poses and 3
        // parts, the last part gets the transform alone.
        const Matrix4 combined = multiply(transform, i < poses.size() ? poses[i] : map::identity_matrix);
        const Value& shape = parts[i].get("m_rnShape");
        add_shape(groups, shape, combined);
        // One level deep: compounds listed inside an inner shape aren't followed.
        for (const auto& compound : shape.get("m_compounds").as_list())
            if (const Value& inner = compound.get("m_Compound"); inner.kind() == Kind::Object)
                add_shape(groups, inner, combined);
    }
    std::erase_if(groups, [](const CollisionGroup& g) { return g.triangles.empty(); });
    return groups;
}

bool assets::physics::CollisionGroup::blocks_player() const
{
    // These names outweigh the rest: a group tagged both "playerclip" and "sky" doesn't block. A
    // group without tags or name passes both tests and blocks.
    for (auto needle : {"grenadeclip", "sky", "trigger", "nonplayer"})
        if (contains(*this, needle))
            return false;
    if (contains(*this, "npcclip"))
        return contains(*this, "playerclip");
    return true;
}
